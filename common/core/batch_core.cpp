// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_core.h"

#include "common/core/status_text.h"
#include "common/core/tag_write_step.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>

namespace qm::common {

// Plans the files of a batch, holds back those that must not be written and counts how the rest
// went. Planning only reads and computes: a reason against a file is kept in the item's `refusal`,
// which CheckItem() later turns into a Refused result. ApplyBatch() passes the planned items to
// RunBatch() with a tag-writing step, and SummarizeBatch() sorts the results that come back.
BatchItem PlanItem(CReelcapctrl &tagCtrl, const QString &path, int position,
                   const ValueMaker &makeValues, const ItemMaker &makeItems)
{
    return PlanItem(ReadFile(tagCtrl, path), path, position, makeValues, makeItems);
}

BatchItem PlanItem(const FileRead &read, const QString &path, int position,
                   const ValueMaker &makeValues, const ItemMaker &makeItems)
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
    item.stamp = read.Stamp();
    item.read = read.result;
    const TagTexts &olds = *item.oldTags;
    // Asking for any field, even one out of range (which gives an empty text), marks the item as
    // dependent on its old tags. The function refers to locals of this call, so `makeValues` must
    // not keep it.
    const OldTagSource oldValue = [&item, &olds](int field) {
        item.dependsOnOld = true;
        return field >= 0 && field < qm::tagstore::kFieldCount
                   ? olds[static_cast<std::size_t>(field)]
                   : QString();
    };
    // `makeValues` writes its reason straight into `item.refusal`; when it returns none, `newTags`
    // stays empty and only that reason keeps the empty values from being written.
    if (const std::optional<TagTexts> values = makeValues(position, path, oldValue, item.refusal)) {
        item.newTags = *values;
    }
    if (makeItems && item.refusal.isEmpty()) {
        const std::vector<qm::tagstore::ItemText> olds = read.ItemTexts();
        if (const auto made = makeItems(position, path, olds, item.refusal)) {
            item.newItems = ChangedItems(*made, olds);
        }
    }
    return item;
}

std::vector<qm::tagstore::ItemText>
ChangedItems(const std::vector<qm::tagstore::ItemText> &made,
             const std::vector<qm::tagstore::ItemText> &oldItems)
{
    std::vector<qm::tagstore::ItemText> changed;
    for (const qm::tagstore::ItemText &item : made) {
        std::u16string old;
        // The loop runs on after a match, so the last item of an id decides: with "a" then "b"
        // held, a made "b" is dropped and a made "a" is kept. An id not held compares as empty, so
        // removing it is no change.
        for (const qm::tagstore::ItemText &held : oldItems) {
            if (held.id == item.id) {
                old = held.text;
            }
        }
        if (item.text != old) {
            changed.push_back(item);
        }
    }
    return changed;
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

QString ProgressHeading(const BatchOptions &options, qsizetype number, qsizetype count)
{
    return options.progressText ? options.progressText(number, count)
                                : QCoreApplication::translate("BatchCore", "Saving tags...");
}

QList<BatchResult> ApplyBatch(const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                              ProgressSink &progress, const Remake &remake,
                              const ResultSink &onResult, const BatchOptions &options)
{
    // The step lives on this stack frame while writer threads may use it; RunBatch() joins them
    // before it returns.
    TagWriteStep step(tagCtrl, remake);
    return RunBatch(items, step, progress, onResult, options);
}

BatchReport SummarizeBatch(const QList<BatchResult> &results, qsizetype planned)
{
    BatchReport report;
    for (const BatchResult &result : results) {
        // Tested before the outcome, because a stopped result is also Refused and would otherwise
        // be listed as a problem.
        if (result.stopped) {
            ++report.notReached;
        } else if (result.outcome == BatchOutcome::Written) {
            ++report.written;
        } else if (result.outcome == BatchOutcome::Unchanged) {
            ++report.unchanged;
        } else {
            report.problems.append(result);
        }
    }
    // Adds the items without a result: 10 planned and 7 results, one of them stopped, give 1 + 3 =
    // 4.
    report.notReached += planned - results.size();
    return report;
}

} // namespace qm::common
