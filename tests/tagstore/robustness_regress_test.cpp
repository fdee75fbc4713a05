// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Every input that once crashed a fuzzer or broke one of its checks, run again through the
// same check. The inputs live in tests/data/regress/<fuzz target>/, one file each, named
// after what they broke.
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace {

using Check = void (*)(const std::uint8_t *, std::size_t);

// Keys must equal the folder names exactly, since the test looks each folder up here. A new folder
// without an entry fails the run.
const std::map<std::string, Check> kChecks = {
    {"chunk_map", &qm::fuzz::CheckChunkMap},
    {"command_line", &qm::fuzz::CheckCommandLine},
    {"info_list", &qm::fuzz::CheckInfoList},
    {"template_engine", &qm::fuzz::CheckTemplateEngine},
    {"write_reread", &qm::fuzz::CheckWriteReread},
    {"tag_table", &qm::fuzz::CheckTagTable},
    {"journal", &qm::fuzz::CheckJournal},
};

// A type of its own lets the loop below catch failed checks alone; another exception still ends
// the test.
struct CheckFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Throwing unwinds out of the check back to the input loop, so one failed check is reported and
// the next input still runs.
[[noreturn]] void Throw(const char *what, const char *file, int line)
{
    throw CheckFailed(std::string(what) + " (" + file + ":" + std::to_string(line) + ")");
}

TEST(RegressionInputs, EveryEarlierFindingPassesItsCheck)
{
    // This must come before the first check, or a failure would go to the handler set earlier.
    qm::fuzz::CurrentFailureHandler() = &Throw;
    const std::filesystem::path root = QM_REGRESS_DIR;
    int inputs = 0;
    for (const auto &folder : std::filesystem::directory_iterator(root)) {
        if (!folder.is_directory())
            continue;
        const auto check = kChecks.find(folder.path().filename().string());
        // ASSERT leaves the test here, so the folders that follow are not run.
        ASSERT_NE(check, kChecks.end()) << "no fuzz target named " << folder.path();
        for (const auto &entry : std::filesystem::directory_iterator(folder.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            try {
                check->second(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
            } catch (const CheckFailed &failure) {
                ADD_FAILURE() << entry.path() << ": " << failure.what();
            }
            ++inputs;
        }
    }
    // Without this, an empty root folder would pass with nothing checked.
    EXPECT_GT(inputs, 0);
}

} // namespace
