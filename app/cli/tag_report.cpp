// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/tag_report.h"

#include "app/cli/console_sinks.h"
#include "common/core/field_table.h"
#include "table/core/table_export.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <numeric>

namespace qm::cli {

namespace {

using qm::common::kFields;

/// Heading of table column `column`: the file, then the six fields, in the user's language
/// (the tab-separated output, read by scripts, keeps its fixed keys).
QString Heading(int column)
{
    //: Heading of the table's first column: the file whose tags the row shows.
    return column == 0 ? QCoreApplication::translate("TagReport", "File")
                       : qm::common::DisplayName(column - 1);
}
constexpr int kMinimumCellWidth = 6;
// The file, then one column per tag field.
constexpr int kReportColumns = 1 + qm::tagstore::kFieldCount;
using ReportLine = std::array<QString, kReportColumns>;
const QString kColumnGap = QStringLiteral("  ");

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

/// A JSON string literal: quotes, backslashes and control characters (C0, DEL, C1) escaped.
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

QList<ReportLine> Cells(const QList<FileReport> &rows, const QDir &base)
{
    QList<ReportLine> cells;
    for (const FileReport &row : rows) {
        if (!row.error.isEmpty()) {
            continue;
        }
        ReportLine line;
        line[0] = Escaped(DisplayPath(row.path, base));
        for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
            line[field + 1] = Escaped(row.tags[field]);
        }
        cells.append(line);
    }
    return cells;
}

} // namespace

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

QString TsvReport(const QList<FileReport> &rows, const QDir &base)
{
    QString out = QStringLiteral("file");
    for (const qm::common::FieldInfo &field : kFields) {
        out += u'\t' + QLatin1StringView(field.key);
    }
    out += u'\n';
    for (const ReportLine &line : Cells(rows, base)) {
        out += line[0];
        for (int column = 1; column < kReportColumns; ++column) {
            out += u'\t' + line[column];
        }
        out += u'\n';
    }
    return out;
}

QString TableReport(const QList<FileReport> &rows, const QDir &base, int columns)
{
    const QList<ReportLine> cells = Cells(rows, base);
    std::array<int, kReportColumns> widths{};
    for (int column = 0; column < kReportColumns; ++column) {
        widths[column] = TextWidth(Heading(column));
        for (const ReportLine &line : cells) {
            widths[column] = std::max(widths[column], TextWidth(line[column]));
        }
    }
    // Narrow the widest tag column, one cell at a time, until the table fits the terminal;
    // the file column, which tells the rows apart, only when no tag column can give more.
    const int gaps = int(kColumnGap.size()) * (kReportColumns - 1);
    int total = std::accumulate(widths.begin(), widths.end(), 0) + gaps;
    while (total > columns) {
        int *widest = std::max_element(widths.begin() + 1, widths.end());
        if (*widest <= kMinimumCellWidth) {
            widest = &widths[0];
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
        for (int column = 0; column < kReportColumns; ++column) {
            text += (column > 0 ? kColumnGap : QString()) + Fitted(line[column], widths[column]);
        }
        while (text.endsWith(u' ')) {
            text.chop(1);
        }
        out += text + u'\n';
    };
    ReportLine header;
    for (int column = 0; column < kReportColumns; ++column) {
        header[column] = Heading(column);
    }
    appendLine(header);
    for (const ReportLine &line : cells) {
        appendLine(line);
    }
    return out;
}

} // namespace qm::cli
