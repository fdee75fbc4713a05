// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_core.h"

#include "common/core/progress_sink.h"
#include "common/core/read_ahead.h"
#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

namespace qm::common {

namespace {

using qm::tagstore::TagStatus;

BatchOutcome OutcomeOf(bool written, TagStatus status)
{
    if (written) {
        return status == TagStatus::NothingToChange ? BatchOutcome::Unchanged
                                                    : BatchOutcome::Written;
    }
    if (status == TagStatus::ChangedSinceRead || status == TagStatus::ChangedMeanwhile) {
        return BatchOutcome::ChangedSinceRead;
    }
    return qm::tagstore::FileWasChanged(status) ? BatchOutcome::Failed : BatchOutcome::Refused;
}

// The file an item names: the device and inode its read saw, else its name. A file named
// twice, also through a link, is one file.
QString FileKey(const BatchItem &item)
{
    return item.stamp ? QStringLiteral("%1:%2").arg(item.stamp->device).arg(item.stamp->inode)
                      : item.path;
}

// Writes one item; `stamp` is what the file must still match.
bool WriteItem(const BatchItem &item, CReelcapctrl &tagCtrl, const ValueMaker &remake,
               const std::optional<qm::tagstore::TagStamp> &stamp)
{
    using qm::tagstore::Field;
    tagCtrl.FileName(ToStdPath(item.path));
    if (item.restoreItems) {
        // CheckItem refuses a restore without a stamp.
        return tagCtrl.RestoreInfoItems(*item.restoreItems, *stamp);
    }
    if (remake) {
        // Read, worked out and written under one lock: no other writer of ours comes between.
        const qm::tagstore::TagUpdate update = [&](const qm::tagstore::TagSet &old,
                                                   std::string &reason) {
            const TagTexts olds = FromTagSet(old);
            QString why;
            const std::optional<TagTexts> values = remake(
                item.position, item.path,
                [&olds](int field) { return olds[static_cast<std::size_t>(field)]; }, why);
            if (!values) {
                reason = why.toStdString();
                return std::optional<qm::tagstore::TagSet>();
            }
            return std::optional<qm::tagstore::TagSet>(ToTagSet(*values));
        };
        return tagCtrl.UpdateTags(update, stamp);
    }
    const qm::tagstore::TagSet t = ToTagSet(item.newTags);
    if (stamp) {
        return tagCtrl.SetTagsIfUnchanged(t, *stamp);
    }
    // The component takes Comment last.
    return tagCtrl.SetTags(t[Field::Title], t[Field::Author], t[Field::Copyright],
                           t[Field::Category], t[Field::Genre], t[Field::Comment], false);
}

} // namespace

std::optional<TagTexts> ReadTagTexts(CReelcapctrl &tagCtrl, const QString &path, QString &error)
{
    tagCtrl.FileName(ToStdPath(path));
    const qm::tagstore::TagSet tags = tagCtrl.GetTags();
    error = LastErrorText(tagCtrl);
    if (!error.isEmpty()) {
        return std::nullopt;
    }
    return FromTagSet(tags);
}

BatchItem PlanItem(CReelcapctrl &tagCtrl, const QString &path, int position,
                   const ValueMaker &makeValues)
{
    return PlanItem(ReadFile(tagCtrl, path), path, position, makeValues);
}

BatchItem PlanItem(const FileRead &read, const QString &path, int position,
                   const ValueMaker &makeValues)
{
    BatchItem item;
    item.path = path;
    item.position = position;
    item.oldTags = read.tags;
    item.readError = read.error;
    if (!item.oldTags) {
        // A file whose tags cannot be read is not written: its kept fields would be lost.
        item.refusal = item.readError;
        return item;
    }
    item.stamp = read.stamp;
    const TagTexts &olds = *item.oldTags;
    const OldTagSource oldValue = [&item, &olds](int field) {
        item.dependsOnOld = true;
        return field >= 0 && field < qm::tagstore::kFieldCount
                   ? olds[static_cast<std::size_t>(field)]
                   : QString();
    };
    if (const std::optional<TagTexts> values = makeValues(position, path, oldValue, item.refusal)) {
        item.newTags = *values;
    }
    return item;
}

std::optional<BatchResult> CheckItem(const BatchItem &item)
{
    if (!item.refusal.isEmpty()) {
        return BatchResult{item.path, BatchOutcome::Refused, item.refusal, {}};
    }
    if (item.dependsOnOld && !item.readError.isEmpty()) {
        return BatchResult{item.path, BatchOutcome::Refused, item.readError, {}};
    }
    if (item.restoreItems && !item.stamp) {
        // Old tags go back only over the write they take back.
        return BatchResult{
            item.path,
            BatchOutcome::Refused,
            QCoreApplication::translate("BatchCore", "It is not known what the file holds now."),
            {}};
    }
    return std::nullopt;
}

QList<BatchResult> ApplyBatch(const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                              ProgressSink &progress, const ValueMaker &remake,
                              const ResultSink &onResult)
{
    QList<BatchResult> results;
    QHash<QString, int> turnsLeft;
    if (remake) {
        for (const BatchItem &item : items) {
            ++turnsLeft[FileKey(item)];
        }
    }
    // The stamps this batch's own writes left, for files named again later.
    QHash<QString, qm::tagstore::TagStamp> leftByBatch;
    progress.SetRange(static_cast<int>(items.size()));
    for (qsizetype i = 0; i < items.size() && !progress.CancelRequested(); ++i) {
        const BatchItem &item = items[i];
        progress.SetText(QCoreApplication::translate("BatchCore", "Saving tags...") +
                         QStringLiteral("\r\n") + QFileInfo(item.path).fileName());
        if (const std::optional<BatchResult> refusal = CheckItem(item)) {
            results.append(*refusal);
            if (onResult) {
                onResult(i, results.last());
            }
        } else {
            const QString key = FileKey(item);
            const auto left = leftByBatch.constFind(key);
            const bool written = WriteItem(item, tagCtrl, remake,
                                           left != leftByBatch.constEnd() ? *left : item.stamp);
            if (tagCtrl.LastStatus() == qm::tagstore::TagStatus::Stopped) {
                break; // stopped while waiting for the file: not reached, not written
            }
            const BatchOutcome outcome = OutcomeOf(written, tagCtrl.LastStatus());
            const bool done =
                outcome == BatchOutcome::Written || outcome == BatchOutcome::Unchanged;
            results.append(BatchResult{item.path, outcome,
                                       done ? QString() : LastErrorText(tagCtrl),
                                       done ? tagCtrl.WrittenStamp() : std::nullopt});
            if (onResult) {
                onResult(i, results.last());
            }
            if (remake && --turnsLeft[key] > 0) {
                // A file done here is checked next time against what this write left, without
                // reading it again; otherwise against how it is now.
                const std::optional<qm::tagstore::TagStamp> stamp =
                    done ? results.last().stamp : tagCtrl.GetStamp();
                if (stamp) {
                    leftByBatch.insert(key, *stamp);
                }
            }
        }
        progress.SetPosition(static_cast<int>(i));
    }
    return results;
}

BatchReport SummarizeBatch(const QList<BatchResult> &results, qsizetype planned)
{
    BatchReport report;
    for (const BatchResult &result : results) {
        if (result.outcome == BatchOutcome::Written) {
            ++report.written;
        } else if (result.outcome == BatchOutcome::Unchanged) {
            ++report.unchanged;
        } else {
            report.problems.append(result);
        }
    }
    report.notReached = planned - results.size();
    return report;
}

} // namespace qm::common
