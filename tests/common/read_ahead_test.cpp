// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/read_ahead.h"

#include "common/core/path_text.h"
#include "common/core/progress_sink.h"
#include "table/core/table_export.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/avi_fault_ops.h"
#include "tests/support/slow_file_ops.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace qm::common;
using namespace std::chrono_literals;
using qm::test::SlowFileOps;

namespace {

QString Q(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

/// A folder of `count` files: mostly AVIs titled after their number, with a missing file, a
/// text file and a folder among them, so that reads fail at known places.
QStringList MixedFolder(const qm::test::TempFolder &folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const std::string name = "clip" + std::to_string(i) + ".avi";
        switch (i % 10) {
        case 3:
            break; // missing
        case 6:
            qm::test::WriteFileBytes(folder / name, "not RIFF at all");
            break;
        case 9:
            std::filesystem::create_directory(folder / name);
            break;
        default: {
            qm::test::AviRecipe recipe;
            recipe.info = {{"INAM", "Clip " + std::to_string(i)}};
            qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(recipe));
        }
        }
        paths.append(Q(folder / name));
    }
    return paths;
}

struct StoppingProgress : ProgressSink
{
    int positions = 0;
    QList<int> seen;
    /// Asks to stop once this many positions were set (-1: never).
    int stopAfter = -1;
    std::atomic<bool> stopNow{false};
    void SetRange(int) override {}
    void SetText(const QString &) override {}
    void SetPosition(int position) override
    {
        seen.append(position);
        ++positions;
    }
    bool CancelRequested() const override
    {
        return stopNow || (stopAfter >= 0 && positions >= stopAfter);
    }
};

} // namespace

TEST(ReadAhead, PoolGivesEveryFileItsOwnReadInListOrder)
{
    qm::test::TempFolder folder;
    const QStringList paths = MixedFolder(folder, 60);
    // Earlier files take longest, so the workers finish them out of order.
    SlowFileOps slow(qm::tagstore::SystemFileOps(), {.readDelay = 300us});
    slow.extraOpenDelay = [&](const std::filesystem::path &path) {
        return std::chrono::microseconds(3000 - 40 * paths.indexOf(Q(path)));
    };
    CReelcapctrl pooled(slow);
    CReelcapctrl plain;

    ReadAhead reads(pooled, paths);
    ASSERT_EQ(reads.Workers(), ReadAhead::kDefaultWorkers);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const std::optional<FileRead> read = reads.Take(i);
        ASSERT_TRUE(read.has_value());
        // The same read, stamp and reason a plain loop gets.
        EXPECT_EQ(*read, ReadFile(plain, paths[i]));
        EXPECT_EQ(read->tags.has_value(), i % 10 != 3 && i % 10 != 6 && i % 10 != 9);
        if (read->tags) {
            EXPECT_EQ((*read->tags)[0], QStringLiteral("Clip %1").arg(i));
        }
    }
    EXPECT_GT(slow.MostOpenAtOnce(), 1);
    // One open per file, the missing ones' failing.
    EXPECT_EQ(slow.Opens(), std::uint64_t(paths.size()));
}

TEST(ReadAhead, OperationsNotSafeAcrossThreadsAreUsedByTheLoopAlone)
{
    qm::test::TempFolder folder;
    const QStringList paths = MixedFolder(folder, 12);
    qm::test::FaultyFileOps faulty(qm::tagstore::SystemFileOps());
    CReelcapctrl tagCtrl(faulty);
    ReadAhead reads(tagCtrl, paths);
    EXPECT_EQ(reads.Workers(), 0);
    ASSERT_TRUE(reads.Take(0).has_value());
    // Read through the caller's component itself, which remembers it.
    EXPECT_TRUE(tagCtrl.CachedStamp(ToStdPath(paths[0])).has_value());
    EXPECT_EQ(ReadAhead(tagCtrl, paths, 1).Workers(), 0);
}

TEST(ReadAhead, StopBeginsNoMoreFilesAndDropsWhatWasReadPastIt)
{
    qm::test::TempFolder folder;
    const QStringList paths = MixedFolder(folder, 600);
    SlowFileOps slow(qm::tagstore::SystemFileOps(), {.openDelay = 200us});
    CReelcapctrl tagCtrl(slow);

    // An export stopped after 5 files: 5 rows and positions, in order, and the workers stop
    // within their window of the stop.
    StoppingProgress progress;
    progress.stopAfter = 5;
    const qm::table::ExportRows rows =
        qm::table::ReadExportRows(tagCtrl, paths, Q(folder.Path()), progress, false);
    EXPECT_EQ(rows.rows.size() + rows.failures.size(), 5);
    EXPECT_EQ(rows.failures.size(), 1); // the missing clip3.avi
    EXPECT_EQ(progress.seen, QList<int>({1, 2, 3, 4, 5}));
    const std::uint64_t opensAtStop = slow.Opens();
    EXPECT_LT(opensAtStop, 300U);

    // A stop asked while the loop waits for a slow file ends the wait, long before the file
    // would have come (the bound leaves a busy machine plenty of room).
    SlowFileOps stuck(qm::tagstore::SystemFileOps(), {.openDelay = 3000ms});
    CReelcapctrl stuckCtrl(stuck);
    {
        ReadAhead reads(stuckCtrl, paths.mid(0, 2));
        // Both workers in their open before the stop, however busy the machine.
        const auto deadline = std::chrono::steady_clock::now() + 2000ms;
        while (stuck.Opens() < 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        StoppingProgress asked;
        asked.stopNow = true;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(reads.Take(0, &asked).has_value());
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
    }
    EXPECT_EQ(stuck.Opens(), 2U); // both begun before the stop, none after
}
