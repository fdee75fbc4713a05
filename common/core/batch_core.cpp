// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_core.h"

#include "common/core/progress_sink.h"
#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"

#include <QFileInfo>

namespace qm::common {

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
    BatchItem item;
    item.path = path;
    bool tried = false;
    const OldTagSource oldValue = [&](int field) {
        item.dependsOnOld = true;
        if (!tried) {
            tried = true;
            item.oldTags = ReadTagTexts(tagCtrl, path, item.readError);
        }
        if (!item.oldTags || field < 0 || field >= qm::tagstore::kFieldCount) {
            return QString();
        }
        return (*item.oldTags)[static_cast<std::size_t>(field)];
    };
    item.newTags = makeValues(position, path, oldValue);
    return item;
}

std::optional<BatchResult> CheckItem(const BatchItem &item)
{
    if (item.dependsOnOld && !item.readError.isEmpty()) {
        return BatchResult{item.path, BatchOutcome::Refused, item.readError};
    }
    return std::nullopt;
}

QList<BatchResult> ApplyBatch(const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                              ProgressSink &progress)
{
    using qm::tagstore::Field;
    using qm::tagstore::TagStatus;
    QList<BatchResult> results;
    progress.SetRange(static_cast<int>(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const BatchItem &item = items[i];
        progress.SetText(QStringLiteral("Saving tags...\r\n") + QFileInfo(item.path).fileName());
        if (const std::optional<BatchResult> refusal = CheckItem(item)) {
            results.append(*refusal);
        } else {
            tagCtrl.FileName(ToStdPath(item.path));
            const qm::tagstore::TagSet t = ToTagSet(item.newTags);
            // The component takes Comment last.
            const bool written =
                tagCtrl.SetTags(t[Field::Title], t[Field::Author], t[Field::Copyright],
                                t[Field::Category], t[Field::Genre], t[Field::Comment], false);
            const TagStatus status = tagCtrl.LastStatus();
            BatchResult result{item.path, BatchOutcome::Written, {}};
            if (written) {
                result.outcome = status == TagStatus::NothingToChange ? BatchOutcome::Unchanged
                                                                      : BatchOutcome::Written;
            } else {
                result.reason = LastErrorText(tagCtrl);
                result.outcome = status == TagStatus::ChangedMeanwhile
                                     ? BatchOutcome::ChangedSinceRead
                                 : qm::tagstore::FileWasChanged(status) ? BatchOutcome::Failed
                                                                        : BatchOutcome::Refused;
            }
            results.append(result);
        }
        progress.SetPosition(static_cast<int>(i));
        if (progress.CancelRequested()) {
            break;
        }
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
