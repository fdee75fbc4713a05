// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "undo/core/journaled_batch.h"
#include "undo/core/save_journal.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace qm::test {

/// CRC-32 as the journal's frames use it, for tests that make journals by hand.
inline quint32 JournalCrc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFU;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1U) != 0 ? 0xEDB88320U ^ (crc >> 1) : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFU;
}

/// A progress sink that can watch each file begin and stop the batch.
class WatchingProgress : public ProgressSink
{
public:
    void SetRange(int) override {}
    void SetText(const QString &text) override
    {
        if (onFile) {
            onFile(text.section(QStringLiteral("\r\n"), 1));
        }
    }
    void SetPosition(int position) override { stop = stopAfter >= 0 && position >= stopAfter; }
    bool CancelRequested() const override { return stop; }

    /// Told of the bare name of each file as it is begun.
    std::function<void(const QString &name)> onFile;
    /// Stops the batch once the file at this position is done; -1: never.
    int stopAfter = -1;
    bool stop = false;
};

/// Three small AVI files of different layouts, a journal folder beside them, and batches that
/// give every file a new title and remove its comment.
class UndoFixture
{
public:
    UndoFixture() : journal(Q(folder / "journal"))
    {
        // A code-page value, another program's item and a comment in free space; a list with
        // no room beside it (the write moves the media); no list at all.
        AviRecipe a;
        a.info = {{"ISFT", std::string("Lavf\0", 5)},
                  {"INAM", std::string("Caf\xE9\0", 5)},
                  {"ICMT", std::string("keep\0", 5)}};
        a.junkAfterInfo = 600;
        AviRecipe b;
        b.info = {{"INAM", std::string("b\0", 2)}, {"IART", std::string("someone\0", 8)}};
        AviRecipe c;
        c.infoPlace = InfoPlace::None;
        c.junkAfterInfo = 300;
        for (const auto &[name, recipe] : {std::pair{"a.avi", a}, {"b.avi", b}, {"c.avi", c}}) {
            WriteFileBytes(folder / name, BuildAvi(recipe));
            files.append(Q(folder / name));
        }
    }

    static QString Q(const std::filesystem::path &path)
    {
        return QString::fromStdU16String(path.u16string());
    }

    /// The batch that titles the files `title` + their position and removes their comments.
    QList<common::BatchItem> Plan(const QString &title, const QStringList &names = {})
    {
        QList<common::BatchItem> items;
        const QStringList paths = names.isEmpty() ? files : Paths(names);
        const common::ValueMaker makeValues = [&title](int position, const QString &,
                                                       const common::OldTagSource &old, QString &) {
            TagTexts values;
            for (int field = 0; field < 6; ++field) {
                values[static_cast<std::size_t>(field)] = old(field);
            }
            values[0] = title + QString::number(position + 1);
            values[3].clear();
            return std::optional(values);
        };
        for (qsizetype i = 0; i < paths.size(); ++i) {
            items.append(common::PlanItem(tagCtrl, paths[i], int(i), makeValues));
        }
        return items;
    }

    /// Puts `count` small files clip0.avi ... in place of the three, each with the title
    /// "Clip <n>", a comment "keep" and `junkAfterInfo` bytes of free space after its list.
    void UseClips(int count, std::uint32_t junkAfterInfo)
    {
        files.clear();
        for (int i = 0; i < count; ++i) {
            AviRecipe recipe;
            recipe.info = {{"INAM", "Clip " + std::to_string(i) + '\0'},
                           {"ICMT", std::string("keep\0", 5)}};
            recipe.junkAfterInfo = junkAfterInfo;
            const std::string name = "clip" + std::to_string(i) + ".avi";
            WriteFileBytes(folder / name, BuildAvi(recipe));
            files.append(Q(folder / name));
        }
    }

    undo::JournaledBatch Save(const QString &title, const QStringList &names = {})
    {
        return undo::ApplyJournaledBatch(journal, {undo::BatchKind::Save, title, 0},
                                         Plan(title, names), tagCtrl, progress, {}, options);
    }

    undo::UndoRun Run(undo::UndoDirection direction, qint64 batch = 0, bool dryRun = false)
    {
        return undo::RunUndo(journal, direction, batch, dryRun, tagCtrl, progress, true, options);
    }

    QStringList Paths(const QStringList &names) const
    {
        QStringList paths;
        for (const QString &name : names) {
            paths.append(Q(folder / name.toStdString()));
        }
        return paths;
    }

    /// The INFO list bytes of every file, in order.
    std::vector<std::string> Lists() const
    {
        std::vector<std::string> lists;
        for (const QString &path : files) {
            lists.push_back(InfoListBytes(path.toStdU16String()));
        }
        return lists;
    }

    /// The title of `name` as a fresh read finds it.
    QString Title(const char *name)
    {
        CReelcapctrl fresh;
        fresh.FileName(folder / name);
        return QString::fromStdU16String(fresh.GetTitle());
    }

    TempFolder folder;
    undo::SaveJournal journal;
    CReelcapctrl tagCtrl;
    WatchingProgress progress;
    /// How Save() and Run() write; `writers = 1` puts a stop or a kill between two files.
    common::BatchOptions options;
    QStringList files;
};

} // namespace qm::test
