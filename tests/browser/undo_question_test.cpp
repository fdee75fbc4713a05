// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/undo_question.h"
#include "undo/core/undo_plan.h"

#include <gtest/gtest.h>

namespace {

qm::common::BatchItem Item(const char *path, const char *now, const char *back)
{
    qm::common::BatchItem item;
    item.path = QString::fromUtf8(path);
    item.oldTags = TagTexts{QString::fromUtf8(now)};
    item.newTags = TagTexts{QString::fromUtf8(back)};
    return item;
}

TEST(UndoQuestion, NamesTheKindOfBatchAndListsOnlyFilesWhoseTagsChange)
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
        plan.target.info.summary = QStringLiteral("import tags.csv");
        plan.items = {Item("/v/Holiday 01.avi", "New", "Old"),
                      Item("/v/Holiday 03.avi", "Same", "Same"),
                      Item("/v/Holiday 04.avi", "x", "")};
        const QString text = qm::browser::UndoQuestion(plan);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.heading))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\nimport tags.csv\n\nThese files get their old "
                                                 "tags back:\nHoliday 01.avi: Title \"Old\"\n"
                                                 "Holiday 04.avi: Title \"\"\n1 file gets back its "
                                                 "old tag list, which reads the same.")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Holiday 03"))) << text.toStdString();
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

} // namespace
