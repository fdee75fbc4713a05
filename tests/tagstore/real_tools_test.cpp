// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
// Files made by real tools (ffmpeg, GStreamer's avimux) at test time: their tags are read by
// us, ours are read by them, and the media packets stay identical. Skipped when a tool is
// missing.
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/riff/bytes.h"

#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace qm::tagstore {
namespace {

// What one shell command left behind: its standard output and the status as pclose gives it. That
// is a wait status, not the bare exit code, so callers compare it only with 0.
struct ShellRun
{
    // Stays -1 when popen yields no pipe, so a command that was not started cannot pass for a
    // successful one.
    int status = -1;
    std::string out;
};

// Runs the command through popen and collects its output. The redirect is appended to the end of
// the text, so in a pipeline it silences only the last command.
ShellRun Shell(const std::string &command)
{
    ShellRun run;
    FILE *pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n;
    // Read to the end before pclose: a command that prints more than the pipe holds would
    // otherwise block or be cut short. Appending by count keeps NUL bytes and handles a short last
    // read.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    // pclose waits for the command to end, so a file it wrote is complete when Shell returns.
    run.status = ::pclose(pipe);
    return run;
}

// Asks the shell itself: "command -v" exits with 0 only when it can resolve the name.
bool Have(const std::string &tool)
{
    return Shell("command -v " + tool + " >/dev/null").status == 0;
}

// Single quotes make the shell take spaces and dollar signs in the path literally.
std::string Quote(const std::filesystem::path &path)
{
    return "'" + path.string() + "'";
}

/// Checksums of every packet of every stream.
std::string FrameMd5(const std::filesystem::path &path)
{
    // With "-c copy" packets are hashed as stored, without decoding, and "-map 0" takes all
    // streams instead of one per type.
    const ShellRun run =
        Shell("ffmpeg -v error -i " + Quote(path) + " -map 0 -c copy -f framemd5 -");
    // EXPECT, not ASSERT: gtest's fatal checks return without a value, which a function returning
    // a string cannot do.
    EXPECT_EQ(run.status, 0);
    // Packet lines of stream 0 begin with "0,". Without this check two empty outputs would compare
    // equal and prove nothing.
    EXPECT_NE(run.out.find("0,"), std::string::npos);
    return run.out;
}

/// The format tags ffprobe shows, one `key=value` per line.
std::string ProbeTags(const std::filesystem::path &path)
{
    const ShellRun run =
        Shell("ffprobe -v error -show_entries format_tags -of default=nw=1:nk=0 " + Quote(path));
    EXPECT_EQ(run.status, 0);
    return run.out;
}

// The order of the arguments is the order of TagSet's values. An empty string stands for a field
// that is not there.
TagSet Tags(std::u16string title, std::u16string author, std::u16string copyright,
            std::u16string comment, std::u16string category, std::u16string genre)
{
    TagSet t;
    t.values = {title, author, copyright, comment, category, genre};
    return t;
}

class RealToolsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, so the tests can call both
        // tools without asking again.
        if (!Have("ffmpeg") || !Have("ffprobe"))
            GTEST_SKIP() << "ffmpeg is not installed";
    }

    /// A one-second clip with video and audio, tagged by ffmpeg.
    std::filesystem::path MakeFfmpegClip(const std::string &name)
    {
        const auto path = m_folder / name;
        // The values are non-ASCII on purpose, to test decoding. No category is given, so that
        // field must read back empty.
        const ShellRun run = Shell(
            "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i "
            "sine=frequency=440 -t 1 -c:v mpeg4 -c:a pcm_s16le -metadata title='Tïtle' "
            "-metadata artist='Ärtist' -metadata copyright='© me' -metadata comment='Cömment' "
            "-metadata genre='Génre' " +
            Quote(path));
        EXPECT_EQ(run.status, 0);
        return path;
    }

    test::TempFolder m_folder;
};

// All six fields are set, in scripts Windows-1252 cannot hold together, yet short enough for the
// padding ffmpeg leaves.
const TagSet kOurs = Tags(u"Der Titel — 日本", u"Автор", u"© 2026 Ünïcode", u"A comment",
                          u"Holiday", u"Documentary");

// Looks for our values under ffprobe's own key names: author shows as artist and category as
// subject.
void ExpectFfprobeShows(const std::filesystem::path &path)
{
    const std::string tags = ProbeTags(path);
    EXPECT_NE(tags.find("TAG:title=Der Titel — 日本"), std::string::npos) << tags;
    EXPECT_NE(tags.find("TAG:artist=Автор"), std::string::npos) << tags;
    EXPECT_NE(tags.find("TAG:copyright=© 2026 Ünïcode"), std::string::npos) << tags;
    EXPECT_NE(tags.find("TAG:comment=A comment"), std::string::npos) << tags;
    EXPECT_NE(tags.find("TAG:subject=Holiday"), std::string::npos) << tags;
    EXPECT_NE(tags.find("TAG:genre=Documentary"), std::string::npos) << tags;
}

TEST_F(RealToolsTest, FfmpegFileReadWrittenInPlaceAndReadByFfprobe)
{
    const auto path = MakeFfmpegClip("ff.avi");
    const ReadResult read = ReadAviTags(SystemFileOps(), path);
    ASSERT_EQ(read.status, TagStatus::Read);
    EXPECT_EQ(read.tags, Tags(u"Tïtle", u"Ärtist", u"© me", u"Cömment", u"", u"Génre"));

    const std::string packets = FrameMd5(path);
    const auto size = std::filesystem::file_size(path);
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, kOurs).status, TagStatus::WrittenInPlace);
    // An in-place write must leave the length alone as well as report the right status.
    EXPECT_EQ(std::filesystem::file_size(path), size);
    ExpectFfprobeShows(path);
    EXPECT_NE(ProbeTags(path).find("TAG:software=Lavf"), std::string::npos); // ISFT kept
    EXPECT_EQ(FrameMd5(path), packets);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, kOurs);

    if (Have("exiftool")) {
        // "-s3" prints bare values, one per line, and the charset option has exiftool read the
        // items as UTF-8. Category comes out as Subject.
        const ShellRun exif =
            Shell("exiftool -charset RIFF=UTF8 -s3 -Title -Subject " + Quote(path));
        EXPECT_EQ(exif.out, "Der Titel — 日本\nHoliday\n");
    }
}

TEST_F(RealToolsTest, FfmpegFileRewrittenWhenTagsOutgrowItsPadding)
{
    const auto path = MakeFfmpegClip("big.avi");
    const std::string packets = FrameMd5(path);
    TagSet big = kOurs;
    // 3000 ASCII characters are 3000 bytes in UTF-8, more than the padding holds, which forces the
    // rewrite.
    big[Field::Comment] = std::u16string(3000, u'c');
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, big).status, TagStatus::Rewritten);
    EXPECT_EQ(FrameMd5(path), packets);
    EXPECT_NE(ProbeTags(path).find(std::string(3000, 'c')), std::string::npos);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, big);
    // The clip must be the only entry left: a rewrite may not leave a working file beside it.
    EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"big.avi"});
}

TEST_F(RealToolsTest, RefusedAndNoChangeWritesLeaveTheFileByteIdentical)
{
    const auto path = MakeFfmpegClip("same.avi");
    const std::string bytes = test::ReadFileBytes(path);
    const TagSet current = ReadAviTags(SystemFileOps(), path).tags;
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, current).status, TagStatus::NothingToChange);
    EXPECT_EQ(test::ReadFileBytes(path), bytes);

    ::chmod(path.c_str(), 0444);
    // These tags differ from the file's, so the refusal comes from the 0444 mode and not from
    // having nothing to change.
    const WriteResult refused = WriteAviTags(SystemFileOps(), path, kOurs);
    EXPECT_EQ(refused.status, TagStatus::ReadOnly);
    EXPECT_EQ(test::ReadFileBytes(path), bytes);

    // Cut off inside the media: a rewrite is refused, the file stays as it is.
    ::chmod(path.c_str(), 0644);
    // Half the file still holds the header and its tags, which is why the read at the end finds
    // them all.
    test::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2));
    TagSet big = kOurs;
    big[Field::Comment] = std::u16string(3000, u'c');
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, big).status, TagStatus::Damaged);
    EXPECT_EQ(test::ReadFileBytes(path), bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, current);
}

TEST_F(RealToolsTest, StreamedFfmpegFileIsEditedOnlyInPlace)
{
    // Written to a pipe, ffmpeg cannot go back to fill in the RIFF and movi sizes.
    const auto path = m_folder / "piped.avi";
    const ShellRun made = Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 "
                                "-c:v mpeg4 -metadata title=Piped -f avi - > " +
                                Quote(path));
    ASSERT_EQ(made.status, 0);
    ASSERT_EQ(ReadAviTags(SystemFileOps(), path).tags[Field::Title], u"Piped");
    const std::string bytes = test::ReadFileBytes(path);
    // Checks the premise: the RIFF size, at offset 4, is still the placeholder. With a real size
    // the test would cover an ordinary file.
    ASSERT_EQ(GetLe32(bytes.data() + 4), 0xFFFFFFFFU);

    TagSet big = kOurs;
    big[Field::Comment] = std::u16string(3000, u'c');
    // Tags too big for the padding need a rewrite, which is refused here; the shorter set below
    // fits and is accepted on the same file.
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, big).status, TagStatus::Streamed);
    EXPECT_EQ(test::ReadFileBytes(path), bytes);

    const std::string packets = FrameMd5(path);
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, kOurs).status, TagStatus::WrittenInPlace);
    ExpectFfprobeShows(path);
    EXPECT_EQ(FrameMd5(path), packets);
}

TEST_F(RealToolsTest, GstreamerFileWithoutPaddingIsRewrittenAndStillPlays)
{
    // SetUp checks only for the ffmpeg tools, which this test needs as well.
    if (!Have("gst-launch-1.0"))
        GTEST_SKIP() << "GStreamer is not installed";
    const auto path = m_folder / "gst.avi";
    const ShellRun made =
        Shell("gst-launch-1.0 -q videotestsrc num-buffers=20 ! video/x-raw,width=64,height=48 ! "
              "jpegenc ! taginject tags=\"title=GstTitle,artist=GstArtist,copyright=GstCopy,"
              "comment=GstComment,genre=GstGenre\" ! avimux ! filesink location=" +
              Quote(path));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags,
              Tags(u"GstTitle", u"GstArtist", u"GstCopy", u"GstComment", u"", u"GstGenre"));

    const std::string packets = FrameMd5(path);
    // The same tags fit in place in an ffmpeg clip; here there is no padding to take them.
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, kOurs).status, TagStatus::Rewritten);
    ExpectFfprobeShows(path);
    EXPECT_EQ(FrameMd5(path), packets);
    // The packet checksums come from ffmpeg, so GStreamer's own demuxer is run too, with the
    // output thrown away.
    const ShellRun demux =
        Shell("gst-launch-1.0 -q filesrc location=" + Quote(path) + " ! avidemux ! fakesink");
    EXPECT_EQ(demux.status, 0);
    // The reserve left behind makes the next edit an in-place one.
    TagSet next = kOurs;
    // Seven bytes replace a title of twenty, so the new list is no longer than the one just
    // written.
    next[Field::Title] = u"Shorter";
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, next).status, TagStatus::WrittenInPlace);
    EXPECT_EQ(FrameMd5(path), packets);
}

// An ASCII list gets no CSET chunk, of which exiftool would warn. An odd-sized item another
// writer left first in the list (with its pad byte) still reads right to ffprobe after our
// write puts the fields before it.
TEST_F(RealToolsTest, AsciiListIsUnmarkedAndAnOddItemReadsRightToPeers)
{
    const auto path = MakeFfmpegClip("odd.avi");
    // Three bytes of data, so the item needs a pad byte. A reader that missed it would look for
    // the next id one byte off.
    std::vector<InfoItem> items = {{FourCc("IENG"), "Odd"}};
    const ReadResult read = ReadAviTags(SystemFileOps(), path);
    // The clip's own items go after the odd one, which leaves it first in the list.
    items.insert(items.end(), read.items.begin(), read.items.end());
    ASSERT_TRUE(Succeeded(RestoreRiffInfo(SystemFileOps(), path, items).status));
    const std::string packets = FrameMd5(path);

    const TagSet ascii = Tags(u"Plain title", u"Someone", u"", u"", u"", u"");
    // Either kind of write will do here; only a result that left the file unchanged fails.
    ASSERT_TRUE(FileWasChanged(WriteAviTags(SystemFileOps(), path, ascii).status));
    EXPECT_EQ(test::CsetBytes(path), "");
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, ascii);
    const std::string tags = ProbeTags(path);
    // The newline in the pattern ends the value, so stray bytes after the text would fail the
    // match.
    EXPECT_NE(tags.find("TAG:title=Plain title\n"), std::string::npos) << tags;
    EXPECT_NE(tags.find("TAG:artist=Someone\n"), std::string::npos) << tags;
    EXPECT_NE(tags.find("TAG:IENG=Odd\n"), std::string::npos) << tags;
    EXPECT_EQ(FrameMd5(path), packets);
    if (Have("exiftool")) {
        const ShellRun exif = Shell("exiftool -s -Warning -Title " + Quote(path));
        // The whole output is compared, so a Warning line from exiftool would fail the test.
        EXPECT_EQ(exif.out, "Title                           : Plain title\n");
    }
}

} // namespace
} // namespace qm::tagstore
