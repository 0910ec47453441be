/*
 * Checks the helpers that read and edit '|'-separated report lines, parse numbers strictly, round,
 * and format small texts, plus the vocabulary lookups and the go-to list's sort. Field numbers are
 * 1-based throughout. Random checks compare each scanner with a plain byte-by-byte reference,
 * using fixed seeds so that any failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/Fields.h"
#include "game/Vocabulary.h"

using namespace ov;

// Field 0 and fields past the end read as empty; surrounding spaces and tabs are trimmed.
TEST(Fields, GetFieldTrimsAndHandlesMissingFields) {
    struct Case {
        const char* line;
        int n;
        const char* want;
    } cases[] = {
        {"a|b||d", 3, ""},   {"a|b", 5, ""},  {" \t7 |x", 1, "7"}, {"a|b", 0, ""},
        {"a| b |c", 2, "b"}, {"a|b|", 3, ""}, {"", 1, ""},         {"last", 1, "last"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetField(c.line, c.n), c.want) << c.line << " #" << c.n;
    // GetFieldSp trims spaces only, so the tabs around x stay.
    EXPECT_EQ(GetFieldSp(" \tx\t |y", 1), "\tx\t");
}

TEST(Fields, SplitKeepsAtMostTheFieldsAsked) {
    using V = std::vector<std::string_view>;
    struct Case {
        const char* line;
        size_t most;
        V want;
    } cases[] = {
        {"a|b|c", 99, V{"a", "b", "c"}},
        {"a|b|c", 2, V{"a", "b"}},
        {"a|b|c", 3, V{"a", "b", "c"}},
        {"a||", 2, V{"a", ""}},
        {"", 1, V{""}},
        {"| x |", 99, V{"", " x ", ""}},
    };
    // The vector starts with a stale entry, so SplitFields must replace its contents rather than
    // append to them.
    std::vector<std::string_view> out{"stale"};
    for (const auto& c : cases) {
        SplitFields(c.line, out, c.most);
        EXPECT_EQ(out, c.want) << c.line << " / " << c.most;
    }
}

// Lines are scanned eight bytes at a time: random lines of every length up to a few words,
// with separators, line breaks and bytes that differ from them in one bit, read the same as a
// plain split does.
TEST(Fields, WordAtATimeScansAnswerAsAPlainSplit) {
    std::mt19937 rng(5);
    // The last three bytes differ from '|' or '\n' in one bit, or have the high bit set, so a
    // word-wide mask test on the wrong bits would split at them; lengths 0 to 39 cover lines
    // shorter than one 8-byte word and lines spanning several.
    const std::string alphabet = std::string("ab |\r\n") + char(0x7C ^ 0x80) + char(0x0A ^ 0x40) + char(0xFC);
    for (int round = 0; round < 3000; ++round) {
        std::string line(rng() % 40, ' ');
        for (char& c : line) c = alphabet[rng() % alphabet.size()];
        std::vector<std::string_view> plain;
        size_t start = 0;
        // The reference split runs i up to size inclusive, so the field after a trailing '|' is
        // kept: "a|" gives "a" and "".
        for (size_t i = 0; i <= line.size(); ++i)
            if (i == line.size() || line[i] == '|') {
                plain.push_back(std::string_view(line).substr(start, i - start));
                start = i + 1;
            }
        std::vector<std::string_view> split;
        SplitFields(line, split);
        ASSERT_EQ(split, plain) << line;
        // some[n] must agree with FieldView for every n, including n above 3 and one past the last
        // field, where both are empty.
        const SplitLine some(line, 3);
        for (int n = 1; n <= static_cast<int>(plain.size()) + 1; ++n) {
            const std::string_view want = n <= static_cast<int>(plain.size()) ? TrimView(plain[n - 1]) : "";
            ASSERT_EQ(FieldView(line, n), want) << line << " #" << n;
            ASSERT_EQ(some[n], want) << line << " #" << n;
        }
        // FindLineBreak must equal find_first_of for every start, including the line's end, where
        // both give npos.
        for (size_t from = 0; from <= line.size(); ++from) {
            const size_t want = line.find_first_of("\r\n", from);
            ASSERT_EQ(FindLineBreak(line, from), want) << line << " from " << from;
        }
    }
}

// The value stops at the next separator, not at the line's end, and keys are trimmed.
TEST(Fields, KeyFieldValueEndsAtSecondSeparator) {
    EXPECT_EQ(GetKeyField("TurnDue=Fri 12=30", '=', 2), "Fri 12");
    EXPECT_EQ(GetKeyField(" Game = 5 ", '=', 1), "Game");
}

// Missing fields are padded as empty ones ("1|2" set at 5 gives two empty fields between), and
// empty fields at the end are dropped after the write, so clearing the last field removes it.
TEST(Fields, SetFieldAddsMissingFieldsAndDropsEmptyTrailingOnes) {
    EXPECT_EQ(SetField("1|2|3", 2, "x"), "1|x|3");
    EXPECT_EQ(SetField("1|2", 5, "x"), "1|2|||x");
    EXPECT_EQ(SetField("1|2|3||", 2, "x"), "1|x|3");
    EXPECT_EQ(SetField("1|2|3", 3, ""), "1|2");
    EXPECT_EQ(SetField("a", 14, "d"), "a|||||||||||||d");
}

// Without a second argument the default is 0. The whole trimmed text must be an int32: trailing
// letters, an inner '-', or 2147483648 give the default, while INT32_MIN is accepted.
TEST(Fields, NumbersReadAsTheirDefaultWhenMalformed) {
    EXPECT_EQ(ToInt(" 42 "), 42);
    EXPECT_EQ(ToInt("-5"), -5);
    EXPECT_EQ(ToInt("+5"), 5);
    EXPECT_EQ(ToInt("abc"), 0);
    EXPECT_EQ(ToInt("12a", -1), -1);
    EXPECT_EQ(ToInt("", -9999), -9999);
    EXPECT_EQ(ToInt("2147483648", 7), 7);
    EXPECT_EQ(ToInt("-2147483648"), INT32_MIN);
    // Nine digits and fewer are read directly, longer ones the full way.
    EXPECT_EQ(ToInt("999999999"), 999999999);
    // Ten digits take the longer path yet still read 12; 2147483647 is the largest value that path
    // accepts.
    EXPECT_EQ(ToInt("0000000012"), 12);
    EXPECT_EQ(ToInt("2147483647"), INT32_MAX);
    EXPECT_EQ(ToInt("12 ", 7), 12);
    EXPECT_EQ(ToInt("1-2", 7), 7);
    // ToFloat returns its default for nan, for a value beyond double range, and for the
    // hexadecimal form.
    EXPECT_DOUBLE_EQ(ToFloat("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(ToFloat("nan", 3), 3);
    EXPECT_DOUBLE_EQ(ToFloat("1e400", 3), 3);
    EXPECT_DOUBLE_EQ(ToFloat("0x10", 3), 3);
}

// Ties go to the even neighbour (12.5 to 12, 13.5 to 14, -2.5 to -2); values beyond int32 clamp.
TEST(Fields, RoundingIsHalfToEven) {
    EXPECT_EQ(RoundHalfEven(12.5), 12);
    EXPECT_EQ(RoundHalfEven(13.5), 14);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(1e300), INT32_MAX);
}

TEST(Fields, SmallFormats) {
    // ZeroPad pads but never cuts, and pads in front of a minus sign, as "0-7" shows.
    EXPECT_EQ(ZeroPad(7, 3), "007");
    EXPECT_EQ(ZeroPad(1234, 3), "1234");
    EXPECT_EQ(ZeroPad(-7, 3), "0-7");
    EXPECT_EQ(NumOrZero("12a"), "0");
    EXPECT_EQ(NumOrZero("-5"), "-5");
    EXPECT_EQ(NumOrZero(""), "0");
    EXPECT_EQ(PadLeftInt(40, 3), " 40");
    EXPECT_EQ(PadLeft(" ab ", 4), "  ab");
    EXPECT_EQ(IntOrEmpty(0), "");
    EXPECT_EQ(CoordText(12, -40, 7), "12/-40/7");
    EXPECT_EQ(RectText(1, 2, 3, 4), "(L1/T2/R3/B4)");
    EXPECT_EQ(StarDateText(310512), "3105.12");
    EXPECT_EQ(StarDateText(512), "512.12");
    EXPECT_EQ(StarDateText(5), "5.5");
    // Tab, '|', '~', DEL and non-ASCII bytes are all dropped.
    EXPECT_EQ(CleanText("a\tb|c~d\x7f\xc3\xa9!"), "abcd!");
}

TEST(Fields, DistanceDoesNotOverflowFarApart) {
    EXPECT_DOUBLE_EQ(Distance3D(0, 0, 0, 3, 4, 0), 5.0);
    // The span is 4e9, beyond int32, so the coordinate differences must be taken in a wider type.
    EXPECT_NEAR(Distance3D(-2000000000, 0, 0, 2000000000, 0, 0), 4e9, 1);
}

TEST(Vocabulary, Words) {
    struct H {
        int h;
        const char* w;
    } health[] = {{-3, "Dead"},
                  {0, "Dead"},
                  {1, "Critically Injured"},
                  {20, "Critically Injured"},
                  {21, "Seriously Injured"},
                  {50, "Seriously Injured"},
                  {51, "Injured"},
                  {99, "Injured"},
                  {100, ""},
                  {150, ""}};
    // Bands: 0 and below Dead, 1 to 20, 21 to 50, 51 to 99; 100 and above give no word.
    for (const auto& c : health) EXPECT_EQ(HealthWord(c.h), c.w) << c.h;
    EXPECT_EQ(PostureWord(4), "Offensive");
    EXPECT_EQ(PostureWord(6), "???");
    EXPECT_EQ(LeaderClassSuffix(11), " (Archeologist)");
    EXPECT_EQ(LeaderClassSuffix(12), "");
    EXPECT_EQ(CommodityLineKind("Colonists"), 6);
    EXPECT_EQ(CommodityLineKind("Iron"), 0);
    EXPECT_EQ(TrainingCost(0), std::make_pair(0, 0));
    EXPECT_EQ(TrainingCost(3), std::make_pair(30, 9));
    EXPECT_EQ(TrainingCost(9), std::make_pair(45, 12));
    EXPECT_EQ(MessageKind("Message From X: Your relationship with Y"), 3);
    EXPECT_EQ(MessageKind("Message From X"), 2);
    EXPECT_EQ(MessageKind("Built a ship"), 1);
    EXPECT_EQ(VersionText(), "3.7.5");
}

TEST(Vocabulary, TechLevelLimitsAndSortedGotoLists) {
    std::vector<std::string> units{"Scout", "Frigate", "Cruiser", "Starbase"};
    std::vector<std::string> modules{"Shields", "Repair", "Cargo", "Beams"};
    ApplyTechLevelLimits(2, units, modules);
    EXPECT_EQ(units, (std::vector<std::string>{"Scout", "Frigate"}));
    EXPECT_EQ(modules, (std::vector<std::string>{"Repair", "Cargo"}));
    // A higher level afterwards does not bring back removed entries.
    ApplyTechLevelLimits(5, units, modules);
    EXPECT_EQ(units.size(), 2u);

    GotoList go;
    go.AddText("");
    go.Add("vega", 1, 2, 3);
    go.Add("Alpha", 0, 0, 0);
    go.Add("Sol", 1, 1, 1);
    go.Add("alpha", -4, 0, 2147483647);
    // Alike in their first 16 bytes but for case: the rest decides, and equal ones keep their order.
    go.Add("Sixteen Bytes Alike", 1, 1, 1);
    go.Add("SIXTEEN BYTES ALIKE", 0, 0, 0);
    go.Add("sixteen bytes alike", 1, 1, 1);
    go.Add("Sixteen Bytes Alik", 9, 9, 9);
    // The whole "name|x|y|z" text is compared without case: "alpha|-4" precedes "Alpha|0" because
    // '-' sorts below '0', and "Alik|" follows "Alike|" because '|' sorts above 'e'; the two texts
    // that are equal once folded keep the order they were added in.
    go.Sort();
    EXPECT_EQ(go.Strings(), (std::vector<std::string>{
                                "", "alpha|-4|0|2147483647", "Alpha|0|0|0", "SIXTEEN BYTES ALIKE|0|0|0",
                                "Sixteen Bytes Alike|1|1|1", "sixteen bytes alike|1|1|1",
                                "Sixteen Bytes Alik|9|9|9", "Sol|1|1|1", "vega|1|2|3"}));

    // Many entries, of one or two letters and more, with case and repeats: in the order of a
    // stable sort of the folded texts.
    std::mt19937 rnd(11);
    // '|', '~' and space make names compare against the separator itself, and lengths up to 20
    // cross the 16-byte mark.
    const std::string letters = "aAbBzZ|~ ";
    GotoList many;
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i) {
        std::string name(1 + rnd() % 20, ' ');
        for (char& c : name) c = letters[rnd() % letters.size()];
        many.Add(name, i, 0, 0);
        texts.push_back(name + "|" + std::to_string(i) + "|0|0");
    }
    many.Sort();
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    EXPECT_EQ(many.Strings(), texts);
}
