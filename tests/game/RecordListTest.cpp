#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Ids of -1 (one field, and two fields packed to all ones) are found like any other, and texts
// survive the list's growth over many blocks, with long lines and replaced lines among them.
TEST(RecordList, EveryIdIsFoundAndEveryTextKeptOverManyBlocks) {
    RecordList one(2), two(1, 2);
    one.Append("a|-1|x");
    one.Append("b|-1|y");
    two.Append("-1|-1|z");
    EXPECT_EQ(one.Find(-1), 0);
    EXPECT_EQ(two.Find(-1, -1), 0);
    one.Append("c|-1|w");  // indexed already: still the first
    EXPECT_EQ(one.Find(-1), 0);

    RecordList l(1);
    std::vector<std::string> texts;
    for (int i = 0; i < 60000; ++i) {
        texts.push_back(std::to_string(i) + "|" + std::string(static_cast<size_t>(i % 37), 'q') +
                        (i % 20000 == 7 ? std::string(300000, 'L') : std::string()));
        l.Append(texts.back());
    }
    l.SetLine(5, "5|replaced");
    texts[5] = "5|replaced";
    l.Append("");
    texts.emplace_back();
    ASSERT_EQ(l.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(l[i], texts[i]) << i;
    EXPECT_EQ(l.Find(59999), 59999);
    const RecordList copy = l;
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), texts.begin(), texts.end()));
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
