// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli writes the INFO items besides the six: set --item and --recode, undone and
// redone byte for byte; ffprobe reads what was written as a second reader.
#include "tests/cli/cli_fixture.h"
#include "tests/support/avi_builder.h"

namespace qm::cli::test {
namespace {

class CliItemWritesTest : public CliTest
{};

// ffprobe, a reader of its own, sees the items set, the one removed and the six kept, and the
// media bytes are untouched.
TEST_F(CliItemWritesTest, SetWritesItemsFromTheirOldValuesAndKeepsTheRest)
{
    const QJsonObject before = ProbeTags(kTagged);
    const QString packets = PacketChecksums(kTagged);
    ASSERT_EQ(Cli({QStringLiteral("set"), QStringLiteral("--item"), QStringLiteral("Date=2024"),
                   QStringLiteral("--item"), QStringLiteral("ISRC=Tape {N}"), kTagged})
                  .exitCode,
              0);
    ASSERT_EQ(
        Cli({QStringLiteral("set"), QStringLiteral("--item"), QStringLiteral("source={N}, copy"),
             QStringLiteral("--item"), QStringLiteral("Date="), kTagged})
            .exitCode,
        0);
    const QJsonObject after = ProbeTags(kTagged);
    EXPECT_EQ(Tag(after, "ISRC"), QStringLiteral("Tape , copy"));
    EXPECT_TRUE(Tag(after, "date").isEmpty());
    for (const char *key : {"title", "artist", "copyright", "comment", "genre", "software"}) {
        EXPECT_EQ(Tag(after, key), Tag(before, key)) << key;
    }
    EXPECT_EQ(PacketChecksums(kTagged), packets);
}

// Undo gives the file back its INFO list and CSET byte for byte, redo the ones the set left;
// the media packets stay as they were throughout. (The file's other bytes differ: a list
// given back in place hides the one it replaces as JUNK.)
TEST_F(CliItemWritesTest, UndoAndRedoGiveBackExactlyTheListsOnEitherSide)
{
    const auto lists = [this] {
        const std::filesystem::path path = Path(kTagged).toStdString();
        return std::pair{qm::test::InfoListBytes(path), qm::test::CsetBytes(path)};
    };
    const auto original = lists();
    const QString packets = PacketChecksums(kTagged);
    ASSERT_EQ(
        Cli({QStringLiteral("set"), QStringLiteral("--item"), QStringLiteral("Keywords=road, {F}"),
             QStringLiteral("--title"), QStringLiteral("{N}!"), kTagged})
            .exitCode,
        0);
    const auto written = lists();
    ASSERT_NE(written, original);
    ASSERT_EQ(Cli({QStringLiteral("undo")}).exitCode, 0);
    EXPECT_EQ(lists(), original);
    ASSERT_EQ(Cli({QStringLiteral("redo")}).exitCode, 0);
    EXPECT_EQ(lists(), written);
    EXPECT_EQ(PacketChecksums(kTagged), packets);
}

// A dry run shows each item's new value and writes nothing; an item that keeps its value is
// not shown, as it is not written.
TEST_F(CliItemWritesTest, DryRunShowsTheItemsItWouldSet)
{
    const QByteArray original = Bytes(kTagged);
    const RunResult run =
        Cli({QStringLiteral("set"), QStringLiteral("--dry-run"), QStringLiteral("--json"),
             QStringLiteral("--item"), QStringLiteral("Date=1999"), QStringLiteral("--item"),
             QStringLiteral("ISFT={N}"), kTagged});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject row = ParseJson(run).at(0).toObject();
    const QJsonObject items = row.value(QLatin1StringView("items")).toObject();
    EXPECT_EQ(items.value(QLatin1StringView("ICRD")).toString(), QStringLiteral("1999"));
    EXPECT_FALSE(items.contains(QLatin1StringView("ISFT")));
    EXPECT_EQ(Bytes(kTagged), original);
}

// A folder of files that another program tagged in Windows-1251 without saying so: read right
// with the read encoding, turned into UTF-8 by --recode (previewed first), then read right by
// ffprobe too; undo gives back their lists byte for byte.
TEST_F(CliItemWritesTest, RecodeTurnsUnmarkedCp1251TagsIntoUtf8AndUndoGivesTheBytesBack)
{
    const QStringList files = {QStringLiteral("war-and-peace.avi"),
                               QStringLiteral("keywords-and-genre.avi")};
    const auto lists = [this, &files] {
        std::vector<std::string> all;
        for (const QString &name : files) {
            const std::filesystem::path path = Path(name).toStdString();
            all.push_back(qm::test::InfoListBytes(path) + qm::test::CsetBytes(path));
        }
        return all;
    };
    for (const QString &name : files) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_CODE_PAGE_DATA "/") + name, Path(name)));
        QFile(Path(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const auto original = lists();
    const QStringList recode =
        QStringList{QStringLiteral("set"), QStringLiteral("--recode"),
                    QStringLiteral("--read-encoding"), QStringLiteral("windows-1251")} +
        files;

    const RunResult preview = Cli(recode + QStringList{QStringLiteral("--dry-run")});
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_TRUE(preview.out.contains(QStringLiteral("Мир и война"))) << preview.out.toStdString();
    EXPECT_EQ(lists(), original);

    const RunResult run = Cli(recode);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Tag(ProbeTags(files[0]), "title"), QStringLiteral("Мир и война"));
    EXPECT_EQ(Tag(ProbeTags(files[1]), "IKEY"), QStringLiteral("война; мир"));
    const RunResult shown = Cli({QStringLiteral("show"), QStringLiteral("--json"), files[1]});
    const QJsonObject row = ParseJson(shown).at(0).toObject();
    EXPECT_EQ(Tag(row, "genre"), QStringLiteral("Роман"));
    EXPECT_EQ(Tag(row, "encoding"), QStringLiteral("utf-8"));

    ASSERT_EQ(Cli({QStringLiteral("undo")}).exitCode, 0);
    EXPECT_EQ(lists(), original);
}

} // namespace
} // namespace qm::cli::test
