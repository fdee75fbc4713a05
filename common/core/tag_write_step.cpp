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

// The new tags of `item` worked out again from `old`, the file's tags as they are, under
// `makeMutex`.
std::optional<qm::tagstore::TagSet> Remade(const BatchItem &item, const qm::tagstore::TagSet &old,
                                           const ValueMaker &remake, std::mutex &makeMutex,
                                           std::string &reason)
{
    const TagTexts olds = FromTagSet(old);
    QString why;
    std::optional<TagTexts> values;
    {
        const std::lock_guard lock(makeMutex);
        values = remake(
            item.position, item.path,
            [&olds](int field) { return olds[static_cast<std::size_t>(field)]; }, why);
    }
    if (!values) {
        reason = why.toStdString();
        return std::nullopt;
    }
    return ToTagSet(*values);
}

// Writes one item through the tag store's own functions, so that it may run in any thread.
qm::tagstore::WriteResult WriteItem(const BatchItem &item, qm::tagstore::FileOps &ops,
                                    const qm::tagstore::WriteOptions &options,
                                    const ValueMaker &remake, std::mutex &makeMutex)
{
    const std::filesystem::path path = ToStdPath(item.path);
    if (item.restoreItems) {
        // CheckItem refuses a restore without a stamp.
        return qm::tagstore::RestoreAviInfo(ops, path, *item.restoreItems, item.restoreCset,
                                            options);
    }
    if (remake) {
        // Read, worked out and written under one lock: no other writer of ours comes between.
        const qm::tagstore::TagUpdate update = [&](const qm::tagstore::TagSet &old,
                                                   std::string &reason) {
            return Remade(item, old, remake, makeMutex, reason);
        };
        return qm::tagstore::UpdateAviTags(ops, path, update, options);
    }
    return qm::tagstore::WriteAviTags(ops, path, ToTagSet(item.newTags), options);
}

// The result of `item`'s write as a batch reports it; in any thread.
BatchResult ResultOf(const BatchItem &item, const qm::tagstore::WriteResult &write)
{
    const bool written = qm::tagstore::Succeeded(write.status);
    const BatchOutcome outcome = OutcomeOf(written, write.status);
    const bool done = outcome == BatchOutcome::Written || outcome == BatchOutcome::Unchanged;
    return BatchResult{
        item.path, outcome, done ? QString() : ReasonText(write.status, write.detail, write.note),
        done ? std::optional(write.stamp) : std::nullopt, write.status == TagStatus::Stopped};
}

} // namespace

TagWriteStep::TagWriteStep(CReelcapctrl &tagCtrl, const ValueMaker &remake)
    : m_tagCtrl(tagCtrl), m_remake(remake)
{}

bool TagWriteStep::Parallel() const
{
    return m_tagCtrl.Ops().SafeAcrossThreads();
}

StepDone TagWriteStep::Do(const BatchItem &item,
                          const std::optional<qm::tagstore::TagStamp> &expected, bool wait)
{
    qm::tagstore::WriteOptions options = m_tagCtrl.OptionsForWrite(expected);
    options.waitForLock = wait;
    const qm::tagstore::WriteResult write =
        WriteItem(item, m_tagCtrl.Ops(), options, m_remake, m_makeMutex);
    return StepDone{ResultOf(item, write), write.busy};
}

void TagWriteStep::Taken(const BatchItem &item, const BatchResult &)
{
    m_tagCtrl.Forget(ToStdPath(item.path));
}

bool TagWriteStep::FollowsEarlierStep() const
{
    return static_cast<bool>(m_remake);
}

std::optional<qm::tagstore::TagStamp> TagWriteStep::StampNow(const QString &path)
{
    m_tagCtrl.FileName(ToStdPath(path));
    return m_tagCtrl.GetStamp();
}

} // namespace qm::common
