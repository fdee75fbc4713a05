// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/template_engine.h"

#include "common/core/path_text.h"
#include "editor/core/template_tokens.h"

#include <QCoreApplication>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace qm::editor {

namespace {

using qm::tagstore::kFieldCount;

using Text = std::u16string_view;

Text View(const QString &s)
{
    return Text(reinterpret_cast<const char16_t *>(s.constData()), std::size_t(s.size()));
}

void Append(QString &out, Text piece)
{
    out.append(reinterpret_cast<const QChar *>(piece.data()), qsizetype(piece.size()));
}

/// Replaces every token "{X}" and every usable range "{X#-#}" (X = `letter`) in `value` by
/// `source` or a piece of it, left to right. Text put in is not scanned again by this pass,
/// so scanning the text as it was, and copying it piece by piece, gives the same result as
/// replacing in place. Returns whether any token was replaced.
bool ExpandTokens(QString &value, char16_t letter, Text source)
{
    const Text text = View(value);
    const char16_t prefixChars[2] = {u'{', letter};
    const Text prefix(prefixChars, 2);

    QString out;
    bool replaced = false;
    std::size_t copied = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t t = text.find(prefix, pos);
        if (t == Text::npos) {
            break;
        }
        Text piece;
        std::size_t end = 0;
        if (t + 2 < text.size() && text[t + 2] == u'}') {
            piece = source;
            end = t + 3;
        } else {
            const std::size_t close = text.find(u'}', t + 2);
            if (close == Text::npos) {
                // No brace closes this one, so none closes any later one either.
                break;
            }
            const std::optional<TokenRange> range = ScanRange(text.substr(t + 2, close - (t + 2)));
            const std::optional<Text> rangePiece =
                range ? RangePiece(source, *range) : std::nullopt;
            if (!rangePiece) {
                pos = t + 1;
                continue;
            }
            piece = *rangePiece;
            end = close + 1;
        }
        if (!replaced) {
            out.reserve(qsizetype(text.size() + source.size()));
            replaced = true;
        }
        Append(out, text.substr(copied, t - copied));
        Append(out, piece);
        copied = end;
        pos = end;
    }
    if (replaced) {
        Append(out, text.substr(copied));
        value = std::move(out);
    }
    return replaced;
}

/// Replaces every occurrence of `needle` (not empty) in `value`, left to right, without
/// overlaps; what is put in is not searched again.
void ReplaceAll(QString &value, Text needle, Text replacement)
{
    const Text text = View(value);
    std::size_t found = text.find(needle);
    if (found == Text::npos) {
        return;
    }
    QString out;
    out.reserve(qsizetype(text.size() + replacement.size()));
    std::size_t copied = 0;
    do {
        Append(out, text.substr(copied, found - copied));
        Append(out, replacement);
        copied = found + needle.size();
        found = text.find(needle, copied);
    } while (found != Text::npos);
    Append(out, text.substr(copied));
    value = std::move(out);
}

/// The base name with its braces turned into brackets, so that no token can come from it.
QString FileNameText(const QString &baseName)
{
    const Text name = View(baseName);
    if (name.find_first_of(u"{}") == Text::npos) {
        return baseName;
    }
    QString text = baseName;
    text.replace(u'{', u'[');
    text.replace(u'}', u']');
    return text;
}

/// The five word separators " .;,!" as a bit set over the code units below 64.
constexpr quint64 kWordSeparators = (quint64(1) << u' ') | (quint64(1) << u'.') |
                                    (quint64(1) << u';') | (quint64(1) << u',') |
                                    (quint64(1) << u'!');

bool IsWordSeparator(char16_t c)
{
    return c < 64 && ((kWordSeparators >> c) & 1) != 0;
}

char16_t ToUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

char16_t ToLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

/// Only the basic Latin letters change; accented letters and every other character stay.
void ChangeCase(QString &value, CaseMode mode)
{
    const bool known = mode == CaseMode::AllLowercase || mode == CaseMode::AllUppercase ||
                       mode == CaseMode::FirstLetterUppercase ||
                       mode == CaseMode::FirstOfEachWordUppercase;
    if (!known || value.isEmpty()) {
        return;
    }
    char16_t *text = reinterpret_cast<char16_t *>(value.data());
    const qsizetype size = value.size();
    if (mode == CaseMode::AllUppercase) {
        std::transform(text, text + size, text, ToUpper);
        return;
    }
    std::transform(text, text + size, text, ToLower);
    if (mode == CaseMode::AllLowercase) {
        return;
    }
    text[0] = ToUpper(text[0]);
    if (mode == CaseMode::FirstOfEachWordUppercase) {
        for (qsizetype i = 1; i < size; ++i) {
            if (IsWordSeparator(text[i - 1])) {
                text[i] = ToUpper(text[i]);
            }
        }
    }
}

} // namespace

QString ExpandTemplate(const ExpansionSettings &settings, int field, const QString &baseName,
                       int position, const OldValueSource &oldValue, bool *nameRefused)
{
    if (nameRefused != nullptr) {
        *nameRefused = false;
    }
    Q_ASSERT(field >= 0 && field < kFieldCount);
    if (field < 0 || field >= kFieldCount) {
        return {};
    }
    const QString &templateText = settings.templates[field];
    if (templateText.isEmpty()) {
        return {};
    }

    QString value = templateText;
    // The old value is what costs (it is read from the file), so it is asked for only when
    // the template could use it, and at most once.
    if (View(value).find(u"{N") != Text::npos) {
        const QString old = oldValue ? oldValue(field) : QString();
        ExpandTokens(value, u'N', View(old));
    }
    if (View(value).find(u"{F") != Text::npos) {
        const bool named = ExpandTokens(value, u'F', View(FileNameText(baseName)));
        // A byte of a name that is not UTF-8 travels as a lone surrogate, which a tag would
        // hold as U+FFFD: the tag would not say what the name says. Even a range that misses
        // the byte is refused, so that one template does not write some such files and not
        // others.
        if (nameRefused != nullptr && named) {
            *nameRefused = HasRawBytes(baseName);
        }
    }
    if (View(value).find(u"{C}") != Text::npos) {
        QVarLengthArray<char16_t, 32> counter;
        FormatCounter(settings.counterFrom, settings.counterStep, settings.counterDigits, position,
                      counter);
        ReplaceAll(value, u"{C}", Text(counter.constData(), std::size_t(counter.size())));
    }
    if (settings.applyCaseAndReplace[field]) {
        ChangeCase(value, settings.caseMode);
        if (!settings.searchText.isEmpty()) {
            ReplaceAll(value, View(settings.searchText), View(settings.replaceText));
        }
    }
    return value;
}

TagTexts ExpandTags(const ExpansionSettings &settings, int which, const QString &baseName,
                    int position, const OldValueSource &oldValue, TagTexts current,
                    FieldMask *nameRefused)
{
    for (int k = 0; k < kFieldCount; ++k) {
        if (which == 0 || which == k + 1) {
            current[static_cast<size_t>(k)] = ExpandTemplate(
                settings, k, baseName, position, oldValue,
                nameRefused != nullptr ? &(*nameRefused)[static_cast<size_t>(k)] : nullptr);
        }
    }
    return current;
}

QString FileNameRefusal()
{
    return QCoreApplication::translate("TemplateEngine",
                                       "Its name is not valid text (UTF-8), so {F} cannot put it "
                                       "into a tag; the file was not changed.");
}

QString BaseName(const QString &listedName)
{
    // Only the last component counts, so a full path gives the same base name as its file.
    qsizetype nameStart = listedName.lastIndexOf(u'/') + 1;
#ifdef Q_OS_WIN
    nameStart = std::max(nameStart, listedName.lastIndexOf(u'\\') + 1);
#endif
    const qsizetype dot = listedName.lastIndexOf(u'.');
    if (dot < nameStart) {
        return listedName.mid(nameStart);
    }
    return listedName.mid(nameStart, dot - nameStart);
}

} // namespace qm::editor
