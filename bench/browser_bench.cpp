// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "bench/many_folders.h"
#include "browser/core/dir_tree_model.h"
#include "browser/core/file_listing.h"
#include "browser/core/tag_merge.h"
#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFiles = 10'000;

/// A folder of kFiles small tagged AVI files, made once for every benchmark.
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
            const std::string n = std::to_string(i % 7);
            recipe.info = {{"INAM", "Clip " + std::to_string(i) + '\0'},
                           {"IART", "Ann\0"},
                           {"ICOP", "(c) 2026\0"},
                           {"ISBJ", "Movie " + n + '\0'}};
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

void CheckMerged(benchmark::State &state, const qm::browser::ReadTagsResult &result)
{
    if (!result.ok || result.tags[0] != qm::browser::kDiffers || result.tags[1] != u"Ann") {
        state.SkipWithError("unexpected merge result");
    }
}

// What every selection change does: read the six tags of each selected file and
// fold them, with the one tag component the program keeps for its whole run
// (files read before).
void BM_ReadAndMergeSelection(benchmark::State &state)
{
    Folder &folder = TheFolder();
    CReelcapctrl tagCtrl;
    NoProgress progress;
    qm::browser::ReadMergedTags(tagCtrl, folder.path, folder.names, progress);
    for (auto _ : state) {
        const auto result =
            qm::browser::ReadMergedTags(tagCtrl, folder.path, folder.names, progress);
        CheckMerged(state, result);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReadAndMergeSelection)->Unit(benchmark::kMillisecond);

// The first read of a selection: a fresh component parses every file (the
// system's file cache is warm).
void BM_ReadAndMergeSelectionFirstTime(benchmark::State &state)
{
    Folder &folder = TheFolder();
    NoProgress progress;
    for (auto _ : state) {
        CReelcapctrl tagCtrl;
        const auto result =
            qm::browser::ReadMergedTags(tagCtrl, folder.path, folder.names, progress);
        CheckMerged(state, result);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReadAndMergeSelectionFirstTime)->Unit(benchmark::kMillisecond);

// Selecting a folder of kFiles AVI files: search, filter and sort.
void BM_ListFolder(benchmark::State &state)
{
    Folder &folder = TheFolder();
    for (auto _ : state) {
        const auto files = qm::browser::ListAviFiles(folder.path);
        if (files.size() != kFiles) {
            state.SkipWithError("wrong listing");
        }
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

class CountedImages : public qm::browser::TreeImageList
{
public:
    void Clear() override { m_count = 0; }
    int AddBlank() override { return m_count++; }
    int AddComputerIcon() override { return m_count++; }
    int AddFolderIcon(const QString &, bool) override { return m_count++; }
    void Remove(int) override { --m_count; }
    void RemoveMany(const std::vector<int> &indexes) override
    {
        m_count -= static_cast<int>(indexes.size());
    }

private:
    int m_count = 0;
};

// Expanding, then collapsing, a folder with state.range(0) sub-folders; only the step named
// by `collapse` is timed. The collapse releases two image entries per sub-folder and moves
// every remaining index down, so it shows whether the tree's bookkeeping stays linear.
void ExpandThenCollapse(benchmark::State &state, bool collapse)
{
    qm::bench::ManyFolders folders(static_cast<int>(state.range(0)));
    CountedImages images;
    qm::browser::DirTreeModel model(folders, images);
    model.InitTree();
    const auto expand = [&model](const QModelIndex &item) { model.Expand(item); };
    for (auto _ : state) {
        if (collapse) {
            state.PauseTiming();
        }
        const auto big = model.ExpandToPath(QStringLiteral("/big"), expand);
        if (collapse) {
            state.ResumeTiming();
        } else {
            state.PauseTiming();
        }
        if (!big || model.rowCount(*big) != state.range(0)) {
            state.SkipWithError("not expanded");
            break;
        }
        model.Collapse(*big);
        if (!collapse) {
            state.ResumeTiming();
        }
    }
}

void BM_ExpandFolder(benchmark::State &state)
{
    ExpandThenCollapse(state, false);
}
BENCHMARK(BM_ExpandFolder)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CollapseFolder(benchmark::State &state)
{
    ExpandThenCollapse(state, true);
}
BENCHMARK(BM_CollapseFolder)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
