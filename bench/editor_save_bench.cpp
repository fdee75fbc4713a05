// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// How long a batch save takes over the same files three ways: the edit dialog from "Start!"
// (progress window on screen), the save loop painting the progress window after every file
// (as the dialog did before), and `quillmark-cli set`. Every run writes a new title into every
// file, so no write is skipped as unchanged. Run with QT_QPA_PLATFORM=offscreen or under a
// display; QM_SAVE_BENCH_FILES sets the number of files (default 5,000).
#include "bench/bench_support.h"
#include "common/core/batch_core.h"
#include "common/gui/progress_wnd.h"
#include "editor/gui/edit_tags_dlg.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

int FileCount()
{
    return qm::bench::CountFromEnvironment("QM_SAVE_BENCH_FILES", 5'000);
}

// A folder of small AVI files with a few tags, and a list file naming them, made once.
struct Files
{
    qm::test::TempFolder folder;
    QStringList paths;
    QString listFile;

    Files()
    {
        QByteArray list;
        for (int i = 0; i < FileCount(); ++i) {
            qm::test::AviRecipe recipe;
            recipe.info = {{"INAM", "Clip " + std::to_string(i) + '\0'}, {"IART", "Ann\0"}};
            // Room beside the tags, so that every run writes in place: the first write of a
            // file without it would copy the file, and only the first run would pay for it.
            recipe.junkAfterInfo = 256;
            const auto path = folder / ("clip" + std::to_string(i) + ".avi");
            qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
            paths.append(QString::fromStdString(path.string()));
            list += paths.last().toUtf8() + '\n';
        }
        listFile = QString::fromStdString((folder / "files.txt").string());
        QFile file(listFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(list);
        }
    }
};

Files &TheFiles()
{
    static Files files;
    return files;
}

int run = 0;

// A title template no earlier run has written.
QString NextTitle()
{
    return QStringLiteral("Run %1 {F}").arg(++run);
}

void BM_DialogStart(benchmark::State &state)
{
    Files &files = TheFiles();
    for (auto _ : state) {
        state.PauseTiming();
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        CReelcapctrl tagCtrl;
        QString folder;
        CEditTagsDlg dlg(AppServices{settings, messages, tagCtrl, folder});
        for (const QString &path : files.paths) {
            dlg.AddFile(path);
        }
        dlg.SetTemplate(0, NextTitle());
        dlg.show();
        QApplication::processEvents();
        state.ResumeTiming();
        dlg.OnOK();
        if (!messages.Shown().isEmpty()) {
            state.SkipWithError(messages.Shown().first().text.toStdString().c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * files.paths.size());
}

// The save loop alone, the progress window painted after every file.
void BM_SaveLoopPaintingEveryFile(benchmark::State &state)
{
    Files &files = TheFiles();
    CReelcapctrl tagCtrl;
    for (auto _ : state) {
        state.PauseTiming();
        QList<qm::common::BatchItem> items;
        const QString title = NextTitle();
        for (const QString &path : files.paths) {
            qm::common::BatchItem item;
            item.path = path;
            item.newTags[0] = title + path;
            items.append(item);
        }
        state.ResumeTiming();
        CProgressWnd window(nullptr);
        window.Create();
        const QList<qm::common::BatchResult> results =
            qm::common::ApplyBatch(items, tagCtrl, window);
        if (!qm::common::SummarizeBatch(results, items.size()).problems.isEmpty()) {
            state.SkipWithError("a file was not written");
        }
    }
    state.SetItemsProcessed(state.iterations() * files.paths.size());
}

void BM_CliSet(benchmark::State &state)
{
    Files &files = TheFiles();
    for (auto _ : state) {
        QProcess cli;
        cli.start(QStringLiteral(QM_CLI_PATH),
                  {QStringLiteral("set"), QStringLiteral("--title"), NextTitle(), files.listFile});
        if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
            state.SkipWithError(cli.readAllStandardError().toStdString().c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * files.paths.size());
}

BENCHMARK(BM_DialogStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SaveLoopPaintingEveryFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_CliSet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
