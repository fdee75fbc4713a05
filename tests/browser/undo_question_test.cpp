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
    item.oldTags = std::move(now);
    item.newTags = back;
    return item;
}

qm::common::BatchItem Item(const char *path, const char *now, const char *back)
{
    return Item(path, Tags({{0, now}}), Tags({{0, back}}));
}

// What the question says below its heading (which holds the time, in the user's format).
QString Body(const QString &question)
{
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
        plan.target.info.summary = QStringLiteral("Title=\"{F}\", Comment=\"\"");
        plan.items = {Item("/v/a.avi", "New", "Old")};
        const QString text = qm::browser::UndoQuestion(plan);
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
    for (const auto &[lost, line] :
         {std::pair{qsizetype(1), "1 file of the batch cannot be accounted for: its journal was "
                                  "cut short before it named it."},
          std::pair{qsizetype(12), "12 files of the batch cannot be accounted for: its "
                                   "journal was cut short before it named them."}}) {
        plan.lost = lost;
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
    for (const Case &c : {Case{20, "f19.avi: Title \"back\""}, Case{21, "and 1 more file"},
                          Case{25, "and 5 more files"}}) {
        SCOPED_TRACE(c.files);
        qm::undo::UndoPlan plan;
        for (int i = 0; i < c.files; ++i) {
            plan.items.append(Item(qPrintable(QStringLiteral("/v/f%1.avi").arg(i)), "now", "back"));
        }
        const QStringList lines = qm::browser::UndoQuestion(plan).split(u'\n');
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
    plan.items.append(Item("/v/s.avi", "s", "s"));
    plan.leftAlone.append({QStringLiteral("/v/c.avi"), qm::common::BatchOutcome::Refused,
                           QStringLiteral("changed by another program"), std::nullopt});
    const QString text = qm::browser::UndoQuestion(plan, 3);
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "a.avi: Title \"b\"\nand 1 more file\n1 file gets back its old tag list, which reads "
        "the same.\n\nThese files are left alone:\nc.avi: changed by another program")))
        << text.toStdString();
}

/// The question under a German translation, which needs an application object.
class UndoQuestionGerman : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_name[14] = "undo_question";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
};

TEST_F(UndoQuestionGerman, NamesTheFieldsInTheUsersLanguage)
{
    const AppTranslators german{QLocale(QStringLiteral("de_DE"))};
    ASSERT_TRUE(german.ProgramTranslated());
    qm::undo::UndoPlan plan;
    plan.items = {
        Item("/v/x1.avi", Tags({{kTitle, "Neu"}, {kComment, "cut"}}), Tags({{kTitle, "Alt"}})),
        Item("/v/x2.avi", Tags({{kComment, "cut"}}), Tags({}))};
    const QString text = qm::browser::UndoQuestion(plan);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Das Speichern vom "))) << text.toStdString();
    EXPECT_EQ(Body(text).toStdString(), "\n\nKommentar wird aus 2 Dateien entfernt.\n\n"
                                        "Diese Dateien bekommen ihre alten Tags zurück:\n"
                                        "x1.avi: Titel \"Alt\", Kommentar \"\"\n"
                                        "x2.avi: Kommentar \"\"");
}

} // namespace
