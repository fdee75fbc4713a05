// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/rename_plan.h"

#include "common/core/path_text.h"
#include "tagstore/file_ops.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

/// Readable QString values in test failures.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm::editor {
namespace {

using qm::common::BatchItem;

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a sound read in which the read and its result hold the same tags. The size is a number of
// its own, so that the stamp passed on by the plan is not just a default one.
qm::common::FileRead ReadOf(const TagTexts &tags)
{
    auto result = std::make_shared<qm::tagstore::ReadResult>();
    result->status = qm::tagstore::TagStatus::Read;
    result->tags = ToTagSet(tags);
    result->stamp.size = 1234;
    qm::common::FileRead read;
    read.tags = tags;
    read.result = result;
    return read;
}

TEST(PlanRename, KeepsTheFolderAndTheExtensionAsTheyAre)
{
    const qm::common::FileRead read = ReadOf({S("Sea"), S("Ann")});
    // The base name ends at the last dot, so "clip 1.x" is replaced and ".AVI" stays. The counter
    // runs from 1 in steps of 1 by default, so position 4 gives 5.
    const BatchItem item = PlanRename(read, S("/v/clip 1.x.AVI"), 4, {S("{Author} - {Title} {C}")});
    EXPECT_EQ(item.refusal, QString());
    EXPECT_EQ(item.renameTo, S("/v/Ann - Sea 5.AVI"));
    EXPECT_EQ(item.path, S("/v/clip 1.x.AVI"));
    EXPECT_EQ(item.position, 4);
    EXPECT_EQ(item.stamp, read.Stamp());
    EXPECT_EQ(item.read, read.result);
    EXPECT_EQ(item.oldTags, read.tags);
    // A rename writes no tag.
    EXPECT_EQ(item.newTags, *read.tags);

    // A name without a dot gets no extension, and a plan that gives back the present name is not
    // refused.
    EXPECT_EQ(PlanRename(read, S("/v/noext"), 0, {S("{Title}")}).renameTo, S("/v/Sea"));
    EXPECT_EQ(PlanRename(read, S("/v/Sea.avi"), 0, {S("{Title}")}).renameTo, S("/v/Sea.avi"));
}

TEST(PlanRename, RefusesWithTheReason)
{
    qm::common::FileRead unread;
    unread.error = S("The file is damaged");
    EXPECT_EQ(PlanRename(unread, S("/v/a.avi"), 0, {S("{Title}")}).refusal, unread.error);

    struct Case
    {
        const char *name;
        QString path;
        QString templ;
        /// A piece of the refusal that names its cause; empty: not refused.
        const char *names;
    };
    // 250 two-byte letters and ".avi": 125 fit with the extension in 255 bytes, 126 do not.
    const QString longTitle(250, QChar(0xe9));
    // Without a genre " {Genre}. " comes to " . ", and trimming leaves nothing of it. In the
    // 255-byte case the letter x fills the last place: 125 * 2 + 1 + 4. A name that is not UTF-8
    // matters when {F} puts it in; "{Title1-3}" keeps nothing of it but ".avi".
    const Case cases[] = {
        {"empty after trimming", S("/v/a.avi"), S(" {Genre}. "), "empty"},
        {"255 bytes", S("/v/a.avi"), S("{Title1-125}x"), ""},
        {"256 bytes", S("/v/a.avi"), S("{Title1-126}"), "256 bytes"},
        {"{F} of a name not UTF-8", PathFromBytes("/v/\xe9t\xe9.avi"), S("{F}"), "UTF-8"},
        {"name not UTF-8 left out", PathFromBytes("/v/\xe9t\xe9.avi"), S("{Title1-3}"), ""},
        {"a template that leaves the folder", S("/v/a.avi"), S("../{Title}"), "folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BatchItem item = PlanRename(ReadOf({longTitle}), c.path, 0, {c.templ});
        // Every text contains the empty one, so for the accepted cases it is the next check that
        // tells: renameTo is filled in just when there is no refusal.
        EXPECT_TRUE(item.refusal.contains(S(c.names))) << item.refusal.toStdString();
        EXPECT_EQ(item.renameTo.isEmpty(), *c.names != 0);
    }
}

/// A temporary folder of empty files, and renames planned in it.
class CheckRenameTargetsTest : public ::testing::Test
{
protected:
    // Runs before each test, which gets a folder of its own. A failed ASSERT directly in here
    // keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
            Make(S(name));
        }
    }

    QString Path(const QString &name) const { return m_dir.path() + u'/' + name; }
    // Returns void because ASSERT_TRUE needs a function that does. The file is left empty and is
    // closed when the QFile goes out of scope.
    void Make(const QString &name) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    BatchItem Rename(const char *from, const char *to) const
    {
        BatchItem item;
        item.path = Path(S(from));
        item.renameTo = Path(S(to));
        return item;
    }
    // Takes the list by value because CheckRenameTargets writes its refusals and renameVia into
    // the items it is given. The names are checked against the real files of the folder.
    QList<BatchItem> Check(QList<BatchItem> items) const
    {
        CheckRenameTargets(items, qm::tagstore::SystemFileOps());
        return items;
    }

    QTemporaryDir m_dir;
};

TEST_F(CheckRenameTargetsTest, NeverPlansOntoANameThatIsTaken)
{
    struct Case
    {
        const char *name;
        QList<BatchItem> items;
        /// Per item, a piece of its refusal that names the cause; empty: not refused.
        QList<const char *> names;
        /// An item the plan refused already (it keeps its name), or -1.
        int refusedAhead = -1;
    };
    // Names count as they are before any rename: in the chain a.avi may not take "b.avi" although
    // that file moves away, and a swap is refused on both sides. New names that differ only in
    // letter case collide as well. An item whose new name is its present one is accepted.
    const Case cases[] = {
        {"free", {Rename("a.avi", "x.avi"), Rename("b.avi", "b.avi")}, {"", ""}},
        {"another file's name", {Rename("a.avi", "b.avi")}, {"\"b.avi\" exists"}},
        {"a chain", {Rename("a.avi", "b.avi"), Rename("b.avi", "x.avi")}, {"\"b.avi\"", ""}},
        {"a swap",
         {Rename("a.avi", "b.avi"), Rename("b.avi", "a.avi")},
         {"\"b.avi\"", "\"a.avi\""}},
        {"two onto one",
         {Rename("a.avi", "x.avi"), Rename("b.avi", "x.avi"), Rename("c.avi", "y.avi")},
         {"new name of \"b.avi\"", "new name of \"a.avi\"", ""}},
        {"two onto names that differ in case",
         {Rename("a.avi", "X.avi"), Rename("b.avi", "x.AVI")},
         {"new name of \"b.avi\"", "new name of \"a.avi\""}},
        {"onto a file of the batch in another case",
         {Rename("a.avi", "C.avi"), Rename("c.avi", "c.avi")},
         {"is the name of \"c.avi\"", ""}},
        {"a refused item takes no name",
         {Rename("a.avi", "x.avi"), Rename("b.avi", "x.avi")},
         {"", "unread"},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<BatchItem> items = c.items;
        if (c.refusedAhead >= 0) {
            // Stands in the place of a refusal made while planning. The check must leave its text
            // as it is and let the other item have x.avi.
            items[c.refusedAhead].refusal = S("unread");
        }
        items = Check(items);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString expected = S(c.names[i]);
            EXPECT_EQ(items[i].refusal.isEmpty(), expected.isEmpty())
                << i << ": " << items[i].refusal.toStdString();
            EXPECT_TRUE(items[i].refusal.contains(expected)) << items[i].refusal.toStdString();
            // None of these cases changes only the letter case of a file's own name, so none needs
            // a name in between.
            EXPECT_EQ(items[i].renameVia, QString());
        }
    }
}

// A template without a counter sends a whole folder onto one name: each file names a few of
// the others and counts the rest, so that the plan stays linear in the batch, not quadratic.
TEST_F(CheckRenameTargetsTest, AThousandOntoOneNameNameAFewAndCountTheRest)
{
    QList<BatchItem> items;
    for (int i = 0; i < 1000; ++i) {
        // Gives f0000.avi to f0999.avi, none of which is created in the folder. The byte array has
        // to live until Rename has read its data.
        const QByteArray from = QStringLiteral("f%1.avi").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
        items.append(Rename(from.constData(), "same.avi"));
    }
    items = Check(items);
    for (const BatchItem &item : items) {
        // Each file has 999 others; less the three that are named, 996 are left to count.
        ASSERT_TRUE(item.refusal.contains(S("and 996 more files"))) << item.refusal.toStdString();
        EXPECT_LT(item.refusal.size(), 400);
    }
    EXPECT_TRUE(items[0].refusal.contains(S("new name of \"f0001.avi\", \"f0002.avi\", "
                                            "\"f0003.avi\" and 996 more files")))
        << items[0].refusal.toStdString();
}

TEST_F(CheckRenameTargetsTest, ACaseChangeGoesThroughAFreeName)
{
    // Takes the first candidate for the name in between, so the search for a.avi has to go on to
    // number 2.
    Make(S(".A.avi.quillmark-rename-1"));
    const QList<BatchItem> items = Check({Rename("a.avi", "A.avi"), Rename("b.avi", "b.AVI")});
    ASSERT_EQ(items[0].refusal, QString());
    ASSERT_EQ(items[1].refusal, QString());
    EXPECT_EQ(items[0].renameVia, Path(S(".A.avi.quillmark-rename-2")));
    EXPECT_EQ(items[1].renameVia, Path(S(".b.AVI.quillmark-rename-1")));
    // The name in between is only planned; the check creates no file under it.
    EXPECT_FALSE(QFile::exists(items[1].renameVia));
}

TEST_F(CheckRenameTargetsTest, ASecondNameOfTheSameFileIsRefused)
{
    std::error_code error;
    // Makes h.avi a second directory entry for the same data as a.avi, not a file of its own.
    // Where the file system cannot do that, the test is skipped.
    std::filesystem::create_hard_link(ToStdPath(Path(S("a.avi"))), ToStdPath(Path(S("h.avi"))),
                                      error);
    if (error) {
        GTEST_SKIP() << "no hard links here: " << error.message();
    }
    const QList<BatchItem> items = Check({Rename("a.avi", "h.avi")});
    EXPECT_TRUE(items[0].refusal.contains(S("hard link"))) << items[0].refusal.toStdString();
}

} // namespace
} // namespace qm::editor
