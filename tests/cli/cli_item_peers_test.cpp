// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Every named INFO item through quillmark-cli and back: set by its name, shown, exported,
// imported, undone; and read by ffprobe, exiftool and MediaInfo, each where it shows the item.
#include "tests/cli/cli_fixture.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace qm::cli::test {
namespace {

struct NamedItem
{
    const char *name;     ///< as --item and the table's heading give it
    const char *id;       ///< as show --json keys it
    const char *ffprobe;  ///< ffprobe's tag, or null where it shows none of its own
    const char *exiftool; ///< exiftool's tag name, or null where it shows none
};

// ffprobe shows Part and Track both as "track", the later one winning; exiftool shows no Part.
const NamedItem kItems[] = {
    {"Date", "ICRD", "date", "DateCreated"},
    {"Keywords", "IKEY", "IKEY", "Keywords"},
    {"Software", "ISFT", "software", "Software"},
    {"Engineer", "IENG", "IENG", "Engineer"},
    {"Technician", "ITCH", "encoded_by", "Technician"},
    {"Source", "ISRC", "ISRC", "Source"},
    {"Source Form", "ISRF", "ISRF", "SourceForm"},
    {"Product", "IPRD", "product", "Product"},
    {"Archival Location", "IARL", "IARL", "ArchivalLocation"},
    {"Commissioned", "ICMS", "ICMS", "Commissioned"},
    {"Cropped", "ICRP", "ICRP", "Cropped"},
    {"Dimensions", "IDIM", "IDIM", "Dimensions"},
    {"Dots Per Inch", "IDPI", "IDPI", "DotsPerInch"},
    {"Lightness", "ILGT", "ILGT", "Lightness"},
    {"Medium", "IMED", "IMED", "Medium"},
    {"Palette Setting", "IPLT", "IPLT", "NumColors"},
    {"Sharpness", "ISHP", "ISHP", "Sharpness"},
    {"Language", "ILNG", "language", "Language"},
    {"Part", "IPRT", nullptr, nullptr},
    {"Track", "ITRK", "track", "TrackNumber"},
};

QString ValueOf(const NamedItem &item, const char *prefix)
{
    return QString::fromLatin1(prefix) + QStringLiteral(" ") + QString::fromLatin1(item.name);
}

class CliItemPeersTest : public CliTest
{
protected:
    /// show --json's items of the tagged file.
    QJsonObject ShownItems() const
    {
        const RunResult shown = Cli({QStringLiteral("show"), QStringLiteral("--json"), kTagged});
        EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        return ParseJson(shown).at(0).toObject().value(QLatin1StringView("items")).toObject();
    }

    /// What `tool` prints for the tagged file; empty when it is not installed.
    QString Peer(const QString &tool, const QStringList &arguments) const
    {
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty()) {
            return {};
        }
        const RunResult run = RunProgram(program, arguments + QStringList{kTagged}, m_dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out;
    }

    /// Every item holds `prefix` and its name, as we and each peer read it.
    void ExpectEveryItem(const char *prefix) const
    {
        const QJsonObject shown = ShownItems();
        const QJsonObject probed = ProbeTags(kTagged);
        const QString exif = Peer(QStringLiteral("exiftool"), {QStringLiteral("-s")});
        const QString media = Peer(QStringLiteral("mediainfo"), {});
        for (const NamedItem &item : kItems) {
            SCOPED_TRACE(item.name);
            const QString value = ValueOf(item, prefix);
            EXPECT_EQ(Tag(shown, item.id), value);
            if (item.ffprobe != nullptr) {
                EXPECT_EQ(Tag(probed, item.ffprobe), value);
            }
            if (!exif.isEmpty() && item.exiftool != nullptr) {
                const QRegularExpression line(
                    QStringLiteral("^%1 *: %2$")
                        .arg(QLatin1StringView(item.exiftool), QRegularExpression::escape(value)),
                    QRegularExpression::MultilineOption);
                EXPECT_TRUE(line.match(exif).hasMatch()) << exif.toStdString();
            }
            if (!media.isEmpty()) {
                EXPECT_TRUE(media.contains(value)) << media.toStdString();
            }
        }
    }

    QStringList SetArguments(const char *prefix) const
    {
        QStringList arguments = {QStringLiteral("set")};
        for (const NamedItem &item : kItems) {
            arguments << QStringLiteral("--item")
                      << QString::fromLatin1(item.name) + u'=' + ValueOf(item, prefix);
        }
        return arguments << kTagged;
    }
};

TEST_F(CliItemPeersTest, EveryNamedItemIsSetShownExportedImportedUndoneAndReadByPeers)
{
    const QJsonObject before = ShownItems();
    const QString packets = PacketChecksums(kTagged);
    const RunResult set = Cli(SetArguments("set"));
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    ExpectEveryItem("set");

    // export --all heads a column with each name; the table, edited, goes back in by import.
    const RunResult exported = Cli({QStringLiteral("export"), QStringLiteral("--all"),
                                    QStringLiteral("-o"), QStringLiteral("tags.csv"), kTagged});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    QString table = QString::fromUtf8(Bytes(QStringLiteral("tags.csv")));
    for (const NamedItem &item : kItems) {
        EXPECT_TRUE(table.section(u'\n', 0, 0).contains(QString::fromLatin1(item.name)))
            << item.name;
        EXPECT_TRUE(table.contains(ValueOf(item, "set"))) << item.name;
    }
    table.replace(QStringLiteral("set "), QStringLiteral("imported "));
    Write(QStringLiteral("tags.csv"), table.toUtf8());
    const RunResult imported = Cli({QStringLiteral("import"), QStringLiteral("tags.csv")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    ExpectEveryItem("imported");

    // Undone twice, the file holds its items as before, and its media never changed.
    ASSERT_EQ(Cli({QStringLiteral("undo")}).exitCode, 0);
    ExpectEveryItem("set");
    ASSERT_EQ(Cli({QStringLiteral("undo")}).exitCode, 0);
    EXPECT_EQ(ShownItems(), before);
    EXPECT_EQ(PacketChecksums(kTagged), packets);
}

} // namespace
} // namespace qm::cli::test
