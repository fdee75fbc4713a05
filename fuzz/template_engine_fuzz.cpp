// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Expands fuzzed templates and checks the engine's promises: it never fails, it asks for the
// old value at most once and only when the template holds "{N", and the simple templates give
// exactly what they stand for.
#include "editor/core/template_engine.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"

#include <cinttypes>
#include <cstdio>

namespace qm::fuzz {

namespace {

QString Text(std::string_view bytes)
{
    const std::u16string wide = WideText(bytes);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

/// "%0*d" of the counter, computed independently of the engine; empty when it leaves int.
QString ExpectedCounter(int from, int step, int position, int digits)
{
    const std::int64_t n = std::int64_t{from} + std::int64_t{step} * position;
    if (n < INT32_MIN || n > INT32_MAX)
        return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0*" PRId64, digits, n);
    return QString::fromLatin1(buffer);
}

} // namespace

void CheckTemplateEngine(const std::uint8_t *data, std::size_t size)
{
    using editor::CaseMode;
    FuzzInput in(data, size);
    editor::ExpansionSettings settings;
    const int field = in.Byte() % 6;
    const std::uint8_t flags = in.Byte();
    for (int i = 0; i < 6; ++i)
        settings.applyCaseAndReplace[static_cast<std::size_t>(i)] = (flags >> i & 1U) != 0;
    settings.counterFrom = in.Integer<std::int32_t>();
    settings.counterStep = in.Integer<std::int32_t>();
    // The documented range is 0 to 10; one more on each side tries the edges.
    settings.counterDigits = in.Byte() % 12;
    // Any number is allowed: the ones past the list mean "no change".
    settings.caseMode = static_cast<CaseMode>(static_cast<std::int8_t>(in.Byte()));
    const int position = in.Integer<std::uint16_t>();

    const QString templateText = Text(in.Until(0));
    const QString baseName = Text(in.Until(0));
    const QString oldValue = Text(in.Until(0));
    settings.searchText = Text(in.Until(0));
    settings.replaceText = Text(in.Rest());
    settings.templates[static_cast<std::size_t>(field)] = templateText;

    int calls = 0;
    const editor::OldValueSource source = [&](int asked) {
        QM_FUZZ_CHECK(asked == field);
        ++calls;
        return oldValue;
    };
    const QString result = editor::ExpandTemplate(settings, field, baseName, position, source);

    QM_FUZZ_CHECK(calls == (templateText.contains(QStringLiteral("{N")) ? 1 : 0));
    if (templateText.isEmpty())
        QM_FUZZ_CHECK(result.isEmpty());

    const bool flag = settings.applyCaseAndReplace[static_cast<std::size_t>(field)];
    const int mode = static_cast<int>(settings.caseMode);
    const bool caseChanges = flag && mode >= 1 && mode <= 4;
    const bool replaces = flag && !settings.searchText.isEmpty();
    if (!caseChanges && !replaces) {
        if (!templateText.contains(QLatin1Char('{')))
            QM_FUZZ_CHECK(result == templateText);
        if (templateText == QStringLiteral("{N}"))
            QM_FUZZ_CHECK(result == oldValue || oldValue.contains(QLatin1Char('{')));
        if (templateText == QStringLiteral("{F}")) {
            QString shown = baseName;
            shown.replace(QLatin1Char('{'), QLatin1Char('['))
                .replace(QLatin1Char('}'), QLatin1Char(']'));
            QM_FUZZ_CHECK(result == shown);
        }
        if (templateText == QStringLiteral("{C}")) {
            const QString counter = ExpectedCounter(settings.counterFrom, settings.counterStep,
                                                    position, settings.counterDigits);
            QM_FUZZ_CHECK(counter.isEmpty() || result == counter);
        }
    }
    if (caseChanges && !replaces) {
        for (const QChar c : result) {
            if (settings.caseMode == CaseMode::AllUppercase)
                QM_FUZZ_CHECK(!(c >= QLatin1Char('a') && c <= QLatin1Char('z')));
            if (settings.caseMode == CaseMode::AllLowercase)
                QM_FUZZ_CHECK(!(c >= QLatin1Char('A') && c <= QLatin1Char('Z')));
        }
    }
}

} // namespace qm::fuzz

#ifndef QM_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qm::fuzz::CheckTemplateEngine(data, size);
    return 0;
}
#endif
