// CSV text: quoting by RFC 4180 and a round trip through the reader.
#include <gtest/gtest.h>

#include "game/CsvText.h"

using namespace ov;

TEST(CsvText, QuotesOnlyWhatNeedsIt) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"Orvanta", "Orvanta"},
        {"", ""},
        {"New Haven, Inner Rim", "\"New Haven, Inner Rim\""},
        {"The \"Wanderer\"", "\"The \"\"Wanderer\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rend", "\"cr\rend\""},
        {"Zo\xc3\xab", "Zo\xc3\xab"},  // UTF-8 stays as it is
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
    EXPECT_EQ(CsvRecord({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

// Names other players choose must reach a spreadsheet as text, never as a live formula.
TEST(CsvText, FormulaLikeFieldsAreWrittenAsText) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"-2+3", "'-2+3"},
        {"-", "'-"},
        {"\tTab", "'\tTab"},
        {"\rCR", "\"'\rCR\""},
        {"=1,2", "\"'=1,2\""},
        {"-12", "-12"},  // negative numbers stay numbers
        {"-3.5", "-3.5"},
        {"12-3", "12-3"},
        {"a=b", "a=b"},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(CsvText, TablesRoundTripThroughTheReader) {
    const std::vector<std::string> header{"Name", "Credits"};
    const std::vector<std::vector<std::string>> rows{
        {"Orvanta, \"the capital\"\r\nsecond line", "1927"}, {"", "0"}, {"Belelia", ""}};
    const std::string text = CsvTable(header, rows);
    std::vector<std::vector<std::string>> expected{header};
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(ParseCsv(text), expected);
    // A last record without its line end, and LF-only line ends, are read too.
    EXPECT_EQ(ParseCsv("a,b\nc,\"d\"\"e\""),
              (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d\"e"}}));
    EXPECT_TRUE(ParseCsv("").empty());
}
