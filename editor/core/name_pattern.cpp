// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/name_pattern.h"

#include "common/core/field_table.h"
#include "common/core/path_text.h"
#include "editor/core/template_engine.h"
#include "editor/core/template_tokens.h"

#include <QCoreApplication>

#include <vector>

namespace qm::editor {

namespace {

using qm::tagstore::kFieldCount;

/// What the text between "{" and "}" is in a pattern.
struct InnerToken
{
    // Parsing goes on only for Field and Skip. The other kinds are all refused and are told apart
    // just to choose the message.
    enum class Kind
    {
        Field,    ///< a field (in `field`)
        Skip,     ///< "{*}"
        Range,    ///< a field or "{F}"/"{N}" with a range
        Template, ///< "{F}", "{C}" or "{N}": tag template tokens that a name cannot fill
        Unknown,
    };
    Kind kind = Kind::Unknown;
    // Stays -1 for every kind but Field. Parse() copies it into the part, where -1 on a token
    // marks text that is matched but not kept.
    int field = -1;
};

// Sorts the text by trying exact tokens first, then ranges, then field names. Field names ignore
// letter case but the one-letter tokens do not, so "title" is a field while "f" ends as Unknown.
InnerToken ReadInner(const QString &inner)
{
    using Kind = InnerToken::Kind;
    if (inner == QStringLiteral("*")) {
        return {Kind::Skip};
    }
    if (inner == QStringLiteral("F") || inner == QStringLiteral("C") ||
        inner == QStringLiteral("N")) {
        return {Kind::Template};
    }
    // A view of the same UTF-16 units without a copy; it is good only as long as `inner` lives.
    const std::u16string_view view(reinterpret_cast<const char16_t *>(inner.constData()),
                                   std::size_t(inner.size()));
    if ((inner.startsWith(u'F') || inner.startsWith(u'N')) && ScanRange(view.substr(1))) {
        return {Kind::Range};
    }
    for (int k = 0; k < kFieldCount; ++k) {
        const QString name = QString::fromLatin1(qm::common::FieldAt(k).name);
        if (inner.compare(name, Qt::CaseInsensitive) == 0) {
            return {Kind::Field, k};
        }
        // A longer text that begins with a field name counts only when the rest after the name is
        // a range; otherwise the next field is tried, and in the end the token is Unknown.
        if (inner.startsWith(name, Qt::CaseInsensitive) &&
            ScanRange(view.substr(std::size_t(name.size())))) {
            return {Kind::Range};
        }
    }
    return {};
}

/// Why the token "{`inner`}" cannot stand in a pattern; empty when it can (a field that
/// `seen` does not hold yet, or "{*}").
QString TokenError(const InnerToken &token, const QString &inner, const FieldMask &seen)
{
    const QString shown = u'{' + inner + u'}';
    switch (token.kind) {
    case InnerToken::Kind::Field:
        // The field's index is compared, not its spelling, so "{Title} - {title}" is refused too.
        if (seen[static_cast<std::size_t>(token.field)]) {
            return QCoreApplication::translate(
                       "NamePattern",
                       "%1 stands twice in the pattern; each field can take only one piece of "
                       "the name.")
                .arg(shown);
        }
        return {};
    case InnerToken::Kind::Skip:
        return {};
    case InnerToken::Kind::Range:
        return QCoreApplication::translate(
                   "NamePattern",
                   "%1 is a range; a pattern takes whole pieces of the name, without ranges.")
            .arg(shown);
    case InnerToken::Kind::Template:
        return QCoreApplication::translate(
                   "NamePattern",
                   "%1 cannot stand in a pattern: it takes the fields' values from the name, "
                   "not the name, counter or old value.")
            .arg(shown);
    case InnerToken::Kind::Unknown:
        break;
    }
    return QCoreApplication::translate(
               "NamePattern",
               "%1 is no token. Use {Title}, {Author}, {Copyright}, {Comment}, {Category}, "
               "{Genre} or {*}.")
        .arg(shown);
}

} // namespace

// Cuts the text into parts from left to right: "{Author} - {Title}" becomes a token, the literal "
// - " and a token. The first problem found ends the parse with its message.
std::optional<NamePattern> NamePattern::Parse(const QString &text, QString &error)
{
    error.clear();
    if (text.isEmpty()) {
        error = QCoreApplication::translate("NamePattern", "The pattern is empty.");
        return std::nullopt;
    }
    NamePattern pattern;
    FieldMask seen{};
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'{', pos);
        const qsizetype end = open < 0 ? text.size() : open;
        // There is no literal part when a token starts right at `pos`. Only "{" is searched for
        // here, so a "}" outside a token is ordinary text.
        if (end > pos) {
            pattern.m_parts.append(Part{-1, true, text.mid(pos, end - pos)});
        }
        if (open < 0) {
            break;
        }
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close < 0) {
            // The position shown counts from 1: in "ab{" the brace has index 2 and is reported as
            // 3.
            error = QCoreApplication::translate(
                        "NamePattern",
                        "The \"{\" at position %1 opens no token: it is never closed by \"}\".")
                        .arg(open + 1);
            return std::nullopt;
        }
        // May be empty, for "{}", or hold another "{", as in "{{Title}"; ReadInner() finds both
        // Unknown.
        const QString inner = text.mid(open + 1, close - open - 1);
        const InnerToken token = ReadInner(inner);
        error = TokenError(token, inner, seen);
        if (!error.isEmpty()) {
            return std::nullopt;
        }
        // Literal text runs up to the next "{", so two literal parts never meet. With this check
        // the parts strictly alternate, and MatchFrom() relies on that when it takes the part
        // after a token as literal.
        if (!pattern.m_parts.isEmpty() && !pattern.m_parts.last().literal) {
            error = QCoreApplication::translate(
                        "NamePattern",
                        "%1 follows another token directly: put some text between two tokens, "
                        "so that the name says where one ends.")
                        .arg(u'{' + inner + u'}');
            return std::nullopt;
        }
        if (token.kind == InnerToken::Kind::Field) {
            seen[static_cast<std::size_t>(token.field)] = true;
        }
        pattern.m_parts.append(Part{token.field, false, inner});
        pos = close + 1;
    }
    // Catches patterns of plain text or "{*}" alone, which would match names but yield no value.
    if (pattern.Fields() == FieldMask{}) {
        error = QCoreApplication::translate("NamePattern",
                                            "The pattern holds no field token such as {Title}.");
        return std::nullopt;
    }
    return pattern;
}

FieldMask NamePattern::Fields() const
{
    FieldMask fields{};
    for (const Part &part : m_parts) {
        if (!part.literal && part.field >= 0) {
            fields[static_cast<std::size_t>(part.field)] = true;
        }
    }
    return fields;
}

std::optional<TagTexts> NamePattern::Match(const QString &baseName) const
{
    // `failed` is a flat table with one row per part and a spare one, and one column per position
    // including the end of the name: 3 parts and a name of 5 characters need 4 * 6 = 24 places.
    MatchState state{baseName, std::vector<qsizetype>(std::size_t(m_parts.size()), 0),
                     std::vector<bool>(std::size_t((m_parts.size() + 1) * (baseName.size() + 1)))};
    if (!MatchFrom(0, 0, state)) {
        return std::nullopt;
    }
    TagTexts values;
    // A part starts where the one before it ended. For "{Author} - {Title}" on "Ann - Sky" the
    // ends are 3, 6 and 9, which gives "Ann" and "Sky".
    qsizetype start = 0;
    for (qsizetype p = 0; p < m_parts.size(); ++p) {
        const qsizetype end = state.ends[std::size_t(p)];
        if (!m_parts[p].literal && m_parts[p].field >= 0) {
            values[static_cast<std::size_t>(m_parts[p].field)] = baseName.mid(start, end - start);
        }
        start = end;
    }
    return values;
}

// Tries the parts by recursion, one level per part, and goes back to a later place for a token
// when the rest does not fit.
bool NamePattern::MatchFrom(qsizetype part, qsizetype pos, MatchState &state) const
{
    const QString &name = state.name;
    // Matching all parts is not enough: the name must be used up as well, or a pattern ending in
    // literal text would accept names that go on after it.
    if (part == m_parts.size()) {
        return pos == name.size();
    }
    // A part that once failed from a place fails again: each is tried from there only once,
    // which keeps patterns with many tokens fast on long names.
    const std::size_t tried = std::size_t(part * (name.size() + 1) + pos);
    if (state.failed[tried]) {
        return false;
    }
    const Part &here = m_parts[part];
    // Each attempt writes its end here directly, so the entries mean something only after the
    // whole match has succeeded.
    qsizetype &end = state.ends[std::size_t(part)];
    bool matched = false;
    if (here.literal) {
        // This can lie past the end of the name; startsWith() then fails and the recursion is not
        // entered with it.
        end = pos + here.text.size();
        matched =
            QStringView(name).mid(pos).startsWith(here.text) && MatchFrom(part + 1, end, state);
    } else if (part + 1 == m_parts.size()) {
        // The last token takes the rest, which must not be empty.
        end = name.size();
        matched = end > pos;
    } else {
        // Literal text follows (Parse() keeps tokens apart): the token ends where that text
        // is found, the nearest place first, so each token takes the shortest text it can.
        const QString &next = m_parts[part + 1].text;
        // Starting at `pos` + 1 gives the token at least one character. For "{Title}-b" on "a-b-b"
        // the text is found at 1 first, but the name goes on after it; the next place, 3, fits and
        // the title is "a-b".
        for (end = name.indexOf(next, pos + 1); end >= 0; end = name.indexOf(next, end + 1)) {
            if (MatchFrom(part + 1, end, state)) {
                matched = true;
                break;
            }
        }
    }
    state.failed[tried] = !matched;
    return matched;
}

QString NoMatchRefusal(const QString &baseName)
{
    return QCoreApplication::translate(
               "NamePattern",
               "Its name \"%1\" does not match the pattern; the file was not changed.")
        .arg(PathForDisplay(baseName));
}

// The returned function holds its own copy of the pattern, so it may outlive the argument. It
// gives either a full set of values or none with `reason` set.
qm::common::ValueMaker FromNameMaker(const NamePattern &pattern)
{
    return [pattern](int, const QString &path, const qm::common::OldTagSource &oldValue,
                     QString &reason) -> std::optional<TagTexts> {
        const QString baseName = BaseName(path);
        if (HasRawBytes(baseName)) {
            reason = QCoreApplication::translate(
                "NamePattern",
                "Its name is not valid text (UTF-8), so no tag can take a value from "
                "it; the file was not changed.");
            return std::nullopt;
        }
        std::optional<TagTexts> values = pattern.Match(baseName);
        if (!values) {
            reason = NoMatchRefusal(baseName);
            return std::nullopt;
        }
        // Old values are asked for only after the name has matched, and only for fields the
        // pattern does not fill: two field tokens leave four of the six to fetch.
        const FieldMask fields = pattern.Fields();
        for (int k = 0; k < kFieldCount; ++k) {
            if (!fields[static_cast<std::size_t>(k)]) {
                (*values)[static_cast<std::size_t>(k)] = oldValue(k);
            }
        }
        return values;
    };
}

} // namespace qm::editor
