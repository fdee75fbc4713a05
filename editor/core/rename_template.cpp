// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/rename_template.h"

#include "common/core/field_table.h"
#include "common/core/path_text.h"
#include "editor/core/template_tokens.h"

#include <QCoreApplication>
#include <QVarLengthArray>

#include <optional>
#include <string_view>

namespace qm::editor {

namespace {

using Text = std::u16string_view;
using qm::tagstore::kFieldCount;

Text View(const QString &s)
{
    return Text(reinterpret_cast<const char16_t *>(s.constData()), std::size_t(s.size()));
}

QString FromView(Text piece)
{
    return QString(reinterpret_cast<const QChar *>(piece.data()), qsizetype(piece.size()));
}

enum class TokenKind
{
    Field,   ///< a tag's value, or a range of it
    Name,    ///< "{F}" or "{F#-#}"
    Counter, ///< "{C}"
};

struct Token
{
    TokenKind kind = TokenKind::Field;
    int field = -1;
    std::optional<TokenRange> range;
};

/// Whether `inner` begins with `name`, ignoring letter case.
bool StartsWithName(Text inner, const char *name)
{
    const Text prefix = inner.substr(0, std::char_traits<char>::length(name));
    return QString::fromLatin1(name).compare(FromView(prefix), Qt::CaseInsensitive) == 0;
}

/// The token the text between "{" and "}" stands for; none when it is no usable token.
std::optional<Token> ClassifyToken(Text inner)
{
    if (inner == u"F") {
        return Token{TokenKind::Name, -1, std::nullopt};
    }
    if (inner == u"C") {
        return Token{TokenKind::Counter, -1, std::nullopt};
    }
    if (!inner.empty() && inner[0] == u'F') {
        if (const auto range = ScanRange(inner.substr(1))) {
            return Token{TokenKind::Name, -1, range};
        }
    }
    for (int k = 0; k < kFieldCount; ++k) {
        const char *name = qm::common::FieldAt(k).name;
        const std::size_t length = std::char_traits<char>::length(name);
        if (inner.size() < length || !StartsWithName(inner, name)) {
            continue;
        }
        if (inner.size() == length) {
            return Token{TokenKind::Field, k, std::nullopt};
        }
        if (const auto range = ScanRange(inner.substr(length))) {
            return Token{TokenKind::Field, k, range};
        }
    }
    return std::nullopt;
}

/// Walks the template left to right, handing each run of literal text to `onText` and each
/// usable token to `onToken`. A "{" that opens no usable token is literal text, and the scan
/// goes on right after it (so "{{Title}" holds a token).
template <typename OnText, typename OnToken>
void ScanTemplate(Text text, OnText &&onText, OnToken &&onToken)
{
    std::size_t copied = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find(u'{', pos);
        if (open == Text::npos) {
            break;
        }
        const std::size_t close = text.find(u'}', open + 1);
        if (close == Text::npos) {
            // No brace closes this one, so none closes any later one either.
            break;
        }
        const std::optional<Token> token = ClassifyToken(text.substr(open + 1, close - open - 1));
        if (!token) {
            pos = open + 1;
            continue;
        }
        if (open > copied) {
            onText(text.substr(copied, open - copied));
        }
        onToken(*token);
        copied = close + 1;
        pos = copied;
    }
    if (copied < text.size()) {
        onText(text.substr(copied));
    }
}

/// A tag's value or the base name, or the piece of it that the token's range names (nothing
/// when the range starts beyond it).
Text TokenSource(const Token &token, Text source)
{
    if (!token.range) {
        return source;
    }
    return RangePiece(source, *token.range).value_or(Text());
}

bool IsUnsafe(char16_t c)
{
    // Control characters (C0, DEL and C1) and the characters Windows keeps out of names.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == u'/' || c == u'\\' || c == u':' ||
           c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

} // namespace

QString RenameTemplateError(const QString &text)
{
    if (text.isEmpty()) {
        return QCoreApplication::translate("RenameTemplate", "The template is empty.");
    }
    bool slash = false;
    ScanTemplate(
        View(text),
        [&slash](Text literal) { slash = slash || literal.find_first_of(u"/\\") != Text::npos; },
        [](const Token &) {});
    if (slash) {
        return QCoreApplication::translate(
            "RenameTemplate", "The template holds \"/\" or \"\\\": a new name cannot leave the "
                              "folder of its file.");
    }
    return {};
}

FieldMask RenameTemplateFields(const QString &text)
{
    FieldMask fields{};
    ScanTemplate(
        View(text), [](Text) {},
        [&fields](const Token &token) {
            if (token.kind == TokenKind::Field) {
                fields[static_cast<std::size_t>(token.field)] = true;
            }
        });
    return fields;
}

bool RenameTemplateUsesName(const QString &text)
{
    bool named = false;
    ScanTemplate(
        View(text), [](Text) {},
        [&named](const Token &token) { named = named || token.kind == TokenKind::Name; });
    return named;
}

QString ExpandRenameTemplate(const RenameTemplate &tmpl, const QString &baseName, int position,
                             const TagTexts &tags, bool *nameRefused)
{
    QString out;
    bool named = false;
    const auto onText = [&out](Text literal) { out += SafeNamePart(FromView(literal)); };
    const auto onToken = [&](const Token &token) {
        if (token.kind == TokenKind::Counter) {
            QVarLengthArray<char16_t, 32> counter;
            FormatCounter(tmpl.counterFrom, tmpl.counterStep, tmpl.counterDigits, position,
                          counter);
            out += FromView(Text(counter.constData(), std::size_t(counter.size())));
            return;
        }
        if (token.kind == TokenKind::Name) {
            named = true;
            out += SafeNamePart(FromView(TokenSource(token, View(baseName))));
            return;
        }
        const QString &value = tags[static_cast<std::size_t>(token.field)];
        out += SafeNamePart(FromView(TokenSource(token, View(value))));
    };
    ScanTemplate(View(tmpl.text), onText, onToken);
    if (nameRefused != nullptr) {
        // As in the tag templates, even a range that misses the raw bytes is refused, so that
        // one template does not rename some such files and not others.
        *nameRefused = named && HasRawBytes(baseName);
    }
    return TrimName(out);
}

QString SafeNamePart(const QString &text)
{
    QString safe = text;
    for (QChar &c : safe) {
        if (IsUnsafe(c.unicode())) {
            c = u'_';
        }
    }
    return safe;
}

QString TrimName(const QString &name)
{
    const auto trimmed = [](QChar c) { return c == u' ' || c == u'.'; };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && trimmed(name[begin])) {
        ++begin;
    }
    while (end > begin && trimmed(name[end - 1])) {
        --end;
    }
    return name.mid(begin, end - begin);
}

} // namespace qm::editor
