/*
 * Checks text decoding: valid UTF-8 passes through unchanged, other bytes are read as
 * Windows-1252, overlong and surrogate forms are not valid UTF-8, and converting back writes '?'
 * for a character 1252 cannot hold.
 */
#include <gtest/gtest.h>

#include "game/Encoding.h"

using namespace ov;

TEST(Encoding, ReportsAreUtf8OrWindows1252) {
    EXPECT_EQ(DecodeExternalText("Caf\xc3\xa9"), "Caf\xc3\xa9");                // valid UTF-8 stays
    EXPECT_EQ(DecodeExternalText("Caf\xe9 \x80"), "Caf\xc3\xa9 \xe2\x82\xac");  // 1252 converted
    EXPECT_FALSE(IsValidUtf8("\xc0\x80"));                                      // overlong
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));                                  // surrogate
    EXPECT_EQ(Utf8ToCp1252("Caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad"), "Caf\xe9 \x80 ?");
}
