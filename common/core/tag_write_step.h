// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_engine.h"

#include <mutex>

class CReelcapctrl;

namespace qm::common {

/// The tag writer's step: writes an item's new tags and other items (recoding the file's items
/// when it says so), works them out again from the file's INFO as it is (with a `remake`), or
/// gives the file back its old INFO items (an item
/// with `restoreItems`), through the tag store's own functions so that it may run in any
/// thread. The component `tagCtrl` forgets each file done, so that its next read of it reads
/// the file again; `tagCtrl` must outlive the step.
/// What the step gives the file of `item` when it is written as planned: the planned values,
/// items and recoding.
qm::tagstore::InfoEdit PlannedEdit(const BatchItem &item);

class TagWriteStep final : public BatchStep
{
public:
    /// See ApplyBatch() for `remake`.
    explicit TagWriteStep(CReelcapctrl &tagCtrl, const Remake &remake = {});

    bool Parallel() const override;
    StepDone Do(const BatchItem &item, const std::optional<qm::tagstore::TagStamp> &expected,
                bool wait) override;
    void Taken(const BatchItem &item, const BatchResult &result) override;
    bool FollowsEarlierStep() const override;
    std::optional<qm::tagstore::TagStamp> StampNow(const QString &path) override;

private:
    CReelcapctrl &m_tagCtrl;
    Remake m_remake;
    /// Calls of `m_remake` never overlap.
    std::mutex m_makeMutex;
};

} // namespace qm::common
