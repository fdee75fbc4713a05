// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"
#include "tagstore/info/info_edit.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QDir;

namespace qm::cli {

/// The six tags of one file as shown or previewed, or why they are missing.
struct FileReport
{
    /// Full path of the file.
    QString path;
    /// TagSet order: Title, Author, Copyright, Comment, Category, Genre.
    TagTexts tags;
    /// Empty when the tags are known; otherwise the reason they are not.
    QString error;
    /// How the file's tag text is encoded, as the tag store names it (JSON only); empty when
    /// not read from the file.
    QString encoding = {};
    /// What a batch did to the file, in fixed English words (JSON only): "written",
    /// "unchanged" (it held the values already), "failed" or "not-reached" (the batch stopped
    /// first); `tags` then are the values it holds. Empty in a report of tags read or
    /// previewed.
    QString outcome = {};
    /// The INFO items besides the six, as (id text, value) in file order: every one read
    /// (show and export, JSON or --all), or those a set or import gives new values (a
    /// preview); empty when none are shown. The id text holds the id's four bytes, each as
    /// the character of that number (ReportItems()).
    QList<std::pair<QString, QString>> items = {};
    /// `items` holds every item the file has, not only new ones: JSON gives "items" even
    /// when there are none.
    bool everyItem = false;
};

/// `items` as FileReport::items.
QList<std::pair<QString, QString>> ReportItems(const std::vector<qm::tagstore::ItemText> &items);

/// One JSON array with an object per file: "file" (full native path) and the six tags by
/// lower-case name, which are null for a file with an "error"; then "outcome" where the row
/// has one, and "items" for a file without an error that has items or FileReport::everyItem:
/// an object with each item's id as key (its four bytes as characters U+0000 to U+00FF, so
/// that an id with bytes that are not printable comes out as \u escapes) and its value; an
/// id that occurs more than once gives its last value, as the six fields do.
QByteArray JsonReport(const QList<FileReport> &rows);

/// A header line, then one line per file with its path and six tags separated by tabs, then
/// a column for each item any row has (headed by InfoItemLabel(), in the order of
/// qm::table::ItemColumns(); a file's last value of it, empty where it has none);
/// backslash, tab, line feed and carriage return are written as \\, \t, \n and \r, other
/// control characters as \xHH. Files
/// with an error are left out (they are named on stderr).
QString TsvReport(const QList<FileReport> &rows, const QDir &base);

/// The same rows and columns as an aligned table fitted to `columns` character cells; cells
/// that do not fit are cut with "…".
QString TableReport(const QList<FileReport> &rows, const QDir &base, int columns);

/// `text` as one cell of tab-separated output: backslash, tab, line feed and carriage
/// return written as \\, \t, \n and \r, other control characters as \xHH.
QString TsvCell(const QString &text);

/// `text` as a JSON string literal: quotes, backslashes and control characters (C0, DEL, C1)
/// escaped, and a raw byte of a name that is not UTF-8 as its lone surrogate.
QString JsonString(const QString &text);

/// Character cells `text` takes on a terminal: two for wide East Asian characters and most
/// emoji, none for combining marks.
int TextWidth(const QString &text);

/// `path` relative to `base` when it lies inside it, otherwise in full; native separators.
QString DisplayPath(const QString &path, const QDir &base);

} // namespace qm::cli
