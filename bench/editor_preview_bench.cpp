// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// How long the edit dialog's preview takes to refresh over 10,000 files: one column without
// "{N}" (recomputed on every keystroke in a template), and all six columns with "{N}", whose
// old values come from real files through the tag store. Both include the column fitting
// with the dialog's real font metrics, and a table view is attached as in the dialog. The
// one-column refresh is also timed with what the dialog's change marks add to it.
#include "editor/core/preview_model.h"
#include "editor/core/preview_refresh.h"
#include "editor/gui/quick_text_width.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace qm::editor;

namespace {

constexpr int kRows = 10000;

// A folder of kRows AVI files, made once for the whole run.
struct Files
{
    qm::test::TempFolder folder;
    QStringList paths;

    Files()
    {
        const auto sample = folder / "sample.avi";
        const std::string command =
            "ffmpeg -loglevel error -y -f lavfi -i testsrc=duration=0.2:size=32x32:rate=5 "
            "-c:v mpeg4 -metadata title='Old title' -metadata comment='An old comment' '" +
            sample.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(sample)) {
            qm::test::AviRecipe recipe;
            recipe.info = {{"INAM", "Old title"}, {"ICMT", "An old comment"}};
            qm::test::WriteFileBytes(sample, qm::test::BuildAvi(recipe));
        }
        for (int i = 0; i < kRows; ++i) {
            const auto path = folder / ("Holiday clip " + std::to_string(i) + ".avi");
            std::filesystem::copy_file(sample, path);
            paths.append(QString::fromStdString(path.string()));
        }
    }
};

Files &TheFiles()
{
    static Files files;
    return files;
}

void FitAll(const PreviewModel &model, QTableView &view, int which)
{
    const QFontMetrics metrics = view.fontMetrics();
    const auto width = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    QuickTextWidth quick(metrics);
    const auto quickWidth = [&quick](const QString &text) { return quick(text); };
    for (int column = 1; column < PreviewModel::kColumnCount; ++column) {
        if (which == 0 || which == column) {
            view.horizontalHeader()->resizeSection(
                column, FitColumnWidthQuick(model, column, width, quickWidth));
        }
    }
}

/// The preview of every file, on screen as the dialog shows it.
struct ShownPreview
{
    PreviewModel model;
    QTableView view;

    ShownPreview()
    {
        model.SetFiles(TheFiles().paths);
        view.setModel(&model);
        view.resize(900, 400);
        view.show();
    }
};

void Refresh(benchmark::State &state, const ExpansionSettings &settings, int which)
{
    ShownPreview shown;
    PreviewModel &model = shown.model;
    QTableView &view = shown.view;
    CReelcapctrl tagCtrl;
    std::array<bool, 6> previewed{};
    // One untimed pass fills the tag store's cache, as the dialog's opening refresh does.
    RefreshPreview(model, settings, which, ReadOldValuesOnce(tagCtrl), previewed);
    for (auto _ : state) {
        RefreshPreview(model, settings, which, ReadOldValuesOnce(tagCtrl), previewed);
        FitAll(model, view, which);
        QApplication::processEvents();
    }
    state.counters["rows"] = kRows;
}

// What the dialog adds to each refresh for its marks: the tags of the files no template read
// (read once, on the first refresh), the comparison of every cell and the count in the title.
void RefreshWithMarks(benchmark::State &state, const ExpansionSettings &settings, int which)
{
    ShownPreview shown;
    PreviewModel &model = shown.model;
    QTableView &view = shown.view;
    CReelcapctrl tagCtrl;
    std::array<bool, 6> previewed{};
    const auto refresh = [&] {
        const OldTagsReaders readers = ReadOldTagsOnce(tagCtrl, &model);
        RefreshPreview(model, settings, which, readers.value, previewed, readers.error);
        ReadMissingOldTags(model, readers.value);
        FitAll(model, view, which);
        benchmark::DoNotOptimize(model.CountChanges());
        QApplication::processEvents();
    };
    // The opening refresh, timed once on its own: it reads every file for the marks.
    const auto start = std::chrono::steady_clock::now();
    refresh();
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
        refresh();
    }
    state.counters["rows"] = kRows;
}

void BM_OneColumnWithMarks(benchmark::State &state)
{
    ExpansionSettings settings;
    settings.templates = {QStringLiteral("{F} - part {C}"), {}, {}, {}, {}, {}};
    settings.counterDigits = 3;
    RefreshWithMarks(state, settings, 1);
}

void BM_OneColumnWithoutOldValues(benchmark::State &state)
{
    ExpansionSettings settings;
    settings.templates = {QStringLiteral("{F} - part {C}"), {}, {}, {}, {}, {}};
    settings.counterDigits = 3;
    Refresh(state, settings, 1);
}

void BM_SixColumnsWithOldValues(benchmark::State &state)
{
    ExpansionSettings settings;
    settings.templates.fill(QStringLiteral("{N}"));
    Refresh(state, settings, 0);
}

// The parts of the one-column refresh: expansion alone, then fitting alone.
void BM_OneColumnExpansionOnly(benchmark::State &state)
{
    PreviewModel model;
    model.SetFiles(TheFiles().paths);
    ExpansionSettings settings;
    settings.templates = {QStringLiteral("{F} - part {C}"), {}, {}, {}, {}, {}};
    std::array<bool, 6> previewed{};
    const OldValueReader none = [](const QString &, int) { return QString(); };
    for (auto _ : state) {
        RefreshPreview(model, settings, 1, none, previewed);
    }
}

void BM_OneColumnFittingOnly(benchmark::State &state)
{
    PreviewModel model;
    model.SetFiles(TheFiles().paths);
    ExpansionSettings settings;
    settings.templates = {QStringLiteral("{F} - part {C}"), {}, {}, {}, {}, {}};
    std::array<bool, 6> previewed{};
    RefreshPreview(
        model, settings, 1, [](const QString &, int) { return QString(); }, previewed);
    QTableView view;
    const QFontMetrics metrics = view.fontMetrics();
    const auto exact = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    for (auto _ : state) {
        QuickTextWidth quick(metrics);
        benchmark::DoNotOptimize(FitColumnWidthQuick(
            model, 1, exact, [&quick](const QString &text) { return quick(text); }));
    }
    // Both ways of fitting must agree.
    QuickTextWidth quick(metrics);
    state.counters["exact_px"] = FitColumnWidth(model, 1, exact);
    state.counters["quick_px"] =
        FitColumnWidthQuick(model, 1, exact, [&quick](const QString &text) { return quick(text); });
}

// The reads of every file as the main window hands them to the editor ("Edit Tag(s)").
const std::vector<qm::common::FileRead> &HandedReads()
{
    static const std::vector<qm::common::FileRead> reads = [] {
        CReelcapctrl tagCtrl;
        std::vector<qm::common::FileRead> all;
        for (const QString &path : TheFiles().paths) {
            all.push_back(qm::common::ReadFile(tagCtrl, path));
        }
        return all;
    }();
    return reads;
}

std::pair<int, int> VisibleRows(const QTableView &view)
{
    const int first = std::max(0, view.rowAt(0));
    const int last = view.rowAt(view.viewport()->height() - 1);
    return {first, last < 0 ? first + 100 : last};
}

// The dialog's opening refresh of six "{N}" columns, as it runs now: every file read once
// (state.range(0) == 1: the reads handed over by the main window; 0: read here one at a time
// through a tag store whose cache is empty; 2: the same files read ahead, as the dialog reads
// them on a start with file names), the rows on screen first
// ("visible_ms"), then the rest, the column fitting and the change count.
void BM_SixOldColumnsFirstRefresh(benchmark::State &state)
{
    const bool handed = state.range(0) == 1;
    HandedReads();
    ExpansionSettings settings;
    settings.templates.fill(QStringLiteral("{N}"));
    double visibleMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownPreview>();
        auto tagCtrl = std::make_unique<CReelcapctrl>();
        QApplication::processEvents();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        PreviewModel &model = shown->model;
        if (handed) {
            for (int r = 0; r < kRows; ++r) {
                model.Reads().NoteRead(model.Path(r), HandedReads()[static_cast<size_t>(r)]);
            }
        }
        // 2: the files read ahead, as the dialog does for those no read was handed over for.
        std::unique_ptr<qm::common::ListReader> ahead;
        if (state.range(0) == 2) {
            QStringList paths;
            for (int r = 0; r < kRows; ++r) {
                paths.append(model.Path(r));
            }
            ahead = std::make_unique<qm::common::ListReader>(*tagCtrl, paths);
        }
        PreviewRefresh refresh(model, [&tagCtrl, &ahead](const QString &path) {
            return ahead ? ahead->Read(path) : qm::common::ReadFile(*tagCtrl, path);
        });
        refresh.Start(settings, 0);
        const auto [first, last] = VisibleRows(shown->view);
        refresh.ComputeRows(first, last);
        visibleMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        refresh.Finish();
        FitAll(model, shown->view, 0);
        benchmark::DoNotOptimize(model.CountChanges());
        model.MarksChanged();
        QApplication::processEvents();
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
    state.counters["visible_ms"] = visibleMs;
    state.counters["rows"] = kRows;
}

// One key typed in the Title template while all six templates use "{N}": the Title column of
// every row worked out anew from the kept old values, fitted, the changes counted.
void BM_SixOldColumnsKeystroke(benchmark::State &state)
{
    ShownPreview shown;
    PreviewModel &model = shown.model;
    for (int r = 0; r < kRows; ++r) {
        model.Reads().NoteRead(model.Path(r), HandedReads()[static_cast<size_t>(r)]);
    }
    CReelcapctrl tagCtrl;
    PreviewRefresh refresh(
        model, [&tagCtrl](const QString &path) { return qm::common::ReadFile(tagCtrl, path); });
    ExpansionSettings settings;
    settings.templates.fill(QStringLiteral("{N}"));
    refresh.Start(settings, 0);
    refresh.Finish();
    FitAll(model, shown.view, 0);
    int key = 0;
    for (auto _ : state) {
        settings.templates[0] = (++key % 2) != 0 ? QStringLiteral("{N} x") : QStringLiteral("{N}");
        refresh.Start(settings, 1);
        const auto [first, last] = VisibleRows(shown.view);
        refresh.ComputeRows(first, last);
        refresh.Finish();
        FitAll(model, shown.view, 1);
        benchmark::DoNotOptimize(model.CountChanges());
        model.MarksChanged();
        QApplication::processEvents();
    }
    state.counters["rows"] = kRows;
}

BENCHMARK(BM_SixOldColumnsFirstRefresh)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixOldColumnsKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneColumnWithoutOldValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneColumnWithMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneColumnExpansionOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneColumnFittingOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixColumnsWithOldValues)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
