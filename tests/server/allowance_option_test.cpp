/*
 * Checks that set_allowance reads text of the form name=hits/seconds into one entry of a
 * RateLimits and returns whether it accepted it. Accepted and refused texts each run against fresh
 * limits, so no case inherits a change from an earlier one.
 */
#include "server/allowance_option.h"

#include <gtest/gtest.h>

namespace tarvenza::server {
namespace {

TEST(AllowanceOption, SetsTheNamedAllowanceOnly) {
    struct Case {
        const char* option;
        Allowance RateLimits::*member;
        Allowance expected;
    };
    const Case cases[] = {
        {"signup=100000/3600", &RateLimits::signup, {100000, 3600}},
        {"login=5/60", &RateLimits::login, {5, 60}},
        {"forgot=1/1", &RateLimits::forgot, {1, 1}},
        {"friend_requests=7000/3600", &RateLimits::friend_requests, {7000, 3600}},
        {"searches=9/600", &RateLimits::searches, {9, 600}},
        {"daily_posts=1000/86400", &RateLimits::daily_posts, {1000, 86400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        RateLimits limits;
        ASSERT_TRUE(set_allowance(limits, c.option));
        EXPECT_EQ((limits.*c.member).hits, c.expected.hits);
        EXPECT_EQ((limits.*c.member).window_seconds, c.expected.window_seconds);
        // The others keep their defaults.
        RateLimits expected;
        // Defaults plus the one named change, so the loop below checks changed and untouched
        // members alike: for login=5/60, login must read 5 and 60 while signup keeps its default.
        expected.*c.member = c.expected;
        for (Allowance RateLimits::*other :
             {&RateLimits::signup, &RateLimits::login, &RateLimits::forgot,
              &RateLimits::friend_requests, &RateLimits::searches, &RateLimits::daily_posts}) {
            EXPECT_EQ((limits.*other).hits, (expected.*other).hits);
            EXPECT_EQ((limits.*other).window_seconds, (expected.*other).window_seconds);
        }
    }
}

TEST(AllowanceOption, RefusesMalformedTextAndLeavesTheLimits) {
    // Zero is refused on either side of the slash, names are case-sensitive, and 10/3600x fails
    // rather than being read up to the letter.
    for (const char* option :
         {"", "signup", "signup=", "signup=10", "signup=/3600", "signup=10/", "signup=0/3600",
          "signup=10/0", "signup=-1/3600", "signup=10/3600x", "signup=1e3/3600", "Signup=10/3600",
          "score=10/3600", "=10/3600", "signup=99999999999/3600", "signup 10/3600"}) {
        SCOPED_TRACE(option);
        RateLimits limits;
        EXPECT_FALSE(set_allowance(limits, option));
        // Catches a partial write: signup=10/0 has valid hits, which must not be stored when the
        // window is refused.
        EXPECT_EQ(limits.signup.hits, RateLimits{}.signup.hits);
        EXPECT_EQ(limits.signup.window_seconds, RateLimits{}.signup.window_seconds);
    }
}

}  // namespace
}  // namespace tarvenza::server
