// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/undo_question.h"

#include "common/core/field_table.h"
#include "undo/core/undo_plan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <array>

namespace qm::browser {

namespace {

QString Heading(qm::undo::BatchKind kind, const QString &when)
{
    switch (kind) {
    case qm::undo::BatchKind::Import:
        return QCoreApplication::translate("UndoQuestion", "Undo the import of %1?").arg(when);
    case qm::undo::BatchKind::Undo:
        return QCoreApplication::translate("UndoQuestion", "Undo the undo of %1?").arg(when);
    case qm::undo::BatchKind::Redo:
        return QCoreApplication::translate("UndoQuestion", "Undo the redo of %1?").arg(when);
    case qm::undo::BatchKind::Rename:
        return QCoreApplication::translate("UndoQuestion", "Undo the renaming of %1?").arg(when);
    case qm::undo::BatchKind::Save:
        break;
    }
    return QCoreApplication::translate("UndoQuestion", "Undo the save of %1?").arg(when);
}

// "Comment is removed from 3 files.": a value the file holds now that the undo empties.
QString Removals(const std::array<qsizetype, qm::tagstore::kFieldCount> &removed)
{
    QStringList lines;
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        const qsizetype files = removed[static_cast<std::size_t>(field)];
        if (files == 0) {
            continue;
        }
        //: %1 is the name of a tag field (Title, Comment, ...).
        lines.append(
            (files == 1 ? QCoreApplication::translate("UndoQuestion", "%1 is removed from 1 file.")
                        : QCoreApplication::translate(
                              "UndoQuestion", "%1 is removed from %n files.", nullptr, int(files)))
                .arg(qm::common::DisplayName(field)));
    }
    return lines.join(u'\n');
}

/// What the undo does to its files, as the question tells it.
struct Changes
{
    /// "name: Title "a", Comment """ for each file whose tags change.
    QStringList changing;
    /// Files given back bytes that read the same.
    qsizetype same = 0;
    /// Per field, the files that lose a value.
    std::array<qsizetype, qm::tagstore::kFieldCount> removed{};
};

Changes ChangesOf(const QList<qm::common::BatchItem> &items)
{
    // A file whose tags read the same before and after is given back only its bytes (the
    // order or spelling of its list): the user has nothing to weigh there.
    Changes found;
    for (const qm::common::BatchItem &item : items) {
        QStringList changes;
        for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
            const auto f = static_cast<std::size_t>(field);
            if (!item.oldTags || (*item.oldTags)[f] != item.newTags[f]) {
                changes.append(QStringLiteral("%1 \"%2\"")
                                   .arg(qm::common::DisplayName(field), item.newTags[f]));
            }
            if (item.oldTags && !(*item.oldTags)[f].isEmpty() && item.newTags[f].isEmpty()) {
                ++found.removed[f];
            }
        }
        if (changes.isEmpty()) {
            ++found.same;
        } else {
            found.changing.append(QStringLiteral("%1: %2").arg(QFileInfo(item.path).fileName(),
                                                               changes.join(QStringLiteral(", "))));
        }
    }
    return found;
}

// "and 3 more files" after the first `maxFiles` of `listed` files; empty when all fit.
QString MoreFiles(qsizetype listed, qsizetype maxFiles)
{
    if (listed <= maxFiles) {
        return {};
    }
    const int more = int(listed - maxFiles);
    return u'\n' + (more == 1 ? QCoreApplication::translate("UndoQuestion", "and 1 more file")
                              : QCoreApplication::translate("UndoQuestion", "and %n more files",
                                                            nullptr, more));
}

// The files that get their tags back, the first `maxFiles` by name, and those that get back
// a list that reads the same.
QString FileLines(const Changes &changes, bool anyItem, qsizetype maxFiles)
{
    QString text;
    if (!anyItem) {
        text += QCoreApplication::translate("UndoQuestion", "No file can be given its tags back.");
    } else if (!changes.changing.isEmpty()) {
        text += QCoreApplication::translate("UndoQuestion", "These files get their old tags back:");
    }
    for (qsizetype i = 0; i < changes.changing.size() && i < maxFiles; ++i) {
        text += u'\n' + changes.changing[i];
    }
    text += MoreFiles(changes.changing.size(), maxFiles);
    if (changes.same > 0) {
        text +=
            (changes.changing.isEmpty() ? QString() : QStringLiteral("\n")) +
            (changes.same == 1
                 ? QCoreApplication::translate(
                       "UndoQuestion", "1 file gets back its old tag list, which reads the same.")
                 : QCoreApplication::translate(
                       "UndoQuestion",
                       "%n files get back their old tag lists, which read the same.", nullptr,
                       int(changes.same)));
    }
    return text;
}

// The files of a renaming that get their names back: "new name → old name".
QString RenameLines(const QList<qm::common::BatchItem> &items, qsizetype maxFiles)
{
    if (items.isEmpty()) {
        return QCoreApplication::translate("UndoQuestion", "No file can be given its name back.");
    }
    QString text =
        QCoreApplication::translate("UndoQuestion", "These files get their old names back:");
    for (qsizetype i = 0; i < items.size() && i < maxFiles; ++i) {
        text +=
            QStringLiteral("\n%1 \u2192 %2")
                .arg(QFileInfo(items[i].path).fileName(), QFileInfo(items[i].renameTo).fileName());
    }
    return text + MoreFiles(items.size(), maxFiles);
}

} // namespace

QString UndoQuestion(const qm::undo::UndoPlan &plan, qsizetype maxFiles)
{
    const QString when = QLocale().toString(QDateTime::fromMSecsSinceEpoch(plan.target.startedMs),
                                            QLocale::ShortFormat);
    // The batch's summary is left out: it is its history line, in the templates (and field
    // names) it was made with, while the user weighs the values each file gets back.
    QString text = Heading(plan.target.info.kind, when);
    if (plan.kind == qm::undo::RecordKindId::Rename) {
        // A renaming changes no tag: the user weighs the names the files get back.
        text += QStringLiteral("\n\n") + RenameLines(plan.items, maxFiles);
    } else {
        const Changes changes = ChangesOf(plan.items);
        if (const QString removals = Removals(changes.removed); !removals.isEmpty()) {
            text += QStringLiteral("\n\n") + removals;
        }
        text += QStringLiteral("\n\n") + FileLines(changes, !plan.items.isEmpty(), maxFiles);
    }
    if (!plan.leftAlone.isEmpty()) {
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate("UndoQuestion", "These files are left alone:");
        for (const qm::common::BatchResult &left : plan.leftAlone) {
            text += QStringLiteral("\n%1: %2").arg(QFileInfo(left.path).fileName(), left.reason);
        }
    }
    if (plan.lost > 0) {
        text += QStringLiteral("\n\n") + LostFilesText(plan.lost);
    }
    return text;
}

QString LostFilesText(qsizetype lost)
{
    if (lost <= 0) {
        return {};
    }
    return lost == 1 ? QCoreApplication::translate("UndoQuestion",
                                                   "1 file of the batch cannot be accounted for: "
                                                   "its journal was cut short before it named it.")
                     : QCoreApplication::translate("UndoQuestion",
                                                   "%1 files of the batch cannot be accounted "
                                                   "for: its journal was cut short before it "
                                                   "named them.")
                           .arg(QLocale().toString(lost));
}

} // namespace qm::browser
