// Sums that stop at the ends of their type.
#include "platform/base/saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tarvenza {
namespace {

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

// Operands of opposite sign cannot overflow, so MAX + MIN is an exact -1.
TEST(Saturating, SumsStopAtTheEnds) {
    const struct {
        std::int64_t a, b, sum;
    } cases[] = {
        {2, 3, 5},         {MAX, 1, MAX},  {MAX - 1, 5, MAX}, {MAX, MAX, MAX}, {MIN, -1, MIN},
        {MIN, 1, MIN + 1}, {MAX, MIN, -1}, {-1, MIN, MIN},    {MIN, MIN, MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(add_sat(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(add_sat(std::numeric_limits<int>::max(), 7), std::numeric_limits<int>::max());
    // The sum 300 fits in the int that the operands promote to, but not in the result type: it
    // must stop at 255, where a plain cast would wrap to 44.
    EXPECT_EQ(add_sat<std::uint8_t>(200, 100), 255);
}

}  // namespace
}  // namespace tarvenza
