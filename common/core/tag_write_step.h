// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_engine.h"

#include <mutex>

class CReelcapctrl;

namespace qm::common {

/// The tag writer's step: writes an item's new tags, works them out again from the file's
/// tags as they are (with a `remake`), or gives the file back its old INFO items (an item
/// with `restoreItems`), through the tag store's own functions so that it may run in any
/// thread. The component `tagCtrl` forgets each file done, so that its next read of it reads
/// the file again; `tagCtrl` must outlive the step.
class TagWriteStep final : public BatchStep
{
public:
    /// See ApplyBatch() for `remake`.
    explicit TagWriteStep(CReelcapctrl &tagCtrl, const ValueMaker &remake = {});

    bool Parallel() const override;
    StepDone Do(const BatchItem &item, const std::optional<qm::tagstore::TagStamp> &expected,
                bool wait) override;
    void Taken(const BatchItem &item, const BatchResult &result) override;
    bool FollowsEarlierStep() const override;
    std::optional<qm::tagstore::TagStamp> StampNow(const QString &path) override;

private:
    CReelcapctrl &m_tagCtrl;
    ValueMaker m_remake;
    /// Calls of `m_remake` never overlap.
    std::mutex m_makeMutex;
};

} // namespace qm::common
