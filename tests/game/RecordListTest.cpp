#include <gtest/gtest.h>

#include "game/RecordList.h"

using namespace ov;

TEST(RecordList, LookupAnswersAsAScanFromTheTop) {
    RecordList l(2);
    l.Append("a| 7 |x");
    l.Append("b|7|y");    // same id: never the one found
    l.Append("c|abc|z");  // non-number key reads as 0
    EXPECT_EQ(l.Find(7), 0);
    EXPECT_EQ(l.Find(0), 2);
    EXPECT_EQ(l.Find(8), -1);
    l.Append("d|0|w");
    EXPECT_EQ(l.Find(0), 2);  // appended later: still the first
    l.SetLine(0, "a|9|x");    // key changed: the next line with 7 answers now
    EXPECT_EQ(l.Find(7), 1);
    EXPECT_EQ(l.Find(9), 0);
    l.Clear();
    EXPECT_EQ(l.Find(9), -1);
}

TEST(RecordList, TwoFieldKeys) {
    RecordList l(3, 4);
    l.Append("o|x|5|2|10");
    l.Append("o|x|5|3|20");
    EXPECT_EQ(l.Find(5, 3), 1);
    EXPECT_EQ(l.Find(5, 4), -1);
    EXPECT_EQ(l.Find(5), -1);
}

TEST(RecordList, EveryChangeOfTheLinesGivesANewVersion) {
    RecordList a(2), b(2);
    EXPECT_NE(a.Version(), b.Version());  // never given out twice, not even to empty lists
    uint64_t seen = a.Version();
    const auto changed = [&] {
        const bool c = a.Version() != seen;
        seen = a.Version();
        return c;
    };
    a.Append("x|1");
    EXPECT_TRUE(changed());
    a.SetLine(0, "x|1");  // the same text counts as a change: the stamp does not compare
    EXPECT_TRUE(changed());
    EXPECT_EQ(a.Find(1), 0);  // a lookup changes nothing
    EXPECT_FALSE(changed());
    a.Clear();
    EXPECT_TRUE(changed());
    const RecordList copy = a;
    EXPECT_EQ(copy.Version(), a.Version());  // equal lines
}
