// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// A writer killed outright (SIGKILL, no chance to clean up) at random moments while it
// rewrites a file of a few hundred MiB. After every kill the file must be byte for byte the
// old one or a sound file with the new tags and every media byte in place.
//
// QM_KILL_RUNS (default 8) and QM_KILL_MIB (default 256) set the number of kills and the size
// of the file; QM_KILL_SEED repeats a sequence of moments.
#include "tagstore/avi_index.h"
#include "tagstore/avi_reader.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/tagstore/robustness_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::tagstore {
namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t FromEnvironment(const char *name, std::uint64_t fallback)
{
    const char *text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

const TagSet kNewTags = [] {
    TagSet tags;
    tags.values = {u"after the crash", u"someone", u"", u"", u"", u""};
    return tags;
}();

/// Starts a child that writes kNewTags into `path` and returns its process id.
pid_t StartWriter(const std::filesystem::path &path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        CReelcapctrl ctrl;
        ctrl.FileName(path);
        const auto &t = kNewTags.values;
        const bool ok = ctrl.SetTags(t[0], t[1], t[2], t[4], t[5], t[3], false);
        ::_exit(ok ? 0 : 1);
    }
    return child;
}

/// Where the media starts: the first movi list (the rewrite inserts bytes before it).
std::uint64_t MoviOffset(const std::filesystem::path &path)
{
    FileOps &ops = SystemFileOps();
    ScopedFile file(ops);
    EXPECT_FALSE(ops.Open(path, OpenMode::Read, file.Handle()));
    std::error_code ec;
    const ChunkMap map = ReadChunkMap(ops, file.Get(), std::filesystem::file_size(path), ec);
    const int movi = map.FirstMovi();
    return movi < 0 ? 0 : map[movi].offset;
}

TEST(CrashKill, KilledRewriteLeavesOldOrNewFile)
{
    const std::uint64_t runs = FromEnvironment("QM_KILL_RUNS", 8);
    const std::uint64_t mib = FromEnvironment("QM_KILL_MIB", 256);
    const std::uint64_t seed = FromEnvironment("QM_KILL_SEED", std::random_device{}());
    std::mt19937_64 random(seed);
    std::cout << "seed " << seed << ", " << runs << " kills, file " << mib << " MiB\n";

    test::TempFolder folder;
    const auto pristine = folder / "pristine.avi";
    const auto path = folder / "clip.avi";
    test::SparseAviRecipe recipe;
    recipe.fill = (mib << 20) / 2;
    recipe.infoWithRoom = false; // no room: every write is a full rewrite
    recipe.filled = true;
    test::WriteSparseAvi(pristine, recipe);
    const std::uint64_t movi = MoviOffset(pristine);
    ASSERT_GT(movi, 0U);

    // One write without a kill sets the window that the kill moments are spread over.
    std::filesystem::copy_file(pristine, path);
    const auto start = Clock::now();
    int status = 0;
    ::waitpid(StartWriter(path), &status, 0);
    const auto window = Clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ReadAviTags(SystemFileOps(), path).tags, kNewTags);
    const std::uint64_t shift =
        std::filesystem::file_size(path) - std::filesystem::file_size(pristine);
    std::cout << "one uncontended rewrite: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(window).count() << " ms\n";

    int old = 0, renewed = 0, finished = 0, leftovers = 0;
    for (std::uint64_t run = 0; run < runs; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run));
        std::filesystem::copy_file(pristine, path,
                                   std::filesystem::copy_options::overwrite_existing);
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(window) *
                           std::uniform_real_distribution<double>(0.0, 1.1)(random);
        const pid_t child = StartWriter(path);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        finished += WIFEXITED(status) ? 1 : 0;

        // A killed writer cannot remove its temporary file; nothing else may be there, and the
        // file itself must never be missing.
        for (const std::string &name : folder.Entries()) {
            if (name == "pristine.avi" || name == "clip.avi")
                continue;
            EXPECT_NE(name.find(".qmtmp"), std::string::npos) << name;
            std::filesystem::remove(folder / name);
            ++leftovers;
        }
        ASSERT_TRUE(std::filesystem::exists(path));
        if (test::SameBytes(path, pristine)) {
            ++old;
            continue;
        }
        ++renewed;
        const ReadResult read = ReadAviTags(SystemFileOps(), path);
        EXPECT_EQ(read.status, TagStatus::Read);
        EXPECT_EQ(read.tags, kNewTags);
        EXPECT_TRUE(test::SameAfterShift(pristine, path, movi, shift));
    }
    std::cout << "kills: " << runs << ", file old: " << old << ", file new: " << renewed
              << " (writer done before the kill: " << finished << "), temporary files left by "
              << "killed writers: " << leftovers << "\n";
}

} // namespace
} // namespace qm::tagstore
