// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

namespace qm::bench {

/// The `index`-th small clip of a batch benchmark: a few tags as ffmpeg leaves them ("Clip
/// <index>", "Ann", "first cut") and 512 bytes of room beside them, so every write is in place.
inline qm::test::AviRecipe SmallClipRecipe(int index)
{
    qm::test::AviRecipe recipe;
    recipe.info = {{"ISFT", std::string("Lavf58\0", 7)},
                   {"INAM", "Clip " + std::to_string(index) + '\0'},
                   {"IART", std::string("Ann\0", 4)},
                   {"ICMT", std::string("first cut\0", 10)}};
    recipe.junkAfterInfo = 512;
    return recipe;
}

/// `count` small clips (clip0.avi, clip1.avi, ...) in a temporary folder, gone with the object.
struct SmallClips
{
    qm::test::TempFolder folder;
    QStringList paths;

    explicit SmallClips(int count)
    {
        for (int i = 0; i < count; ++i) {
            const auto path = folder / ("clip" + std::to_string(i) + ".avi");
            qm::test::WriteFileBytes(path, qm::test::BuildAvi(SmallClipRecipe(i)));
            paths.append(QString::fromStdString(path.string()));
        }
    }
};

/// Values that keep every tag of a file and title the file at `position` "<title><position>".
inline qm::common::ValueMaker NewTitles(const QString &title)
{
    return [title](int position, const QString &, const qm::common::OldTagSource &old, QString &) {
        TagTexts tags;
        for (int field = 0; field < 6; ++field) {
            tags[static_cast<std::size_t>(field)] = old(field);
        }
        tags[0] = title + QString::number(position);
        return std::optional(tags);
    };
}

/// The batch that gives `paths` the values of `values`, planned one file after another.
inline QList<qm::common::BatchItem> PlanAll(CReelcapctrl &tagCtrl, const QStringList &paths,
                                            const qm::common::ValueMaker &values)
{
    QList<qm::common::BatchItem> items;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        items.append(qm::common::PlanItem(tagCtrl, paths[i], int(i), values));
    }
    return items;
}

} // namespace qm::bench
