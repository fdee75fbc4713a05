// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journal_record.h"
#include "undo/core/undo_plan.h"

#include "tagstore/avi_reader.h"

#include "tests/undo/undo_fixture.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace qm::undo {
namespace {

using test::UndoFixture;

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct DamageCase
{
    const char *name;
    const char *fileName;
    std::function<QByteArray(const QByteArray &journal)> damage;
    const char *reason;

    friend void PrintTo(const DamageCase &c, std::ostream *os) { *os << c.name; }
};

class DamagedJournalTest : public testing::TestWithParam<DamageCase>
{};

TEST_P(DamagedJournalTest, IsNamedAndSkippedNeverTrusted)
{
    UndoFixture f;
    const JournaledBatch save = f.Save(QStringLiteral("New "));
    QString error;
    const JournalScan sound = f.journal.Scan(error);
    ASSERT_EQ(sound.batches.size(), 1);
    const QByteArray journal = ReadAll(save.journalFile);
    const QString other =
        f.journal.Folder() + QLatin1Char('/') + QString::fromLatin1(GetParam().fileName);
    QFile::rename(save.journalFile, other);
    WriteAll(other, GetParam().damage(journal));

    const JournalScan scan = f.journal.Scan(error);
    EXPECT_TRUE(scan.batches.isEmpty());
    ASSERT_EQ(scan.problems.size(), 1);
    EXPECT_TRUE(scan.problems[0].contains(QString::fromLatin1(GetParam().fileName)));
    EXPECT_TRUE(scan.problems[0].contains(QString::fromLatin1(GetParam().reason)))
        << scan.problems[0].toStdString();
    // Nothing is undone on its word.
    const std::vector<std::string> saved = f.Lists();
    const UndoRun undo = f.Run(UndoDirection::Undo);
    EXPECT_FALSE(undo.plan);
    EXPECT_EQ(undo.skipped, scan.problems);
    EXPECT_EQ(f.Lists(), saved);
}

// The journal with its header saying `fields` tag fields, its checksum made good again.
QByteArray WithHeaderFields(QByteArray journal, quint32 fields)
{
    constexpr qsizetype kHeaderFrame = 12; // after the signature and the version
    const quint32 size = qFromLittleEndian<quint32>(journal.constData() + kHeaderFrame);
    const qsizetype payload = kHeaderFrame + 12;
    qToLittleEndian(fields, journal.data() + payload + size - 4);
    qToLittleEndian(test::JournalCrc32(journal.mid(payload, size)),
                    journal.data() + kHeaderFrame + 8);
    return journal;
}

// Where the frame of the first file record begins: after the header's.
qsizetype FirstFileFrameAt(const QByteArray &journal)
{
    const qsizetype frame = 12 + 12 + qFromLittleEndian<quint32>(journal.constData() + 12);
    EXPECT_EQ(journal[frame + 12], 2); // a file record
    return frame;
}

// The journal with the kind of its first file record (the byte after the record's number)
// set to `kind`, its checksum made good again.
QByteArray WithFirstFileKind(QByteArray journal, quint8 kind)
{
    const qsizetype frame = FirstFileFrameAt(journal);
    const quint32 size = qFromLittleEndian<quint32>(journal.constData() + frame);
    journal[frame + 12 + 9] = static_cast<char>(kind);
    qToLittleEndian(test::JournalCrc32(journal.mid(frame + 12, size)), journal.data() + frame + 8);
    return journal;
}

QByteArray Flip(QByteArray bytes, qsizetype at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    return bytes;
}

// Where the last record's frame begins.
qsizetype LastFrameAt(const QByteArray &journal)
{
    qsizetype at = 12;
    qsizetype last = at;
    while (at + 12 <= journal.size()) {
        last = at;
        at += 12 + qFromLittleEndian<quint32>(journal.constData() + at);
    }
    return last;
}

const DamageCase kDamages[] = {
    {"ByteFlippedInARecord", "batch-000000000001-1.qmj",
     [](const QByteArray &j) { return Flip(j, 26); }, "checksum mismatch"},
    // A length grown past the end is not taken for a cut: its own checksum tells.
    {"RecordLengthFlipped", "batch-000000000001-1.qmj",
     [](const QByteArray &j) { return Flip(j, LastFrameAt(j) + 1); },
     "a record's length is damaged"},
    {"NotAJournal", "batch-000000000001-1.qmj",
     [](const QByteArray &) { return QByteArrayLiteral("RIFF....AVI LIST"); },
     "not a journal of this program"},
    {"NewerFormat", "batch-000000000001-1.qmj",
     [](QByteArray j) {
         j[8] = 7;
         return j;
     },
     "format (version 7) is not known"},
    // A newer program's kind of file record is never guessed at, also by a read of counts.
    {"UnknownRecordKind", "batch-000000000001-1.qmj",
     [](const QByteArray &j) { return WithFirstFileKind(j, 9); },
     "it keeps files of a kind this program does not know (kind 9)"},
    {"MoreFieldsThanKnown", "batch-000000000001-1.qmj",
     [](const QByteArray &j) { return WithHeaderFields(j, 7); },
     "it holds 7 tag fields, more than this program knows"},
    {"HugeRecordLength", "batch-000000000001-1.qmj",
     [](QByteArray j) {
         j[15] = '\x7F';
         char check[4];
         qToLittleEndian(test::JournalCrc32(j.mid(12, 4)), check);
         j.replace(16, 4, check, 4);
         return j;
     },
     "a record is too large"},
    {"NameAndContentsDisagree", "batch-000000000002-1.qmj", [](const QByteArray &j) { return j; },
     "its name and contents disagree"},
    {"NotOurName", "notes.qmj", [](const QByteArray &j) { return j; },
     "its name is not one of ours"},
};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedJournalTest, testing::ValuesIn(kDamages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(JournalRecordTest, CutShortOrFlippedGivesAnEarlierStateOrAnErrorNeverOtherValues)
{
    UndoFixture f;
    const JournaledBatch save = f.Save(QStringLiteral("New "));
    const QByteArray journal = ReadAll(save.journalFile);
    QString error;
    const std::optional<JournalBatch> whole = ParseJournal(journal, error);
    ASSERT_TRUE(whole) << error.toStdString();
    ASSERT_TRUE(whole->ended);
    ASSERT_EQ(whole->files.size(), 3);

    const auto expectEarlierState = [&whole](const JournalBatch &part) {
        EXPECT_EQ(part.id, whole->id);
        ASSERT_LE(part.files.size(), whole->files.size());
        for (qsizetype i = 0; i < part.files.size(); ++i) {
            JournalFile file = whole->files[i];
            if (!part.files[i].outcome) {
                file.outcome.reset();
                file.after.reset();
                file.newTags = {};
                file.newItems.reset();
                file.newCset.reset();
                file.reason.clear();
            }
            EXPECT_EQ(part.files[i], file);
        }
    };
    // A crash may cut the journal anywhere: what is left reads as the batch up to there.
    for (qsizetype size = 0; size < journal.size(); ++size) {
        if (const std::optional<JournalBatch> part = ParseJournal(journal.left(size), error)) {
            expectEarlierState(*part);
            EXPECT_FALSE(part->ended);
        }
    }
    for (qsizetype at = 0; at < journal.size(); ++at) {
        if (const std::optional<JournalBatch> part = ParseJournal(Flip(journal, at), error)) {
            expectEarlierState(*part);
        }
    }
}

struct ExtremeList
{
    const char *name;
    std::function<void(JournalFile &file)> fill;

    friend void PrintTo(const ExtremeList &c, std::ostream *os) { *os << c.name; }
};

class JournalRoundTripTest : public testing::TestWithParam<ExtremeList>
{};

// Every list the tag store can hold comes back from the journal as it went in, whatever the
// detail a read keeps.
TEST_P(JournalRoundTripTest, EveryLegalListReadsBackAsItWasWritten)
{
    JournalBatch batch;
    batch.id = 7;
    batch.startedMs = 1'700'000'000'000;
    batch.info = {BatchKind::Import, QStringLiteral("import t.csv"), 0};
    batch.fileCount = 1;
    JournalFile file;
    file.path = QStringLiteral("/videos/a.avi");
    file.before = tagstore::TagStamp{1, 2, 3, 4, 5};
    GetParam().fill(file);
    QString error;
    const std::optional<QByteArray> record = FileRecord(0, file, error);
    ASSERT_TRUE(record) << error.toStdString();
    const QByteArray journal = JournalHead() + HeaderRecord(batch) + *record + ReadyRecord();

    const std::optional<JournalBatch> read = ParseJournal(journal, error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->files.size(), 1);
    EXPECT_TRUE(read->files[0] == file);
    EXPECT_TRUE(read->ready);
    const std::optional<JournalBatch> counts = ParseJournal(journal, error, JournalDetail::Counts);
    ASSERT_TRUE(counts) << error.toStdString();
    EXPECT_EQ(counts->recorded, 1);
    EXPECT_EQ(counts->Pending(), 1);
}

const ExtremeList kExtremeLists[] = {
    {"NothingAtAll", [](JournalFile &) {}},
    {"ValueJustPastHalfAMebiunit",
     [](JournalFile &f) { f.oldTags[3] = QString(524'289, QLatin1Char('c')); }},
    {"ValueAsLongAsAListCanHold",
     [](JournalFile &f) { f.plannedTags[0] = QString(kMaxJournalTextUnits, QLatin1Char('t')); }},
    {"LoneSurrogatesAndNuls",
     [](JournalFile &f) {
         f.oldTags[0] = QString(QChar(0xD800)) + QChar(0) + QChar(0xDFFF) + QChar(0xFFFF);
     }},
    {"SeventyThousandItems",
     [](JournalFile &f) {
         for (quint32 i = 0; i < 70'000; ++i) {
             f.oldItems.push_back({0x4B455949U, std::string(1, char(i))});
         }
     }},
    {"ItemOfEightMebibytes",
     [](JournalFile &f) {
         f.oldItems.push_back({0x544D4349U, std::string(8U << 20, '\0')});
     }},
    // The three CSET states are told apart: none, this chunk, not known.
    {"NoCsetChunk", [](JournalFile &f) { f.oldCset = tagstore::CsetPayload(); }},
    {"CsetWithNulsAndOddSize",
     [](JournalFile &f) { f.oldCset = tagstore::CsetPayload(std::string("\xE9\xFD\0\0\x31", 5)); }},
    {"EmptyCsetChunk", [](JournalFile &f) { f.oldCset = tagstore::CsetPayload(std::string()); }},
    {"LargestCsetKept",
     [](JournalFile &f) {
         f.oldCset = tagstore::CsetPayload(std::string(tagstore::kMaxCsetBytes, '\x7F'));
     }},
    // The items a batch sets, in order, an empty text (a removal) and any id among them.
    {"PlannedItemsAndRecoding",
     [](JournalFile &f) {
         f.plannedItems = {{0x44524349U, u"2024-05-01"},
                           {0x59454B49U, u""},
                           {0x00FF0001U, std::u16string(1, char16_t(0xD800)) + u"\u00e9"}};
         f.plannedRecode = true;
     }},
};

INSTANTIATE_TEST_SUITE_P(Lists, JournalRoundTripTest, testing::ValuesIn(kExtremeLists),
                         [](const auto &info) { return std::string(info.param.name); });

// A written file's outcome keeps the list and CSET state the write left, byte for byte, when
// the write told them; one that did not tell them reads back as not known, never as empty.
TEST(JournalRecordTest, AnOutcomeKeepsTheListTheWriteLeft)
{
    JournalBatch batch;
    batch.id = 3;
    batch.fileCount = 3;
    QByteArray journal = JournalHead() + HeaderRecord(batch);
    QString error;
    for (qsizetype i = 0; i < 3; ++i) {
        JournalFile file;
        file.path = QStringLiteral("/videos/%1.avi").arg(i);
        file.before = tagstore::TagStamp{1, 2, 3, 4, 5};
        journal += *FileRecord(i, file, error);
    }
    journal += ReadyRecord();
    const TagTexts values{QStringLiteral("T")};
    common::BatchResult told{
        QStringLiteral("/videos/0.avi"), common::BatchOutcome::Written, {}, {}};
    told.stamp = tagstore::TagStamp{1, 2, 9, 4, 5};
    told.items = std::vector<tagstore::InfoItem>{{0x4D414E49U, std::string("T\0", 2)},
                                                 {0x44524349U, std::string("\xE9t\0", 3)}};
    told.cset = std::string("\xE4\x04\0\0\0\0\0\0", 8);
    common::BatchResult untold = told;
    untold.items.reset();
    untold.cset.reset();
    common::BatchResult emptied = told;
    emptied.items = std::vector<tagstore::InfoItem>();
    emptied.cset.reset();
    journal += OutcomeRecord(0, told, values) + OutcomeRecord(1, untold, values) +
               OutcomeRecord(2, emptied, values) + EndRecord(false);

    const std::optional<JournalBatch> read = ParseJournal(journal, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->files[0].newItems, told.items);
    EXPECT_EQ(read->files[0].newCset, told.cset);
    EXPECT_EQ(read->files[0].newTags, values);
    EXPECT_FALSE(read->files[1].newItems.has_value());
    EXPECT_EQ(read->files[2].newItems, std::vector<tagstore::InfoItem>());
    EXPECT_FALSE(read->files[2].newCset.has_value());
    // A read of stamps keeps none of it.
    const std::optional<JournalBatch> stamps = ParseJournal(journal, error, JournalDetail::Stamps);
    ASSERT_TRUE(stamps) << error.toStdString();
    EXPECT_FALSE(stamps->files[0].newItems.has_value());
}

TEST(JournalRecordTest, AListLargerThanAJournalHoldsRefusesTheBatchBeforeItsFirstFile)
{
    JournalFile file;
    file.path = QStringLiteral("/videos/a.avi");
    file.plannedTags[2] = QString(kMaxJournalTextUnits + 1, QLatin1Char('x'));
    QString error;
    EXPECT_FALSE(FileRecord(0, file, error));
    EXPECT_TRUE(error.contains(QStringLiteral("a.avi"))) << error.toStdString();

    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
    items[2].newTags[2] = file.plannedTags[2];
    const JournaledBatch save = ApplyJournaledBatch(f.journal, {}, items, f.tagCtrl, f.progress);
    EXPECT_TRUE(save.results.isEmpty());
    EXPECT_TRUE(save.refused.contains(QStringLiteral("c.avi"))) << save.refused.toStdString();
    EXPECT_EQ(f.Lists(), before);
    QString scanError;
    EXPECT_TRUE(f.journal.Scan(scanError).batches.isEmpty());
}

// Each file record names its kind; the kind read back is the one written, and one this
// program does not know fails the read with its number, in every detail, so that no file is
// taken back on the word of records it cannot understand.
TEST(JournalRecordTest, EachFileRecordKeepsItsKindAndAnUnknownKindIsNamed)
{
    JournalBatch batch;
    batch.id = 3;
    batch.fileCount = 1;
    JournalFile file;
    file.kind = RecordKindId::TagFields;
    file.path = QStringLiteral("/videos/a.avi");
    file.before = tagstore::TagStamp{1, 2, 3, 4, 5};
    file.oldTags[0] = QStringLiteral("Old");
    QString error;
    const std::optional<QByteArray> record = FileRecord(0, file, error);
    ASSERT_TRUE(record) << error.toStdString();
    const QByteArray journal = JournalHead() + HeaderRecord(batch) + *record + ReadyRecord();
    EXPECT_EQ(journal[8], 6);
    const std::optional<JournalBatch> read = ParseJournal(journal, error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->files.size(), 1);
    EXPECT_EQ(read->files[0].kind, RecordKindId::TagFields);
    EXPECT_TRUE(read->files[0] == file);

    const QByteArray unknown = WithFirstFileKind(journal, 200);
    for (const JournalDetail detail :
         {JournalDetail::Counts, JournalDetail::Stamps, JournalDetail::Full}) {
        error.clear();
        EXPECT_FALSE(ParseJournal(unknown, error, detail));
        EXPECT_EQ(error, QStringLiteral("it keeps files of a kind this program does not know "
                                        "(kind 200)"));
    }
    // A damaged kind byte is damage, not a kind.
    const QByteArray flipped = Flip(journal, FirstFileFrameAt(journal) + 12 + 9);
    EXPECT_FALSE(ParseJournal(flipped, error, JournalDetail::Counts));
    EXPECT_TRUE(error.contains(QStringLiteral("checksum mismatch"))) << error.toStdString();
}

} // namespace
} // namespace qm::undo

namespace qm::undo {
namespace {

// Journals of the first version (six fields, no count), the second (frames without a checksum
// of their length), the third (no CSET state), the fourth (no kind of file record) and the
// fifth (no planned items, no items after the write), each written by the quillmark-cli of its time
// for `set --title "New title" --comment Gone` of one file made by ffmpeg, tagged Clip / Ann:
// read as they were, alone and in a journal folder.
class OlderJournalTest : public testing::TestWithParam<int>
{};

TEST_P(OlderJournalTest, IsStillRead)
{
    const int version = GetParam();
    const QString path =
        QStringLiteral(QM_JOURNAL_DATA_DIR "/v%1/batch-000000000001-1.qmj").arg(version);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes[8], version);
    QString error;
    const std::optional<JournalBatch> batch = ParseJournal(bytes, error);
    ASSERT_TRUE(batch) << error.toStdString();
    EXPECT_TRUE(batch->ended);
    EXPECT_FALSE(batch->stopped || batch->journalFailed || batch->cut);
    EXPECT_EQ(batch->fields, 6); // the first version held six, and said nothing
    EXPECT_EQ(batch->info.summary, QStringLiteral("Title=\"New title\", Comment=\"Gone\""));
    ASSERT_EQ(batch->files.size(), 1);
    const JournalFile &clip = batch->files[0];
    EXPECT_EQ(clip.path, QStringLiteral("/tmp/v%1j/clip.avi").arg(version));
    if (version < 4) {
        EXPECT_FALSE(clip.oldCset.has_value()); // not known before the fourth version
    } else {
        ASSERT_TRUE(clip.oldCset.has_value());
        EXPECT_FALSE(clip.oldCset->has_value()); // ffmpeg's clip had no CSET chunk
    }
    EXPECT_EQ(clip.oldTags,
              (TagTexts{QStringLiteral("Clip"), QStringLiteral("Ann"), {}, {}, {}, {}}));
    EXPECT_EQ(clip.plannedTags, (TagTexts{QStringLiteral("New title"),
                                          QStringLiteral("Ann"),
                                          {},
                                          QStringLiteral("Gone"),
                                          {},
                                          {}}));
    EXPECT_EQ(clip.oldItems.size(), 3U);
    ASSERT_TRUE(clip.outcome);
    EXPECT_EQ(*clip.outcome, common::BatchOutcome::Written);
    EXPECT_EQ(clip.newTags, clip.plannedTags);
    // Cut anywhere, it reads as the batch up to there, never as damage.
    for (qsizetype size = 12; size < bytes.size(); ++size) {
        const std::optional<JournalBatch> part = ParseJournal(bytes.left(size), error);
        if (part) {
            EXPECT_FALSE(part->ended);
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("no header"))) << error.toStdString();
        }
    }

    test::TempFolder folder;
    const QString journalFolder = QString::fromStdU16String((folder / "journal").u16string());
    ASSERT_TRUE(QDir().mkpath(journalFolder));
    ASSERT_TRUE(QFile::copy(path, journalFolder + QStringLiteral("/batch-000000000001-1.qmj")));
    SaveJournal journal(journalFolder);
    const JournalScan scan = journal.Scan(error, JournalDetail::Counts);
    ASSERT_TRUE(scan.problems.isEmpty()) << scan.problems.join(u'\n').toStdString();
    const QList<HistoryEntry> history = History(scan);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].written, 1);
    EXPECT_EQ(history[0].state, UndoState::Done);
    // The next batch follows it in the same folder, in the new version.
    const auto next = journal.Begin({}, 0, error);
    ASSERT_TRUE(next) << error.toStdString();
    EXPECT_EQ(next->Id(), 2);
}

INSTANTIATE_TEST_SUITE_P(Versions, OlderJournalTest, testing::Values(1, 2, 3, 4, 5),
                         [](const auto &info) { return "Version" + std::to_string(info.param); });

// A batch journaled by a program that knew fewer fields never wrote the others: its undo or
// redo leaves in them what the file holds now, rather than the empty texts the journal lacks.
TEST(JournalRecordTest, FieldsAJournalDoesNotHoldKeepTheFilesValues)
{
    constexpr int kAll = qm::tagstore::kFieldCount;
    TagTexts now;
    TagTexts journaled;
    for (int k = 0; k < kAll; ++k) {
        now[static_cast<std::size_t>(k)] = QStringLiteral("now %1").arg(k);
        journaled[static_cast<std::size_t>(k)] = QStringLiteral("batch %1").arg(k);
    }
    // Fields the journal holds; the rest come from the file.
    for (const int fields : {kAll, kAll - 1, 1, 0}) {
        TagTexts values = journaled;
        KeepFieldsAfter(fields, now, values);
        for (int k = 0; k < kAll; ++k) {
            const std::size_t at = static_cast<std::size_t>(k);
            EXPECT_EQ(values[at], k < fields ? journaled[at] : now[at]) << fields << ' ' << k;
        }
    }
}

} // namespace
} // namespace qm::undo
