// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_reader.h"

#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace std::string_literals;
using qm::tagstore::FileHandle;
using qm::tagstore::FileInfo;
using qm::tagstore::FileOps;
using qm::tagstore::LockKind;
using qm::tagstore::LockWaitStop;
using qm::tagstore::OpenMode;

/// Passes every call to the system, counts them by name, and runs a hook before the first lock
/// call of the given name ("TryLock" or "Lock").
class HookedFileOps final : public FileOps
{
public:
    HookedFileOps(std::string hookOn, std::function<void()> hook)
        : m_hookOn(std::move(hookOn)), m_hook(std::move(hook))
    {}
    std::map<std::string, int> calls;

    std::error_code Open(const std::filesystem::path &p, OpenMode m, FileHandle &h) override
    {
        ++calls["Open"];
        return m_inner.Open(p, m, h);
    }
    void Close(FileHandle h) override { m_inner.Close(h); }
    std::error_code Lock(FileHandle h, LockKind k, const LockWaitStop &stop) override
    {
        Hook("Lock");
        return m_inner.Lock(h, k, stop);
    }
    std::error_code TryLock(FileHandle h, LockKind k) override
    {
        Hook("TryLock");
        return m_inner.TryLock(h, k);
    }
    std::error_code Stat(FileHandle h, FileInfo &i) override
    {
        ++calls["Stat"];
        return m_inner.Stat(h, i);
    }
    std::error_code StatPath(const std::filesystem::path &p, FileInfo &i) override
    {
        ++calls["StatPath"];
        return m_inner.StatPath(p, i);
    }
    std::error_code ReadAt(FileHandle h, std::uint64_t o, void *b, std::size_t n,
                           std::size_t &got) override
    {
        ++calls["ReadAt"];
        return m_inner.ReadAt(h, o, b, n, got);
    }
    std::error_code WriteAt(FileHandle, std::uint64_t, const void *, std::size_t) override
    {
        return Unexpected();
    }
    std::error_code Flush(FileHandle) override { return Unexpected(); }
    std::error_code Truncate(FileHandle, std::uint64_t) override { return Unexpected(); }
    std::error_code CopyOwnership(FileHandle, FileHandle, const FileInfo &) override
    {
        return Unexpected();
    }
    std::error_code Rename(const std::filesystem::path &, const std::filesystem::path &) override
    {
        return Unexpected();
    }
    std::error_code Remove(const std::filesystem::path &) override { return Unexpected(); }
    std::error_code FlushFolder(const std::filesystem::path &) override { return Unexpected(); }
    std::error_code FreeSpace(const std::filesystem::path &, std::uint64_t &) override
    {
        return Unexpected();
    }
    std::error_code ResolveLinks(const std::filesystem::path &, std::filesystem::path &) override
    {
        return Unexpected();
    }

private:
    void Hook(const std::string &name)
    {
        ++calls[name];
        if (name == m_hookOn && m_hook) {
            m_hook();
            m_hook = nullptr;
        }
    }
    std::error_code Unexpected()
    {
        ADD_FAILURE() << "a read must not change anything";
        return std::make_error_code(std::errc::operation_not_permitted);
    }

    FileOps &m_inner = qm::tagstore::SystemFileOps();
    std::string m_hookOn;
    std::function<void()> m_hook;
};

qm::test::AviRecipe RecipeWithTitle(const std::string &title)
{
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", title + '\0'}};
    recipe.junkAfterInfo = 1016;
    return recipe;
}

struct ReplaceCase
{
    const char *name;
    bool writerHoldsLock; ///< the reader finds the file locked and waits
};

void PrintTo(const ReplaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReplacedFileTest : public testing::TestWithParam<ReplaceCase>
{};

// A rewrite renames its new file over the name while it holds the old file's lock: a reader
// that opened the old file meanwhile must read the new one, never the replaced bytes.
TEST_P(ReplacedFileTest, AReaderThatOpenedTheOldFileReadsTheNewOne)
{
    qm::test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const auto fresh = folder / "clip.avi.new";
    qm::test::WriteFileBytes(path, qm::test::BuildAvi(RecipeWithTitle("Old")));
    qm::test::WriteFileBytes(fresh, qm::test::BuildAvi(RecipeWithTitle("New")));

    FileOps &system = qm::tagstore::SystemFileOps();
    qm::tagstore::ScopedFile writer(system);
    if (GetParam().writerHoldsLock) {
        ASSERT_FALSE(system.Open(path, OpenMode::ReadWrite, writer.Handle()));
        ASSERT_FALSE(system.Lock(writer.Get(), LockKind::Exclusive, {}));
    }
    HookedFileOps ops(GetParam().writerHoldsLock ? "Lock" : "TryLock", [&] {
        std::filesystem::rename(fresh, path);
        writer.Reset();
    });
    const qm::tagstore::ReadResult read = qm::tagstore::ReadAviTags(ops, path);
    ASSERT_EQ(read.status, qm::tagstore::TagStatus::Read) << qm::tagstore::Describe(read);
    EXPECT_EQ(read.tags.values[0], u"New");
    FileInfo now;
    ASSERT_FALSE(system.StatPath(path, now));
    EXPECT_EQ(read.stamp.inode, now.inode);
    EXPECT_EQ(read.stamp.size, now.size);
    EXPECT_EQ(ops.calls["Open"], 2);
}

INSTANTIATE_TEST_SUITE_P(Moments, ReplacedFileTest,
                         testing::Values(ReplaceCase{"BeforeTheLock", false},
                                         ReplaceCase{"WhileTheReaderWaits", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The read of a file laid out as ffmpeg writes it (placeholders in each stream header, a tag
// list with free space behind it, a code page mark) needs one open, one lock, one stat and
// two reads: the head of the file and what follows the media.
TEST(AviReaderTest, ACommonFileIsReadInTwoCalls)
{
    qm::test::TempFolder folder;
    const auto path = folder / "clip.avi";
    qm::test::AviRecipe recipe = RecipeWithTitle("Title");
    recipe.streams = 2;
    recipe.strlJunk = 4120;
    recipe.frames = 200;
    std::string bytes = qm::test::BuildAvi(recipe);
    // A CSET for UTF-8 right after the RIFF's form type, as our writer leaves it.
    bytes.insert(12, qm::test::RiffChunk("CSET", "\xE9\xFD\0\0\0\0\0\0"s));
    bytes[4] = static_cast<char>(static_cast<unsigned char>(bytes[4]) + 16);
    qm::test::WriteFileBytes(path, bytes);

    HookedFileOps ops("", nullptr);
    const qm::tagstore::ReadResult read = qm::tagstore::ReadAviTags(ops, path);
    ASSERT_EQ(read.status, qm::tagstore::TagStatus::Read) << qm::tagstore::Describe(read);
    EXPECT_EQ(read.tags.values[0], u"Title");
    EXPECT_EQ(read.encoding, "utf-8");
    EXPECT_EQ(ops.calls["Open"], 1);
    EXPECT_EQ(ops.calls["TryLock"] + ops.calls["Lock"], 1);
    EXPECT_EQ(ops.calls["Stat"] + ops.calls["StatPath"], 1);
    EXPECT_EQ(ops.calls["ReadAt"], 2);
}

} // namespace
