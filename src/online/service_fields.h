#pragma once
// The checks a value from the service passes before the profile keeps it. A reply is outside
// input: a best the career could never hold, a name wider than any screen, an item key
// megabytes long or a livery the garage cannot draw is refused field by field, and the rest
// of the reply still counts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json_util.h"

namespace tarvenza {

class Content;

class ServiceFields {
public:
    static constexpr std::size_t MAX_NAME = 16;  // characters, as the creator allows
    static constexpr std::size_t MAX_KEY = 64;   // bytes: item keys, map, car and player ids
    static constexpr std::size_t MAX_TOKEN = 1024;
    static constexpr std::size_t MAX_EMAIL = 254;
    static constexpr std::size_t MAX_NUMBER_DIGITS = 2;

    // A session token: printable ASCII without blanks.
    static std::optional<std::string> token(const Json& value);
    // The service's player id: printable ASCII without blanks, short.
    static std::optional<std::string> player_id(const Json& value);
    // A display name without control characters, cut to MAX_NAME characters; nothing when
    // no character is left.
    static std::optional<std::string> name(const Json& value);
    // Two letters A-Z.
    static std::optional<std::string> country(const Json& value);
    // An address without blanks, or "" for none.
    static std::optional<std::string> email(const Json& value);
    // An owned-item key, a map id or a car id: short text without control characters.
    static std::optional<std::string> key(const Json& value);
    static bool is_key(std::string_view text);
    // A best distance: a finite number of metres, not negative.
    static std::optional<double> best(const Json& value);
    // A Livery the garage can show: `number` of up to two digits, `stripe` "none" or a stripe
    // the registry knows, `stripe_col` a whole index; each optional, none wrong. Only those
    // three fields are kept.
    static std::optional<Json> livery(const Json& value, const Content& content);
};

}  // namespace tarvenza
