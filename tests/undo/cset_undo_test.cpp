// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journal_record.h"
#include "undo/core/journaled_batch.h"

#include "tests/undo/undo_fixture.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>

namespace qm::undo {
namespace {

using common::BatchOutcome;
using test::UndoFixture;

// CSET payloads: code page, country, language, dialect.
const std::string kCset1252("\xE4\x04\0\0\0\0\0\0", 8);
const std::string kCsetUtf8German("\xE9\xFD\x31\0\x07\0\x01\0", 8);

qsizetype Written(const QList<common::BatchResult> &results)
{
    return std::count_if(results.begin(), results.end(), [](const common::BatchResult &r) {
        return r.outcome == BatchOutcome::Written;
    });
}

/// How the file at `path` carries its tags: its CSET chunks, then its INFO lists, byte for byte.
std::string Marks(const QString &path)
{
    return test::CsetBytes(path.toStdU16String()) + test::InfoListBytes(path.toStdU16String());
}

/// Three files whose lists are marked differently: not at all (with room beside the list), as
/// Windows-1252 by a CSET chunk (with room), as UTF-8 by one that names a country and a
/// language too (without room: a write moves the media).
void UseMarkedFiles(UndoFixture &f)
{
    test::AviRecipe plain;
    plain.info = {{"INAM", std::string("Clip\0", 5)}, {"ICMT", std::string("keep\0", 5)}};
    plain.junkAfterInfo = 600;
    test::AviRecipe latin;
    latin.cset = kCset1252;
    latin.info = {{"ISFT", std::string("Cutter\0\0", 8)}, {"INAM", std::string("Caf\xE9\0", 5)}};
    latin.junkAfterInfo = 600;
    test::AviRecipe german;
    german.cset = kCsetUtf8German;
    german.info = {{"INAM", std::string("Gr\xC3\xBC\xC3\x9F\0", 7)}};
    f.files.clear();
    for (const auto &[name, recipe] :
         {std::pair{"plain.avi", plain}, {"latin.avi", latin}, {"german.avi", german}}) {
        test::WriteFileBytes(f.folder / name, test::BuildAvi(recipe));
        f.files.append(UndoFixture::Q(f.folder / name));
    }
}

std::vector<std::string> AllMarks(const UndoFixture &f)
{
    std::vector<std::string> marks;
    for (const QString &path : f.files) {
        marks.push_back(Marks(path));
    }
    return marks;
}

std::vector<std::string> Encodings(UndoFixture &f)
{
    std::vector<std::string> encodings;
    for (const QString &path : f.files) {
        CReelcapctrl fresh;
        fresh.FileName(path.toStdU16String());
        const auto read = fresh.Read();
        encodings.push_back(read ? read->encoding : std::string());
    }
    return encodings;
}

// Set, set, undo, undo, redo, redo: each step leaves every file's CSET chunk and INFO list
// byte for byte as they were at that point of the history, and reading them gives the same
// encoding. Without the CSET the undone UTF-8 text read as Latin-1 in other programs.
TEST(CsetUndoTest, UndoAndRedoGiveBackTheCsetWithTheItems)
{
    UndoFixture f;
    UseMarkedFiles(f);
    const std::vector<std::string> original = AllMarks(f);
    const std::vector<std::string> originalEncodings = Encodings(f);
    EXPECT_EQ(originalEncodings, (std::vector<std::string>{"ascii", "windows-1252", "utf-8"}));

    ASSERT_EQ(Written(f.Save(QStringLiteral("T\u00EBst \u00A9 ")).results), 3);
    const std::vector<std::string> first = AllMarks(f);
    const std::vector<std::string> firstEncodings = Encodings(f);
    EXPECT_EQ(firstEncodings, std::vector<std::string>(3, "utf-8"));
    ASSERT_EQ(Written(f.Save(QStringLiteral("Zwei \u00FC ")).results), 3);
    const std::vector<std::string> second = AllMarks(f);
    EXPECT_NE(second, first);

    ASSERT_TRUE(f.Run(UndoDirection::Undo).plan);
    EXPECT_EQ(AllMarks(f), first);
    EXPECT_EQ(Encodings(f), firstEncodings);
    EXPECT_EQ(f.Title("latin.avi"), QStringLiteral("T\u00EBst \u00A9 2"));

    ASSERT_TRUE(f.Run(UndoDirection::Undo).plan);
    EXPECT_EQ(AllMarks(f), original);
    EXPECT_EQ(Encodings(f), originalEncodings);
    EXPECT_EQ(test::CsetBytes(f.files[0].toStdU16String()), ""); // none came, none stays
    EXPECT_EQ(f.Title("latin.avi"), QStringLiteral("Caf\u00E9"));

    // A redo is a write of the batch's values as any other, and marks them as the batch did.
    ASSERT_TRUE(f.Run(UndoDirection::Redo).plan);
    EXPECT_EQ(AllMarks(f), first);
    EXPECT_EQ(Encodings(f), firstEncodings);
    ASSERT_TRUE(f.Run(UndoDirection::Redo).plan);
    EXPECT_EQ(AllMarks(f), second);
}

/// `journal` as the third version wrote it: the same records, without the kind that now
/// follows each file record's number nor the CSET state and the (here empty) planned items that
/// end it, and outcomes without the items and CSET the write left (`batch` is the journal as
/// read).
QByteArray AsThirdVersion(const QByteArray &journal, const JournalBatch &batch)
{
    QByteArray out = journal.left(12);
    qToLittleEndian(quint32(3), out.data() + 8);
    qsizetype at = 12;
    qsizetype file = 0;
    while (at + 12 <= journal.size()) {
        const quint32 size = qFromLittleEndian<quint32>(journal.constData() + at);
        QByteArray payload = journal.mid(at + 12, size);
        at += 12 + size;
        if (payload[0] == 2) {
            payload.remove(9, 1);
            const std::optional<tagstore::CsetPayload> &cset = batch.files[file++].oldCset;
            payload.chop(1 + (cset && *cset ? 4 + qsizetype((*cset)->size()) : 0) + 5);
        } else if (payload[0] == 4) {
            // The mark, then the items and CSET the write left when it is 1.
            const JournalFile &done =
                batch.files[qsizetype(qFromLittleEndian<quint64>(payload.constData() + 1))];
            qsizetype left = 1;
            if (done.newItems) {
                left += 4 + 1;
                for (const tagstore::InfoItem &item : *done.newItems) {
                    left += 8 + qsizetype(item.data.size());
                }
                left += done.newCset ? 4 + qsizetype(done.newCset->size()) : 0;
            }
            payload.chop(left);
        }
        std::array<char, 12> frame{};
        qToLittleEndian(quint32(payload.size()), frame.data());
        qToLittleEndian(test::JournalCrc32(QByteArray(frame.data(), 4)), frame.data() + 4);
        qToLittleEndian(test::JournalCrc32(payload), frame.data() + 8);
        out += QByteArray(frame.data(), 12) + payload;
    }
    return out;
}

// A journal of the third version does not know the CSET: it still reads, and its undo gives
// back the items byte for byte with no CSET chunk, as that version's undo did.
TEST(CsetUndoTest, AJournalOfTheThirdVersionIsUndoneWithoutACset)
{
    UndoFixture f;
    UseMarkedFiles(f);
    const std::vector<std::string> before = f.Lists();
    const JournaledBatch save = f.Save(QStringLiteral("Zwei \u00FC "));
    ASSERT_EQ(Written(save.results), 3);

    const QDir folder(UndoFixture::Q(f.folder / "journal"));
    const QStringList journals = folder.entryList({QStringLiteral("*.qmj")}, QDir::Files);
    ASSERT_EQ(journals.size(), 1);
    QFile file(folder.filePath(journals[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray current = file.readAll();
    file.close();
    QString error;
    const std::optional<JournalBatch> read = ParseJournal(current, error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->files.size(), 3);
    using Known = std::optional<tagstore::CsetPayload>;
    EXPECT_EQ(read->files[0].oldCset, Known(tagstore::CsetPayload()));
    EXPECT_EQ(read->files[1].oldCset, Known(kCset1252));

    const QByteArray third = AsThirdVersion(current, *read);
    const std::optional<JournalBatch> old = ParseJournal(third, error);
    ASSERT_TRUE(old) << error.toStdString();
    ASSERT_EQ(old->files.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_FALSE(old->files[i].oldCset) << i;
        JournalFile known = read->files[i];
        known.oldCset.reset();
        known.newItems.reset();
        known.newCset.reset();
        EXPECT_TRUE(old->files[i] == known) << i;
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(third);
    file.close();

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(Written(undo.batch.results), 3);
    EXPECT_EQ(f.Lists(), before);
    for (const QString &path : f.files) {
        EXPECT_EQ(test::CsetBytes(path.toStdU16String()), "") << path.toStdString();
    }
}

} // namespace
} // namespace qm::undo
