// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "editor/core/name_pattern.h"
#include "editor/core/template_engine.h"
#include "tagstore/info/tag_text.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qm::cli {

struct CliCommand;

/// What the command line asks the tool to do.
enum class CliRequest
{
    Help,
    Version,
    /// Run `CliOptions::command`.
    Run,
};

/// One --item NAME=TEMPLATE of set: the item's id and its template ("{N}" is its old value;
/// an empty template removes the item).
struct ItemTemplate
{
    quint32 id = 0;
    QString text;
    /// --case and --search act on it (--apply-to names it).
    bool caseAndReplace = false;

    bool operator==(const ItemTemplate &) const = default;
};

/// The command line of quillmark-cli, read and checked.
struct CliOptions
{
    CliRequest request = CliRequest::Help;
    /// The command to run, a row of CliCommands(); null unless `request` is Run.
    const CliCommand *command = nullptr;
    /// Print JSON instead of a table (show, export, history, undo, redo, and set or import
    /// with --dry-run).
    bool json = false;
    /// set, import, undo, redo: print the new values and write nothing.
    bool dryRun = false;
    /// set, import, redo: write without a journal (the batch cannot be undone).
    bool noUndo = false;
    /// history: delete the journals instead of listing them (--clear), without asking
    /// (--yes).
    bool clear = false;
    bool yes = false;
    /// export: the file to write the table to; empty for stdout.
    QString output;
    /// set: one template per field; a field without its option keeps "{N}" (its old value).
    /// The flags say which fields case change and search/replace act on.
    qm::editor::ExpansionSettings settings;
    /// The FILE and LIST arguments, in order, for the desktop program's argument rules;
    /// import: the one TABLE.
    QStringList inputs;
    /// undo: the batch to take back (as history numbers it); 0: the newest not undone.
    qint64 batch = 0;
    /// set, import: the encoding new values are written in (--encoding).
    qm::tagstore::TagEncoding encoding = qm::tagstore::TagEncoding::Utf8;
    /// show, export, set, import: the code page unmarked tags that are not UTF-8 are read in
    /// (--read-encoding); 0: the default, windows-1252.
    unsigned readCodePage = 0;
    /// show, export: every INFO item besides the six as well (--all).
    bool allItems = false;
    /// set: the items besides the six it sets (--item), in the order given.
    QList<ItemTemplate> items;
    /// set: every item of each file written again in the write encoding (--recode).
    bool recode = false;
    /// rename: the template of the new names (--to); its counter is the one of `settings`.
    QString renameTo;
    /// set: the pattern that takes tag values out of each file's name (--from-name), as given
    /// and as read; none without the option.
    QString fromName;
    std::optional<qm::editor::NamePattern> namePattern;
};

/// The outcome of reading the command line: options, or a usage error in plain words.
struct ParsedCommandLine
{
    std::optional<CliOptions> options;
    QString usageError;
};

/// Reads the arguments (without the program name). Options may come before, between or
/// after the files; "--" ends the options. Usage errors: unknown command or option, a
/// missing or bad value, counter values out of the desktop program's ranges, no files, a
/// set that would change nothing, or a rename template or name pattern that cannot be used.
ParsedCommandLine ParseCliArguments(const QStringList &arguments);

} // namespace qm::cli
