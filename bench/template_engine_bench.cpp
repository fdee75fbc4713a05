// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Template expansion over a batch of 10,000 files: expansions per second for a typical mix of
// the six templates, and the cost of refreshing one preview column. Old values come from
// memory here, so the figures are the engine's own cost, without the tag store.
#include "editor/core/template_engine.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

using qm::editor::BaseName;
using qm::editor::CaseMode;
using qm::editor::ExpandTemplate;
using qm::editor::ExpansionSettings;
using qm::editor::OldValueSource;

constexpr int kFiles = 10'000;

struct Batch
{
    QStringList baseNames;
    QStringList oldTitles;
};

const Batch &TheBatch()
{
    static const Batch batch = [] {
        Batch b;
        for (int i = 0; i < kFiles; ++i) {
            const QString listed = QStringLiteral("Holiday %1 - day %2 {cam%3} clip %4.avi")
                                       .arg(2000 + i % 25)
                                       .arg(i % 31 + 1)
                                       .arg(i % 3)
                                       .arg(i, 5, 10, QLatin1Char('0'));
            b.baseNames.append(BaseName(listed));
            b.oldTitles.append(QStringLiteral("the long road, part %1").arg(i));
        }
        return b;
    }();
    return batch;
}

ExpansionSettings TypicalSettings()
{
    ExpansionSettings s;
    s.templates = {QStringLiteral("{F}"),          QStringLiteral("{N}"),
                   QStringLiteral("(c) 2024 {N}"), QStringLiteral("Part {C} of {F1-12}"),
                   QStringLiteral("{N1-8}"),       QStringLiteral("Documentary")};
    s.applyCaseAndReplace = {true, false, false, true, false, false};
    s.counterFrom = 1;
    s.counterStep = 1;
    s.counterDigits = 4;
    s.caseMode = CaseMode::FirstOfEachWordUppercase;
    s.searchText = QStringLiteral("Day");
    s.replaceText = QStringLiteral("Tag");
    return s;
}

/// All six fields of every file: what a full refresh of the preview expands.
void BM_ExpandTypicalMix(benchmark::State &state)
{
    const Batch &batch = TheBatch();
    const ExpansionSettings settings = TypicalSettings();
    for (auto _ : state) {
        for (int row = 0; row < kFiles; ++row) {
            const OldValueSource old = [&](int) { return batch.oldTitles[row]; };
            for (int field = 0; field < 6; ++field) {
                benchmark::DoNotOptimize(
                    ExpandTemplate(settings, field, batch.baseNames[row], row, old));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles * 6);
    state.SetLabel("items/s = expansions/s");
}
BENCHMARK(BM_ExpandTypicalMix)->Unit(benchmark::kMillisecond);

/// One column for every file: what one keystroke in a template field expands.
void BM_RefreshOneColumn(benchmark::State &state)
{
    static const QString kTemplates[] = {
        QStringLiteral("{C} - {F}"),
        QStringLiteral("{N} ({F6-9})"),
        QStringLiteral("Plain text, no tokens"),
    };
    const QString &templ = kTemplates[state.range(0)];
    const Batch &batch = TheBatch();
    ExpansionSettings settings = TypicalSettings();
    settings.templates[0] = templ;
    for (auto _ : state) {
        for (int row = 0; row < kFiles; ++row) {
            const OldValueSource old = [&](int) { return batch.oldTitles[row]; };
            benchmark::DoNotOptimize(ExpandTemplate(settings, 0, batch.baseNames[row], row, old));
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.SetLabel(templ.toStdString());
}
BENCHMARK(BM_RefreshOneColumn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
