// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The promise "old or new, never none" under kills and other writers of ours:
// - a writer killed (SIGKILL) at every write, flush, rename and ownership call of every write
//   path leaves each tag with its old or its new value, as our reader and ffprobe see it;
// - two writers started together leave one of their values (or the old one) with every other
//   tag intact, and each one's report matches the file;
// - a reader racing a writer never sees the tags vanish.
// QM_RACE_ROUNDS (default 12) sets the rounds of the two race tests.
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/avi_fault_ops.h"
#include "tests/tagstore/robustness_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include <sys/wait.h>
#include <unistd.h>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;
using test::AviRecipe;
using test::InfoPlace;

int Rounds()
{
    const char *text = std::getenv("QM_RACE_ROUNDS");
    return text != nullptr && *text != '\0' ? std::atoi(text) : 12;
}

TagSet Tags(std::u16string title, std::u16string author = u"kept")
{
    TagSet t;
    t[Field::Title] = std::move(title);
    t[Field::Author] = std::move(author);
    return t;
}

/// Changes the title only, reading the rest under the writer's lock.
TagUpdate NewTitle(std::u16string title)
{
    return [title](const TagSet &old, std::string &) {
        TagSet tags = old;
        tags[Field::Title] = title;
        return std::optional<TagSet>(tags);
    };
}

/// A tiny real AVI made by ffmpeg with title "old" and author "kept"; empty without ffmpeg.
std::string FfmpegAvi(const test::TempFolder &folder)
{
    if (!test::HaveTool("ffmpeg"))
        return {};
    const auto path = folder / "ff.avi";
    const test::ToolRun run =
        test::RunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=32x32:rate=5 -t 0.4 -c:v mjpeg "
                      "-metadata title=old -metadata artist=kept " +
                      test::Quoted(path));
    if (run.status != 0)
        return {};
    std::string bytes = test::ReadFileBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

/// The title ffprobe reads, or "?" when it cannot read the file.
std::string ProbedTitle(const std::filesystem::path &path)
{
    const test::ToolRun run =
        test::RunTool("ffprobe -v error -show_entries format_tags=title -of default=nw=1:nk=1 " +
                      test::Quoted(path));
    if (run.status != 0)
        return "?";
    std::string title = run.output;
    while (!title.empty() && title.back() == '\n')
        title.pop_back();
    return title;
}

struct KillCase
{
    const char *name;
    std::function<std::string(const test::TempFolder &)> make; ///< empty: skip
    std::vector<TagSet> before;                                ///< writes made first
    TagSet tags;
    bool probe; ///< ffprobe can read the file
};

void PrintTo(const KillCase &c, std::ostream *os)
{
    *os << c.name;
}

AviRecipe Recipe(std::vector<std::pair<std::string, std::string>> info, std::uint32_t junk,
                 InfoPlace place = InfoPlace::AfterHdrl)
{
    AviRecipe recipe;
    recipe.info = std::move(info);
    recipe.junkAfterInfo = junk;
    recipe.infoPlace = place;
    return recipe;
}

std::function<std::string(const test::TempFolder &)> Built(AviRecipe recipe)
{
    return [recipe](const test::TempFolder &) { return test::BuildAvi(recipe); };
}

const std::vector<std::pair<std::string, std::string>> kOld = {{"INAM", "old\0"s},
                                                               {"IART", "kept\0"s}};

const KillCase kKillCases[] = {
    {"FfmpegInPlace",
     [](const test::TempFolder &f) { return FfmpegAvi(f); },
     {},
     Tags(u"new title"),
     true},
    // ffmpeg leaves 1016 bytes of free space after its list: too little for this title.
    {"FfmpegRewrite",
     [](const test::TempFolder &f) { return FfmpegAvi(f); },
     {},
     Tags(std::u16string(1500, u'n')),
     true},
    {"InPlaceBesideOldList", Built(Recipe(kOld, 200)), {}, Tags(u"new title"), false},
    // The first write leaves two JUNK chunks before its list; this one must fold them.
    {"InPlaceFoldingFreeSpace",
     Built(Recipe(kOld, 48)),
     {Tags(u"first, longer")},
     Tags(u"x"),
     false},
    {"RemovingEveryTag", Built(Recipe(kOld, 0)), {}, Tags(u"", u""), false},
    {"ListAfterIdx1MovesForward",
     Built(Recipe(kOld, 200, InfoPlace::AfterIdx1)),
     {},
     Tags(u"new title"),
     false},
    {"Rewrite", Built(Recipe(kOld, 0)), {}, Tags(u"a title that needs more room"), false},
};

class KillAtEveryStepTest : public testing::TestWithParam<KillCase>
{};

TEST_P(KillAtEveryStepTest, EveryTagIsOldOrNew)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    std::string start = GetParam().make(folder);
    if (start.empty())
        GTEST_SKIP() << "ffmpeg is missing";
    test::WriteFileBytes(path, start);
    for (const TagSet &first : GetParam().before)
        ASSERT_TRUE(Succeeded(WriteAviTags(SystemFileOps(), path, first).status));
    start = test::ReadFileBytes(path);
    const TagSet old = ReadAviTags(SystemFileOps(), path).tags;
    const TagSet &wanted = GetParam().tags;

    test::FaultyFileOps ops(SystemFileOps());
    ops.FailAt(0);
    ASSERT_TRUE(FileWasChanged(WriteAviTags(ops, path, wanted).status));
    const std::string kinds = ops.Kinds();

    int olds = 0, news = 0, mixed = 0;
    for (std::uint64_t n = 1; n <= kinds.size(); ++n) {
        if (kinds[n - 1] == '.')
            continue;
        SCOPED_TRACE("killed at call " + std::to_string(n) + " (" + kinds[n - 1] + ")");
        test::WriteFileBytes(path, start);
        const pid_t child = ::fork();
        if (child == 0) {
            ops.KillAt(n);
            (void)WriteAviTags(ops, path, wanted);
            ::_exit(3); // not reached
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const ReadResult read = ReadAviTags(SystemFileOps(), path);
        ASSERT_EQ(read.status, TagStatus::Read) << qm::tagstore::Describe(read);
        for (int field = 0; field < kFieldCount; ++field)
            EXPECT_TRUE(read.tags[field] == old[field] || read.tags[field] == wanted[field])
                << "field " << field;
        olds += read.tags == old ? 1 : 0;
        news += read.tags == wanted ? 1 : 0;
        mixed += read.tags != old && read.tags != wanted ? 1 : 0;
        if (GetParam().probe) {
            const std::string title = ProbedTitle(path);
            const std::string oldTitle(old[Field::Title].begin(), old[Field::Title].end());
            const std::string newTitle(wanted[Field::Title].begin(), wanted[Field::Title].end());
            EXPECT_TRUE(title == oldTitle || title == newTitle) << title;
        }
        // The next write finishes the job, removes what a killed rewrite left, and leaves
        // exactly one list.
        ASSERT_TRUE(Succeeded(WriteAviTags(SystemFileOps(), path, wanted).status));
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
        EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, wanted);
    }
    std::cout << GetParam().name << ": " << kinds.size()
              << " calls, kills at writes and flushes: " << olds + news + mixed << " (old tags "
              << olds << ", new " << news << ", each tag old or new " << mixed << ")\n";
}

INSTANTIATE_TEST_SUITE_P(WritePaths, KillAtEveryStepTest, testing::ValuesIn(kKillCases),
                         [](const auto &info) { return std::string(info.param.name); });

/// Forks a child that waits for `go`, runs `work` and exits with its result.
pid_t Child(int go, const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        char byte = 0;
        (void)!::read(go, &byte, 1);
        ::_exit(work());
    }
    return child;
}

int ExitCode(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Exit codes of a writer: 0 written, 1 refused or failed, 2 unchanged.
int WriteTitle(const std::filesystem::path &path, const std::u16string &title)
{
    const WriteResult result = UpdateAviTags(SystemFileOps(), path, NewTitle(title));
    if (result.status == TagStatus::NothingToChange)
        return 2;
    return FileWasChanged(result.status) ? 0 : 1;
}

TEST(RaceTest, TwoWritersStartedTogetherLeaveOneValueAndTellTheTruth)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    // One writer fits beside the old list, the other needs a rewrite now and then.
    const std::u16string a = u"written by A";
    const std::u16string b(3000, u'b');
    int bothWrote = 0;
    for (int round = 0; round < Rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::WriteFileBytes(path, test::BuildAvi(Recipe(kOld, round % 2 == 0 ? 200 : 0)));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t first = Child(pipeFds[0], [&] { return WriteTitle(path, a); });
        const pid_t second = Child(pipeFds[0], [&] { return WriteTitle(path, b); });
        ASSERT_EQ(::write(pipeFds[1], "go", 2), 2);
        const int codeA = ExitCode(first);
        const int codeB = ExitCode(second);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);

        const ReadResult read = ReadAviTags(SystemFileOps(), path);
        ASSERT_EQ(read.status, TagStatus::Read);
        EXPECT_EQ(read.tags[Field::Author], u"kept");
        const std::u16string &title = read.tags[Field::Title];
        EXPECT_TRUE(title == a || title == b) << std::string(title.begin(), title.end());
        // Locked one after the other, both write, and the later one's value stays.
        EXPECT_EQ(codeA, 0);
        EXPECT_EQ(codeB, 0);
        bothWrote += codeA == 0 && codeB == 0 ? 1 : 0;
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
    }
    std::cout << "rounds: " << Rounds() << ", both writers wrote: " << bothWrote << "\n";
}

TEST(RaceTest, AReaderRacingWritersNeverSeesTheTagsVanish)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    test::WriteFileBytes(path, test::BuildAvi(Recipe(kOld, 64)));
    const int writes = 20 * Rounds();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t writer = Child(pipeFds[0], [&] {
        for (int i = 0; i < writes; ++i) {
            // Titles of changing length: in place, and now and then a rewrite.
            const std::u16string title(static_cast<std::size_t>(1 + (i * 37) % 900), u'x');
            if (WriteTitle(path, title) != 0)
                return 1;
        }
        return 0;
    });
    ASSERT_EQ(::write(pipeFds[1], "g", 1), 1);
    int reads = 0, vanished = 0;
    for (;;) {
        int status = 0;
        const bool done = ::waitpid(writer, &status, WNOHANG) == writer;
        const ReadResult read = ReadAviTags(SystemFileOps(), path);
        ++reads;
        if (read.status != TagStatus::Read || read.tags[Field::Title].empty() ||
            read.tags[Field::Author] != u"kept")
            ++vanished;
        if (done) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            break;
        }
    }
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_EQ(vanished, 0);
    std::cout << "writes: " << writes << ", reads racing them: " << reads
              << ", reads without the tags: " << vanished << "\n";
}

} // namespace
} // namespace qm::tagstore
