// Filling the placeholders of translated texts and the upper case of titles.
#include "ui/kit/ui_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvenza {
namespace {

// Checks three text helpers by comparing results with tables of expected values. Filling treats %s
// and %d alike and takes the values from left to right: a placeholder with no value left stays in
// the text, a spare value is dropped, and a lone percent sign is kept.
TEST(UIText, PlaceholdersTakeTheValuesInOrder) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    const Case cases[] = {
        {"From %s to %s", {"2026-01-01", "2026-01-31"}, "From 2026-01-01 to 2026-01-31"},
        {"Unlocks at %d ★", {"12"}, "Unlocks at 12 ★"},
        {"%s: %s  •  #%d", {"You", "1 500 m", "3"}, "You: 1 500 m  •  #3"},
        {"Stars: %d/3", {}, "Stars: %d/3"},
        {"100% %s", {"sure"}, "100% sure"},
        {"ends in %", {"x"}, "ends in %"},
        {"%s and %s", {"one"}, "one and %s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UIText::filled(c.text, c.values), c.expected);
    }
}

TEST(UIText, UpperCaseCoversTheAccentedLettersOfTheGamesLanguages) {
    EXPECT_EQ(UIText::upper("Vallée du Douro"), "VALLÉE DU DOURO");
    EXPECT_EQ(UIText::upper("Haute Crête ç à ñ õ"), "HAUTE CRÊTE Ç À Ñ Õ");
    // In Unicode the division sign lies among the accented small letters, and the usual shift of
    // 32 would turn it into a multiplication sign.
    EXPECT_EQ(UIText::upper("÷ stays ÷"), "÷ STAYS ÷");
    EXPECT_EQ(UIText::upper("ALREADY 123 ★"), "ALREADY 123 ★");
}

TEST(UIText, DistancesShowInWholeMetresWhateverTheyHold) {
    struct Case {
        double metres;
        std::int64_t expected;
    };
    // Rounding goes down, so -3.5 gives -4. NaN and infinity become 0, and 1e300 is capped, since
    // it does not fit in 64 bits.
    const Case cases[] = {
        {1499.9, 1499},    {0.0, 0},      {-3.5, -4},
        {std::nan(""), 0}, {INFINITY, 0}, {1e300, 4000000000000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(UIText::whole(c.metres), c.expected);
    }
}

}  // namespace
}  // namespace tarvenza
