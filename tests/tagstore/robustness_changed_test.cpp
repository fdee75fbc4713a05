// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Another program changes the file while we are about to write it. Whatever moment it picks,
// up to the writer's last look at the file, its change must survive: afterwards the file is
// exactly the other program's version, or that version with our new tags, and a write that
// did not land is not reported as done. From that last look to the end of the write two
// programs write one file at once; no check helps there without locks that other programs do
// not take, so the test only counts the moments at which the other change is lost.
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;
using test::AviRecipe;
using test::BuildAvi;

/// Passes every call on, and at the n-th call first lets "another program" act.
class MeddlingFileOps final : public FileOps
{
public:
    explicit MeddlingFileOps(FileOps &inner) : m_inner(inner) {}

    void MeddleAt(std::uint64_t n, std::function<void()> meddle)
    {
        m_at = n;
        m_meddle = std::move(meddle);
        m_count = 0;
        m_trace.clear();
    }
    const std::vector<std::string> &Trace() const { return m_trace; }

    std::error_code Open(const std::filesystem::path &p, OpenMode m, FileHandle &h) override
    {
        Hit("Open");
        return m_inner.Open(p, m, h);
    }
    void Close(FileHandle h) override
    {
        Hit("Close");
        m_inner.Close(h);
    }
    std::error_code Lock(FileHandle h, LockKind k, const LockWaitStop &stop) override
    {
        Hit("Lock");
        return m_inner.Lock(h, k, stop);
    }
    std::error_code TryLock(FileHandle h, LockKind k) override
    {
        Hit("TryLock");
        return m_inner.TryLock(h, k);
    }
    std::error_code Stat(FileHandle h, FileInfo &i) override
    {
        Hit("Stat");
        return m_inner.Stat(h, i);
    }
    std::error_code StatPath(const std::filesystem::path &p, FileInfo &i) override
    {
        Hit("Stat");
        return m_inner.StatPath(p, i);
    }
    std::error_code ReadAt(FileHandle h, std::uint64_t o, void *b, std::size_t n,
                           std::size_t &got) override
    {
        Hit("ReadAt");
        return m_inner.ReadAt(h, o, b, n, got);
    }
    std::error_code WriteAt(FileHandle h, std::uint64_t o, const void *b, std::size_t n) override
    {
        Hit("WriteAt");
        return m_inner.WriteAt(h, o, b, n);
    }
    std::error_code Flush(FileHandle h) override
    {
        Hit("Flush");
        return m_inner.Flush(h);
    }
    std::error_code Truncate(FileHandle h, std::uint64_t s) override
    {
        Hit("Truncate");
        return m_inner.Truncate(h, s);
    }
    std::error_code CopyOwnership(FileHandle h, FileHandle f, const FileInfo &l) override
    {
        Hit("CopyOwnership");
        return m_inner.CopyOwnership(h, f, l);
    }
    std::error_code Rename(const std::filesystem::path &f, const std::filesystem::path &t) override
    {
        Hit("Rename");
        return m_inner.Rename(f, t);
    }
    std::error_code Remove(const std::filesystem::path &p) override
    {
        Hit("Remove");
        return m_inner.Remove(p);
    }
    std::error_code FlushFolder(const std::filesystem::path &f) override
    {
        Hit("FlushFolder");
        return m_inner.FlushFolder(f);
    }
    std::error_code FreeSpace(const std::filesystem::path &f, std::uint64_t &b) override
    {
        Hit("FreeSpace");
        return m_inner.FreeSpace(f, b);
    }
    std::error_code ResolveLinks(const std::filesystem::path &p, std::filesystem::path &r) override
    {
        Hit("ResolveLinks");
        return m_inner.ResolveLinks(p, r);
    }

private:
    void Hit(const char *what)
    {
        m_trace.emplace_back(what);
        if (++m_count == m_at && m_meddle)
            m_meddle();
    }

    FileOps &m_inner;
    std::uint64_t m_at = 0;
    std::uint64_t m_count = 0;
    std::function<void()> m_meddle;
    std::vector<std::string> m_trace;
};

TagSet Tags(std::u16string title)
{
    TagSet t;
    t[Field::Title] = std::move(title);
    return t;
}

/// Our file, and the other program's version of it: other media, other tags, and its INFO
/// list 100 bytes further on, so a write planned on the old layout would land wrongly.
AviRecipe Ours(bool room)
{
    AviRecipe recipe;
    recipe.info = {{"INAM", "ours\0"s}, {"ISFT", "x\0"s}};
    recipe.junkAfterInfo = room ? 200 : 0;
    return recipe;
}

AviRecipe Theirs(bool room)
{
    AviRecipe recipe = Ours(room);
    recipe.info = {{"INAM", "theirs\0"s}, {"ICMT", "their comment\0"s}};
    recipe.junkBeforeInfo = 100;
    recipe.frames = 5;
    return recipe;
}

enum class How
{
    InPlace, ///< the other program writes into the same file
    Replace, ///< the other program writes a new file and renames it over ours
};

struct ChangeCase
{
    const char *name;
    bool room; ///< our write goes in place; else it is a rewrite
    How how;
};

void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChangedMeanwhileTest : public testing::TestWithParam<ChangeCase>
{};

TEST_P(ChangedMeanwhileTest, TheOtherProgramsChangeSurvives)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string ours = BuildAvi(Ours(GetParam().room));
    const std::string theirs = BuildAvi(Theirs(GetParam().room));
    const TagSet newTags = Tags(u"our new title");

    const auto meddle = [&] {
        if (GetParam().how == How::InPlace) {
            test::WriteFileBytes(path, theirs);
        } else {
            test::WriteFileBytes(folder / "theirs.tmp", theirs);
            std::filesystem::rename(folder / "theirs.tmp", path);
        }
    };

    // A clean run shows the operations: the last look at the file before the first change.
    MeddlingFileOps ops(SystemFileOps());
    test::WriteFileBytes(path, ours);
    ops.MeddleAt(0, {});
    ASSERT_TRUE(Succeeded(WriteAviTags(ops, path, newTags).status));
    const std::vector<std::string> trace = ops.Trace();
    std::size_t commit = trace.size();
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i] == (GetParam().room ? "WriteAt" : "Rename")) {
            commit = i;
            break;
        }
    }
    std::size_t lastLook = 0;
    for (std::size_t i = 0; i < commit; ++i) {
        if (trace[i] == "Stat")
            lastLook = i;
    }

    int lost = 0;
    for (std::size_t n = 1; n <= trace.size(); ++n) {
        SCOPED_TRACE("other program acts before operation " + std::to_string(n) + " (" +
                     trace[n - 1] + ")");
        test::WriteFileBytes(path, ours);
        ops.MeddleAt(n, meddle);
        const WriteResult result = WriteAviTags(ops, path, newTags);
        const std::string now = test::ReadFileBytes(path);
        const ReadResult read = ReadAviTags(SystemFileOps(), path);
        const bool keptTheirs = now == theirs;
        const bool addedToTheirs = read.status == TagStatus::Read && read.tags == newTags &&
                                   test::MediaChunks(now) == test::MediaChunks(theirs);
        // Operation n - 1 (0-based) is the one the other program acted before. After the
        // writer's last look, two programs write the same file at once.
        if (n - 1 > lastLook) {
            lost += keptTheirs || addedToTheirs ? 0 : 1;
            // Still, a write reported done must have landed in the file under the name.
            if (n - 1 <= commit) {
                EXPECT_FALSE(keptTheirs && Succeeded(result.status))
                    << "a write that did not land was reported done";
            }
            continue;
        }
        EXPECT_TRUE(keptTheirs || addedToTheirs) << DescribeStatus(result.status);
        if (keptTheirs) {
            EXPECT_FALSE(Succeeded(result.status)) << "a write that did not happen was reported";
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
    }
    std::cout << GetParam().name << ": " << trace.size() << " operations, last look at "
              << lastLook + 1 << ", first change at " << commit + 1 << "; acting after the last "
              << "look, the other program lost its change at " << lost << " of "
              << trace.size() - lastLook - 1 << " moments\n";
}

const ChangeCase kChanges[] = {
    {"InPlaceWriteOtherWritesInPlace", true, How::InPlace},
    {"InPlaceWriteOtherReplaces", true, How::Replace},
    {"RewriteOtherWritesInPlace", false, How::InPlace},
    {"RewriteOtherReplaces", false, How::Replace},
};

INSTANTIATE_TEST_SUITE_P(Moments, ChangedMeanwhileTest, testing::ValuesIn(kChanges),
                         [](const auto &info) { return std::string(info.param.name); });

// The component remembers the tags it read, keyed by the file's identity, size and time.
// Another program that swaps the layout, keeps the size and puts the old time back must not
// make it write on a stale layout.
TEST(ChangedMeanwhile, SameSizeAndTimeAfterAChangeIsNoExcuse)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    AviRecipe a = Ours(true);
    AviRecipe b = Ours(true);
    // Same size: 100 bytes of JUNK move from after the INFO list to before it.
    a.junkAfterInfo = 200;
    b.junkAfterInfo = 92;
    b.junkBeforeInfo = 100;
    b.info = {{"INAM", "them\0"s}, {"ISFT", "x\0"s}};
    const std::string ours = BuildAvi(a);
    const std::string theirs = BuildAvi(b);
    ASSERT_EQ(ours.size(), theirs.size());

    test::WriteFileBytes(path, ours);
    CReelcapctrl ctrl;
    ctrl.FileName(path);
    ASSERT_EQ(ctrl.GetTitle(), u"ours");
    struct stat st
    {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    test::WriteFileBytes(path, theirs);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    ASSERT_TRUE(ctrl.SetTags(u"new", u"", u"", u"", u"", u"", false)) << ctrl.LastError();
    const ReadResult read = ReadAviTags(SystemFileOps(), path);
    EXPECT_EQ(read.status, TagStatus::Read);
    EXPECT_EQ(read.tags, Tags(u"new"));
    EXPECT_EQ(test::MediaChunks(test::ReadFileBytes(path)), test::MediaChunks(theirs));
    EXPECT_EQ(ctrl.GetTitle(), u"new");
}

} // namespace
} // namespace qm::tagstore
