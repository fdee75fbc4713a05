// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The cost of the save journal on a batch of 1,000 small files (QM_JOURNAL_BENCH_FILES sets
// another count): the batch through ApplyBatch and through ApplyJournaledBatch, each writing a
// new title into every file in place, and the undo of such a batch. Counters: wall-clock time
// per file, and the journal's bytes per file. Each journal record is synced to the disk, so the
// figures depend on the file system of the temporary folder.
#include "bench/bench_support.h"
#include "bench/small_clips.h"
#include "common/core/batch_core.h"
#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "undo/core/journaled_batch.h"
#include "undo/core/save_journal.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

int FileCount()
{
    return qm::bench::CountFromEnvironment("QM_JOURNAL_BENCH_FILES", 1'000);
}

qm::bench::SmallClips &TheFiles()
{
    static qm::bench::SmallClips files(FileCount());
    return files;
}

int run = 0;

// The batch that gives every file a title no earlier run has written.
QList<qm::common::BatchItem> Plan(CReelcapctrl &tagCtrl)
{
    return qm::bench::PlanAll(tagCtrl, TheFiles().paths,
                              qm::bench::NewTitles(QStringLiteral("Run %1 ").arg(++run)));
}

void Report(benchmark::State &state)
{
    state.counters["per_file"] =
        benchmark::Counter(double(state.iterations()) * FileCount(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SaveWithoutJournal(benchmark::State &state)
{
    CReelcapctrl tagCtrl;
    NoProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<qm::common::BatchItem> items = Plan(tagCtrl);
        state.ResumeTiming();
        benchmark::DoNotOptimize(qm::common::ApplyBatch(items, tagCtrl, progress));
    }
    Report(state);
}

void BM_SaveWithJournal(benchmark::State &state)
{
    CReelcapctrl tagCtrl;
    NoProgress progress;
    qm::undo::SaveJournal journal(QString::fromStdString((TheFiles().folder / "journal").string()));
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<qm::common::BatchItem> items = Plan(tagCtrl);
        state.ResumeTiming();
        const qm::undo::JournaledBatch batch = qm::undo::ApplyJournaledBatch(
            journal, {qm::undo::BatchKind::Save, QStringLiteral("Title=\"Run {C}\""), 0}, items,
            tagCtrl, progress);
        state.PauseTiming();
        bytes = QFileInfo(batch.journalFile).size();
        state.ResumeTiming();
    }
    Report(state);
    state.counters["journal_bytes_per_file"] = double(bytes) / FileCount();
}

void BM_UndoOfTheBatch(benchmark::State &state)
{
    CReelcapctrl tagCtrl;
    NoProgress progress;
    qm::undo::SaveJournal journal(QString::fromStdString((TheFiles().folder / "journal").string()));
    for (auto _ : state) {
        state.PauseTiming();
        qm::undo::ApplyJournaledBatch(journal, {}, Plan(tagCtrl), tagCtrl, progress);
        state.ResumeTiming();
        const qm::undo::UndoRun undo =
            qm::undo::RunUndo(journal, qm::undo::UndoDirection::Undo, 0, false, tagCtrl, progress);
        if (!undo.plan || undo.plan->items.size() != FileCount()) {
            state.SkipWithError("the undo did not restore every file");
        }
    }
    Report(state);
}

} // namespace

BENCHMARK(BM_SaveWithoutJournal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SaveWithJournal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_UndoOfTheBatch)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_MAIN();
