// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/name_pattern.h"
#include "editor/core/rename_template.h"

#include "common/core/path_text.h"
#include "editor/core/template_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

/// Readable QString values in test failures.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm::editor {
namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

/// The tags every template case expands against.
TagTexts Tags()
{
    return {S("The Long Road"), S("Ann / Bo"), S("© 2024"), S("a:b*c?\"d<e>f|g\\h\x01i\x7fj"),
            S("{Author}"),      QString()};
}

struct TemplateCase
{
    const char *templ;
    const char *expected;
    int position = 0;
    const char *baseName = "Road trip {2}";
};

TEST(ExpandRenameTemplate, PutsInValuesLiterallyAndMakesThemSafe)
{
    const TemplateCase cases[] = {
        {"{Title}", "The Long Road"},
        // Field names in any letter case.
        {"{title} - {AUTHOR}", "The Long Road - Ann _ Bo"},
        {"{Copyright}", "© 2024"},
        // Every character a name cannot hold on some system, and control characters.
        {"{Comment}", "a_b_c__d_e_f_g_h_i_j"},
        // A value that looks like a token, and braces in the name, go in as they are.
        {"{Category}", "{Author}"},
        {"{F}", "Road trip {2}"},
        {"{F}", "{Title}", 0, "{Title}"},
        // Ranges count from 1, inclusive, as in the tag templates.
        {"{Title5-8}", "Long"},
        {"{title1-3}{F10-99}", "The {2}"},
        {"{Title10-3}", "R"},
        // A range that starts beyond the value gives nothing.
        {"{Title40-50}x", "x"},
        // The counter: from 1, step 2, 3 digits.
        {"{C}", "001"},
        {"{F1-4} {C}", "Road 007", 3},
        // Text that is not a usable token stays as typed; the scan goes on after a "{".
        {"{Foo}{N}{F1}{Titles}", "{Foo}{N}{F1}{Titles}"},
        {"{{Title}", "{The Long Road"},
        {"{Title", "{Title"},
        // The template's own text is made safe as well, and the whole is trimmed.
        {"{Title}: *?", "The Long Road_ __"},
        {" ..{Title}.. ", "The Long Road"},
        {". {Genre} .", ""},
    };
    const TagTexts tags = Tags();
    for (const TemplateCase &c : cases) {
        SCOPED_TRACE(c.templ);
        const RenameTemplate tmpl{S(c.templ), 1, 2, 3};
        bool refused = true;
        EXPECT_EQ(ExpandRenameTemplate(tmpl, S(c.baseName), c.position, tags, &refused),
                  S(c.expected));
        EXPECT_FALSE(refused);
    }
}

TEST(ExpandRenameTemplate, ANameThatIsNotUtf8IsRefusedOnlyWhenTheTemplatePutsItIn)
{
    const QString raw = PathFromBytes("\xe9t\xe9 clip");
    bool refused = false;
    ExpandRenameTemplate({S("{F6-9}")}, raw, 0, Tags(), &refused);
    EXPECT_TRUE(refused) << "even a range that misses the raw bytes";
    EXPECT_EQ(ExpandRenameTemplate({S("{Title}")}, raw, 0, Tags(), &refused), S("The Long Road"));
    EXPECT_FALSE(refused);
}

TEST(RenameTemplate, ErrorsFieldsAndNameUse)
{
    struct Case
    {
        const char *templ;
        bool error;
        FieldMask fields;
        bool usesName;
    };
    const Case cases[] = {
        {"", true, {}, false},
        {"{Title}/{Author}", true, {true, true}, false},
        {"..\\{F}", true, {}, true},
        // A "/" inside a token's own braces is no text of the name ("%d-%d" ignores the rest).
        {"{Genre1-2/}{F}", false, {false, false, false, false, false, true}, true},
        {"{Comment} {C} {N}", false, {false, false, false, true}, false},
        {"{F", false, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templ);
        EXPECT_EQ(!RenameTemplateError(S(c.templ)).isEmpty(), c.error);
        EXPECT_EQ(RenameTemplateFields(S(c.templ)), c.fields);
        EXPECT_EQ(RenameTemplateUsesName(S(c.templ)), c.usesName);
    }
    EXPECT_TRUE(RenameTemplateError(S("a/b")).contains(S("folder")));
}

struct MatchCase
{
    const char *pattern;
    const char *baseName;
    /// The values the fields get (Title, Author, Copyright, Comment, Category, Genre); null:
    /// the name does not match.
    std::optional<std::array<const char *, 6>> values;
};

TEST(NamePattern, MatchesTheWholeNameWithTheShortestTokens)
{
    using V = std::array<const char *, 6>;
    const MatchCase cases[] = {
        {"{Author} - {Title}", "Ann - Road", V{"Road", "Ann", "", "", "", ""}},
        // Each token takes the shortest text, so the last takes the rest.
        {"{Author} - {Title}", "A - B - C", V{"B - C", "A", "", "", "", ""}},
        // ... but only a text that lets the rest match.
        {"{Author}-{Title}!", "a-b!c-d!", V{"b!c-d", "a", "", "", "", ""}},
        {"{genre}-{Title}-{Author}", "a--b-c", V{"-b", "c", "", "", "", "a"}},
        {"[{Category}] {*} ({Copyright})", "[Doc] Sea (tide) (2024)",
         V{"", "", "tide) (2024", "", "Doc", ""}},
        {"{*} - {Comment}", "01 - Song", V{"", "", "", "Song", "", ""}},
        // The whole name, literal text with its case, and no empty token.
        {"[{Category}] {Title}", "x[Doc] Sea", std::nullopt},
        {"{Title}.", "Sea.avi", std::nullopt},
        {"{Author} - Part {Title}", "A - part 1", std::nullopt},
        {"{Author} - {Title}", " - Song", std::nullopt},
        {"{Author} - {Title}", "Ann - ", std::nullopt},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.baseName);
        QString error;
        const std::optional<NamePattern> pattern = NamePattern::Parse(S(c.pattern), error);
        ASSERT_TRUE(pattern.has_value()) << error.toStdString();
        const std::optional<TagTexts> values = pattern->Match(S(c.baseName));
        ASSERT_EQ(values.has_value(), c.values.has_value());
        if (values) {
            for (std::size_t k = 0; k < 6; ++k) {
                EXPECT_EQ((*values)[k], S((*c.values)[k])) << "field " << k;
            }
        }
    }
}

TEST(NamePattern, ManyTokensOnALongNameThatDoesNotMatchEndQuickly)
{
    QString error;
    const auto pattern = NamePattern::Parse(
        S("{*}a{*}a{*}a{*}a{Title}a{*}a{*}a{*}a{Author}a{*}a{*}a{Genre}b"), error);
    ASSERT_TRUE(pattern.has_value());
    EXPECT_FALSE(pattern->Match(QString(240, u'a')).has_value());
}

TEST(NamePattern, RefusesWhatCannotBeAPattern)
{
    struct Case
    {
        const char *pattern;
        /// A piece of the message that names the cause.
        const char *names;
    };
    const Case cases[] = {
        {"", "empty"},
        {"plain {*}", "no field"},
        {"{Author}{Title}", "{Title} follows another token"},
        {"{*}{Title}", "{Title} follows another token"},
        {"{Title} - {title}", "{title} stands twice"},
        {"{F} - {Title}", "{F} cannot stand"},
        {"{Title} {C}", "{C} cannot stand"},
        {"{N} {Title}", "{N} cannot stand"},
        {"{Title1-3} x", "{Title1-3} is a range"},
        {"{F2-3} {Title}", "{F2-3} is a range"},
        {"{Author} - {Title", "position 12"},
        {"{Foo} - {Title}", "{Foo} is no token"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        QString error;
        EXPECT_FALSE(NamePattern::Parse(S(c.pattern), error).has_value());
        EXPECT_TRUE(error.contains(S(c.names))) << error.toStdString();
    }
}

/// A sound read of a file that holds `tags`.
qm::common::FileRead ReadOf(const TagTexts &tags)
{
    auto result = std::make_shared<qm::tagstore::ReadResult>();
    result->status = qm::tagstore::TagStatus::Read;
    result->tags = ToTagSet(tags);
    qm::common::FileRead read;
    read.tags = tags;
    read.result = result;
    return read;
}

TEST(FromNameMaker, FillsThePatternsFieldsAndKeepsEveryOther)
{
    QString error;
    const auto pattern = NamePattern::Parse(S("{Author} - {Title}"), error);
    ASSERT_TRUE(pattern.has_value());
    const qm::common::ValueMaker maker = FromNameMaker(*pattern);
    const TagTexts old = {S("old"), S("who"), S("c"), S("note"), S("Movie"), S("Jazz")};

    const auto item = PlanItem(ReadOf(old), S("/v/Ann - Sea.Trip.avi"), 0, maker);
    EXPECT_TRUE(item.refusal.isEmpty());
    EXPECT_EQ(item.newTags,
              (TagTexts{S("Sea.Trip"), S("Ann"), S("c"), S("note"), S("Movie"), S("Jazz")}));

    const auto odd = PlanItem(ReadOf(old), S("/v/Ann-Sea.avi"), 1, maker);
    EXPECT_EQ(odd.refusal, NoMatchRefusal(S("Ann-Sea")));
    EXPECT_TRUE(odd.refusal.contains(S("\"Ann-Sea\""))) << odd.refusal.toStdString();

    const auto raw = PlanItem(ReadOf(old), PathFromBytes("/v/Ann - \xe9t\xe9.avi"), 2, maker);
    EXPECT_TRUE(raw.refusal.contains(S("UTF-8"))) << raw.refusal.toStdString();
}

} // namespace
} // namespace qm::editor
