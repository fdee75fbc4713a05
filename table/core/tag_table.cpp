// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/tag_table.h"

#include "common/core/field_table.h"
#include "common/core/path_text.h"
#include "tagstore/info/info_list.h"
#include "tagstore/info/info_names.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <utility>
#include <vector>

namespace qm::table {

namespace {

using qm::common::FieldAt;
using qm::tagstore::kFieldCount;

constexpr QLatin1StringView kFileColumn("File");
constexpr QLatin1StringView kFileKey("file");
// show --json adds these to its entries: the encoding it read, or why it could not read.
constexpr QLatin1StringView kEncodingKey("encoding");
constexpr QLatin1StringView kErrorKey("error");
// The other INFO items of an entry, by id.
constexpr QLatin1StringView kItemsKey("items");

/// A spreadsheet runs a cell that begins with one of these as a formula.
bool StartsFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

/// Where the text after a cell's leading ' characters begins.
qsizetype AfterQuotes(const QString &cell)
{
    qsizetype k = 0;
    while (k < cell.size() && cell[k] == u'\'') {
        ++k;
    }
    return k;
}

QString Guarded(const QString &value)
{
    const qsizetype k = AfterQuotes(value);
    return k < value.size() && StartsFormula(value[k]) ? u'\'' + value : value;
}

QString Unguarded(const QString &cell)
{
    const qsizetype k = AfterQuotes(cell);
    return k > 0 && k < cell.size() && StartsFormula(cell[k]) ? cell.mid(1) : cell;
}

/// The field a column heading names (its name or key, any letter case), or -1.
int FieldOfHeading(const QString &heading)
{
    for (int field = 0; field < kFieldCount; ++field) {
        if (heading.compare(QLatin1StringView(FieldAt(field).name), Qt::CaseInsensitive) == 0) {
            return field;
        }
    }
    return -1;
}

int FieldOfKey(const QString &key)
{
    for (int field = 0; field < kFieldCount; ++field) {
        if (key == QLatin1StringView(FieldAt(field).key)) {
            return field;
        }
    }
    return -1;
}

QString KnownColumns()
{
    QStringList names{kFileColumn};
    for (int field = 0; field < kFieldCount; ++field) {
        names.append(QLatin1StringView(FieldAt(field).name));
    }
    //: %1 lists the columns File, Title, Author, ...
    return QCoreApplication::translate("TagTable", "%1 and other INFO items by name or by an id "
                                                   "of four characters (such as Date or ICRD)")
        .arg(names.join(QLatin1StringView(", ")));
}

QString KnownKeys()
{
    QStringList names{kFileKey};
    for (int field = 0; field < kFieldCount; ++field) {
        names.append(QLatin1StringView(FieldAt(field).key));
    }
    names.append(kItemsKey);
    return names.join(QLatin1StringView(", "));
}

int LineAt(QByteArrayView bytes, qsizetype offset)
{
    return 1 + int(bytes.first(std::min(offset, bytes.size())).count('\n'));
}

/// The line each element of a valid top-level JSON array begins on.
QList<int> ElementLines(QByteArrayView bytes)
{
    QList<int> lines;
    int line = 1;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    bool expectElement = false;
    for (const char c : bytes) {
        if (c == '\n') {
            ++line;
        }
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        if (expectElement && c != ']') {
            lines.append(line);
        }
        expectElement = false;
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            expectElement = depth == 0 && c == '[';
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectElement = true;
        }
    }
    return lines;
}

/// The first key that an entry of a valid JSON array (or an object inside one) holds twice,
/// with the line it is on: the JSON reader keeps only the last, so the table would say two
/// things of one tag.
std::optional<std::pair<int, QString>> RepeatedKey(QByteArrayView bytes)
{
    int line = 1;
    // The open arrays and objects, innermost last, and the keys each object has shown so far.
    std::vector<char> open;
    std::vector<QSet<QString>> keys;
    bool expectKey = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            // A valid string holds no raw line break: it ends on this line.
            qsizetype end = i + 1;
            bool escaped = false;
            while (end < bytes.size() && bytes[end] != '"') {
                escaped = escaped || bytes[end] == '\\';
                end += bytes[end] == '\\' ? 2 : 1;
            }
            if (expectKey && open.size() >= 2) {
                const QByteArrayView raw = bytes.sliced(i, std::min(end, bytes.size() - 1) - i + 1);
                const QString key = escaped ? QJsonDocument::fromJson("[" + raw.toByteArray() + "]")
                                                  .array()
                                                  .at(0)
                                                  .toString()
                                            : QString::fromUtf8(raw.sliced(1, raw.size() - 2));
                if (keys.back().contains(key)) {
                    return std::pair{line, key};
                }
                keys.back().insert(key);
            }
            expectKey = false;
            i = end;
        } else if (c == '{' || c == '[') {
            open.push_back(c);
            keys.emplace_back();
            expectKey = c == '{';
        } else if (c == '}' || c == ']') {
            if (!open.empty()) {
                open.pop_back();
                keys.pop_back();
            }
            expectKey = false;
        } else if (c == ',') {
            expectKey = !open.empty() && open.back() == '{';
        }
    }
    return std::nullopt;
}

QString NulRefused()
{
    return QCoreApplication::translate("TagTable",
                                       "a cell holds a NUL character, which a tag cannot hold");
}

/// The first half of a UTF-16 surrogate pair in `text` that stands without its other half,
/// or 0. The JSON reader keeps a lone \ud800 escape as it is; written into a tag, it would
/// turn into U+FFFD.
char16_t LoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return c;
        }
    }
    return 0;
}

QByteArrayView WithoutBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

/// Which column of a CSV table holds the file and each field (-1: none), and which columns
/// hold other items.
struct CsvColumns
{
    qsizetype file = -1;
    std::array<qsizetype, kFieldCount> ofField;
    /// (column, item id), in column order.
    std::vector<std::pair<qsizetype, quint32>> items;
};

/// Takes column `column` of the header into `columns`; false, with `error`, when the heading
/// names nothing or what another column names.
bool TakeHeading(const CsvRecord &header, qsizetype column, CsvColumns &columns, TableError &error)
{
    const QString heading = header.cells[column].trimmed();
    int field = FieldOfHeading(heading);
    std::optional<quint32> item;
    if (field < 0 && heading.compare(kFileColumn, Qt::CaseInsensitive) != 0) {
        item = qm::tagstore::InfoIdByLabel(heading.toStdString());
        if (!item) {
            error = {header.line, QCoreApplication::translate(
                                      "TagTable", "unknown column \"%1\"; the columns are %2")
                                      .arg(header.cells[column], KnownColumns())};
            return false;
        }
        // An id of one of the six names that field.
        field = qm::tagstore::FieldOfId(*item);
        item = field >= 0 ? std::nullopt : item;
    }
    const bool taken =
        item ? std::any_of(columns.items.begin(), columns.items.end(),
                           [&item](const auto &taken) { return taken.second == *item; })
             : (field >= 0 ? columns.ofField[std::size_t(field)] : columns.file) >= 0;
    if (taken) {
        error = {header.line,
                 QCoreApplication::translate("TagTable", "the column \"%1\" appears twice")
                     .arg(heading)};
        return false;
    }
    if (item) {
        columns.items.emplace_back(column, *item);
    } else {
        (field >= 0 ? columns.ofField[std::size_t(field)] : columns.file) = column;
    }
    return true;
}

/// The columns the header row names, or none with `error`.
std::optional<CsvColumns> ReadCsvHeader(const CsvRecord &header, TableError &error)
{
    CsvColumns columns;
    columns.ofField.fill(-1);
    for (qsizetype column = 0; column < header.cells.size(); ++column) {
        if (!TakeHeading(header, column, columns, error)) {
            return std::nullopt;
        }
    }
    if (columns.file < 0) {
        error = {header.line,
                 QCoreApplication::translate(
                     "TagTable", "the header row has no File column; the columns are %1")
                     .arg(KnownColumns())};
        return std::nullopt;
    }
    return columns;
}

/// The row a CSV record gives, or none with `error`.
std::optional<TableRow> CsvRowOf(const CsvRecord &record, qsizetype headerCells,
                                 const CsvColumns &columns, TableError &error)
{
    if (record.cells.size() != headerCells) {
        error = {record.line,
                 QCoreApplication::translate("TagTable", "%1 cells where the header row has %2")
                     .arg(record.cells.size())
                     .arg(headerCells)};
        return std::nullopt;
    }
    for (const QString &cell : record.cells) {
        if (cell.contains(QChar(0))) {
            error = {record.line, NulRefused()};
            return std::nullopt;
        }
    }
    TableRow row;
    row.line = record.line;
    row.file = Unguarded(record.cells[columns.file]);
    for (int field = 0; field < kFieldCount; ++field) {
        if (const qsizetype column = columns.ofField[std::size_t(field)]; column >= 0) {
            row.tags[std::size_t(field)] = Unguarded(record.cells[column]);
        }
    }
    for (const auto &[column, id] : columns.items) {
        row.items.push_back({id, Unguarded(record.cells[column]).toStdU16String()});
    }
    return row;
}

/// The entries of a JSON table, or none with `error`: invalid JSON, no array, or a key
/// repeated in an entry.
std::optional<QJsonArray> ReadJsonArray(QByteArrayView bytes, TableError &error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = {LineAt(bytes, parseError.offset),
                 QCoreApplication::translate("TagTable", "the JSON is not valid: %1")
                     .arg(parseError.errorString())};
        return std::nullopt;
    }
    if (!document.isArray()) {
        error = {1,
                 QCoreApplication::translate(
                     "TagTable", "a JSON table is an array of objects, as show --json prints it")};
        return std::nullopt;
    }
    if (const std::optional<std::pair<int, QString>> repeated = RepeatedKey(bytes)) {
        error = {repeated->first, QCoreApplication::translate(
                                      "TagTable", "the key \"%1\" appears twice in one entry")
                                      .arg(repeated->second)};
        return std::nullopt;
    }
    return document.array();
}

/// Why no tag can hold `value` of `key`: it holds half of a surrogate pair; empty when not.
QString HalfPairText(const QString &key, const QString &value)
{
    const char16_t half = LoneSurrogate(value);
    if (half == 0) {
        return {};
    }
    return QCoreApplication::translate("TagTable", "the value of \"%1\" holds \\u%2, one half of a "
                                                   "surrogate pair without the other, which is no "
                                                   "character")
        .arg(key)
        .arg(uint(half), 4, 16, QLatin1Char('0'));
}

/// What an entry says of its file besides its tags: why its row is refused.
struct EntryNotes
{
    QString unreadable;
    QString halfPair;
};

/// The id a key of "items" names: its four characters, each one byte of the id.
std::optional<quint32> ItemIdOfKey(const QString &key)
{
    if (key.size() != 4) {
        return std::nullopt;
    }
    quint32 id = 0;
    for (qsizetype i = 3; i >= 0; --i) {
        if (key[i].unicode() > 0xFF) {
            return std::nullopt;
        }
        id = (id << 8) | key[i].unicode();
    }
    return id;
}

/// The text a key of an entry holds; none, with `error`, when it is not a text in quotes or
/// holds a NUL.
std::optional<QString> JsonText(const QString &key, const QJsonValue &json, int line,
                                TableError &error)
{
    if (!json.isString()) {
        error = {line, QCoreApplication::translate("TagTable",
                                                   "the value of \"%1\" is not a text in quotes")
                           .arg(key)};
        return std::nullopt;
    }
    QString value = json.toString();
    if (value.contains(QChar(0))) {
        error = {line, NulRefused()};
        return std::nullopt;
    }
    return value;
}

/// Takes one key of an entry's "items" into `row`; false, with `error`, when the table is
/// refused.
bool TakeJsonItem(const QString &key, const QJsonValue &json, TableRow &row, EntryNotes &notes,
                  TableError &error)
{
    const std::optional<quint32> id = ItemIdOfKey(key);
    if (!id) {
        error = {row.line,
                 QCoreApplication::translate("TagTable", "the key \"%1\" of \"items\" is no item "
                                                         "id; an id has four characters, such as "
                                                         "ICRD")
                     .arg(key)};
        return false;
    }
    if (const int field = qm::tagstore::FieldOfId(*id); field >= 0) {
        error = {row.line, QCoreApplication::translate(
                               "TagTable", "the item \"%1\" is the %2; give it as \"%3\"")
                               .arg(key, QLatin1StringView(FieldAt(field).name),
                                    QLatin1StringView(FieldAt(field).key))};
        return false;
    }
    if (json.isNull()) {
        return true;
    }
    const std::optional<QString> text = JsonText(key, json, row.line, error);
    if (!text) {
        return false;
    }
    const QString &value = *text;
    if (notes.halfPair.isEmpty()) {
        notes.halfPair = HalfPairText(key, value);
    }
    row.items.push_back({*id, value.toStdU16String()});
    return true;
}

/// Takes an entry's "items" into `row`; false, with `error`, when the table is refused.
bool TakeJsonItems(const QJsonValue &json, TableRow &row, EntryNotes &notes, TableError &error)
{
    if (json.isNull()) {
        return true;
    }
    if (!json.isObject()) {
        error = {row.line, QCoreApplication::translate(
                               "TagTable", "the value of \"items\" is not an object of item "
                                           "ids and their texts")};
        return false;
    }
    const QJsonObject items = json.toObject();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (!TakeJsonItem(it.key(), it.value(), row, notes, error)) {
            return false;
        }
    }
    return true;
}

/// Takes one key of an entry into `row`; false, with `error`, when the table is refused.
bool TakeJsonKey(const QString &key, const QJsonValue &json, TableRow &row, EntryNotes &notes,
                 TableError &error)
{
    if (key == kEncodingKey) {
        // What show --json read says nothing of what to write: a write encodes anew.
        return true;
    }
    if (key == kItemsKey) {
        return TakeJsonItems(json, row, notes, error);
    }
    const int field = FieldOfKey(key);
    if (field < 0 && key != kFileKey && key != kErrorKey) {
        error = {row.line,
                 QCoreApplication::translate("TagTable", "unknown key \"%1\"; the keys are %2")
                     .arg(key, KnownKeys())};
        return false;
    }
    if (json.isNull()) {
        // As if the key were missing: show --json gives null tags for a file it could not
        // read, and only an empty text removes a tag.
        return true;
    }
    const std::optional<QString> text = JsonText(key, json, row.line, error);
    if (!text) {
        return false;
    }
    const QString &value = *text;
    if (key == kErrorKey) {
        notes.unreadable = QCoreApplication::translate(
                               "TagTable", "the table says the file could not be read (%1); "
                                           "the row holds no tags to write")
                               .arg(value);
        return true;
    }
    if (field < 0 && HasRawBytes(value)) {
        // show --json writes a byte of a name that is not UTF-8 so; a table is text and
        // names no such file (export leaves them out).
        notes.halfPair = QCoreApplication::translate(
            "TagTable", "the file's name is not valid text (UTF-8), so a table cannot "
                        "name it");
    } else if (notes.halfPair.isEmpty()) {
        notes.halfPair = HalfPairText(key, value);
    }
    (field < 0 ? row.file : row.tags[std::size_t(field)].emplace()) = value;
    return true;
}

/// The row a JSON entry gives, or none with `error`.
std::optional<TableRow> JsonRowOf(const QJsonValue &entry, int line, TableError &error)
{
    TableRow row;
    row.line = line;
    if (!entry.isObject()) {
        error = {row.line, QCoreApplication::translate(
                               "TagTable", "an entry that is not an object; each file is an "
                                           "object with \"file\" and its tags")};
        return std::nullopt;
    }
    const QJsonObject object = entry.toObject();
    EntryNotes notes;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!TakeJsonKey(it.key(), it.value(), row, notes, error)) {
            return std::nullopt;
        }
    }
    if (!object.value(kFileKey).isString()) {
        error = {row.line, QCoreApplication::translate("TagTable", "an entry without \"file\"")};
        return std::nullopt;
    }
    row.refusal = notes.unreadable.isEmpty() ? notes.halfPair : notes.unreadable;
    return row;
}

} // namespace

std::optional<QList<TableRow>> ReadCsvTable(QByteArrayView bytes, TableError &error)
{
    const std::optional<QList<CsvRecord>> records = ParseCsv(bytes, error);
    if (!records) {
        return std::nullopt;
    }
    if (records->isEmpty()) {
        error = {0, QCoreApplication::translate(
                        "TagTable",
                        "the table is empty; it needs a header row that names the columns: %1")
                        .arg(KnownColumns())};
        return std::nullopt;
    }
    const CsvRecord &header = records->first();
    const std::optional<CsvColumns> columns = ReadCsvHeader(header, error);
    if (!columns) {
        return std::nullopt;
    }
    QList<TableRow> rows;
    rows.reserve(records->size() - 1);
    for (qsizetype r = 1; r < records->size(); ++r) {
        std::optional<TableRow> row = CsvRowOf((*records)[r], header.cells.size(), *columns, error);
        if (!row) {
            return std::nullopt;
        }
        rows.append(std::move(*row));
    }
    return rows;
}

std::optional<QList<TableRow>> ReadJsonTable(QByteArrayView bytes, TableError &error)
{
    bytes = WithoutBom(bytes);
    const std::optional<QJsonArray> array = ReadJsonArray(bytes, error);
    if (!array) {
        return std::nullopt;
    }
    const QList<int> lines = ElementLines(bytes);
    QList<TableRow> rows;
    rows.reserve(array->size());
    for (qsizetype k = 0; k < array->size(); ++k) {
        std::optional<TableRow> row =
            JsonRowOf((*array)[k], k < lines.size() ? lines[k] : 0, error);
        if (!row) {
            return std::nullopt;
        }
        rows.append(std::move(*row));
    }
    return rows;
}

bool LooksLikeJson(QByteArrayView bytes)
{
    return WithoutBom(bytes).trimmed().startsWith('[');
}

QByteArray CsvTableHeader(const QStringList &itemHeadings)
{
    QStringList headings{kFileColumn};
    for (int field = 0; field < kFieldCount; ++field) {
        headings.append(QLatin1StringView(FieldAt(field).name));
    }
    return "\xEF\xBB\xBF" + CsvLine(headings + itemHeadings);
}

QByteArray CsvTableRow(const QString &file, const TagTexts &tags, const QStringList &itemCells)
{
    QStringList cells{Guarded(file)};
    for (const QString &tag : tags) {
        cells.append(Guarded(tag));
    }
    for (const QString &cell : itemCells) {
        cells.append(Guarded(cell));
    }
    return CsvLine(cells);
}

} // namespace qm::table
