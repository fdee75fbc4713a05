// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/rename_step.h"

#include <utility>

namespace qm::common {

RenameStep::RenameStep(qm::tagstore::FileOps &ops, qm::tagstore::LockWaitStop stop)
    : m_ops(ops), m_stop(std::move(stop))
{}

bool RenameStep::Parallel() const
{
    return false;
}

StepDone RenameStep::Do(const BatchItem &item, const std::optional<qm::tagstore::TagStamp> &, bool)
{
    StepDone done;
    done.result.path = item.path;
    done.result.outcome = BatchOutcome::Refused;
    done.result.reason = QStringLiteral("renaming is not built yet");
    return done;
}

} // namespace qm::common
