// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "bench/many_folders.h"
#include "browser/core/tag_merge.h"
#include "browser/gui/dir_tree_ctrl.h"
#include "browser/gui/quillmark_dlg.h"
#include "common/core/throttled_progress.h"
#include "common/gui/progress_wnd.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 10'000;

struct Folder
{
    qm::test::TempFolder temp;
    QString path;
    QStringList names;

    Folder()
    {
        path = QString::fromStdString(temp.Path().string()) + QLatin1Char('/');
        for (int i = 0; i < kFiles; ++i) {
            qm::test::AviRecipe recipe;
            recipe.info = {{"INAM", "Clip " + std::to_string(i) + '\0'}, {"IART", "Ann\0"}};
            const std::string name = "clip" + std::to_string(i) + ".avi";
            qm::test::WriteFileBytes(temp / name, qm::test::BuildAvi(recipe));
            names.append(QString::fromStdString(name));
        }
    }
};

Folder &TheFolder()
{
    static Folder folder;
    return folder;
}

// One read of a 10,000-file selection as the main window runs it: progress window shown,
// updated at most every 40 ms (state.range(0) == 1) or after every file (0).
void BM_ReadSelectionWithProgressWindow(benchmark::State &state)
{
    Folder &folder = TheFolder();
    CReelcapctrl tagCtrl;
    const bool throttled = state.range(0) == 1;
    for (auto _ : state) {
        CProgressWnd window(nullptr);
        window.Create();
        qm::common::ThrottledProgress slow(window);
        ProgressSink &sink = throttled ? static_cast<ProgressSink &>(slow) : window;
        const auto result = qm::browser::ReadMergedTags(tagCtrl, folder.path, folder.names, sink);
        if (!result.ok) {
            state.SkipWithError("read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReadSelectionWithProgressWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The core's read and merge of the 10,000 files, without any window: on one thread
// (state.range(0) == 1), or read ahead as ReadMergedTags does (0).
void BM_CoreMergeOfSelection(benchmark::State &state)
{
    Folder &folder = TheFolder();
    CReelcapctrl tagCtrl;
    const int workers = state.range(0) == 1 ? 1 : int(qm::common::ReadAhead::kDefaultWorkers);
    for (auto _ : state) {
        qm::browser::SelectionRead read(tagCtrl, folder.path, folder.names, workers);
        NoProgress none;
        while (!read.Continue(1000, none)) {
        }
        if (!read.Result().ok) {
            state.SkipWithError("read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_CoreMergeOfSelection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The desktop read as the user meets it: the main window lists the folder, Ctrl+A selects
// the 10,000 files, and the time runs until the six fields show their merge (progress window,
// slices from the event loop, painting at most every 40 ms).
void BM_DesktopReadOfSelection(benchmark::State &state)
{
    Folder &folder = TheFolder();
    MemorySettingsStore settings;
    RecordingMessageSink messages;
    CReelcapctrl tagCtrl;
    QString folderPath = folder.path;
    settings.WriteString(QStringLiteral("Settings"), QStringLiteral("Last Path"), folder.path);
    CQuillmarkDlg window(AppServices{settings, messages, tagCtrl, folderPath, nullptr});
    window.show();
    QApplication::processEvents();
    auto *list = window.findChild<QTableWidget *>(QStringLiteral("1002"));
    if (list == nullptr || list->rowCount() != kFiles) {
        state.SkipWithError("folder not listed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        list->clearSelection();
        // The empty selection's read shows six empty fields.
        while (window.IsReadingTags() || !window.DisplayedTags()[0].isEmpty()) {
            QApplication::processEvents();
        }
        state.ResumeTiming();
        list->selectAll();
        // The titles differ: the merge of the selection shows " ".
        do {
            QApplication::processEvents();
        } while (window.IsReadingTags() || window.DisplayedTags()[0] != QStringLiteral(" "));
    }
    if (window.DisplayedTags()[1] != QStringLiteral("Ann")) {
        state.SkipWithError("merge not shown");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_DesktopReadOfSelection)->Unit(benchmark::kMillisecond)->UseRealTime();

// The folder tree on screen with a folder of state.range(0) sub-folders: expanding it
// (state.range(1) == 0) or collapsing it (1) as a click on its button does, each timed alone.
void BM_TreeExpandOrCollapse(benchmark::State &state)
{
    qm::bench::ManyFolders folders(static_cast<int>(state.range(0)));
    const bool collapse = state.range(1) == 1;
    CDirTreeCtrl tree(folders, nullptr);
    tree.resize(300, 600);
    tree.show();
    tree.InitTree();
    for (auto _ : state) {
        if (collapse) {
            state.PauseTiming();
        }
        tree.ExpandToPath(QStringLiteral("/big"));
        QApplication::processEvents();
        const QModelIndex big = tree.SelectedItem().isValid() ? tree.currentIndex() : QModelIndex();
        if (collapse) {
            state.ResumeTiming();
        } else {
            state.PauseTiming();
        }
        if (!big.isValid() || tree.model()->rowCount(big) != state.range(0)) {
            state.SkipWithError("not expanded");
            break;
        }
        tree.collapse(big);
        QApplication::processEvents();
        if (!collapse) {
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TreeExpandOrCollapse)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
