// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/template_guard.h"

#include "common/core/batch_core.h"
#include "editor/core/preview_refresh.h"

#include <gtest/gtest.h>

#include <new>

using namespace qm::editor;

namespace {

constexpr qsizetype kMiB = 1 << 20;

const QString kTooLong = QStringLiteral(
    "The template of Title could make a value longer than a tag can hold (16 MiB); the file "
    "was not changed.");
const QString kNoMemory = QStringLiteral(
    "There was not enough memory to work out the new values; the file was not changed.");

// Old values of the given lengths (in units), Title first; each call counted.
struct Olds
{
    std::array<qsizetype, 6> lengths{};
    int calls = 0;

    OldValueSource Source()
    {
        return [this](int field) {
            ++calls;
            return QString(lengths[static_cast<std::size_t>(field)], u'x');
        };
    }
};

// A source whose old values cannot be held: memory runs out as the template takes them.
QString NoMemory(int)
{
    throw std::bad_alloc();
}

} // namespace

// The bound holds back what could pass 16 MiB, and only that: each "{N}" adds the old value,
// a replacement that grows the text grows the bound with it.
TEST(TemplateGuard, RefusesOnlyTemplatesThatCouldOutgrowATag)
{
    struct Case
    {
        const char *name;
        QString title;
        qsizetype oldTitle;
        QString search, replace;
        bool applyReplace;
        bool refused;
    };
    const QString n16 = QStringLiteral("{N}").repeated(16);
    const QString big = QString(5 * kMiB, u'a');
    const Case cases[] = {
        {"sixteen copies of a small value", n16, 1000, {}, {}, false, false},
        {"sixteen copies of a 1 MiB value", n16, kMiB, {}, {}, false, true},
        {"one copy of 15 MiB", QStringLiteral("{N}"), 15 * kMiB, {}, {}, false, false},
        {"a counter beside it", QStringLiteral("{N}{C}"), 16 * kMiB - 10, {}, {}, false, true},
        {"text that a replacement grows fourfold", big, 0, QStringLiteral("a"),
         QStringLiteral("aaaa"), true, true},
        {"the same replacement not applied to Title", big, 0, QStringLiteral("a"),
         QStringLiteral("aaaa"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExpansionSettings settings;
        settings.templates[0] = c.title;
        settings.searchText = c.search;
        settings.replaceText = c.replace;
        settings.applyCaseAndReplace[0] = c.applyReplace;
        Olds olds;
        olds.lengths[0] = c.oldTitle;
        EXPECT_EQ(OversizeTemplateRefusal(settings, 0, QStringLiteral("clip"), olds.Source()),
                  c.refused ? kTooLong : QString());
    }
}

TEST(TemplateGuard, AsksForTheOldValueOnlyWhenTheTemplateTakesIt)
{
    ExpansionSettings settings;
    settings.templates[0] = QStringLiteral("{F} {C}");
    Olds olds;
    olds.lengths[0] = 20 * kMiB;
    EXPECT_TRUE(
        OversizeTemplateRefusal(settings, 0, QStringLiteral("clip"), olds.Source()).isEmpty());
    EXPECT_EQ(olds.calls, 0);
}

// A write gets every value, or none and why: a template that could outgrow a tag is refused
// before anything is expanded, and running out of memory is an answer, not a crash.
TEST(TemplateGuard, ExpandForWriteGivesValuesOrTheReason)
{
    ExpansionSettings settings;
    settings.templates[0] = QStringLiteral("{F} {C}");
    settings.templates[3] = QStringLiteral("{N}!");
    Olds olds;
    olds.lengths[3] = 2;
    QString reason;
    const std::optional<TagTexts> values =
        ExpandForWrite(settings, QStringLiteral("/v/clip.avi"), 4, olds.Source(), reason);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], QStringLiteral("clip 5"));
    EXPECT_EQ((*values)[3], QStringLiteral("xx!"));
    EXPECT_TRUE(reason.isEmpty());

    settings.templates[0] = QStringLiteral("{N}").repeated(17);
    olds.lengths[0] = kMiB;
    EXPECT_FALSE(ExpandForWrite(settings, QStringLiteral("/v/clip.avi"), 0, olds.Source(), reason));
    EXPECT_EQ(reason, kTooLong);

    settings.templates[0] = QStringLiteral("{N}");
    EXPECT_FALSE(ExpandForWrite(settings, QStringLiteral("/v/clip.avi"), 0, NoMemory, reason));
    EXPECT_EQ(reason, kNoMemory);

    bool nameRefused = false;
    EXPECT_FALSE(ExpandFieldForPreview(settings, 0, QStringLiteral("clip"), 0, NoMemory,
                                       &nameRefused, reason));
    EXPECT_EQ(reason, kNoMemory);
}

// The editor's preview: a row whose values must not be worked out shows why, and the save
// refuses its file with the same words; the other rows are worked out as ever.
TEST(TemplateGuard, ThePreviewShowsTheRefusalAndTheSaveKeepsItsFileAsItIs)
{
    const QStringList paths{QStringLiteral("/v/huge.avi"), QStringLiteral("/v/small.avi")};
    PreviewModel model;
    model.SetFiles(paths);
    PreviewRefresh refresh(model, [](const QString &path) {
        qm::common::FileRead read;
        read.tags = TagTexts{QString(path.contains(QStringLiteral("huge")) ? kMiB : 3, u't')};
        auto seen = std::make_shared<qm::tagstore::ReadResult>();
        seen->status = qm::tagstore::TagStatus::Read;
        seen->stamp = qm::tagstore::TagStamp{1, 1, 1, 1, qHash(path)};
        read.result = seen;
        return read;
    });
    ExpansionSettings settings;
    settings.templates[0] = QStringLiteral("{N}").repeated(17);
    settings.templates[1] = QStringLiteral("{F}");
    refresh.Start(settings, 0);
    refresh.Finish();

    EXPECT_EQ(model.Cell(0, 1), kTooLong);
    EXPECT_EQ(model.Cell(0, 2), QStringLiteral("huge"));
    EXPECT_EQ(model.Cell(1, 1), QString(51, u't'));
    const QList<qm::common::BatchItem> items = model.BatchItems();
    ASSERT_EQ(items.size(), 2);
    const std::optional<qm::common::BatchResult> refused = qm::common::CheckItem(items[0]);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->outcome, qm::common::BatchOutcome::Refused);
    EXPECT_EQ(refused->reason, kTooLong);
    EXPECT_FALSE(qm::common::CheckItem(items[1]));
}
