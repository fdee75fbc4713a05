// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/file_read.h"
#include "common/core/tag_text.h"
#include "tagstore/info/info_edit.h"
#include "tagstore/info/info_list.h"
#include "tagstore/tag_stamp.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CReelcapctrl;
class ProgressSink;

namespace qm::common {

/// One file of a batch as planned, before anything is written: what it held and what it will
/// hold. The preview's rows, the editor's save and quillmark-cli all work on these.
struct BatchItem
{
    QString path;
    /// Its place in the batch, from 0 (the counter's).
    int position = 0;
    /// The values to write, in TagSet order.
    TagTexts newTags;
    /// The file's tags as read while planning; none when they were not read.
    std::optional<TagTexts> oldTags;
    /// What the read behind the new values saw; when set, the file is written only while it
    /// still matches it.
    std::optional<qm::tagstore::TagStamp> stamp;
    /// The planning read behind `oldTags` and `stamp`, whole and shared (with the old tags
    /// only): what a journal records of the file without reading it again. None for an item
    /// made otherwise (an undo, a preview's row), which the journal reads itself.
    std::shared_ptr<const qm::tagstore::ReadResult> read;
    /// Why the old tags could not be read; empty when they were read or not needed.
    QString readError;
    /// Some new value was computed from the old tags.
    bool dependsOnOld = false;
    /// Why the plan already refuses the file; empty when it may be written.
    QString refusal;
    /// When set, the file is given back exactly these INFO items (an undo), only while it
    /// matches `stamp`; `newTags` then says what they read as.
    std::optional<std::vector<qm::tagstore::InfoItem>> restoreItems;
    /// Items besides the six fields that the write sets (an empty text removes every item
    /// with that id), as qm::tagstore::InfoEdit::items.
    std::vector<qm::tagstore::ItemText> newItems;
    /// Every item of the file is written again in the write encoding (InfoEdit::recode).
    bool recode = false;
    /// With `restoreItems`: the CSET state that goes back with them (see RestoreAviInfo());
    /// none when it is not known, and the file then keeps no CSET chunk.
    std::optional<qm::tagstore::CsetPayload> restoreCset;
    /// A rename (RenameStep): the file's new full path, in the same folder as `path`; empty for
    /// a tag write. Equal to `path`, the file is left as it is (Unchanged).
    QString renameTo;
    /// A rename that changes only the letter case of the name goes first to this free name in
    /// the same folder, then to `renameTo` (so it also works where the file system ignores
    /// case); empty otherwise. Chosen by the plan, and journaled before the first rename.
    QString renameVia;

    bool operator==(const BatchItem &) const = default;
};

/// Gives the old value of tag `field` (0 to 5) of the file being planned.
using OldTagSource = std::function<QString(int field)>;

/// Works out the new values of the file at `path`, the `position`-th (from 0) of the batch,
/// calling `oldValue` only for the fields whose old value it needs. Returns none, with
/// `reason` set, when the file must be left alone.
using ValueMaker = std::function<std::optional<TagTexts>(
    int position, const QString &path, const OldTagSource &oldValue, QString &reason)>;

/// Works out the items besides the six fields that the file at `path`, the `position`-th of
/// the batch, gets (BatchItem::newItems) from `oldItems`, every item it holds as text, in file
/// order. Returns none, with `reason` set, when the file must be left alone.
using ItemMaker = std::function<std::optional<std::vector<qm::tagstore::ItemText>>(
    int position, const QString &path, const std::vector<qm::tagstore::ItemText> &oldItems,
    QString &reason)>;

/// How a write works out a file's new values again from its INFO as it is, under the write's
/// lock (see ApplyBatch()): the six fields through `values`, the other items through `items`.
/// A part without its function is written as planned.
struct Remake
{
    Remake() = default;
    /// The six fields only.
    Remake(ValueMaker makeValues) : values(std::move(makeValues)) {}
    Remake(ValueMaker makeValues, ItemMaker makeItems)
        : values(std::move(makeValues)), items(std::move(makeItems))
    {}

    ValueMaker values;
    ItemMaker items;

    explicit operator bool() const { return values || items; }
};

/// Plans one file: reads its tags and their stamp through `tagCtrl` (a file that cannot be
/// read is refused: its kept values would be lost), then works out its new values and, with
/// `makeItems`, its other items (their old texts decoded as the read was). An item whose new
/// text is the one the file holds is left out, so its bytes stay. The item keeps the read
/// (BatchItem::read).
BatchItem PlanItem(CReelcapctrl &tagCtrl, const QString &path, int position,
                   const ValueMaker &makeValues, const ItemMaker &makeItems = {});

/// PlanItem() for a file whose tags were already read (see ReadAhead).
BatchItem PlanItem(const FileRead &read, const QString &path, int position,
                   const ValueMaker &makeValues, const ItemMaker &makeItems = {});

/// `made` without the items whose text is what `oldItems` hold already (the last item of an
/// id counts; an empty text stands for none), in order.
std::vector<qm::tagstore::ItemText>
ChangedItems(const std::vector<qm::tagstore::ItemText> &made,
             const std::vector<qm::tagstore::ItemText> &oldItems);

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
    /// Written and Unchanged: the stamp of the file as the write left (or found) it, so that
    /// a later batch finds our own write no change by another program.
    std::optional<qm::tagstore::TagStamp> stamp;
    /// Refused because a stop came while the batch waited for the file, after later files
    /// were begun: counted with the files not reached.
    bool stopped = false;
    /// Written: every INFO item the file holds now, in order, and the CSET chunk that marks
    /// them, as the write reports them (what a redo gives back byte for byte). None when it
    /// reported none: a write that leaves no item and no CSET chunk is not told from one that
    /// does not report them, and writing the planned values again leaves the same.
    std::optional<std::vector<qm::tagstore::InfoItem>> items = {};
    qm::tagstore::CsetPayload cset = {};

    bool operator==(const BatchResult &) const = default;
};

/// Told of a file's result: `index` is the item's place in the batch.
using ResultSink = std::function<void(qsizetype index, const BatchResult &result)>;

/// The refusal a planned item carries before any write: the plan's own, or new values worked
/// out from old tags that could not be read (they would replace the file's kept values with
/// empty ones). None when the item may be written.
std::optional<BatchResult> CheckItem(const BatchItem &item);

/// How ApplyBatch() and RunBatch() go about their files.
struct BatchOptions
{
    /// Files written at once by default: enough to keep a share or a USB stick busy with
    /// flushes, few enough for a disk.
    static constexpr int kDefaultWriters = 8;
    /// Files of the batch written at once, each by a thread of its own and each in the same
    /// safe order as alone, so that the waits for the disk of many files overlap. With 1, or
    /// file operations that cannot be used from several threads, the files are written one
    /// after the other in the calling thread.
    int writers = kDefaultWriters;
    /// How far the writers may go ahead of the file the results have reached.
    int window = 64;
    /// When set, told of a file's result as soon as its write ends, in the thread that wrote
    /// it: calls may overlap and come in any order, and a result told here comes once more,
    /// in order, through ApplyBatch()'s `onResult`. A record kept as each write ends loses,
    /// on a kill, only the writes in hand.
    ResultSink onWriteEnded = {};
    /// When set, asked by the writers before they begin a file, from their threads: once it
    /// says true, no further file is begun and the batch ends after the files in hand, as
    /// after a stop (a journal that can no longer keep outcomes stops the writers at once).
    std::function<bool()> haltWriters = {};
    /// The first line of the progress text, which then counts the files done, as the bar
    /// does: given as each file's result is in, above the file's bare name, with `number` its
    /// place in the batch from 1 (0 at the start) and `count` the batch's size. Empty: the
    /// text is "Saving tags..." above the name of each file as it is begun.
    std::function<QString(qsizetype number, qsizetype count)> progressText = {};
};

/// The first line of the progress text as `options` words it (see BatchOptions::progressText).
QString ProgressHeading(const BatchOptions &options, qsizetype number, qsizetype count);

/// Writes the items through `tagCtrl`, each only when CheckItem lets it and, with a stamp,
/// only while the file still matches it: RunBatch() with the tag writer's step (see there for
/// the order of results, the window, stops, progress and files named twice). Without
/// `remake`, the planned values and items are written. With it, each file's values (and, with
/// Remake::items, its items) are worked out again from its INFO as it is, under the same lock
/// as the write (calls of `remake` never overlap, though they may come from other threads),
/// and a file named again later is checked against what the earlier write of it left. Returns
/// one result per item reached, in order.
QList<BatchResult> ApplyBatch(const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                              ProgressSink &progress, const Remake &remake = {},
                              const ResultSink &onResult = {}, const BatchOptions &options = {});

/// How a batch went, counted from its results.
struct BatchReport
{
    qsizetype written = 0;
    qsizetype unchanged = 0;
    /// Items of the plan that no result speaks of (the batch was stopped first), and those
    /// whose result says the stop came while waiting for them.
    qsizetype notReached = 0;
    /// Every other result than Written and Unchanged, in order.
    QList<BatchResult> problems;
};

/// Counts the results of a plan of `planned` items.
BatchReport SummarizeBatch(const QList<BatchResult> &results, qsizetype planned);

} // namespace qm::common
