// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "common/core/read_ahead.h"
#include "editor/core/last_reads.h"
#include "editor/core/template_engine.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CReelcapctrl;

namespace qm::editor {

/// The preview table of the tag editor: one row per file, column 0 the file's bare name,
/// columns 1 to kFieldCount the tag values (TagSet order) that saving will write. Rows keep the
/// full path of their file, under which old values are read and tags are written.
class PreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    /// The file name, then one column per tag field.
    static constexpr int kColumnCount = qm::tagstore::kFieldCount + 1;
    /// Role of a tag cell's CellChange (as int) in data().
    static constexpr int kChangeRole = Qt::UserRole + 1;
    /// Role of a tag cell's old value (as last read) in data(); none when it is not known.
    static constexpr int kOldValueRole = Qt::UserRole + 2;

    /// What saving will do to one tag of a file, against its tags as last read.
    enum class CellChange
    {
        Unknown,   ///< the file's tags are not known (not read, or unreadable)
        Unchanged, ///< the new value is the old one
        Changed,   ///< a new value in place of another one (or of none)
        Cleared,   ///< a non-empty old value is removed
        Written,   ///< the row was written by this dialog and is kept as it is
        Refused,   ///< a save will not write the file (see FileNameRefusal())
    };

    /// Files whose tags a save will change, and those of them that lose a value.
    struct ChangeCount
    {
        int changing = 0;
        int clearing = 0;
        /// Per tag field (TagSet order), the files that lose its value: it holds one now and
        /// none after the save.
        std::array<int, qm::tagstore::kFieldCount> clearedByField{};
    };

    explicit PreviewModel(QObject *parent = nullptr);

    /// Replaces every row: one per path, in order, with empty tag cells.
    void SetFiles(const QStringList &paths);

    QString Path(int row) const { return m_rows[static_cast<size_t>(row)].path; }
    /// The row's name without its extension, for "{F}".
    const QString &BaseNameOf(int row) const { return m_rows[static_cast<size_t>(row)].baseName; }
    QString Cell(int row, int column) const;
    /// Replaces column `column` (1 to kFieldCount) of every row; `values` holds one text per row.
    /// `readErrors`, when given, holds one entry per row: none when the cell was not made from
    /// the file's old tags, else why they could not be read (empty when they were read).
    /// `nameRefused`, when given, holds one flag per row: the cell took a file name that is
    /// not UTF-8 (see ExpandTemplate()), so the row's file is not written.
    void SetColumn(int column, std::vector<QString> values,
                   std::vector<std::optional<QString>> readErrors = {},
                   std::vector<bool> nameRefused = {});
    /// Replaces one tag cell (`column` 1 to kFieldCount) and clears its pending mark; `readError`
    /// and `nameRefused` as in SetColumn(). Views hear of it through CellsChanged().
    void SetCell(int row, int column, QString value, std::optional<QString> readError,
                 bool nameRefused = false);
    /// Tells views that tag cells of rows `firstRow` to `lastRow` changed.
    void CellsChanged(int firstRow, int lastRow);
    /// Marks tag column `column` (1 to kFieldCount) of every row as waiting to be worked out anew.
    void MarkPending(int column);
    /// The cell waits to be worked out anew: what it holds was made from other settings.
    bool IsPending(int row, int column) const
    {
        return m_rows[static_cast<size_t>(row)].pending[static_cast<size_t>(column - 1)];
    }
    /// Each row not yet written as a planned batch item: its path, its row as the position,
    /// its six tag cells as the new values, the stamp of the first read of its file, and
    /// whether the cells were made from old tags and whether those could be read. A row
    /// with a cell still waiting to be worked out, or with a cell that took a file name that
    /// is not UTF-8, is planned as refused, never written.
    QList<qm::common::BatchItem> BatchItems() const;
    /// The rows BatchItems() speaks of, in the same order.
    QList<int> PendingRows() const;
    /// Marks `row` as holding its values in its file (written, or found so): a refresh keeps
    /// its cells and BatchItems() leaves it out, so that no file is written twice.
    void MarkWritten(int row);
    bool IsWritten(int row) const { return m_rows[static_cast<size_t>(row)].written; }
    /// What was last read of each file: the stamps BatchItems() plans with and the old
    /// tags the cells are compared with. SetFiles() clears it; after changing it, tell views
    /// with MarksChanged().
    LastReads &Reads() { return m_reads; }
    const LastReads &Reads() const { return m_reads; }
    /// The change of tag cell (`row`, `column` 1 to kFieldCount).
    CellChange ChangeOf(int row, int column) const;
    /// Counts the rows not yet written whose tags change, and those that clear a value.
    ChangeCount CountChanges() const;
    /// Tells views that the marks of every cell may have changed.
    void MarksChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString path;
        QString baseName;
        std::array<QString, kColumnCount> cells;
        /// Per tag cell: made from the old tags, and why they could not be read (or empty).
        std::array<std::optional<QString>, qm::tagstore::kFieldCount> readErrors;
        FieldMask pending{};
        /// Per tag cell: it took a file name that is not UTF-8.
        FieldMask nameRefused{};
        bool written = false;
        /// Where the old tags of the row's file were last found in m_reads, while its
        /// Layout() is `oldLayout`: counting the changes then looks no path up.
        mutable const std::optional<TagTexts> *old = nullptr;
        mutable int oldLayout = -1;
    };
    const TagTexts *OldTagsOf(const Row &row) const;
    /// A save will not write the row's file (a cell took a name that is not UTF-8).
    static bool IsRefused(const Row &row);

    std::vector<Row> m_rows;
    LastReads m_reads;
};

/// Gives the current value of tag `field` (0 to 5) of the file at `path`.
using OldValueReader = std::function<QString(const QString &path, int field)>;

/// Selects the file in the tag store and reads one of its tags (the old value of "{N}").
QString ReadOldValue(CReelcapctrl &tagCtrl, const QString &path, int field);

/// Why the tags of the file at `path` could not be read by a refresh; empty when they were.
using ReadErrorOf = std::function<QString(const QString &path)>;

/// The readers of one refresh: `value` reads each file's six tags once through `tagCtrl` and
/// answers the other fields of the same file from them; `error` says why the file last read
/// could not be read. A refresh asks for a file's fields one after the other, so one
/// remembered file is enough. Make new ones for every refresh, so every refresh sees the
/// files as they are then. With `stamps`, each read's stamp is noted there
/// (LastReads::NoteStamp), and its tags (LastReads::NoteOldTags).
struct OldTagsReaders
{
    OldValueReader value;
    ReadErrorOf error;
};
OldTagsReaders ReadOldTagsOnce(CReelcapctrl &tagCtrl, PreviewModel *stamps = nullptr);
/// ReadOldTagsOnce's value reader alone.
OldValueReader ReadOldValuesOnce(CReelcapctrl &tagCtrl, PreviewModel *stamps = nullptr);

/// Reads, through `readOld`, the tags of every row not yet written whose tags `model` does
/// not know, so that its cells can be marked; each file is read once per dialog.
void ReadMissingOldTags(PreviewModel &model, const OldValueReader &readOld);

/// Notes in `model` the stamps of the reads of its files that `tagCtrl` remembers, such as
/// the main window's: values it showed may have seeded the templates.
void NoteRememberedReads(PreviewModel &model, const CReelcapctrl &tagCtrl);

/// Notes in `model` the reads handed over in `handed` (the main window's: values it showed
/// may have seeded the templates) and the stamps `tagCtrl` remembers (NoteRememberedReads),
/// then starts reading ahead, several files at once, those of its files left; null when none
/// is left. `tagCtrl` must outlive the reader.
std::unique_ptr<qm::common::ListReader>
ReadUnhandedFiles(PreviewModel &model,
                  const QList<std::pair<QString, qm::common::FileRead>> &handed,
                  CReelcapctrl &tagCtrl);

/// Recomputes tag columns of every row through ExpandTags: all six when `which` is 0,
/// otherwise only field `which` - 1. "{F}" uses the base name of column 0; old values are
/// read through `readOld` only for templates containing "{N", and `readError` (when given)
/// tells the rows whose old tags could not be read. Sets previewed[k] for each field
/// recomputed while there is at least one row.
void RefreshPreview(PreviewModel &model, const ExpansionSettings &settings, int which,
                    const OldValueReader &readOld, FieldMask &previewed,
                    const ReadErrorOf &readError = {});

/// Width of column `column` fitted to its cells: the widest cell's text width plus 12, at
/// least 70; 70 without rows. `textWidth` measures a text in pixels.
int FitColumnWidth(const PreviewModel &model, int column,
                   const std::function<int(const QString &)> &textWidth);

/// FitColumnWidth with far fewer exact measurements, for long lists: `quickWidth` gives a
/// cheap width close to the exact one (within a few pixels), or -1 when it cannot judge a
/// text. Texts it cannot judge and the 32 widest by their quick width are measured with
/// `textWidth`; the others are taken to be narrower. The result can then be short by the
/// quick width's error when the texts are nearly equally wide.
int FitColumnWidthQuick(const PreviewModel &model, int column,
                        const std::function<int(const QString &)> &textWidth,
                        const std::function<int(const QString &)> &quickWidth);

} // namespace qm::editor
