// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "common/core/tag_text.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace qm::editor {

/// A pattern that takes tag values out of a file's base name, such as "{Author} - {Title}":
/// field tokens ("{Title}" … "{Genre}"), "{*}" (text that is not kept) and literal text,
/// which is matched with its letter case. The pattern matches the whole base name; tokens fill
/// left to right, each with the shortest non-empty text that lets the rest match, so the last
/// takes the rest.
class NamePattern
{
public:
    /// None, with `error` set (translated), when `text` cannot be a pattern: empty, no field
    /// token, two tokens with no literal text between them, a field twice, "{F}", "{C}",
    /// "{N}" or a range, or a "{" that opens no token.
    static std::optional<NamePattern> Parse(const QString &text, QString &error);

    /// The fields the pattern fills.
    FieldMask Fields() const;
    /// The values `baseName` gives the fields of Fields() (the others empty); none when it
    /// does not match.
    std::optional<TagTexts> Match(const QString &baseName) const;

private:
    struct Part
    {
        /// A field (0 to 5), or -1 for "{*}"; unused for literal text.
        int field = -1;
        bool literal = false;
        QString text;
    };
    /// A match under way: where each part ends in `name`, and which parts failed where.
    struct MatchState
    {
        const QString &name;
        std::vector<qsizetype> ends;
        std::vector<bool> failed;
    };
    /// Whether parts `part` onwards match `name` from `pos`; sets their ends when they do.
    bool MatchFrom(qsizetype part, qsizetype pos, MatchState &state) const;

    QList<Part> m_parts;
};

/// Why a file whose base name `baseName` does not match is not written; translated.
QString NoMatchRefusal(const QString &baseName);

/// The values maker of a tag batch that fills the fields of `pattern` from each file's base
/// name and keeps every other field's value (a pattern never clears a tag). A name that does
/// not match (NoMatchRefusal()), or is not UTF-8 (no tag can hold its raw bytes), leaves the
/// file alone with the reason.
/// `pattern` is copied.
qm::common::ValueMaker FromNameMaker(const NamePattern &pattern);

} // namespace qm::editor
