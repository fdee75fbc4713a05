// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/riff/riff_form.h"

#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/write_plan.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

#include <set>

namespace qm::tagstore {
namespace {

using test::RiffChunk;

TEST(RiffFormTest, EveryRowCanBeWalkedAndEveryWrittenRowPlanned)
{
    std::set<std::uint32_t> riffTypes;
    for (const RiffForm &form : RiffForms()) {
        SCOPED_TRACE(FourCcText(form.formType));
        // A file is of one form only: no type may lead to two rows.
        EXPECT_TRUE(riffTypes.insert(form.formType).second);
        if (form.laterPartType != 0) {
            EXPECT_TRUE(riffTypes.insert(form.laterPartType).second);
        }
        EXPECT_EQ(FindRiffForm(form.formType), &form);
        EXPECT_EQ(FindRiffFormOfPart(form.laterPartType), form.laterPartType ? &form : nullptr);
        EXPECT_NE(form.media.id, 0U);
        if (form.writable) {
            // The planner needs a place for the new list and the JUNK splitter room to cut.
            EXPECT_NE(form.tags.newListBefore.id, 0U);
            EXPECT_GE(form.maxJunkBytes, 16U);
            EXPECT_LE(form.maxJunkBytes, 0xFFFFFFFFU);
        }
    }
    const RiffForm *avi = FindRiffForm(FourCc("AVI "));
    ASSERT_NE(avi, nullptr);
    EXPECT_TRUE(avi->writable);
    // A later part of an extended file never starts one.
    EXPECT_EQ(FindRiffForm(FourCc("AVIX")), nullptr);
    EXPECT_EQ(FindRiffFormOfPart(FourCc("AVIX")), avi);
}

// A form we only read, with its tag list after the media as some writers put it.
constexpr RiffForm kReadOnlyForm{
    .formType = FourCc("TEST"),
    .laterPartType = 0,
    .media = {FourCc("data"), 0},
    .indexes = {},
    .tags = {.headerLists = {}, .mainHeader = 0, .newListBefore = {FourCc("data"), 0}},
    .maxJunkBytes = 1000,
    .writable = false,
};

std::string ReadOnlyFormFile()
{
    const std::string info = RiffChunk("LIST", "INFO" + RiffChunk("INAM", std::string("Hi\0", 3)));
    return RiffChunk("RIFF", "TEST" + RiffChunk("fmt ", std::string(16, 'f')) +
                                 RiffChunk("JUNK", std::string(64, '\0')) +
                                 RiffChunk("data", std::string(40, 'm')) + info);
}

TEST(RiffFormTest, ReadOnlyFormIsReadAndEveryWriteRefused)
{
    test::TempFolder folder;
    const auto path = folder / "clip.test";
    const std::string bytes = ReadOnlyFormFile();
    test::WriteFileBytes(path, bytes);
    FileOps &ops = SystemFileOps();
    ScopedFile file(ops);
    ASSERT_FALSE(ops.Open(path, OpenMode::Read, file.Handle()));
    std::error_code ec;
    const RiffForm forms[] = {*FindRiffForm(FourCc("AVI ")), kReadOnlyForm};

    const ChunkMap map = ReadChunkMap(ops, file.Get(), bytes.size(), ec, {}, forms);
    ASSERT_FALSE(ec);
    ASSERT_EQ(map.Form(), &forms[1]);
    EXPECT_FALSE(map.IsAvi());
    EXPECT_TRUE(map.WhollySound());
    ASSERT_GE(map.FirstMediaList(), 0);
    EXPECT_EQ(map[map.FirstMediaList()].id, FourCc("data"));
    InfoContents contents;
    ASSERT_FALSE(ReadInfoContents(ops, file.Get(), map, kDefaultFallbackCodePage, contents));
    EXPECT_TRUE(TagListSound(map, contents));
    EXPECT_EQ(contents.tags[0], u"Hi");

    EXPECT_EQ(FormRefusal(map), TagStatus::NotAvi);
    TagSet tags = contents.tags;
    tags[0] = u"New";
    const Plan plan =
        MakePlan(map, contents, {{FourCc("INAM"), std::string("New\0", 4)}}, false, WriteOptions{});
    EXPECT_EQ(plan.kind, Plan::Kind::Refuse);
    EXPECT_EQ(plan.refusal, TagStatus::NotAvi);

    // The tag store's own table knows no such form: the file is no AVI file, read or written.
    const ChunkMap plain = ReadChunkMap(ops, file.Get(), bytes.size(), ec);
    EXPECT_EQ(plain.Form(), nullptr);
    EXPECT_EQ(ReadRiffTags(ops, path).status, TagStatus::NotAvi);
    EXPECT_EQ(WriteRiffTags(ops, path, tags).status, TagStatus::NotAvi);
    EXPECT_EQ(RestoreRiffInfo(ops, path, {}).status, TagStatus::NotAvi);
    EXPECT_EQ(test::ReadFileBytes(path), bytes);
}

TEST(RiffFormTest, WalkEntersOnlyTheRiffsOfTheFirstFormMet)
{
    // An AVI file with a RIFF of another known form after it: the tag list in that RIFF is not
    // the AVI file's.
    test::AviRecipe recipe;
    recipe.info = {{"INAM", std::string("Avi\0", 4)}};
    const std::string other = RiffChunk(
        "RIFF", "TEST" + RiffChunk("data", "mm") +
                    RiffChunk("LIST", "INFO" + RiffChunk("INAM", std::string("Other\0", 6))));
    const std::string bytes = test::BuildAvi(recipe) + other;
    test::TempFolder folder;
    const auto path = folder / "two.avi";
    test::WriteFileBytes(path, bytes);
    FileOps &ops = SystemFileOps();
    ScopedFile file(ops);
    ASSERT_FALSE(ops.Open(path, OpenMode::Read, file.Handle()));
    std::error_code ec;
    const RiffForm forms[] = {*FindRiffForm(FourCc("AVI ")), kReadOnlyForm};
    const ChunkMap map = ReadChunkMap(ops, file.Get(), bytes.size(), ec, {}, forms);
    ASSERT_FALSE(ec);
    EXPECT_EQ(map.Form(), &forms[0]);
    EXPECT_EQ(map.InfoLists().size(), 1U);
    InfoContents contents;
    ASSERT_FALSE(ReadInfoContents(ops, file.Get(), map, kDefaultFallbackCodePage, contents));
    EXPECT_EQ(contents.tags[0], u"Avi");
}

} // namespace
} // namespace qm::tagstore
