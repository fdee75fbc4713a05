// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CReelcapctrl;
class ProgressSink;

namespace qm::common {

/// One file of a batch as planned, before anything is written: what it held and what it will
/// hold. The preview's rows, the editor's save and quillmark-cli all work on these.
struct BatchItem
{
    QString path;
    /// The values to write, in TagSet order.
    TagTexts newTags;
    /// The file's tags as read while planning; none when no new value needed them.
    std::optional<TagTexts> oldTags;
    /// Why the old tags could not be read; empty when they were read or not needed.
    QString readError;
    /// Some new value was computed from the old tags.
    bool dependsOnOld = false;

    bool operator==(const BatchItem &) const = default;
};

/// Gives the old value of tag `field` (0 to 5) of the file being planned.
using OldTagSource = std::function<QString(int field)>;

/// Works out the new values of the file at `path`, the `position`-th (from 0) of the batch.
/// It calls `oldValue` only for the fields whose old value it needs.
using ValueMaker =
    std::function<TagTexts(int position, const QString &path, const OldTagSource &oldValue)>;

/// Reads the six tags of `path`; none, with `error` set, when they cannot be read soundly.
std::optional<TagTexts> ReadTagTexts(CReelcapctrl &tagCtrl, const QString &path, QString &error);

/// Plans one file: its new values from `makeValues`, its old tags read through `tagCtrl` at
/// most once, and only when a new value needs them.
BatchItem PlanItem(CReelcapctrl &tagCtrl, const QString &path, int position,
                   const ValueMaker &makeValues);

/// What a batch did to one file.
enum class BatchOutcome
{
    Written,          ///< the new tags are in the file
    Unchanged,        ///< the file already held the new tags; it was not touched
    Refused,          ///< not written, for the reason given; the file is as it was
    ChangedSinceRead, ///< another program changed the file meanwhile; not written
    Failed,           ///< the write failed after changing the file (see the reason)
};

/// One file's outcome.
struct BatchResult
{
    QString path;
    BatchOutcome outcome = BatchOutcome::Written;
    /// Why the file was not written; empty for Written and Unchanged.
    QString reason;

    bool operator==(const BatchResult &) const = default;
};

/// The refusal a planned item carries before any write: new values worked out from old tags
/// that could not be read would replace the file's kept values with empty ones. None when the
/// item may be written.
std::optional<BatchResult> CheckItem(const BatchItem &item);

/// Writes the items in order through `tagCtrl`, each only when CheckItem lets it; a file that
/// is not written does not stop the batch. Progress: range 0..items, text
/// "Saving tags...\r\n" + bare name before each item, position = its index after it. When the
/// sink asks to stop, the batch ends after the item in hand. Returns one result per item
/// reached, in order.
QList<BatchResult> ApplyBatch(const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                              ProgressSink &progress);

/// How a batch went, counted from its results.
struct BatchReport
{
    qsizetype written = 0;
    qsizetype unchanged = 0;
    /// Items of the plan that no result speaks of (the batch was stopped first).
    qsizetype notReached = 0;
    /// Every result other than Written and Unchanged, in order.
    QList<BatchResult> problems;
};

/// Counts the results of a plan of `planned` items.
BatchReport SummarizeBatch(const QList<BatchResult> &results, qsizetype planned);

} // namespace qm::common
