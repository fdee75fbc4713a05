// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/tag_set.h"
#include "tagstore/tag_stamp.h"
#include "tagstore/tag_status.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CReelcapctrl;
class ProgressSink;

namespace qm::editor {

/// One file of a batch and the six values to write into it.
struct SaveRow
{
    /// Full path of the file; progress shows its bare name.
    QString path;
    qm::tagstore::TagSet tags;
    /// The read the values were worked out from; when set, the file is written only while
    /// it still matches it.
    std::optional<qm::tagstore::TagStamp> stamp;
};

/// A file that was not written, and why.
struct SaveFailure
{
    QString path;
    QString reason;
    /// ChangedSinceRead: the values came from tags the file no longer holds.
    qm::tagstore::TagStatus status = qm::tagstore::TagStatus::WriteFailed;

    bool operator==(const SaveFailure &) const = default;
};

/// Writes every row's six tags in row order through `tagCtrl` (one FileName and one SetTags,
/// or SetTagsIfUnchanged for a row with a stamp, per row). Progress: range 0..rows, text
/// "Saving tags...\r\n" + bare name before each row, position = the row's index after it. A
/// file that cannot be written, or that changed since its stamp was taken, does not stop the
/// batch. Returns the files not written, in row order.
/// `onWritten`, when given, receives each written row's path and the stamp of the file as the
/// write left it, so that pressing "Start!" again finds those files unchanged by others.
QList<SaveFailure> SaveTags(
    const QList<SaveRow> &rows, CReelcapctrl &tagCtrl, ProgressSink &progress,
    const std::function<void(const QString &, const qm::tagstore::TagStamp &)> &onWritten = {});

} // namespace qm::editor
