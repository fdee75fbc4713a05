// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// A batch on slow storage: quillmark-cli's `set` (every file read and planned, then written by
// a journaled batch that works each file's values out again under its lock) and the undo of
// such a batch, over 1,000 small files (QM_SLOW_MEDIA_FILES sets another count), each written
// in place. The tag store's file operations go through SlowFileOps, in four storages:
//   0 the real disk;  1 the real disk with the tag store's flushes skipped;
//   2 5 ms per flush (a USB stick, a network share);  3 2 ms per open (a network share).
// BM_FlushFloor shows what the same flushes cost from eight threads at once, with nothing else.
// Counters: seconds per 1,000 files, and flushes (of files and of folders) and opens per file.
// The journal is written to the temporary folder through its own syncs, which no storage skips
// or slows: it stands for the journal folder on the local disk.
#include "bench/bench_support.h"
#include "bench/small_clips.h"
#include "common/core/batch_core.h"
#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/slow_file_ops.h"
#include "undo/core/journaled_batch.h"
#include "undo/core/save_journal.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

int FileCount()
{
    return qm::bench::CountFromEnvironment("QM_SLOW_MEDIA_FILES", 1'000);
}

qm::test::SlowFileOps::Storage StorageOf(std::int64_t kind)
{
    switch (kind) {
    case 1:
        return {.skipFlushes = true};
    case 2:
        return {.flushDelay = 5000us};
    case 3:
        return {.openDelay = 2000us};
    default:
        return {};
    }
}

qm::bench::SmallClips &TheFiles()
{
    static qm::bench::SmallClips files(FileCount());
    return files;
}

qm::undo::SaveJournal &TheJournal()
{
    static qm::undo::SaveJournal journal(
        QString::fromStdString((TheFiles().folder / "journal").string()));
    return journal;
}

int run = 0;

// quillmark-cli's set of a title no earlier run has written: plan every file, then the
// journaled batch. False when some file was not written.
bool Set(CReelcapctrl &tagCtrl)
{
    const QString title = QStringLiteral("Run %1 ").arg(++run);
    const qm::common::ValueMaker values = qm::bench::NewTitles(title);
    const QList<qm::common::BatchItem> items =
        qm::bench::PlanAll(tagCtrl, TheFiles().paths, values);
    NoProgress progress;
    const qm::undo::JournaledBatch batch = qm::undo::ApplyJournaledBatch(
        TheJournal(), {qm::undo::BatchKind::Save, QStringLiteral("Title=\"Run {C}\""), 0}, items,
        tagCtrl, progress, values);
    const qm::common::BatchReport report = qm::common::SummarizeBatch(batch.results, items.size());
    return report.written == items.size() && batch.journalError.isEmpty();
}

void Report(benchmark::State &state, const qm::test::SlowFileOps &ops)
{
    const double files = double(state.iterations()) * FileCount();
    state.counters["s_per_1000_files"] = benchmark::Counter(
        files / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["flushes_per_file"] = double(ops.Flushes()) / files;
    state.counters["folder_flushes_per_file"] = double(ops.FolderFlushes()) / files;
    state.counters["opens_per_file"] = double(ops.Opens()) / files;
}

void BM_Set(benchmark::State &state)
{
    qm::test::SlowFileOps ops(qm::tagstore::SystemFileOps(), StorageOf(state.range(0)));
    CReelcapctrl tagCtrl(ops);
    TheFiles();
    for (auto _ : state) {
        if (!Set(tagCtrl)) {
            state.SkipWithError("some file was not written");
        }
    }
    Report(state, ops);
}

void BM_Undo(benchmark::State &state)
{
    qm::test::SlowFileOps ops(qm::tagstore::SystemFileOps(), StorageOf(state.range(0)));
    CReelcapctrl tagCtrl(ops);
    for (auto _ : state) {
        state.PauseTiming();
        const bool set = Set(tagCtrl);
        ops.ResetCounts();
        state.ResumeTiming();
        NoProgress progress;
        const qm::undo::UndoRun undo = qm::undo::RunUndo(
            TheJournal(), qm::undo::UndoDirection::Undo, 0, false, tagCtrl, progress);
        state.PauseTiming();
        const qm::common::BatchReport report =
            qm::common::SummarizeBatch(undo.batch.results, FileCount());
        if (!set || report.written != FileCount()) {
            state.SkipWithError("the undo did not restore every file");
        }
        state.ResumeTiming();
    }
    Report(state, ops);
}

// The floor a batch could reach: each file opened and locked, then three 4-byte writes each
// flushed before the next, as a write in place makes them, from eight threads at once. The
// bytes written are the ones already there.
void BM_FlushFloor(benchmark::State &state)
{
    qm::test::SlowFileOps ops(qm::tagstore::SystemFileOps(), StorageOf(state.range(0)));
    const QStringList &paths = TheFiles().paths;
    constexpr int kThreads = 8;
    std::atomic<bool> failed{false};
    for (auto _ : state) {
        std::atomic<qsizetype> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                for (qsizetype i = next++; i < paths.size(); i = next++) {
                    qm::tagstore::ScopedFile file(ops);
                    if (ops.Open(std::filesystem::path(paths[i].toStdU16String()),
                                 qm::tagstore::OpenMode::ReadWrite, file.Handle()) ||
                        ops.Lock(file.Get(), qm::tagstore::LockKind::Exclusive, {})) {
                        failed = true;
                        continue;
                    }
                    for (int step = 0; step < 3; ++step) {
                        if (ops.WriteAt(file.Get(), 0, "RIFF", 4) || ops.Flush(file.Get())) {
                            failed = true;
                        }
                    }
                }
            });
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
    }
    if (failed) {
        state.SkipWithError("a file could not be opened, written or flushed");
    }
    Report(state, ops);
}

} // namespace

BENCHMARK(BM_Set)
    ->ArgName("storage")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_Undo)
    ->ArgName("storage")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_FlushFloor)
    ->ArgName("storage")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_MAIN();
