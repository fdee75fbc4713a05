// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/tag_write_step.h"

#include "common/core/path_text.h"
#include "common/core/status_text.h"
#include "tagstore/avi_writer.h"
#include "tagstore/reelcap_ctrl.h"

namespace qm::common {

namespace {

using qm::tagstore::TagStatus;

// Carries out one batch item as a tag store call and turns the store's answer into a BatchResult.
// Do() takes the write options from the component, WriteItem() picks a restore, a rework from the
// file's present INFO or the plain planned write, and ResultOf() classifies the answer through
// OutcomeOf(). Calls for different files may overlap, so the remake callbacks, which they share,
// run under one mutex. Taken() and StampNow() act on the component itself.
BatchOutcome OutcomeOf(bool written, TagStatus status)
{
    if (written) {
        return status == TagStatus::NothingToChange ? BatchOutcome::Unchanged
                                                    : BatchOutcome::Written;
    }
    // Both statuses mean the file is no longer the one the plan was made from, so they are sorted
    // out before the general split into Failed and Refused.
    if (status == TagStatus::ChangedSinceRead || status == TagStatus::ChangedMeanwhile) {
        return BatchOutcome::ChangedSinceRead;
    }
    // A failure that left the file changed is Failed; one that left it as it was is Refused.
    return qm::tagstore::FileWasChanged(status) ? BatchOutcome::Failed : BatchOutcome::Refused;
}

// The edit of `item` worked out again from `old`, the file's INFO as it is, under
// `makeMutex`: each part of `remake` that is set replaces the planned one.
std::optional<qm::tagstore::InfoEdit> Remade(const BatchItem &item,
                                             const qm::tagstore::InfoView &old,
                                             const Remake &remake, std::mutex &makeMutex,
                                             std::string &reason)
{
    // Starting from the plan keeps the planned values or items where `remake` has no callback for
    // them, and always keeps the planned recoding.
    qm::tagstore::InfoEdit edit = PlannedEdit(item);
    const TagTexts olds = FromTagSet(old.tags);
    QString why;
    // Held until the return, so one file's values and items are worked out without a call for
    // another file in between.
    const std::lock_guard lock(makeMutex);
    if (remake.values) {
        const std::optional<TagTexts> values = remake.values(
            item.position, item.path,
            [&olds](int field) { return olds[static_cast<std::size_t>(field)]; }, why);
        // No values means the callback declined: the update gets no edit, only the callback's
        // reason as UTF-8.
        if (!values) {
            reason = why.toStdString();
            return std::nullopt;
        }
        edit.tags = ToTagSet(*values);
    }
    if (remake.items) {
        const auto items = remake.items(item.position, item.path, old.items, why);
        if (!items) {
            reason = why.toStdString();
            return std::nullopt;
        }
        // The difference is taken against the items just read from the file, not against those the
        // plan saw.
        edit.items = ChangedItems(*items, old.items);
    }
    return edit;
}

// Writes one item through the tag store's own functions, so that it may run in any thread.
qm::tagstore::WriteResult WriteItem(const BatchItem &item, qm::tagstore::FileOps &ops,
                                    const qm::tagstore::WriteOptions &options, const Remake &remake,
                                    std::mutex &makeMutex)
{
    const std::filesystem::path path = ToStdPath(item.path);
    // Tested before `remake`, so an item to restore gets its old INFO back even in a step that
    // works its edits out anew.
    if (item.restoreItems) {
        // CheckItem refuses a restore without a stamp.
        return qm::tagstore::RestoreAviInfo(ops, path, *item.restoreItems, item.restoreCset,
                                            options);
    }
    if (remake) {
        // Read, worked out and written under one lock: no other writer of ours comes between.
        const qm::tagstore::InfoUpdate update = [&](const qm::tagstore::InfoView &old,
                                                    std::string &reason) {
            return Remade(item, old, remake, makeMutex, reason);
        };
        return qm::tagstore::UpdateRiffInfo(ops, path, update, options);
    }
    return qm::tagstore::WriteRiffInfo(ops, path, PlannedEdit(item), options);
}

// The result of `item`'s write as a batch reports it; in any thread.
BatchResult ResultOf(const BatchItem &item, const qm::tagstore::WriteResult &write)
{
    const bool written = qm::tagstore::Succeeded(write.status);
    const BatchOutcome outcome = OutcomeOf(written, write.status);
    const bool done = outcome == BatchOutcome::Written || outcome == BatchOutcome::Unchanged;
    // A done item carries a stamp and no reason, any other a reason and no stamp. The last field
    // sets apart a write that was stopped.
    BatchResult result{
        item.path, outcome, done ? QString() : ReasonText(write.status, write.detail, write.note),
        done ? std::optional(write.stamp) : std::nullopt, write.status == TagStatus::Stopped};
    // Items and character set are handed on together if either is there; an Unchanged file reports
    // neither, as nothing was replaced.
    if (outcome == BatchOutcome::Written && (!write.items.empty() || write.cset)) {
        result.items = write.items;
        result.cset = write.cset;
    }
    return result;
}

} // namespace

qm::tagstore::InfoEdit PlannedEdit(const BatchItem &item)
{
    return qm::tagstore::InfoEdit{ToTagSet(item.newTags), item.newItems, item.recode};
}

TagWriteStep::TagWriteStep(CReelcapctrl &tagCtrl, const Remake &remake)
    : m_tagCtrl(tagCtrl), m_remake(remake)
{}

// Depends on the file operations in use, since Do() shares that one object between its threads.
bool TagWriteStep::Parallel() const
{
    return m_tagCtrl.Ops().SafeAcrossThreads();
}

StepDone TagWriteStep::Do(const BatchItem &item,
                          const std::optional<qm::tagstore::TagStamp> &expected, bool wait)
{
    qm::tagstore::WriteOptions options = m_tagCtrl.OptionsForWrite(expected);
    // The caller chooses whether to wait for the file's lock; `busy` goes back beside the result,
    // so a held lock can be told from other refusals.
    options.waitForLock = wait;
    const qm::tagstore::WriteResult write =
        WriteItem(item, m_tagCtrl.Ops(), options, m_remake, m_makeMutex);
    return StepDone{ResultOf(item, write), write.busy};
}

// Do() writes past the component, so what that remembers of the file is dropped here, outside the
// part that may run in parallel.
void TagWriteStep::Taken(const BatchItem &item, const BatchResult &)
{
    m_tagCtrl.Forget(ToStdPath(item.path));
}

// With a remake the edit is built from the file as it stands, so it takes in what an earlier step
// wrote.
bool TagWriteStep::FollowsEarlierStep() const
{
    return static_cast<bool>(m_remake);
}

// Makes `path` the component's current file and leaves it so; the former file name is not put
// back.
std::optional<qm::tagstore::TagStamp> TagWriteStep::StampNow(const QString &path)
{
    m_tagCtrl.FileName(ToStdPath(path));
    return m_tagCtrl.GetStamp();
}

} // namespace qm::common
