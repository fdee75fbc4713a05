// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/undo_question.h"
#include "common/core/app_translators.h"
#include "undo/core/undo_plan.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Six tag values, the fields not named empty: {{3, "cut"}} is a Comment "cut".
TagTexts Tags(std::initializer_list<std::pair<int, const char *>> fields)
{
    // Fields that no pair names keep their default value, which stands for an empty tag. The
    // number in a pair is used directly as the index, so it must lie in 0 to 5; if a field is
    // named twice, the later value wins.
    TagTexts tags;
    for (const auto &[field, value] : fields) {
        tags[static_cast<std::size_t>(field)] = QString::fromUtf8(value);
    }
    return tags;
}

// A file that holds `now` and gets `back` from the undo; `now` none: not read.
qm::common::BatchItem Item(const char *path, std::optional<TagTexts> now, const TagTexts &back)
{
    qm::common::BatchItem item;
    item.path = QString::fromUtf8(path);
    // An empty optional stays empty here, which is how a test says that the tags now in the file
    // are unknown, as opposed to read and found empty.
    item.oldTags = std::move(now);
    item.newTags = back;
    return item;
}

// Shorthand for a file where only the title matters: index 0 is the title, and the other five
// values are empty on both sides, so they never count as a change.
qm::common::BatchItem Item(const char *path, const char *now, const char *back)
{
    return Item(path, Tags({{0, now}}), Tags({{0, back}}));
}

// What the question says below its heading (which holds the time, in the user's format).
QString Body(const QString &question)
{
    // The newline found is kept, so a body starts with two of them: the end of the heading and the
    // blank line below it. Without a newline, indexOf gives -1 and mid returns the whole text, so
    // the comparison fails showing all of it.
    return question.mid(question.indexOf(u'\n'));
}

constexpr int kTitle = 0;
constexpr int kComment = 3;
constexpr int kGenre = 5;

TEST(UndoQuestion, NamesTheKindOfBatchButNotTheTemplatesItWasMadeWith)
{
    struct Case
    {
        qm::undo::BatchKind kind;
        const char *heading;
    };
    for (const Case &c : {Case{qm::undo::BatchKind::Save, "Undo the save of "},
                          Case{qm::undo::BatchKind::Import, "Undo the import of "},
                          Case{qm::undo::BatchKind::Undo, "Undo the undo of "},
                          Case{qm::undo::BatchKind::Redo, "Undo the redo of "}}) {
        qm::undo::UndoPlan plan;
        plan.target.info.kind = c.kind;
        // The braces occur in the summary alone, not in the path or the tags of the item, so
        // finding them in the question can only mean that the summary was put into it.
        plan.target.info.summary = QStringLiteral("Title=\"{F}\", Comment=\"\"");
        plan.items = {Item("/v/a.avi", "New", "Old")};
        const QString text = qm::browser::UndoQuestion(plan);
        // Only the start is compared, because the time that follows depends on the locale.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.heading))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("{F}"))) << text.toStdString();
    }
}

TEST(UndoQuestion, ListsTheValuesEachFileGetsBackAndCountsTheValuesRemovedPerField)
{
    struct Case
    {
        const char *name;
        QList<qm::common::BatchItem> items;
        const char *body;
    };
    // In the second case all three files hold a comment and get none back, hence 3 files for
    // Comment. Title counts only x1.avi: x2.avi gets "T" instead, and x3.avi had no title to lose.
    // In the third case nothing is counted as removed, since an unread value can't be said to be
    // lost.
    const Case cases[] = {
        {"only the fields that change, of the files whose tags change",
         {Item("/v/a.avi", Tags({{kTitle, "New"}, {kGenre, "Drama"}}),
               Tags({{kTitle, "Old"}, {kComment, "first cut"}, {kGenre, "Drama"}})),
          Item("/v/same.avi", "Same", "Same")},
         "\n\nThese files get their old tags back:\n"
         "a.avi: Title \"Old\", Comment \"first cut\"\n"
         "1 file gets back its old tag list, which reads the same."},
        {"a value there now and empty after is counted in its field, in field order",
         {Item("/v/x1.avi", Tags({{kTitle, "Holiday 1"}, {kComment, "cut"}}), Tags({})),
          Item("/v/x2.avi", Tags({{kTitle, "Holiday 2"}, {kComment, "cut"}}),
               Tags({{kTitle, "T"}})),
          Item("/v/x3.avi", Tags({{kComment, "cut"}}), Tags({{kGenre, "Drama"}}))},
         "\n\nTitle is removed from 1 file.\nComment is removed from 3 files.\n\n"
         "These files get their old tags back:\n"
         "x1.avi: Title \"\", Comment \"\"\n"
         "x2.avi: Title \"T\", Comment \"\"\n"
         "x3.avi: Comment \"\", Genre \"Drama\""},
        {"a file whose tags now were not read shows every value and loses none known",
         {Item("/v/u.avi", std::nullopt, Tags({{kTitle, "T"}}))},
         "\n\nThese files get their old tags back:\n"
         "u.avi: Title \"T\", Author \"\", Copyright \"\", Comment \"\", Category \"\", "
         "Genre \"\""},
        {"no file", {}, "\n\nNo file can be given its tags back."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qm::undo::UndoPlan plan;
        plan.items = c.items;
        EXPECT_EQ(Body(qm::browser::UndoQuestion(plan)).toStdString(), c.body);
    }
}

// A batch whose journal was cut before it named every file: the question says how many files
// cannot be told, before the user answers.
TEST(UndoQuestion, CountsTheFilesACutJournalNoLongerNames)
{
    qm::undo::UndoPlan plan;
    plan.items = {Item("/v/a.avi", "New", "Old")};
    // Both forms are checked, singular and plural, as they differ in more than the number ("it"
    // against "them"). The explicit qsizetype gives both pairs the same type, which the braced
    // list needs.
    for (const auto &[lost, line] :
         {std::pair{qsizetype(1), "1 file of the batch cannot be accounted for: its journal was "
                                  "cut short before it named it."},
          std::pair{qsizetype(12), "12 files of the batch cannot be accounted for: its "
                                   "journal was cut short before it named them."}}) {
        plan.lost = lost;
        // Matching the end with its blank line also pins the place of this sentence: a paragraph
        // of its own after the list of files.
        EXPECT_TRUE(qm::browser::UndoQuestion(plan).endsWith(QStringLiteral("\n\n") +
                                                             QString::fromUtf8(line)))
            << qm::browser::UndoQuestion(plan).toStdString();
    }
    plan.lost = 0;
    EXPECT_FALSE(qm::browser::UndoQuestion(plan).contains(QStringLiteral("accounted")));
}

TEST(UndoQuestion, ListsTwentyFilesThenCountsTheOthers)
{
    struct Case
    {
        int files;
        const char *last;
    };
    // Twenty is the limit when the caller passes none. At 20 files the last line is still a file,
    // numbered from 0 and so f19.avi; at 21 one is left over, at 25 five.
    for (const Case &c : {Case{20, "f19.avi: Title \"back\""}, Case{21, "and 1 more file"},
                          Case{25, "and 5 more files"}}) {
        SCOPED_TRACE(c.files);
        qm::undo::UndoPlan plan;
        for (int i = 0; i < c.files; ++i) {
            plan.items.append(Item(qPrintable(QStringLiteral("/v/f%1.avi").arg(i)), "now", "back"));
        }
        const QStringList lines = qm::browser::UndoQuestion(plan).split(u'\n');
        // Only lines of files contain ".avi: ", so the closing count of further files isn't
        // included.
        EXPECT_EQ(lines.filter(QStringLiteral(".avi: ")).size(), std::min(c.files, 20));
        EXPECT_EQ(lines.last().toStdString(), c.last);
    }
}

TEST(UndoQuestion, CountsTheFilesPastTheFirstOnes)
{
    qm::undo::UndoPlan plan;
    for (int i = 0; i < 4; ++i) {
        plan.items.append(Item("/v/a.avi", "a", "b"));
    }
    // This file gets back equal tags, so it takes no place in the list: of the four changing files
    // three are shown and "1 more" is the fourth, while this one is told of separately.
    plan.items.append(Item("/v/s.avi", "s", "s"));
    plan.leftAlone.append({QStringLiteral("/v/c.avi"), qm::common::BatchOutcome::Refused,
                           QStringLiteral("changed by another program"), std::nullopt});
    const QString text = qm::browser::UndoQuestion(plan, 3);
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "a.avi: Title \"b\"\nand 1 more file\n1 file gets back its old tag list, which reads "
        "the same.\n\nThese files are left alone:\nc.avi: changed by another program")))
        << text.toStdString();
}

// A file renamed by the batch: it is now `now` and gets `back` from the undo.
qm::common::BatchItem Renamed(const QString &now, const QString &back)
{
    qm::common::BatchItem item;
    item.path = QStringLiteral("/v/") + now;
    // The path is the name the file has now, since the undo starts from there. Both tag members
    // are left unset.
    item.renameTo = QStringLiteral("/v/") + back;
    return item;
}

// The undo of a renaming weighs names, never tags: a rename item carries no tag values, and
// a question that read them would tell of values the undo never touches.
TEST(UndoQuestion, ARenamingListsEachFileAsNewNameToOldName)
{
    const qm::common::BatchResult gone{
        QStringLiteral("/v/Gone.avi"), qm::common::BatchOutcome::Refused,
        QStringLiteral("it no longer has the name it was given"), std::nullopt};
    const auto many = [](int files) {
        QList<qm::common::BatchItem> items;
        for (int i = 0; i < files; ++i) {
            // The two numbers are one apart on purpose: the twentieth file, i = 19, must read
            // "Trip 20.avi" to "f19.avi", so a mix-up of the two names or a wrong cut-off shows.
            items.append(Renamed(QStringLiteral("Trip %1.avi").arg(i + 1),
                                 QStringLiteral("f%1.avi").arg(i)));
        }
        return items;
    };
    struct Case
    {
        const char *name;
        qm::undo::BatchKind kind;
        QList<qm::common::BatchItem> items;
        QList<qm::common::BatchResult> leftAlone;
        // Null for the long list, which is checked by its line count and last two lines instead.
        const char *text;
    };
    const Case cases[] = {
        {"names and a file left alone",
         qm::undo::BatchKind::Rename,
         {Renamed(QStringLiteral("Holiday.avi"), QStringLiteral("a.avi")),
          Renamed(QStringLiteral("WORK.AVI"), QStringLiteral("work.AVI"))},
         {gone},
         "Undo the renaming of \n\nThese files get their old names back:\n"
         "Holiday.avi \u2192 a.avi\nWORK.AVI \u2192 work.AVI\n\n"
         "These files are left alone:\nGone.avi: it no longer has the name it was given"},
        {"the undo of an undo of a renaming",
         qm::undo::BatchKind::Undo,
         {Renamed(QStringLiteral("a.avi"), QStringLiteral("Holiday.avi"))},
         {},
         "Undo the undo of \n\nThese files get their old names back:\n"
         "a.avi \u2192 Holiday.avi"},
        {"nothing to rename",
         qm::undo::BatchKind::Rename,
         {},
         {gone},
         "Undo the renaming of \n\nNo file can be given its name back.\n\n"
         "These files are left alone:\nGone.avi: it no longer has the name it was given"},
        {"twenty files, then how many more", qm::undo::BatchKind::Rename, many(22), {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qm::undo::UndoPlan plan;
        // This kind selects names over tags, while the kind of the target below only words the
        // heading. The second case needs both: its heading speaks of an undo, yet its list shows
        // names.
        plan.kind = qm::undo::RecordKindId::Rename;
        plan.target.info.kind = c.kind;
        plan.items = c.items;
        plan.leftAlone = c.leftAlone;
        QString text = qm::browser::UndoQuestion(plan);
        EXPECT_FALSE(text.contains(QStringLiteral("Title"))) << text.toStdString();
        if (c.text == nullptr) {
            const QStringList lines = text.split(u'\n');
            EXPECT_EQ(lines.filter(QStringLiteral(" \u2192 ")).size(), 20);
            EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Trip 20.avi \u2192 f19.avi"));
            EXPECT_EQ(lines.last(), QStringLiteral("and 2 more files"));
            continue;
        }
        // The heading holds the time, in the user's format.
        const QString body = Body(text);
        // Cuts out the time by joining the text up to and including the first " of " to the body.
        // For "Undo the renaming of " that is 17 + 4 = 21 characters.
        EXPECT_EQ(text.left(text.indexOf(QStringLiteral(" of ")) + 4) + body,
                  QString::fromUtf8(c.text));
    }
}

/// The question under a German translation, which needs an application object.
class UndoQuestionGerman : public ::testing::Test
{
protected:
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives. These
    // members must therefore stay declared before m_app, so that they are built before it and
    // destroyed after it.
    int m_argc = 1;
    // Thirteen characters and the terminating null.
    char m_name[14] = "undo_question";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
};

TEST_F(UndoQuestionGerman, NamesTheFieldsInTheUsersLanguage)
{
    const AppTranslators german{QLocale(QStringLiteral("de_DE"))};
    // Stops here if the translation didn't load; the comparisons below would otherwise fail
    // against English text and hide the cause.
    ASSERT_TRUE(german.ProgramTranslated());
    qm::undo::UndoPlan plan;
    plan.items = {
        Item("/v/x1.avi", Tags({{kTitle, "Neu"}, {kComment, "cut"}}), Tags({{kTitle, "Alt"}})),
        Item("/v/x2.avi", Tags({{kComment, "cut"}}), Tags({}))};
    const QString text = qm::browser::UndoQuestion(plan);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Das Speichern vom "))) << text.toStdString();
    // Both files lose a comment, hence the plural "2 Dateien"; the title of x1.avi is replaced,
    // not removed, so it has no such line.
    EXPECT_EQ(Body(text).toStdString(), "\n\nKommentar wird aus 2 Dateien entfernt.\n\n"
                                        "Diese Dateien bekommen ihre alten Tags zurück:\n"
                                        "x1.avi: Titel \"Alt\", Kommentar \"\"\n"
                                        "x2.avi: Kommentar \"\"");
}

} // namespace
