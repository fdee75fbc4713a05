// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/tag_report.h"

#include "app/cli/console_sinks.h"
#include "common/core/field_table.h"
#include "table/core/table_export.h"
#include "tagstore/info/info_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <algorithm>
#include <numeric>

namespace qm::cli {

namespace {

using qm::common::kFields;

constexpr int kMinimumCellWidth = 6;
// The file, then one column per tag field; the item columns follow.
constexpr int kFixedColumns = 1 + qm::tagstore::kFieldCount;
using ReportLine = QStringList;
const QString kColumnGap = QStringLiteral("  ");

QString ItemHeading(quint32 id)
{
    return QString::fromStdString(qm::tagstore::InfoItemLabel(id));
}

/// Heading of table column `column`: the file, then the six fields, in the user's language
/// (the tab-separated output, read by scripts, keeps its fixed keys), then the items.
QString Heading(int column, const QList<quint32> &items)
{
    if (column >= kFixedColumns) {
        return ItemHeading(items[column - kFixedColumns]);
    }
    //: Heading of the table's first column: the file whose tags the row shows.
    return column == 0 ? QCoreApplication::translate("TagReport", "File")
                       : qm::common::DisplayName(column - 1);
}

/// The id a FileReport::items id text stands for.
quint32 IdOf(const QString &idText)
{
    quint32 id = 0;
    for (qsizetype i = std::min<qsizetype>(idText.size(), 4) - 1; i >= 0; --i) {
        id = (id << 8) | (idText[i].unicode() & 0xFFU);
    }
    return id;
}

/// The item columns the rows without an error need.
QList<quint32> ItemColumnsOf(const QList<FileReport> &rows)
{
    QList<quint32> ids;
    for (const FileReport &row : rows) {
        if (row.error.isEmpty()) {
            for (const auto &item : row.items) {
                ids.append(IdOf(item.first));
            }
        }
    }
    return qm::table::ItemColumns(ids);
}

/// The last value `row` gives item `id`; empty when it gives none.
QString LastValue(const FileReport &row, quint32 id)
{
    for (auto it = row.items.crbegin(); it != row.items.crend(); ++it) {
        if (IdOf(it->first) == id) {
            return it->second;
        }
    }
    return {};
}

/// Tags come from files and may hold anything; shown as they are, control characters could
/// drive the terminal.
QString Escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1StringView("\\\\");
            break;
        case u'\t':
            out += QLatin1StringView("\\t");
            break;
        case u'\n':
            out += QLatin1StringView("\\n");
            break;
        case u'\r':
            out += QLatin1StringView("\\r");
            break;
        default:
            out += NeedsEscape(text, i) ? EscapeAt(text, i) : QString(c);
        }
    }
    return out;
}

/// Cells a code point takes on a terminal: two for the wide East Asian ranges and most
/// emoji, none for combining marks, one otherwise.
int CellWidth(char32_t c)
{
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F)) {
        return 0;
    }
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

/// `text` cut to at most `width` cells (the last one "…" when cut), padded with blanks.
QString Fitted(const QString &text, int width)
{
    const QList<uint> codePoints = text.toUcs4();
    int used = 0;
    QString out;
    if (TextWidth(text) <= width) {
        out = text;
        used = TextWidth(text);
    } else {
        for (const char32_t c : codePoints) {
            const int w = CellWidth(c);
            if (used + w > width - 1) {
                break;
            }
            out += QString::fromUcs4(&c, 1);
            used += w;
        }
        out += QChar(0x2026);
        ++used;
    }
    return out + QString(std::max(0, width - used), u' ');
}

QList<ReportLine> Cells(const QList<FileReport> &rows, const QDir &base,
                        const QList<quint32> &items)
{
    QList<ReportLine> cells;
    for (const FileReport &row : rows) {
        if (!row.error.isEmpty()) {
            continue;
        }
        ReportLine line{Escaped(DisplayPath(row.path, base))};
        for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
            line.append(Escaped(row.tags[field]));
        }
        for (const quint32 id : items) {
            line.append(Escaped(LastValue(row, id)));
        }
        cells.append(line);
    }
    return cells;
}

/// The "items" member of a JSON entry: each id once, where it first occurs, with its last
/// value.
QString JsonItems(const FileReport &row)
{
    QStringList ids;
    QHash<QString, QString> values;
    for (const auto &[id, value] : row.items) {
        if (!values.contains(id)) {
            ids.append(id);
        }
        values.insert(id, value);
    }
    QString out = QStringLiteral(",\n        \"items\": {");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        out += QLatin1StringView(i == 0 ? "\n            " : ",\n            ") +
               JsonString(ids[i]) + QLatin1StringView(": ") + JsonString(values.value(ids[i]));
    }
    return out + QLatin1StringView(ids.isEmpty() ? "}" : "\n        }");
}

} // namespace

QString JsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'"':
            out += QLatin1StringView("\\\"");
            break;
        case u'\\':
            out += QLatin1StringView("\\\\");
            break;
        case u'\n':
            out += QLatin1StringView("\\n");
            break;
        case u'\r':
            out += QLatin1StringView("\\r");
            break;
        case u'\t':
            out += QLatin1StringView("\\t");
            break;
        default:
            // C1 controls too: a terminal may act on them when the output is shown. A raw byte
            // of a name becomes its lone surrogate, which a reader can turn back into the byte.
            if (NeedsEscape(text, i)) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    return out + u'"';
}

int TextWidth(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        width += CellWidth(c);
    }
    return width;
}

QString TsvCell(const QString &text)
{
    return Escaped(text);
}

QString DisplayPath(const QString &path, const QDir &base)
{
    // Shown as an export names it, so a table and the tool's other output agree.
    return qm::table::TableFileName(path, base);
}

QByteArray JsonReport(const QList<FileReport> &rows)
{
    // Written by hand rather than through QJsonObject, which sorts its keys: "file" comes
    // first and the tags follow in their usual order.
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const FileReport &row = rows[i];
        out += QLatin1StringView(i == 0 ? "\n    {\n" : ",\n    {\n");
        out += QLatin1StringView("        \"file\": ") +
               JsonString(QDir::toNativeSeparators(row.path));
        for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
            out += QLatin1StringView(",\n        \"") +
                   QLatin1StringView(kFields[static_cast<std::size_t>(field)].key) +
                   QLatin1StringView("\": ");
            out += row.error.isEmpty() ? JsonString(row.tags[field]) : QStringLiteral("null");
        }
        if (row.error.isEmpty() && (row.everyItem || !row.items.isEmpty())) {
            out += JsonItems(row);
        }
        if (!row.outcome.isEmpty()) {
            out += QLatin1StringView(",\n        \"outcome\": ") + JsonString(row.outcome);
        }
        if (!row.error.isEmpty()) {
            out += QLatin1StringView(",\n        \"error\": ") + JsonString(row.error);
        } else if (!row.encoding.isEmpty()) {
            out += QLatin1StringView(",\n        \"encoding\": ") + JsonString(row.encoding);
        }
        out += QLatin1StringView("\n    }");
    }
    out += QLatin1StringView(rows.isEmpty() ? "]\n" : "\n]\n");
    return out.toUtf8();
}

QList<std::pair<QString, QString>> ReportItems(const std::vector<qm::tagstore::ItemText> &items)
{
    QList<std::pair<QString, QString>> report;
    report.reserve(qsizetype(items.size()));
    for (const qm::tagstore::ItemText &item : items) {
        report.append({QString::fromLatin1(qm::tagstore::IdText(item.id)),
                       QString::fromStdU16String(item.text)});
    }
    return report;
}

QString TsvReport(const QList<FileReport> &rows, const QDir &base)
{
    const QList<quint32> items = ItemColumnsOf(rows);
    QStringList header{QStringLiteral("file")};
    for (const qm::common::FieldInfo &field : kFields) {
        header.append(QLatin1StringView(field.key));
    }
    for (const quint32 id : items) {
        header.append(Escaped(ItemHeading(id)));
    }
    QString out = header.join(u'\t') + u'\n';
    for (const ReportLine &line : Cells(rows, base, items)) {
        out += line.join(u'\t') + u'\n';
    }
    return out;
}

QString TableReport(const QList<FileReport> &rows, const QDir &base, int columns)
{
    const QList<quint32> items = ItemColumnsOf(rows);
    const QList<ReportLine> cells = Cells(rows, base, items);
    const int count = kFixedColumns + int(items.size());
    ReportLine header;
    QList<int> widths;
    for (int column = 0; column < count; ++column) {
        header.append(Heading(column, items));
        widths.append(TextWidth(header.last()));
        for (const ReportLine &line : cells) {
            widths[column] = std::max(widths[column], TextWidth(line[column]));
        }
    }
    // Narrow the widest tag column, one cell at a time, until the table fits the terminal;
    // the file column, which tells the rows apart, only when no tag column can give more.
    const int gaps = int(kColumnGap.size()) * (count - 1);
    int total = std::accumulate(widths.begin(), widths.end(), 0) + gaps;
    while (total > columns) {
        auto widest = std::max_element(widths.begin() + 1, widths.end());
        if (*widest <= kMinimumCellWidth) {
            widest = widths.begin();
        }
        if (*widest <= kMinimumCellWidth) {
            break;
        }
        --*widest;
        --total;
    }

    QString out;
    const auto appendLine = [&](const ReportLine &line) {
        QString text;
        for (int column = 0; column < count; ++column) {
            text += (column > 0 ? kColumnGap : QString()) + Fitted(line[column], widths[column]);
        }
        while (text.endsWith(u' ')) {
            text.chop(1);
        }
        out += text + u'\n';
    };
    appendLine(header);
    for (const ReportLine &line : cells) {
        appendLine(line);
    }
    return out;
}

} // namespace qm::cli
