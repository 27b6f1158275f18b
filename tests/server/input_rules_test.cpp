/*
 * Checks the hand-written input rules by calling them directly, without a running service. Most
 * tests walk a table of inputs beside the expected verdict and print the offending input when one
 * disagrees. The accepted and refused rows sit close to the limits, so a rule that moves by a
 * single character shows up here. Lengths are counted in characters of valid UTF-8, not in bytes.
 */
#include "server/input_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvenza::server {
namespace {

TEST(InputRules, EmailFollowsTheGamesCheck) {
    const struct {
        std::string email;
        bool valid;
    } cases[] = {
        {"a@b.c", true},
        {"joao.silva@mail.example.pt", true},
        {"a@bc", false},                          // no point after the "@"
        {"a@.c", false},                          // nothing before the point
        {"a@b.", false},                          // nothing after the point
        {"@b.c", false},                          // nothing before the "@"
        {"a b@c.d", false},                       // white space
        {"a@b@c.d", false},                       // a second "@"
        {"a@b.c\n", false},                       // a control character
        {std::string(60, 'a') + "@b.cd", false},  // longer than the field allows
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The long address is
    // 60 + 5 = 65 characters and is refused for its length alone.
    for (const auto& c : cases) EXPECT_EQ(valid_email(c.email), c.valid) << c.email;
}

// The accepted lengths run from 3 ("abc") to 16 ("sixteen chars ok"). "Zé" takes three bytes but
// is two characters, so a byte count would wrongly let it in.
TEST(InputRules, NamesAreShortPrintableAndFreeOfAt) {
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"Piloto 0042", true},
        {"Zé", false},  // two characters
        {"João_Ninja", true},
        {"abc", true},
        {"sixteen chars ok", true},
        {"seventeen chars!!", false},
        {"ab@cd", false},  // would read as an e-mail at sign-in
        {" lead", false},
        {"tab\tname", false},
        {"bad\xC3", false},  // broken UTF-8
        {"over\xC0\xAFlong", false},
    };
    for (const auto& c : cases) EXPECT_EQ(valid_name(c.name), c.valid) << c.name;
}

TEST(InputRules, TextIsWholeUtf8WithoutControls) {
    const struct {
        std::string text;
        // Empty text is valid and has length 0, so a refusal needs the separate value nullopt.
        std::optional<std::size_t> length;
    } cases[] = {
        {"", 0},
        {"Piloto", 6},
        {"\xC3\xA9t\xC3\xA9", 3},            // été
        {"\xF0\x9F\x9A\x97", 1},             // a car, four bytes
        {"\xE2\x82", std::nullopt},          // cut short
        {"\xC0\xAF", std::nullopt},          // overlong "/"
        {"\xED\xA0\x80", std::nullopt},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // past Unicode
        {"\xFF", std::nullopt},
        {"a\x7F", std::nullopt},
        {"a\xC2\x85", std::nullopt},  // a C1 control (next line)
    };
    for (const auto& c : cases) EXPECT_EQ(printable_length(c.text), c.length) << c.text;
}

TEST(InputRules, PasswordsCountCharactersNotBytes) {
    EXPECT_FALSE(valid_password("1234567"));
    EXPECT_TRUE(valid_password("12345678"));
    // Two spaces and six digits make 8; trimming first would leave 6 and refuse it.
    EXPECT_TRUE(valid_password(" 234567 "));  // spaces count
    EXPECT_TRUE(valid_password(std::string(64, 'x')));
    EXPECT_FALSE(valid_password(std::string(65, 'x')));
    std::string accented;
    for (int i = 0; i < 64; ++i) accented += "\xC3\xA9";  // 64 characters, 128 bytes
    EXPECT_TRUE(valid_password(accented));
}

TEST(InputRules, DatesNameRealDays) {
    EXPECT_EQ(day_number("1970-01-01"), 0);
    // Days are counted from 1970-01-01 as day 0.
    EXPECT_EQ(day_number("2026-12-30"), 20817);
    EXPECT_TRUE(day_number("2024-02-29"));
    // 2025 is no leap year, and the other entries break the month range, the digits, the
    // separators or the exact length.
    for (const char* bad : {"2025-02-29", "2026-13-01", "2026-1-01", "2026-01-01x", "20260101",
                            "2026/01/01", "abcd-ef-gh", ""})
        EXPECT_FALSE(day_number(bad)) << bad;
}

TEST(InputRules, ListsAreCheckedWhole) {
    EXPECT_EQ(item_list(nlohmann::json::array({"pack:alps", "stripe:red"})),
              (std::vector<std::string>{"pack:alps", "stripe:red"}));
    // One bad entry refuses the whole list; the good one beside it is not returned alone.
    EXPECT_FALSE(item_list(nlohmann::json::array({"pack:alps", 3})));
    EXPECT_FALSE(item_list(nlohmann::json::array({""})));
    EXPECT_FALSE(item_list(nlohmann::json::object()));
    EXPECT_FALSE(item_list(nlohmann::json(std::vector<std::string>(ITEMS_MAX + 1, "x:y"))));

    // nlohmann reads a list of pairs that start with text as an object, here map to distance. A
    // best of 0 is allowed.
    const auto bests = best_list({{"douro", 812.5}, {"alps", 0}});
    ASSERT_TRUE(bests);
    EXPECT_EQ(bests->size(), 2u);
    EXPECT_FALSE(best_list({{"douro", -1}}));
    EXPECT_FALSE(best_list({{"douro", "far"}}));
    // A finite number can still be refused for its size.
    EXPECT_FALSE(best_list({{"douro", 1e300}}));
}

}  // namespace
}  // namespace tarvenza::server
