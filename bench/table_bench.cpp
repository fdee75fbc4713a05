// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli export (CSV and JSON) and import over many small AVI files, with the tool's
// peak resident memory per run, and the table reader alone. Every import gives every file a
// title no earlier run wrote, so no file is skipped as unchanged. QM_TABLE_BENCH_FILES sets
// the number of files (default 10,000). POSIX only: the tool runs under fork and wait4.
#include "bench/bench_support.h"
#include "table/core/tag_table.h"
#include "tests/support/avi_builder.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int FileCount()
{
    return qm::bench::CountFromEnvironment("QM_TABLE_BENCH_FILES", 10'000);
}

struct Files
{
    qm::test::TempFolder folder;
    std::vector<std::string> names;

    Files()
    {
        for (int i = 0; i < FileCount(); ++i) {
            qm::test::AviRecipe recipe;
            recipe.info = {{"INAM", "Clip " + std::to_string(i) + '\0'},
                           {"IART", "Ann\0"},
                           {"ICMT", "a comment, with \"quotes\"\0"}};
            // Room beside the tags, so that every run writes in place.
            recipe.junkAfterInfo = 256;
            names.push_back("clip" + std::to_string(i) + ".avi");
            qm::test::WriteFileBytes(folder / names.back(), qm::test::BuildAvi(recipe));
        }
        // The file names for export, as a list file in the same folder.
        std::string list;
        for (const std::string &name : names) {
            list += name + '\n';
        }
        qm::test::WriteFileBytes(folder / "files.txt", list);
    }
};

Files &TheFiles()
{
    static Files files;
    return files;
}

struct Run
{
    int status = -1;
    /// Peak resident memory of the tool, in KiB.
    long maxRssKiB = 0;
};

/// Runs the tool in `folder` with its output thrown away, and waits for it.
Run RunTool(const std::string &folder, const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    std::string program = QM_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string &argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (chdir(folder.c_str()) == 0) {
            execv(argv[0], argv.data());
        }
        _exit(127);
    }
    Run run;
    struct rusage usage
    {};
    int status = 0;
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
        run.maxRssKiB = usage.ru_maxrss;
    }
    return run;
}

/// Times the tool over the files; `prepare` (not timed) gives each run's arguments.
void Measure(benchmark::State &state, const std::function<std::vector<std::string>()> &prepare)
{
    Files &files = TheFiles();
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> arguments = prepare();
        state.ResumeTiming();
        const Run run = RunTool(files.folder.Path().string(), arguments);
        if (run.status != 0) {
            state.SkipWithError("quillmark-cli failed");
            break;
        }
        peak = std::max(peak, run.maxRssKiB);
    }
    state.counters["files"] = double(files.names.size());
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    state.SetItemsProcessed(state.iterations() * qsizetype(files.names.size()));
}

void BM_ExportCsv(benchmark::State &state)
{
    Measure(state, [] {
        return std::vector<std::string>{"export", "-o", "tags.csv", "files.txt"};
    });
}

void BM_ExportJson(benchmark::State &state)
{
    Measure(state, [] {
        return std::vector<std::string>{"export", "--json", "-o", "tags.json", "files.txt"};
    });
}

int runs = 0;

/// A table that gives every file a title no earlier run wrote and a genre, and keeps its
/// other tags.
QByteArray ImportTable()
{
    QByteArray table = "File,Title,Genre\r\n";
    ++runs;
    for (const std::string &name : TheFiles().names) {
        const QString file = QString::fromStdString(name);
        table += qm::table::CsvLine(
            {file, QStringLiteral("Run %1 %2").arg(runs).arg(file), QStringLiteral("Travel")});
    }
    return table;
}

void BM_ImportDryRun(benchmark::State &state)
{
    qm::test::WriteFileBytes(TheFiles().folder / "dry.csv", ImportTable().toStdString());
    Measure(state, [] { return std::vector<std::string>{"import", "--dry-run", "dry.csv"}; });
}

void BM_Import(benchmark::State &state)
{
    Measure(state, [] {
        qm::test::WriteFileBytes(TheFiles().folder / "import.csv", ImportTable().toStdString());
        return std::vector<std::string>{"import", "import.csv"};
    });
}

/// The same writes through set, for comparison.
void BM_SetForComparison(benchmark::State &state)
{
    Measure(state, [] {
        return std::vector<std::string>{
            "set",     "--title", "Run " + std::to_string(++runs) + " {F}",
            "--genre", "Travel",  "files.txt"};
    });
}

/// The CSV reader alone, over a table of every file and its six tags.
void BM_ReadCsvTable(benchmark::State &state)
{
    QByteArray table = qm::table::CsvTableHeader();
    for (const std::string &name : TheFiles().names) {
        TagTexts tags;
        tags.fill(QStringLiteral("a value, with \"quotes\" and\nlines"));
        table += qm::table::CsvTableRow(QString::fromStdString(name), tags);
    }
    for (auto _ : state) {
        qm::table::TableError error;
        benchmark::DoNotOptimize(qm::table::ReadCsvTable(table, error));
    }
    state.counters["MiB"] = double(table.size()) / 1024.0 / 1024.0;
    state.SetItemsProcessed(state.iterations() * qsizetype(TheFiles().names.size()));
}

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportDryRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SetForComparison)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadCsvTable)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
