// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/path_text.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Carries file names between bytes and QString without loss, even where the bytes are not valid
// UTF-8. PathFromBytes() turns each undecodable byte into a lone low surrogate, this base plus the
// byte, and PathBytes() turns it back. The two must agree on that form, as must HasRawBytes() and
// PathForDisplay(). Outside Windows the std::filesystem conversions and the arguments go through
// this pair; on Windows the text is converted as wide characters.
constexpr char16_t kRawByteBase = 0xDC00;

bool IsRawByte(char16_t c)
{
    // Starts at 0x80 because a byte below that is ASCII and decodes by itself.
    return c >= 0xDC80 && c <= 0xDCFF;
}

/// Length of the valid UTF-8 sequence at `at`, 0 when there is none.
qsizetype Utf8Length(const QByteArray &bytes, qsizetype at, char32_t &code)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    qsizetype length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out: they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
        min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the name is not read past it.
    if (bytes.size() - at < length) {
        return 0;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0U) != 0x80U) {
            return 0;
        }
        code = (code << 6) | (byte(at + i) & 0x3FU);
    }
    // Refusing encoded surrogates keeps the mapping reversible: ED B2 80 would decode to U+DC80,
    // the same unit that stands for the raw byte 0x80.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

QString PathFromBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        const qsizetype length = Utf8Length(bytes, at, code);
        if (length == 0) {
            // Byte 0xE9 becomes U+DCE9. Just one byte is consumed, so the bytes after it get their
            // own chance to decode.
            text += QChar(char16_t(kRawByteBase + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        // One code point as it is: QString::fromUcs4() would take a leading U+FEFF for a
        // byte-order mark and drop it, and the name would then open another file.
        if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
        at += length;
    }
    return text;
}

QByteArray PathBytes(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        // Text between raw bytes is converted as a whole run, which keeps surrogate pairs together
        // for toUtf8().
        bytes += QStringView(path).mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // A raw byte is a low surrogate standing alone: not after a high surrogate.
        if (IsRawByte(c) && (i == 0 || !QChar::isHighSurrogate(path[i - 1].unicode()))) {
            flush(i);
            // U+DCE9 gives back 0xE9; the run before it has to be flushed first to keep the byte
            // order.
            bytes += char(c - kRawByteBase);
            runStart = i + 1;
        }
    }
    flush(path.size());
    return bytes;
}

bool HasRawBytes(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (IsRawByte(path[i].unicode()) &&
            (i == 0 || !QChar::isHighSurrogate(path[i - 1].unicode()))) {
            return true;
        }
    }
    return false;
}

QString PathForDisplay(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        if (IsRawByte(c) && (i == 0 || !QChar::isHighSurrogate(path[i - 1].unicode()))) {
            // U+DCE9 is shown as "\xE9". This is for reading only: a name that really contains
            // those four characters looks the same, so the text cannot be turned back into a path.
            out += QLatin1StringView("\\x") +
                   QString::number(c - kRawByteBase, 16).toUpper().rightJustified(2, u'0');
        } else {
            out += path[i];
        }
    }
    return out;
}

std::filesystem::path ToStdPath(const QString &path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(PathBytes(path).toStdString());
#endif
}

QStringList ArgumentsAsNames(int argc, const char *const argv[])
{
#ifdef _WIN32
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program's name, as the loop in the other branch does by starting at 1.
    arguments.removeFirst();
    return arguments;
#else
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(PathFromBytes(QByteArray(argv[i])));
    }
    return arguments;
#endif
}

QString CurrentFolderPath()
{
    // With an error code the call reports failure, such as a deleted working folder, without
    // throwing, and Qt's own answer is used.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? QDir::currentPath() : QDir::fromNativeSeparators(FromStdPath(folder));
}

QString FromStdPath(const std::filesystem::path &path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return PathFromBytes(QByteArray::fromStdString(path.native()));
#endif
}
