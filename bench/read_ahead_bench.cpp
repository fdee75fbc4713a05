// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Reading the tags of many files, one at a time as a plain loop does and several at once
// (ReadAhead), on slow storage (a delay per open and per read through the file-operation seam)
// and on the real disk, warm and with its caches dropped. Prints seconds per 1,000 files.
// Usage: read_ahead_bench <folder of AVI files> [runs, default 3]

#include "common/core/path_text.h"
#include "common/core/progress_sink.h"
#include "common/core/read_ahead.h"
#include "table/core/table_export.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/slow_file_ops.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

using Delay = qm::test::SlowFileOps::Delay;

enum class Task
{
    Show,
    Export,
};

/// Drops the system's page cache (root only); false when it cannot.
bool DropCaches()
{
    // Pages not yet written back cannot be dropped: freshly made files would stay cached.
    ::sync();
    std::ofstream knob("/proc/sys/vm/drop_caches");
    knob << "3\n";
    knob.flush();
    return knob.good();
}

/// What quillmark-cli show and export do with the files, in seconds.
double Run(Task task, const QStringList &paths, Delay perOpen, Delay perRead, int workers)
{
    qm::test::SlowFileOps slow(qm::tagstore::SystemFileOps(),
                               {.openDelay = perOpen, .readDelay = perRead});
    CReelcapctrl tagCtrl(slow);
    QElapsedTimer timer;
    timer.start();
    qsizetype read = 0;
    if (task == Task::Show) {
        qm::common::ReadAhead reads(tagCtrl, paths, workers);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            read += reads.Take(i)->tags.has_value() ? 1 : 0;
        }
    } else if (workers == 1) {
        // The export reads with the default number of workers; one worker is its plain loop.
        for (const QString &path : paths) {
            read += qm::common::ReadFile(tagCtrl, path).tags.has_value() ? 1 : 0;
        }
    } else {
        NoProgress progress;
        read = qm::table::ReadExportRows(tagCtrl, paths, QDir::tempPath(), progress, false)
                   .rows.size();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (read != paths.size()) {
        std::fprintf(stderr, "only %lld of %lld files were read\n", static_cast<long long>(read),
                     static_cast<long long>(paths.size()));
    }
    return seconds;
}

/// The best of `runs` runs, per 1,000 files.
double Best(int runs, bool cold, Task task, const QStringList &paths, Delay perOpen, Delay perRead,
            int workers)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        if (cold) {
            DropCaches();
        }
        best = std::min(best, Run(task, paths, perOpen, perRead, workers));
    }
    return best * 1000.0 / double(paths.size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_ahead_bench <folder of AVI files> [runs]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QStringList paths;
    for (const QString &name :
         folder.entryList({QStringLiteral("*.avi")}, QDir::Files, QDir::Name)) {
        paths.append(folder.absoluteFilePath(name));
    }
    if (paths.isEmpty()) {
        std::fprintf(stderr, "no AVI files in %s\n", argv[1]);
        return 2;
    }
    const bool canDrop = DropCaches();
    std::printf("%lld files; seconds per 1,000 files, best of %d runs\n",
                static_cast<long long>(paths.size()), runs);
    std::printf("%-7s %-24s %12s %12s %8s\n", "task", "storage", "1 at a time", "8 at once",
                "speed-up");
    struct Storage
    {
        const char *name;
        Delay perOpen;
        Delay perRead;
        bool cold;
    };
    std::vector<Storage> storages = {
        {"disk, warm", Delay(0), Delay(0), false},
        {"2 ms per open", Delay(2000), Delay(0), false},
        {"2 ms/open, 0.5 ms/read", Delay(2000), Delay(500), false},
    };
    if (canDrop) {
        storages.push_back({"disk, cold", Delay(0), Delay(0), true});
    }
    for (const Task task : {Task::Show, Task::Export}) {
        for (const Storage &storage : storages) {
            const double one =
                Best(runs, storage.cold, task, paths, storage.perOpen, storage.perRead, 1);
            const double many = Best(runs, storage.cold, task, paths, storage.perOpen,
                                     storage.perRead, qm::common::ReadAhead::kDefaultWorkers);
            std::printf("%-7s %-24s %10.3f s %10.3f s %7.1fx\n",
                        task == Task::Show ? "show" : "export", storage.name, one, many,
                        one / many);
        }
    }
    if (!canDrop) {
        std::printf("cold figures left out: the page cache cannot be dropped here (needs root)\n");
    }
    return 0;
}
