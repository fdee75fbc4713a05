// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/preview_model.h"

#include "common/core/field_table.h"
#include "common/core/tag_text.h"
#include "editor/core/history_list.h"
#include "tagstore/reelcap_ctrl.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>

namespace qm::editor {

// Holds the table the tag editor previews: one row per file, with the file name in column 0 and
// the new value of field k in column k + 1. RefreshPreview() expands the templates row by row and
// stores whole columns, while the readers of ReadOldTagsOnce() supply old values and note in the
// model what they read. Marks and counts come from comparing the cells with those noted tags, and
// BatchItems() hands the unwritten rows to a save. SetFiles() comes first, since it drops
// everything noted before.
PreviewModel::PreviewModel(QObject *parent) : QAbstractTableModel(parent)
{}

// Views must fetch everything anew, so the whole change stands between the begin and end of a
// model reset.
void PreviewModel::SetFiles(const QStringList &paths)
{
    beginResetModel();
    m_rows.clear();
    m_stamps.clear();
    m_oldTags.clear();
    // The counters go on rising instead of returning to 0, so that a number remembered from the
    // earlier files cannot match again.
    ++m_oldLayout;
    m_oldErrors.clear();
    ++m_oldGeneration;
    m_oldTagsComplete = false;
    m_rows.reserve(static_cast<size_t>(paths.size()));
    for (const QString &path : paths) {
        Row row;
        row.path = path;
        row.cells[0] = QFileInfo(path).fileName();
        row.baseName = BaseName(row.cells[0]);
        m_rows.push_back(std::move(row));
    }
    endResetModel();
}

QString PreviewModel::Cell(int row, int column) const
{
    // A place outside the table gives an empty text here, whereas SetColumn() and SetCell()
    // require a valid one.
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumnCount) {
        return {};
    }
    return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

// Takes one value per row. `readErrors` and `nameRefused` may be empty, meaning none for the whole
// column. The arrays for errors, refusals and pending marks have no place for the file name, so
// they are indexed with `column` - 1.
void PreviewModel::SetColumn(int column, std::vector<QString> values,
                             std::vector<std::optional<QString>> readErrors,
                             std::vector<bool> nameRefused)
{
    // These checks vanish when asserts are compiled out; the caller has to pass vectors of the
    // right length, since the loop indexes them by row.
    Q_ASSERT(column >= 1 && column < kColumnCount && values.size() == m_rows.size());
    Q_ASSERT(readErrors.empty() || readErrors.size() == m_rows.size());
    Q_ASSERT(nameRefused.empty() || nameRefused.size() == m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r) {
        m_rows[r].cells[static_cast<size_t>(column)] = std::move(values[r]);
        m_rows[r].readErrors[static_cast<size_t>(column - 1)] =
            readErrors.empty() ? std::nullopt : std::move(readErrors[r]);
        m_rows[r].nameRefused[static_cast<size_t>(column - 1)] =
            !nameRefused.empty() && nameRefused[r];
        // A new value ends what MarkPending() started, so the row can be saved again once all its
        // columns are done.
        m_rows[r].pending[static_cast<size_t>(column - 1)] = false;
    }
    // With no rows there is no last index to name. Only the text is announced; a change of the
    // marks is announced by MarksChanged().
    if (!m_rows.empty()) {
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
    }
}

// Changes one cell without telling the views, so that many cells can be set in a row.
// CellsChanged() must follow for the rows touched.
void PreviewModel::SetCell(int row, int column, QString value, std::optional<QString> readError,
                           bool nameRefused)
{
    Q_ASSERT(row >= 0 && row < rowCount() && column >= 1 && column < kColumnCount);
    Row &r = m_rows[static_cast<size_t>(row)];
    r.cells[static_cast<size_t>(column)] = std::move(value);
    r.readErrors[static_cast<size_t>(column - 1)] = std::move(readError);
    r.nameRefused[static_cast<size_t>(column - 1)] = nameRefused;
    r.pending[static_cast<size_t>(column - 1)] = false;
}

void PreviewModel::CellsChanged(int firstRow, int lastRow)
{
    // An empty range, with `lastRow` below `firstRow`, is allowed and announces nothing.
    if (firstRow <= lastRow && firstRow >= 0 && lastRow < rowCount()) {
        // Starts at column 1 because file names do not change between two calls of SetFiles().
        emit dataChanged(index(firstRow, 1), index(lastRow, kColumnCount - 1),
                         {Qt::DisplayRole, Qt::ToolTipRole, kChangeRole});
    }
}

// Marks the column's cells as out of date in all rows. The old texts stay visible and no signal is
// sent, but BatchItems() refuses a row until SetColumn() or SetCell() has renewed its marked
// cells.
void PreviewModel::MarkPending(int column)
{
    Q_ASSERT(column >= 1 && column < kColumnCount);
    for (Row &row : m_rows) {
        row.pending[static_cast<size_t>(column - 1)] = true;
    }
}

// Builds the work list of a save from the rows not yet written. A row that must not be written is
// still listed, with `refusal` saying why.
QList<qm::common::BatchItem> PreviewModel::BatchItems() const
{
    QList<qm::common::BatchItem> items;
    items.reserve(static_cast<qsizetype>(m_rows.size()));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        if (row.written) {
            continue;
        }
        qm::common::BatchItem item;
        item.path = row.path;
        // The row's number in the model, not the index in the list: with row 1 of three already
        // written, the items carry positions 0 and 2.
        item.position = static_cast<int>(r);
        if (const auto it = m_stamps.constFind(row.path); it != m_stamps.constEnd()) {
            item.stamp = *it;
        }
        std::copy(row.cells.begin() + 1, row.cells.end(), item.newTags.begin());
        // An entry that is present but empty still matters: the value was made from old tags and
        // the read went well. It sets `dependsOnOld`, while `readError` takes the first text that
        // is not empty.
        for (const std::optional<QString> &error : row.readErrors) {
            if (error) {
                item.dependsOnOld = true;
                item.readError = item.readError.isEmpty() ? *error : item.readError;
            }
        }
        if (IsRefused(row)) {
            item.refusal = FileNameRefusal();
        }
        // This comes last on purpose of order: for a row that is both refused and pending, the
        // pending message replaces the other one.
        if (std::find(row.pending.begin(), row.pending.end(), true) != row.pending.end()) {
            // Its cells hold values of earlier settings, or none: writing them would put
            // values in the file that the user did not see for it.
            item.refusal = tr("Its new values were not worked out yet.");
        }
        items.append(std::move(item));
    }
    return items;
}

// Lists the rows not yet written. It does not look at the `pending` marks of MarkPending(), which
// are about outdated cells.
QList<int> PreviewModel::PendingRows() const
{
    QList<int> rows;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_rows[r].written) {
            rows.append(static_cast<int>(r));
        }
    }
    return rows;
}

void PreviewModel::MarkWritten(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    m_rows[static_cast<size_t>(row)].written = true;
    // No roles are named, which tells views that all of them may have changed, and column 0 is
    // included.
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void PreviewModel::NoteOldTags(const QString &path, const std::optional<TagTexts> &tags)
{
    // Raised even for the first note of a path, unlike in NoteRead(), which raises it only when
    // older tags are replaced.
    ++m_oldGeneration;
    ++m_oldLayout;
    m_oldTags.insert(path, tags);
}

void PreviewModel::NoteRead(const QString &path, const qm::common::FileRead &read)
{
    // Has to be asked before the insert below, after which the path is always there.
    if (m_oldTags.contains(path)) {
        ++m_oldGeneration;
    }
    NoteStamp(path, read.tags ? read.Stamp() : std::nullopt);
    // An insert can move the entries of the hash, so the pointers cached in the rows must count as
    // out of date.
    ++m_oldLayout;
    m_oldTags.insert(path, read.tags);
    // A read that went well stores an empty text, which wipes the error of an earlier failed one.
    m_oldErrors.insert(path, read.tags ? QString() : read.error);
}

// Looks the path up on each call. Tags that were never noted and a file that could not be read
// both give null; HasOldTags() tells them apart.
const TagTexts *PreviewModel::OldTagsOf(const QString &path) const
{
    const auto it = m_oldTags.constFind(path);
    return it == m_oldTags.constEnd() || !*it ? nullptr : &**it;
}

namespace {

// The comparison is exact, letter case included. Two empty texts are Unchanged, so Cleared means
// that there was a value to lose.
PreviewModel::CellChange Compare(const QString &old, const QString &now)
{
    if (old == now) {
        return PreviewModel::CellChange::Unchanged;
    }
    return now.isEmpty() ? PreviewModel::CellChange::Cleared : PreviewModel::CellChange::Changed;
}

} // namespace

// The row keeps a pointer to its entry in `m_oldTags` and looks it up again only when
// `m_oldLayout` has moved on. Any code that inserts into or clears that hash must raise the
// number, or this pointer would dangle.
const TagTexts *PreviewModel::OldTagsOf(const Row &row) const
{
    if (row.oldLayout != m_oldLayout) {
        const auto it = m_oldTags.constFind(row.path);
        row.old = it == m_oldTags.constEnd() ? nullptr : &*it;
        row.oldLayout = m_oldLayout;
    }
    return row.old == nullptr || !*row.old ? nullptr : &**row.old;
}

// One refused field is enough to refuse the whole file, because its tags are written together.
bool PreviewModel::IsRefused(const Row &row)
{
    return std::find(row.nameRefused.begin(), row.nameRefused.end(), true) != row.nameRefused.end();
}

// The order of the tests sets which mark wins: Written, then Refused, then Unknown when no old
// tags are at hand, and only then the comparison. Column 0 has no mark and gives Unknown.
PreviewModel::CellChange PreviewModel::ChangeOf(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 1 || column >= kColumnCount) {
        return CellChange::Unknown;
    }
    const Row &r = m_rows[static_cast<size_t>(row)];
    if (r.written) {
        return CellChange::Written;
    }
    if (IsRefused(r)) {
        return CellChange::Refused;
    }
    const TagTexts *old = OldTagsOf(r);
    return old == nullptr ? CellChange::Unknown
                          : Compare((*old)[static_cast<size_t>(column - 1)],
                                    r.cells[static_cast<size_t>(column)]);
}

PreviewModel::ChangeCount PreviewModel::CountChanges() const
{
    // Runs after every refresh: one look-up of each row's old tags, not one per cell.
    ChangeCount count;
    for (const Row &r : m_rows) {
        // A refused file is not written: none of its values changes.
        const TagTexts *old = r.written || IsRefused(r) ? nullptr : OldTagsOf(r);
        // Skips written and refused rows and those whose old tags are not known, so the counts
        // cover only files that can be compared.
        if (old == nullptr) {
            continue;
        }
        bool changing = false;
        bool clearing = false;
        for (size_t k = 0; k < old->size(); ++k) {
            const CellChange change = Compare((*old)[k], r.cells[k + 1]);
            // A cleared field also counts as a change. A file that loses its Title and gets a new
            // Genre adds one to `changing`, one to `clearing` and one to the Title place of
            // `clearedByField`.
            changing = changing || change != CellChange::Unchanged;
            clearing = clearing || change == CellChange::Cleared;
            count.clearedByField[k] += change == CellChange::Cleared ? 1 : 0;
        }
        count.changing += changing ? 1 : 0;
        count.clearing += clearing ? 1 : 0;
    }
    return count;
}

// For when the old tags became known or changed: the cell texts stay, so only the tool tips and
// marks are announced.
void PreviewModel::MarksChanged()
{
    if (!m_rows.empty()) {
        emit dataChanged(index(0, 1), index(rowCount() - 1, kColumnCount - 1),
                         {Qt::ToolTipRole, kChangeRole});
    }
}

void PreviewModel::NoteStamp(const QString &path,
                             const std::optional<qm::tagstore::TagStamp> &stamp)
{
    if (!m_stamps.contains(path)) {
        // A file that could not be read gave empty old values; a stamp of no file keeps
        // them from being written.
        m_stamps.insert(path, stamp.value_or(qm::tagstore::TagStamp{}));
    }
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    // In a table the cells have no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    // Other roles leave early, before the look-ups below, since views ask for many roles per cell.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole &&
                             role != kChangeRole && role != kOldValueRole)) {
        return {};
    }
    const Row &row = m_rows[static_cast<size_t>(index.row())];
    if (index.column() == 0) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            return role == Qt::ToolTipRole ? row.path : row.cells[0];
        }
        return {};
    }
    const CellChange change = ChangeOf(index.row(), index.column());
    if (role == kChangeRole) {
        return static_cast<int>(change);
    }
    const auto old = m_oldTags.value(row.path);
    // `was` is empty both for an empty old tag and for no known tags. The old value role therefore
    // asks `old` again and gives an invalid variant when nothing is known.
    const QString was = old ? (*old)[static_cast<size_t>(index.column() - 1)] : QString();
    if (role == kOldValueRole) {
        return old ? QVariant(was) : QVariant();
    }
    if (role == Qt::ToolTipRole) {
        switch (change) {
        case CellChange::Written:
            return tr("Written");
        case CellChange::Cleared:
            return tr("Cleared; it was: %1").arg(was);
        case CellChange::Changed:
            return was.isEmpty() ? tr("New; it was empty") : tr("Changed; it was: %1").arg(was);
        case CellChange::Unchanged:
            return tr("Unchanged");
        case CellChange::Refused:
            return FileNameRefusal();
        // Without known old tags there is nothing to say about the change, so no tool tip is
        // given.
        case CellChange::Unknown:
            break;
        }
        return QVariant();
    }
    return row.cells[static_cast<size_t>(index.column())];
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return section == 0 ? tr("File Name") : qm::common::DisplayName(section - 1);
}

// Leaves the control set to `path`. It keeps nothing between calls, so ReadOldTagsOnce() suits
// code that asks for several fields of a file.
QString ReadOldValue(CReelcapctrl &tagCtrl, const QString &path, int field)
{
    if (field < 0 || field >= qm::tagstore::kFieldCount) {
        return {};
    }
    tagCtrl.FileName(ToStdPath(path));
    return FromTagText(tagCtrl.GetTags()[field]);
}

// Takes over the stamps of reads the control still remembers. As NoteStamp() keeps the first
// stamp, this must run before new reads are noted. Rows without a remembered stamp are left open
// for their first read.
void NoteRememberedReads(PreviewModel &model, const CReelcapctrl &tagCtrl)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString path = model.Path(r);
        if (const auto stamp = tagCtrl.CachedStamp(ToStdPath(path))) {
            model.NoteStamp(path, stamp);
        }
    }
}

// Makes two readers that share one remembered file, the last one read. Six fields asked for one
// path cost one read, but asking for A, B and A again costs three. The control and, when given,
// the model are not copied and must outlive the readers.
OldTagsReaders ReadOldTagsOnce(CReelcapctrl &tagCtrl, PreviewModel *stamps)
{
    struct Memo
    {
        QString path;
        std::optional<TagTexts> tags;
        QString error;
        bool valid = false;
    };
    // Shared ownership lets both functions see the same file and keeps it alive after this
    // function has returned.
    auto memo = std::make_shared<Memo>();
    OldTagsReaders readers;
    readers.value = [&tagCtrl, memo, stamps](const QString &path, int field) {
        if (field < 0 || field >= qm::tagstore::kFieldCount) {
            return QString();
        }
        // `valid` is needed besides the path, since an empty path would equal the one a new Memo
        // starts with.
        if (!memo->valid || memo->path != path) {
            memo->tags = qm::common::ReadTagTexts(tagCtrl, path, memo->error);
            // The whole file is noted on its first field, so the marks need no reading of their
            // own. A failed read is noted too and is not tried again for the next field.
            if (stamps != nullptr) {
                stamps->NoteStamp(path, memo->tags ? tagCtrl.GetStamp() : std::nullopt);
                stamps->NoteOldTags(path, memo->tags);
            }
            memo->path = path;
            memo->valid = true;
        }
        // A file that cannot be read gives empty old values; its row then says why.
        return memo->tags ? (*memo->tags)[static_cast<size_t>(field)] : QString();
    };
    // Knows only the file read last. Ask after that file's values and before the next file's; for
    // any other path the answer is empty.
    readers.error = [memo](const QString &path) {
        return memo->valid && memo->path == path ? memo->error : QString();
    };
    return readers;
}

OldValueReader ReadOldValuesOnce(CReelcapctrl &tagCtrl, PreviewModel *stamps)
{
    return ReadOldTagsOnce(tagCtrl, stamps).value;
}

void ReadMissingOldTags(PreviewModel &model, const OldValueReader &readOld)
{
    // Once every row is known, a keystroke need not look at each row again.
    if (!model.OldTagsComplete()) {
        for (int r = 0; r < model.rowCount(); ++r) {
            if (!model.IsWritten(r) && !model.HasOldTags(model.Path(r))) {
                // The returned value is dropped: the call is made so that the reader notes the
                // file's tags in the model. That takes a reader made with this model, and any
                // valid field would do in place of 0.
                readOld(model.Path(r), 0);
            }
        }
        model.SetOldTagsComplete();
    }
    // Sent even when nothing was read, because the cells compared with the old tags may have
    // changed.
    model.MarksChanged();
}

// Works out the cells of one field, or of all when `which` is 0; `which` 3 means the field with
// index 2, shown in column 3. Values are gathered for all rows first and stored afterwards, so the
// model does not change while they are being made.
void RefreshPreview(PreviewModel &model, const ExpansionSettings &settings, int which,
                    const OldValueReader &readOld, FieldMask &previewed,
                    const ReadErrorOf &readError)
{
    const int rows = model.rowCount();
    std::array<std::vector<QString>, qm::tagstore::kFieldCount> columns;
    std::array<std::vector<std::optional<QString>>, qm::tagstore::kFieldCount> errors;
    std::array<std::vector<bool>, qm::tagstore::kFieldCount> refused;
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        if (which == 0 || which == k + 1) {
            columns[static_cast<size_t>(k)].reserve(static_cast<size_t>(rows));
            errors[static_cast<size_t>(k)].reserve(static_cast<size_t>(rows));
            refused[static_cast<size_t>(k)].reserve(static_cast<size_t>(rows));
        }
    }
    // Row by row, Title first, so that one file's old values are asked for together.
    for (int r = 0; r < rows; ++r) {
        if (model.IsWritten(r)) {
            // A written file keeps what it was given: its tags now would make its values
            // anew from themselves ("{N}" once more).
            for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
                if (which == 0 || which == k + 1) {
                    // The old text is put back in because SetColumn() needs a value for each row;
                    // leaving it out would shift the rows below.
                    columns[static_cast<size_t>(k)].push_back(model.Cell(r, k + 1));
                    errors[static_cast<size_t>(k)].push_back(std::nullopt);
                    refused[static_cast<size_t>(k)].push_back(false);
                }
            }
            continue;
        }
        const QString path = model.Path(r);
        // Collects the fields whose old value the expansion asks for. Only their columns get an
        // entry in `errors`, so a failed read does not count against values made without it.
        FieldMask fromOld{};
        const OldValueSource oldValue = [&readOld, &path, &fromOld](int field) {
            if (field >= 0 && field < qm::tagstore::kFieldCount) {
                fromOld[static_cast<size_t>(field)] = true;
            }
            return readOld(path, field);
        };
        FieldMask nameRefused{};
        TagTexts values =
            ExpandTags(settings, which, model.BaseNameOf(r), r, oldValue, {}, &nameRefused);
        // Asked only after ExpandTags(), which is what makes the reader open the file; before that
        // the reader would still know the previous one.
        const QString error = readError ? readError(path) : QString();
        for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
            if (which == 0 || which == k + 1) {
                columns[static_cast<size_t>(k)].push_back(
                    std::move(values[static_cast<size_t>(k)]));
                // An empty text here is not the same as no entry: it says that the value rests on
                // an old one that was read without trouble. BatchItems() turns it into
                // `dependsOnOld`.
                errors[static_cast<size_t>(k)].push_back(
                    fromOld[static_cast<size_t>(k)] ? std::optional<QString>(error) : std::nullopt);
                refused[static_cast<size_t>(k)].push_back(nameRefused[static_cast<size_t>(k)]);
            }
        }
    }
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        if (which != 0 && which != k + 1) {
            continue;
        }
        // The whole column changes at once, so views repaint once per column, not per cell.
        model.SetColumn(k + 1, std::move(columns[static_cast<size_t>(k)]),
                        std::move(errors[static_cast<size_t>(k)]),
                        std::move(refused[static_cast<size_t>(k)]));
        // With no files the template was not really used. The mark is only ever set here; clearing
        // it is left to the caller.
        if (rows > 0) {
            previewed[static_cast<size_t>(k)] = true;
        }
    }
}

// The widest text plus 12 sets the width, but never less than 70: a text of 100 gives 112, and one
// of 58 or less leaves 70.
int FitColumnWidth(const PreviewModel &model, int column,
                   const std::function<int(const QString &)> &textWidth)
{
    int width = 70;
    for (int r = 0; r < model.rowCount(); ++r) {
        width = std::max(width, textWidth(model.Cell(r, column)) + 12);
    }
    return width;
}

// Does the work of FitColumnWidth() with far fewer exact measurements in a long list. `quickWidth`
// gives an estimate, or a negative number for a text it cannot judge.
int FitColumnWidthQuick(const PreviewModel &model, int column,
                        const std::function<int(const QString &)> &textWidth,
                        const std::function<int(const QString &)> &quickWidth)
{
    // Texts the quick width cannot judge are measured exactly; of the others only the widest
    // few by their quick width are, since an exact width differs from the quick one by far
    // less than the gap to the rest in all but near ties, where the column is then at most a
    // few pixels off.
    constexpr size_t kMeasured = 32;
    const int rows = model.rowCount();
    std::vector<std::pair<int, int>> judged; // quick width, row
    judged.reserve(static_cast<size_t>(rows));
    int width = 70;
    for (int r = 0; r < rows; ++r) {
        const QString &text = model.Cell(r, column);
        const int quick = quickWidth(text);
        if (quick < 0) {
            width = std::max(width, textWidth(text) + 12);
        } else {
            judged.emplace_back(quick, r);
        }
    }
    // With 32 or fewer judged texts all of them are measured, and the result equals that of
    // FitColumnWidth().
    const size_t measured = std::min(kMeasured, judged.size());
    // Brings just the widest estimates to the front, in falling order, and leaves the rest
    // unsorted, which costs less than a full sort of a long list.
    std::partial_sort(judged.begin(), judged.begin() + static_cast<std::ptrdiff_t>(measured),
                      judged.end(), std::greater<>());
    for (size_t i = 0; i < measured; ++i) {
        width = std::max(width, textWidth(model.Cell(judged[i].second, column)) + 12);
    }
    return width;
}

} // namespace qm::editor
