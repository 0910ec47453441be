#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "mailbox/Protect.h"

using namespace ov;

TEST(Protect, RoundTripOnlyWithTheSameKey) {
    ovtest::TempDir dir;
    const TProtector mine((dir / "cfg/secret.key").string());
    EXPECT_EQ(mine.ProtectToHex(""), "");
    EXPECT_EQ(mine.UnprotectFromHex(""), "");
    // Nothing to open before a key exists, and opening does not make one.
    EXPECT_EQ(mine.UnprotectFromHex(std::string(200, 'A')), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "cfg/secret.key"));

    const std::string hex = mine.ProtectToHex("tok-Ümlaut");
    ASSERT_FALSE(hex.empty());
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(hex.find("746F6B"), std::string::npos);  // "tok" is not readable in the stored form
    EXPECT_EQ(mine.UnprotectFromHex(hex), "tok-Ümlaut");
    EXPECT_NE(mine.ProtectToHex("tok-Ümlaut"), hex);  // a fresh nonce each time

    struct stat st {};
    ASSERT_EQ(::stat((dir / "cfg/secret.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const TProtector other((dir / "other.key").string());
    other.ProtectToHex("x");  // makes its own key
    EXPECT_EQ(other.UnprotectFromHex(hex), "");

    std::string damaged = hex;
    damaged[damaged.size() - 1] = damaged.back() == '0' ? '1' : '0';
    EXPECT_EQ(mine.UnprotectFromHex(damaged), "");
    EXPECT_EQ(mine.UnprotectFromHex("zz" + hex.substr(2)), "");
}
