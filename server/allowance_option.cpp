/*
 * Turns one operator option such as "login=10/60" into an entry of the rate limits. The text is
 * split at its '=' and the '/' after it, both numbers are parsed, and the name is then looked up
 * in a table that pairs each option name with a RateLimits member. The limits are written only
 * once all parts have passed.
 */
#include "server/allowance_option.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace tarvenza::server {

namespace {

// A pointer to member lets one table serve whichever RateLimits object is passed in.
struct NamedAllowance {
    std::string_view name;
    Allowance RateLimits::*member;
};

constexpr NamedAllowance ALLOWANCES[] = {
    {"signup", &RateLimits::signup},     {"login", &RateLimits::login},
    {"forgot", &RateLimits::forgot},     {"friend_requests", &RateLimits::friend_requests},
    {"searches", &RateLimits::searches}, {"daily_posts", &RateLimits::daily_posts},
};

// A whole positive number filling all of text.
template <typename Int>
std::optional<Int> positive(std::string_view text) {
    Int value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for Int sets ec, and text left over, as in "10x", leaves end short of the
    // last character.
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

bool set_allowance(RateLimits& limits, std::string_view option) {
    const std::size_t equals = option.find('=');
    // Searching from npos finds nothing, so a text without '=' fails the next check as well. In
    // "login=10/60" equals is 5 and slash is 8, giving hits "10" and window "60".
    const std::size_t slash = option.find('/', equals);
    if (equals == std::string_view::npos || slash == std::string_view::npos) return false;
    const std::string_view name = option.substr(0, equals);
    const auto hits = positive<int>(option.substr(equals + 1, slash - equals - 1));
    const auto window = positive<std::int64_t>(option.substr(slash + 1));
    if (!hits || !window) return false;
    for (const NamedAllowance& allowance : ALLOWANCES) {
        if (allowance.name != name) continue;
        limits.*allowance.member = {*hits, *window};
        return true;
    }
    return false;
}

}  // namespace tarvenza::server
