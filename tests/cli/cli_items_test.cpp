// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli and the INFO items besides the six: shown as JSON and in columns, read in the
// read encoding, exported and planned back by import. ffmpeg writes one file and ffprobe reads
// it as a second reader; the others are built byte by byte to hold what ffmpeg cannot write.
#include "tests/cli/cli_fixture.h"
#include "tests/support/avi_builder.h"

#include <QRegularExpression>

#include <string>
#include <tuple>

namespace qm::cli::test {
namespace {

using namespace std::string_literals;

class CliItemsTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // A second Date later in the list, an id that is not printable, and a Part.
        Build(QStringLiteral("odd.avi"), {{"INAM", "Odd\0"s},
                                          {"ICRD", "2023\0"s},
                                          {"X\x01YZ", "v"},
                                          {"ICRD", "2024-12-24\0"s},
                                          {"IPRT", "2"}});
        Build(QStringLiteral("plain.avi"), {{"INAM", "Plain"}});
    }

    void Build(const QString &name, std::vector<std::pair<std::string, std::string>> items) const
    {
        qm::test::AviRecipe recipe;
        recipe.info = std::move(items);
        qm::test::WriteFileBytes(Path(name).toStdString(), qm::test::BuildAvi(recipe));
    }

    /// peer.avi, written by ffmpeg with a Date, Keywords and its own Software item.
    void MakePeer() const
    {
        const RunResult made = RunProgram(
            kFfmpeg,
            L({"-v", "error", "-f", "lavfi", "-i", "testsrc=size=32x24:rate=4", "-t", "1", "-c:v",
               "mjpeg", "-metadata", "title=Peer", "-metadata", "date=2024-05-01", "-metadata",
               "IKEY=holiday; sea", "-f", "avi", "peer.avi"}),
            m_dir.path());
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }

    static QJsonObject Items(const QJsonValue &entry)
    {
        return entry.toObject().value(QLatin1StringView("items")).toObject();
    }
};

TEST_F(CliItemsTest, ShowGivesEveryOtherItemAsJsonAndInColumnsWithAll)
{
    ASSERT_NO_FATAL_FAILURE(MakePeer());
    const QStringList files = L({"peer.avi", "odd.avi", "plain.avi", "missing.avi"});
    const RunResult json = Cli(L({"show", "--json"}) + files);
    EXPECT_EQ(json.exitCode, 1) << ::testing::PrintToString(json);
    const QJsonArray entries = ParseJson(json);
    ASSERT_EQ(entries.size(), 4);

    // What ffmpeg wrote, as ffprobe reads it back.
    const QJsonObject probed = ProbeTags(QStringLiteral("peer.avi"));
    const QJsonObject peer = Items(entries[0]);
    EXPECT_EQ(peer.value(QLatin1StringView("ICRD")).toString(), Tag(probed, "date"));
    EXPECT_EQ(peer.value(QLatin1StringView("ICRD")).toString(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(peer.value(QLatin1StringView("IKEY")).toString(), Tag(probed, "IKEY"));
    EXPECT_EQ(peer.value(QLatin1StringView("ISFT")).toString(), Tag(probed, "software"));
    EXPECT_FALSE(peer.contains(QLatin1StringView("INAM")));

    // The last of two Dates, as for the six fields; an id that is not printable as escapes.
    const QJsonObject odd = Items(entries[1]);
    EXPECT_EQ(odd.keys(), L({"ICRD", "IPRT", "X\x01YZ"}));
    EXPECT_EQ(odd.value(QLatin1StringView("ICRD")).toString(), QStringLiteral("2024-12-24"));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"X\\u0001YZ\": \"v\"")))
        << json.out.toStdString();
    // A file without other items has an empty object; one that was not read has none.
    EXPECT_TRUE(entries[2].toObject().value(QLatin1StringView("items")).isObject());
    EXPECT_TRUE(Items(entries[2]).isEmpty());
    EXPECT_FALSE(entries[3].toObject().contains(QLatin1StringView("items")));

    // Tab-separated: a column per item any file has, the named ones first in their order.
    const RunResult tsv = Cli(L({"show", "--all"}) + files);
    EXPECT_EQ(tsv.exitCode, 1);
    const QStringList lines = tsv.out.split(u'\n');
    ASSERT_EQ(lines.size(), 5) << tsv.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("file\ttitle\tauthor\tcopyright\tcomment\tcategory\tgenre\t"
                                       "Date\tKeywords\tSoftware\tPart\tX\\\\x01YZ"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("peer.avi\tPeer\t\t\t\t\t\t2024-05-01\tholiday; "
                                                   "sea\tLavf")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("odd.avi\tOdd\t\t\t\t\t\t2024-12-24\t\t\t2\tv"));
    EXPECT_EQ(lines[3], QStringLiteral("plain.avi\tPlain\t\t\t\t\t\t\t\t\t\t"));
    // Without --all the six only.
    EXPECT_EQ(Cli(L({"show", "odd.avi"})).out.count(u'\t'), 2 * 6);

    const RunResult terminal = CliInTerminal(L({"show", "--all", "odd.avi", "plain.avi"}));
    EXPECT_EQ(terminal.exitCode, 0) << terminal.out.toStdString();
    EXPECT_TRUE(terminal.out.contains(QRegularExpression(QStringLiteral(
        "File +Title +Author +Copyright +Comment +Category +Genre +Date +Part +X\\\\x01YZ\n"))))
        << terminal.out.toStdString();
}

TEST_F(CliItemsTest, ReadEncodingDecodesUnmarkedTextThatIsNotUtf8)
{
    // Windows-1252 bytes in a list without a CSET chunk: 0x80 is the euro sign there, a C1
    // control in ISO-8859-1. A list that is valid UTF-8 reads as UTF-8 whatever is asked.
    Build(QStringLiteral("legacy.avi"), {{"INAM", "caf\xE9 \x80"}, {"IKEY", "\x80 5\0"s}});
    Build(QStringLiteral("modern.avi"), {{"INAM", "caf\xC3\xA9"}, {"IKEY", "\xE2\x82\xAC 5"}});
    const QString euro = QStringLiteral("\u20AC 5");
    for (const auto &[arguments, title, keywords] :
         {std::tuple{L({"show", "--json"}), QStringLiteral("caf\u00E9 \u20AC"), euro},
          std::tuple{L({"export", "--json", "--read-encoding", "cp1252"}),
                     QStringLiteral("caf\u00E9 \u20AC"), euro},
          std::tuple{L({"show", "--json", "--read-encoding=Latin1"}),
                     QStringLiteral("caf\u00E9 \u0080"), QStringLiteral("\u0080 5")},
          std::tuple{L({"export", "--json", "--read-encoding", "iso-8859-1"}),
                     QStringLiteral("caf\u00E9 \u0080"), QStringLiteral("\u0080 5")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const RunResult run = Cli(arguments + L({"legacy.avi", "modern.avi"}));
        ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run);
        const QJsonArray entries = ParseJson(run);
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(Tag(entries[0].toObject(), "title"), title);
        EXPECT_EQ(Items(entries[0]).value(QLatin1StringView("IKEY")).toString(), keywords);
        EXPECT_EQ(Tag(entries[1].toObject(), "title"), QStringLiteral("caf\u00E9"));
        EXPECT_EQ(Items(entries[1]).value(QLatin1StringView("IKEY")).toString(), euro);
    }

    // import compares its cells with the values as read in the same encoding.
    Write(QStringLiteral("t.csv"), "File,Keywords\nlegacy.avi,\xE2\x82\xAC 5\n");
    const RunResult same = Cli(L({"import", "--dry-run", "--json", "t.csv"}));
    ASSERT_EQ(same.exitCode, 0) << ::testing::PrintToString(same);
    EXPECT_FALSE(ParseJson(same)[0].toObject().contains(QLatin1StringView("items")))
        << same.out.toStdString();
    const RunResult latin1 =
        Cli(L({"import", "--dry-run", "--json", "--read-encoding", "latin1", "t.csv"}));
    ASSERT_EQ(latin1.exitCode, 0) << ::testing::PrintToString(latin1);
    EXPECT_EQ(Items(ParseJson(latin1)[0]).value(QLatin1StringView("IKEY")).toString(), euro);

    const RunResult unknown = Cli(L({"show", "--read-encoding", "koi8-r", "legacy.avi"}));
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("quillmark-cli: --read-encoding 'koi8-r': "
                                                      "name a code page")))
        << unknown.err.toStdString();
    EXPECT_TRUE(unknown.out.isEmpty());
}

TEST_F(CliItemsTest, ExportAllThenImportPlansOnlyTheCellsThatChanged)
{
    ASSERT_NO_FATAL_FAILURE(MakePeer());
    const QByteArray odd = Bytes(QStringLiteral("odd.avi"));
    const QByteArray peer = Bytes(QStringLiteral("peer.avi"));
    const RunResult exported = Cli(L({"export", "--all", "-o", "tags.csv", "odd.avi", "peer.avi"}));
    ASSERT_EQ(exported.exitCode, 0) << ::testing::PrintToString(exported);
    const QByteArray table = Bytes(QStringLiteral("tags.csv"));
    EXPECT_TRUE(table.contains(",Genre,Date,Keywords,Software,Part,X\\x01YZ\r\n"))
        << table.toStdString();
    EXPECT_TRUE(table.contains("\r\nodd.avi,Odd,,,,,,2024-12-24,,,2,v\r\n")) << table.toStdString();

    // Read back unchanged, as CSV or as JSON, the table gives no item a new value.
    const RunResult jsonExport =
        Cli(L({"export", "--json", "-o", "tags.json", "odd.avi", "peer.avi"}));
    ASSERT_EQ(jsonExport.exitCode, 0) << ::testing::PrintToString(jsonExport);
    for (const char *name : {"tags.csv", "tags.json"}) {
        SCOPED_TRACE(name);
        const RunResult same = Cli(L({"import", "--dry-run", "--json", name}));
        ASSERT_EQ(same.exitCode, 0) << ::testing::PrintToString(same);
        const QJsonArray rows = ParseJson(same);
        ASSERT_EQ(rows.size(), 2);
        for (const QJsonValue &row : rows) {
            EXPECT_FALSE(row.toObject().contains(QLatin1StringView("items")))
                << same.out.toStdString();
        }
    }

    // A changed Date, a cleared Keywords; an empty cell of an item the file lacks is no change.
    Write(QStringLiteral("edit.csv"),
          "File,Date,keywords\r\nodd.avi,2025,\r\npeer.avi,2024-05-01,\r\n");
    const RunResult edited = Cli(L({"import", "--dry-run", "--json", "edit.csv"}));
    ASSERT_EQ(edited.exitCode, 0) << ::testing::PrintToString(edited);
    const QJsonArray rows = ParseJson(edited);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(Items(rows[0]), QJsonObject({{QStringLiteral("ICRD"), QStringLiteral("2025")}}));
    EXPECT_EQ(Items(rows[1]), QJsonObject({{QStringLiteral("IKEY"), QString()}}));
    const RunResult tsv = Cli(L({"import", "--dry-run", "edit.csv"}));
    EXPECT_TRUE(tsv.out.startsWith(QStringLiteral(
        "file\ttitle\tauthor\tcopyright\tcomment\tcategory\tgenre\tDate\tKeywords\n")))
        << tsv.out.toStdString();

    Write(QStringLiteral("bad.csv"), "File,Datum\r\nodd.avi,2025\r\n");
    const RunResult bad = Cli(L({"import", "bad.csv"}));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("bad.csv:1: unknown column \"Datum\"")))
        << bad.err.toStdString();
    EXPECT_EQ(Bytes(QStringLiteral("odd.avi")), odd);
    EXPECT_EQ(Bytes(QStringLiteral("peer.avi")), peer);
}

} // namespace
} // namespace qm::cli::test
