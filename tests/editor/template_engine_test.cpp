// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/template_engine.h"

#include "common/core/path_text.h"

#include <QList>

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

/// Readable QString values in test failures.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm::editor {
namespace {

constexpr int kTitle = 0;
constexpr int kAuthor = 1;
constexpr int kGenre = 5;

/// One expansion. Unless a case says otherwise: counter from 1, step 2, 3 digits, no case
/// change, no search, field Title at position 0, file 'Road trip {2}.avi' whose old Title is
/// 'the long road' and whose other old values are empty.
struct ExpansionCase
{
    // Becomes the last part of the test's name through CaseName, so it must be unique within its
    // suite and made of letters, digits or underscores.
    const char *name;
    std::u16string_view templ;
    std::u16string_view expected;
    int field = kTitle;
    int position = 0;
    CaseMode caseMode = CaseMode::Unchanged;
    // Lets the case change and the search apply to the field; while it is false, caseMode, search
    // and replace have no effect.
    bool flag = false;
    std::u16string_view search = {};
    std::u16string_view replace = {};
    int counterDigits = 3;
    int counterFrom = 1;
    int counterStep = 2;
    std::u16string_view baseName = u"Road trip {2}";
    /// The old value of the expanded field; null means the defaults above.
    const char16_t *oldValue = nullptr;
};

QString Q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ExpansionCase. Without it the parameter of a failed test would be shown as raw bytes.
void PrintTo(const ExpansionCase &c, std::ostream *os)
{
    *os << c.name << ": template '" << Q(c.templ).toStdString() << "' field " << c.field
        << " position " << c.position << " case " << int(c.caseMode) << " flag " << c.flag
        << " search '" << Q(c.search).toStdString() << "' replace '" << Q(c.replace).toStdString()
        << "' counter " << c.counterFrom << "+" << c.counterStep << "/" << c.counterDigits
        << " base '" << Q(c.baseName).toStdString() << "'";
    if (c.oldValue) {
        *os << " old '" << Q(c.oldValue).toStdString() << "'";
    }
}

struct Outcome
{
    QString value;
    std::vector<int> fieldsRead;
};

// Sets only the template and the flag of the case's own field; those of the other five keep their
// defaults. The source notes each request, which lets the test check that an old value is not
// fetched without need.
Outcome Expand(const ExpansionCase &c)
{
    ExpansionSettings settings;
    settings.templates[c.field] = Q(c.templ);
    settings.applyCaseAndReplace[c.field] = c.flag;
    settings.counterFrom = c.counterFrom;
    settings.counterStep = c.counterStep;
    settings.counterDigits = c.counterDigits;
    settings.caseMode = c.caseMode;
    settings.searchText = Q(c.search);
    settings.replaceText = Q(c.replace);

    Outcome outcome;
    // Holds c and outcome by reference, so it must not outlive this call. Both returns have to
    // give a QString, or the lambda's return type could not be deduced.
    const OldValueSource source = [&](int field) {
        outcome.fieldsRead.push_back(field);
        // Tests the pointer, not the text: an old value of u"" is a real empty value and does not
        // fall back to "the long road". FileRangeIgnoresShortOldValue depends on that.
        if (c.oldValue) {
            return QString::fromUtf16(c.oldValue);
        }
        return field == kTitle ? QStringLiteral("the long road") : QString();
    };
    outcome.value = ExpandTemplate(settings, c.field, Q(c.baseName), c.position, source);
    return outcome;
}

class ExpandTemplateTest : public ::testing::TestWithParam<ExpansionCase>
{};

TEST_P(ExpandTemplateTest, GivesExpectedValue)
{
    const ExpansionCase &c = GetParam();
    const Outcome outcome = Expand(c);
    EXPECT_EQ(outcome.value, Q(c.expected));
    // The old value is asked for at most once, for the expanded field, and only for "{N".
    if (Q(c.templ).contains(QLatin1String("{N"))) {
        // One entry, even for "{N}{N}". "See {Notes" gives an entry too although it holds no
        // token, because the two characters "{N" are enough.
        EXPECT_EQ(outcome.fieldsRead, std::vector<int>{c.field});
    } else {
        EXPECT_TRUE(outcome.fieldsRead.empty());
    }
}

std::string CaseName(const ::testing::TestParamInfo<ExpansionCase> &info)
{
    return info.param.name;
}

// The worked examples that define the engine, row by row.
const ExpansionCase kWorkedExamples[] = {
    {.name = "FileName", .templ = u"{F}", .expected = u"Road trip [2]"},
    {.name = "CounterAndFileName",
     .templ = u"{C} - {F}",
     .expected = u"009 - Road trip [2]",
     .position = 4},
    {.name = "FileRange", .templ = u"{F1-4}", .expected = u"Road"},
    {.name = "FileRangeEndBeyondText", .templ = u"{F6-99}", .expected = u"trip [2]"},
    {.name = "FileRangeReversed", .templ = u"{F6-3}", .expected = u"t"},
    {.name = "FileRangeLastCharacter", .templ = u"{F13-13}", .expected = u"]"},
    {.name = "FileRangeStartBeyondText", .templ = u"{F14-20}", .expected = u"{F14-20}"},
    {.name = "FileRangeStartZero", .templ = u"{F0-2}", .expected = u"Roa"},
    {.name = "OldValueAndCounter",
     .templ = u"{N}, part {C}",
     .expected = u"the long road, part 1",
     .counterDigits = 1},
    {.name = "OldValueRange", .templ = u"{N5-8}", .expected = u"long"},
    {.name = "OldValueRangeOnEmpty", .templ = u"{N1-3}", .expected = u"{N1-3}", .field = kGenre},
    {.name = "TwoOldValuesOnEmpty", .templ = u"{N}{N}", .expected = u"", .field = kGenre},
    {.name = "NotTokens", .templ = u"{n} {X} {F", .expected = u"{n} {X} {F"},
    {.name = "WordsUppercaseFlagSet",
     .templ = u"{N}",
     .expected = u"The Long Road",
     .caseMode = CaseMode::FirstOfEachWordUppercase,
     .flag = true},
    {.name = "WordsUppercaseFlagClear",
     .templ = u"{N}",
     .expected = u"the long road",
     .caseMode = CaseMode::FirstOfEachWordUppercase,
     .flag = false},
    {.name = "SearchAfterCaseChange",
     .templ = u"{F}",
     .expected = u"ROAD Tour [2]",
     .caseMode = CaseMode::AllUppercase,
     .flag = true,
     .search = u"TRIP",
     .replace = u"Tour"},
    {.name = "SearchBeforeCaseChangeMisses",
     .templ = u"{F}",
     .expected = u"ROAD TRIP [2]",
     .caseMode = CaseMode::AllUppercase,
     .flag = true,
     .search = u"trip",
     .replace = u"Tour"},
    {.name = "EmptyTemplate",
     .templ = u"",
     .expected = u"",
     .caseMode = CaseMode::FirstLetterUppercase,
     .flag = true,
     .search = u"",
     .replace = u"x"},
};
// "{F}" turns the braces of the name into brackets and gives "Road trip [2]", 13 characters:
// "{F13-13}" is the last one, while "{F14-20}" starts beyond it and stays as typed. A range takes
// end - start + 1 characters. A start of 0 moves to the first character but the count stays, so
// "{F0-2}" gives the three of "Roa". The counter at position 4 is 1 + 4 * 2 = 9, padded to "009".
INSTANTIATE_TEST_SUITE_P(WorkedExamples, ExpandTemplateTest, ::testing::ValuesIn(kWorkedExamples),
                         CaseName);

// How the passes meet: each pass scans what earlier passes put in, never its own insertions.
const ExpansionCase kPasses[] = {
    {.name = "EmptyTemplateIgnoresEverything",
     .templ = u"",
     .expected = u"",
     .caseMode = CaseMode::AllUppercase,
     .flag = true,
     .search = u"",
     .replace = u"x",
     .oldValue = u"old"},
    {.name = "OldValueTokensExpandedByLaterPasses",
     .templ = u"{N}",
     .expected = u"Road trip [2]-001-{N}",
     .oldValue = u"{F}-{C}-{N}"},
    {.name = "OldValueRangeNotRescanned",
     .templ = u"<{N}>",
     .expected = u"<{N1-2}>",
     .oldValue = u"{N1-2}"},
    {.name = "RangeCompletedByOldValue",
     .templ = u"{N}1-4}",
     .expected = u"Road",
     .oldValue = u"{F"},
    {.name = "CounterCompletedByOldValue", .templ = u"{N}}", .expected = u"001", .oldValue = u"{C"},
    {.name = "BracesInFileNameNeverStartTokens",
     .templ = u"{F}",
     .expected = u"x[N][C][F1-2]",
     .baseName = u"x{N}{C}{F1-2}"},
    {.name = "TwoOldValuesSideBySide",
     .templ = u"{N}{N}",
     .expected = u"the long roadthe long road"},
    {.name = "IdenticalRangesEachReplaced", .templ = u"{F1-4}{F1-4}", .expected = u"RoadRoad"},
    {.name = "BracesAroundToken", .templ = u"{{F}}", .expected = u"{Road trip [2]}"},
    {.name = "UnclosedOldValueToken", .templ = u"See {Notes", .expected = u"See {Notes"},
    {.name = "TokenTextWithoutTokensKeptAsTyped",
     .templ = u"Holiday 2024",
     .expected = u"Holiday 2024"},
    {.name = "TokenRefersToExpandedField",
     .templ = u"by {N}",
     .expected = u"by Ann",
     .field = kAuthor,
     .oldValue = u"Ann"},
};
// Old values go in first, so "{F" from the old value and the typed "1-4}" join to "{F1-4}", which
// a later pass turns into "Road". In the same way "{C" and "}" make a counter. A "{N}" or "{N1-2}"
// that comes out of the old value stays, since old values are not put in a second time. The braces
// of a file name become brackets, so a name cannot bring in a token.
INSTANTIATE_TEST_SUITE_P(Passes, ExpandTemplateTest, ::testing::ValuesIn(kPasses), CaseName);

// Range tokens: bounds, reversed and zero ranges, unusable inner text, huge numbers.
const ExpansionCase kRanges[] = {
    {.name = "StartOnLastCharacter", .templ = u"{F3-3}", .expected = u"c", .baseName = u"abc"},
    {.name = "StartBehindLastCharacter",
     .templ = u"{F4-4}",
     .expected = u"{F4-4}",
     .baseName = u"abc"},
    {.name = "ReversedGivesStartCharacter", .templ = u"{N10-2}", .expected = u"r"},
    {.name = "ZeroRange", .templ = u"{F0-0}", .expected = u"R"},
    {.name = "NegativeStartCountsFromBefore", .templ = u"{F-2-3}", .expected = u"Road t"},
    {.name = "NegativeEndBelowStart", .templ = u"{F3--2}", .expected = u"a"},
    {.name = "ZeroStartOnEmptyOldValue", .templ = u"[{N0-3}]", .expected = u"[]", .field = kGenre},
    {.name = "OldValueRangeBoundByOldValue",
     .templ = u"{N10-99}",
     .expected = u"road",
     .baseName = u"ab"},
    {.name = "FileRangeBoundByFileName", .templ = u"{F1-99}", .expected = u"ab", .baseName = u"ab"},
    {.name = "FileRangeIgnoresShortOldValue",
     .templ = u"{F5-6}",
     .expected = u"ef",
     .baseName = u"abcdefgh",
     .oldValue = u""},
    {.name = "SignsAndBlanksBeforeNumbers", .templ = u"{F +1- +4}", .expected = u"Road"},
    {.name = "TrailingTextIsPartOfToken", .templ = u"{F1-4 words}!", .expected = u"Road!"},
    {.name = "SingleNumberStays", .templ = u"{F3}", .expected = u"{F3}"},
    {.name = "LettersStay", .templ = u"{Fx-y}", .expected = u"{Fx-y}"},
    {.name = "BlankBeforeHyphenStays", .templ = u"{F3 -5}", .expected = u"{F3 -5}"},
    {.name = "MissingSecondNumberStays", .templ = u"{F3-}", .expected = u"{F3-}"},
    {.name = "SignWithoutDigitsStays", .templ = u"{F--}", .expected = u"{F--}"},
    {.name = "UnusableTokenThenGoodOne", .templ = u"{F3}{F1-4}", .expected = u"{F3}Road"},
    {.name = "HugeStartIsBeyondText", .templ = u"{F4294967297-2}", .expected = u"{F4294967297-2}"},
    {.name = "HugeEndIsCutToText", .templ = u"{F6-99999999999999999999}", .expected = u"trip [2]"},
    {.name = "HugeNegativeStartTakesAll",
     .templ = u"{F-99999999999999999999-13}",
     .expected = u"Road trip [2]"},
    {.name = "CodeUnitsNotCharacters",
     .templ = u"{F3-4}|{F5-5}",
     .expected = u"ab|{F5-5}",
     .baseName = u"\U0001F600ab"},
};
// A negative start keeps its count as 0 does: "{F-2-3}" asks for 3 + 2 + 1 = 6 characters and
// gives "Road t". An end below the start gives the one character at the start. A start may be as
// large as the length of the text, so "{N0-3}" on an empty value gives nothing, where "{N1-3}"
// would stay as typed. 4294967297 is 2^32 + 1 and would pass for 1 if it wrapped at 32 bits. The
// emoji takes two UTF-16 code units, which puts "ab" at 3 and 4.
INSTANTIATE_TEST_SUITE_P(Ranges, ExpandTemplateTest, ::testing::ValuesIn(kRanges), CaseName);

// Counter text: width, sign, numbers longer than the width, long batches.
const ExpansionCase kCounters[] = {
    {.name = "TenDigits",
     .templ = u"{C}",
     .expected = u"0000000005",
     .counterDigits = 10,
     .counterFrom = 5},
    {.name = "LongerThanWidth",
     .templ = u"{C}",
     .expected = u"100",
     .counterDigits = 2,
     .counterFrom = 100},
    {.name = "NoDigitsEntry", .templ = u"{C}", .expected = u"7", .position = 3, .counterDigits = 0},
    {.name = "SignCountsTowardWidth", .templ = u"{C}", .expected = u"-05", .counterFrom = -5},
    {.name = "StepPerPosition", .templ = u"#{C} {C}", .expected = u"#003 003", .position = 1},
    {.name = "LongBatchDoesNotWrap",
     .templ = u"{C}",
     .expected = u"2550001024",
     .position = 10'000'000,
     .counterFrom = 1024,
     .counterStep = 255},
    {.name = "LowerCaseIsLiteral", .templ = u"{c}", .expected = u"{c}"},
};
// The long batch comes to 1024 + 10000000 * 255 = 2550001024, more than a signed 32-bit integer
// holds, so the counter must not be worked out in one. The width is a minimum: 100 keeps its three
// digits at width 2, and -5 at width 3 becomes "-05" because the sign takes one place.
INSTANTIATE_TEST_SUITE_P(Counters, ExpandTemplateTest, ::testing::ValuesIn(kCounters), CaseName);

// Case change touches A-Z and a-z only; the word separators are exactly " .;,!".
const ExpansionCase kCaseChanges[] = {
    {.name = "UpperLeavesAccents",
     .templ = u"é straße",
     .expected = u"é STRAßE",
     .caseMode = CaseMode::AllUppercase,
     .flag = true},
    {.name = "LowerLeavesAccents",
     .templ = u"ÉCOLE ÀB",
     .expected = u"École Àb",
     .caseMode = CaseMode::AllLowercase,
     .flag = true},
    {.name = "FirstLetter",
     .templ = u"hELLO wORLD",
     .expected = u"Hello world",
     .caseMode = CaseMode::FirstLetterUppercase,
     .flag = true},
    {.name = "FirstLetterAfterBlank",
     .templ = u" hello",
     .expected = u" hello",
     .caseMode = CaseMode::FirstLetterUppercase,
     .flag = true},
    {.name = "WordsAfterPunctuation",
     .templ = u"hello,world!again",
     .expected = u"Hello,World!Again",
     .caseMode = CaseMode::FirstOfEachWordUppercase,
     .flag = true},
    {.name = "WordsAfterFullStop",
     .templ = u"a.b",
     .expected = u"A.B",
     .caseMode = CaseMode::FirstOfEachWordUppercase,
     .flag = true},
    {.name = "WordsNotAfterOtherMarks",
     .templ = u"rock-and-roll it's_a:b(c)\"d\"\te;f",
     .expected = u"Rock-and-roll It's_a:b(c)\"d\"\te;F",
     .caseMode = CaseMode::FirstOfEachWordUppercase,
     .flag = true},
    {.name = "WordsAccentedFirst",
     .templ = u"éA bÉ  c",
     .expected = u"éa BÉ  C",
     .caseMode = CaseMode::FirstOfEachWordUppercase,
     .flag = true},
    {.name = "UnknownModeChangesNothing",
     .templ = u"MiXeD",
     .expected = u"MiXeD",
     .caseMode = CaseMode(7),
     .flag = true},
    {.name = "FlagClearChangesNothing",
     .templ = u"MiXeD",
     .expected = u"MiXeD",
     .caseMode = CaseMode::AllLowercase,
     .flag = false},
    {.name = "CaseAppliesToExpandedValue",
     .templ = u"{F1-4}-{N}",
     .expected = u"ROAD-THE LONG ROAD",
     .caseMode = CaseMode::AllUppercase,
     .flag = true},
};
// The two modes that raise a first letter also lower the letters after it: "hELLO wORLD" becomes
// "Hello world". FirstLetterUppercase looks at the very first character, so with a blank there
// nothing is raised. In "éA" the "é" counts as the first of its word and stays, and the "A" is
// lowered. Hyphens, quotes, colons and tabs start no new word.
INSTANTIATE_TEST_SUITE_P(CaseChanges, ExpandTemplateTest, ::testing::ValuesIn(kCaseChanges),
                         CaseName);

// Search and replace: exact, case-sensitive, left to right, no overlaps, no second look.
const ExpansionCase kReplacements[] = {
    {.name = "EmptySearchChangesNothing",
     .templ = u"abc",
     .expected = u"abc",
     .flag = true,
     .search = u"",
     .replace = u"x"},
    {.name = "FlagClearChangesNothing",
     .templ = u"abc",
     .expected = u"abc",
     .flag = false,
     .search = u"b",
     .replace = u"x"},
    {.name = "NoOverlaps",
     .templ = u"aaa",
     .expected = u"ba",
     .flag = true,
     .search = u"aa",
     .replace = u"b"},
    {.name = "ReplacedTextNotSearchedAgain",
     .templ = u"abc",
     .expected = u"abbc",
     .flag = true,
     .search = u"b",
     .replace = u"bb"},
    {.name = "EmptyReplacementRemoves",
     .templ = u"a-b-c",
     .expected = u"abc",
     .flag = true,
     .search = u"-",
     .replace = u""},
    {.name = "CaseSensitive",
     .templ = u"Trip trip",
     .expected = u"Trip X",
     .flag = true,
     .search = u"trip",
     .replace = u"X"},
    {.name = "ReplacementNotCaseChanged",
     .templ = u"{N}",
     .expected = u"The Long ROAD",
     .caseMode = CaseMode::FirstOfEachWordUppercase,
     .flag = true,
     .search = u"Road",
     .replace = u"ROAD"},
};
// In "aaa" the search takes the first two letters, goes on behind them and finds a single "a",
// which stays: "ba". The search sees the text after the case change, so "Road" is found although
// the old value has "road", and the "ROAD" put in for it keeps its capitals.
INSTANTIATE_TEST_SUITE_P(Replacements, ExpandTemplateTest, ::testing::ValuesIn(kReplacements),
                         CaseName);

TEST(ExpandTemplate, CounterIsSameInEveryFieldOfAFileAndStepsPerFile)
{
    ExpansionSettings settings;
    settings.templates.fill(QStringLiteral("{C}"));
    settings.counterFrom = 10;
    settings.counterStep = 5;
    settings.counterDigits = 2;
    for (int position = 0; position < 3; ++position) {
        const QString expected = QString::number(10 + 5 * position);
        for (int field = 0; field < 6; ++field) {
            EXPECT_EQ(ExpandTemplate(settings, field, QStringLiteral("x"), position, {}), expected)
                << "field " << field << " position " << position;
        }
    }
}

TEST(ExpandTags, ExpandsTheChosenFieldsAndKeepsTheOthers)
{
    ExpansionSettings settings;
    // The counter settings stay at their defaults, from 1 in steps of 1, hence "3" at position 2
    // and "1" at position 0 below.
    settings.templates = {QStringLiteral("{F}"), QStringLiteral("{N}!"), QStringLiteral("{C}"),
                          QStringLiteral("c"),   QStringLiteral("{N}"),  QString()};
    QList<int> asked;
    const OldValueSource old = [&asked](int field) {
        asked.append(field);
        return QStringLiteral("old%1").arg(field);
    };
    // The second argument chooses the fields: 0 expands all six, while the 3 further down picks
    // the third one alone, which is index 2.
    const std::array<QString, 6> all = ExpandTags(settings, 0, QStringLiteral("clip"), 2, old);
    EXPECT_EQ(all, (std::array<QString, 6>{QStringLiteral("clip"), QStringLiteral("old1!"),
                                           QStringLiteral("3"), QStringLiteral("c"),
                                           QStringLiteral("old4"), QString()}));
    EXPECT_EQ(asked, (QList<int>{1, 4})); // only where a template holds "{N"

    asked.clear();
    std::array<QString, 6> kept;
    kept.fill(QStringLiteral("k"));
    const std::array<QString, 6> one =
        ExpandTags(settings, 3, QStringLiteral("clip"), 0, old, kept);
    EXPECT_EQ(one[2], QStringLiteral("1"));
    EXPECT_EQ(one[1], QStringLiteral("k"));
    EXPECT_EQ(one[5], QStringLiteral("k"));
    // The templates with "{N" belong to fields 1 and 4, which this call does not expand.
    EXPECT_TRUE(asked.isEmpty());
}

TEST(ExpandTemplate, ANameThatIsNotUtf8IsRefusedWhereverTheTemplatePutsItIn)
{
    // "caf\xE9" is a Latin-1 name, held with U+DCE9 for its last byte.
    struct NameCase
    {
        const char *templ;
        QByteArray name;
        bool refused;
    };
    // What counts is whether a token puts the name in, not which piece of it: "{F1-3}" would give
    // a plain "caf" and is refused all the same. "{F9-12}" starts beyond the four characters, and
    // "{Fx}" and "{F" are no usable tokens, so they leave the name out.
    const NameCase cases[] = {
        {"{F}", "caf\xE9", true},
        {"[{F4-9}]", "caf\xE9", true},
        // One rule for every file of a batch, wherever its odd byte stands.
        {"{F1-3}", "caf\xE9", true},
        {"{N}/{C}/{F9-12}/{Fx}/{F", "caf\xE9", false}, // no name put in
        {"", "caf\xE9", false},
        {"{F}", "caf\xC3\xA9 \xF0\x9F\x8E\xAC", false}, // UTF-8, with a surrogate pair
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.templ);
        ExpansionSettings settings;
        settings.templates[3] = QString::fromUtf8(c.templ);
        // Starts as the opposite of what is expected, so the check fails if the call leaves it
        // alone, whichever way the case goes.
        bool refused = !c.refused;
        const QString value = ExpandTemplate(settings, 3, PathFromBytes(c.name), 0, {}, &refused);
        EXPECT_EQ(refused, c.refused);
        // "{F}" by itself has to give the whole name back; none of these names has braces that
        // would turn into brackets. A refused expansion still returns its value.
        if (QByteArrayView(c.templ) == "{F}") {
            EXPECT_EQ(value, PathFromBytes(c.name)); // the bytes are kept, never U+FFFD
        }
    }

    ExpansionSettings settings;
    settings.templates = {
        QStringLiteral("{F}"),   QStringLiteral("{N}"), QStringLiteral("{C}"), QString(), QString(),
        QStringLiteral("{F1-2}")};
    // Holds one flag per field. Only fields 0 and 5 have a template that puts the name in.
    FieldMask refused{};
    ExpandTags(settings, 0, PathFromBytes("caf\xE9"), 0, {}, {}, &refused);
    EXPECT_EQ(refused, (FieldMask{true, false, false, false, false, true}));
    // The mask goes in with the flags of the call before still set, so a call for a good name has
    // to clear them.
    ExpandTags(settings, 0, QStringLiteral("cafe"), 0, {}, {}, &refused);
    EXPECT_EQ(refused, FieldMask{});
}

struct BaseNameCase
{
    const char *listed;
    const char *expected;
};

void PrintTo(const BaseNameCase &c, std::ostream *os)
{
    *os << "'" << c.listed << "' -> '" << c.expected << "'";
}

class BaseNameTest : public ::testing::TestWithParam<BaseNameCase>
{};

TEST_P(BaseNameTest, DropsExtensionAtLastDot)
{
    // The folder is dropped before the dot is looked for: "/home/me/v.2024/NoDot" gives "NoDot",
    // and the dot in "v.2024" cuts nothing off.
    EXPECT_EQ(BaseName(QString::fromUtf8(GetParam().listed)),
              QString::fromUtf8(GetParam().expected));
}

// A dot in first place counts too, so ".avi" has an empty base name, and a trailing dot goes away.
// No naming function is passed here, so GoogleTest numbers the cases from 0.
INSTANTIATE_TEST_SUITE_P(
    Names, BaseNameTest,
    ::testing::Values(BaseNameCase{"Clip.avi", "Clip"}, BaseNameCase{"a.b.avi", "a.b"},
                      BaseNameCase{"Movie.2010.avi", "Movie.2010"},
                      BaseNameCase{"Clip {1}.avi", "Clip {1}"}, BaseNameCase{"NoDot", "NoDot"},
                      BaseNameCase{"Trailing.", "Trailing"}, BaseNameCase{".avi", ""},
                      BaseNameCase{"", ""}, BaseNameCase{"/home/me/v.2024/Clip.avi", "Clip"},
                      BaseNameCase{"/home/me/v.2024/NoDot", "NoDot"},
                      BaseNameCase{"Ünïcode 😀.avi", "Ünïcode 😀"}));

} // namespace
} // namespace qm::editor
