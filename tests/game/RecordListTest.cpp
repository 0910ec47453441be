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
