#pragma once
// What the service accepts from a request: every text it stores or compares passes one of
// these checks first.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store.h"

namespace tarvenza::server {

constexpr std::size_t NAME_CHARS_MIN = 3;
constexpr std::size_t NAME_CHARS_MAX = 16;
constexpr std::size_t EMAIL_MAX = 64;
constexpr std::size_t PASSWORD_MIN = 8;
constexpr std::size_t PASSWORD_MAX = 64;
constexpr std::size_t ID_TEXT_MAX = 64;  // map ids, car ids, item keys
constexpr std::size_t ITEMS_MAX = 1000;
constexpr std::size_t BESTS_MAX = 500;
constexpr std::size_t LIVERY_BYTES_MAX = 8192;
constexpr double DIST_MAX = 1.0e7;  // metres: far beyond any run
constexpr double TIME_MAX = 1.0e6;  // seconds

// Text with the white space at both ends removed.
std::string trimmed(std::string_view text);

// Code points of valid UTF-8 text; nothing when the text is not valid UTF-8 or holds a
// control character.
std::optional<std::size_t> printable_length(std::string_view text);

// 3 to 16 characters: letters (any script), digits, spaces, "_", "-" and "."; not only spaces.
bool valid_name(std::string_view name);
// One or more characters that are neither "@" nor white space, "@", then such characters
// holding a point with a character on each side; at most 64 bytes.
bool valid_email(std::string_view email);
bool valid_password(std::string_view password);
// Two upper-case letters.
bool valid_country(std::string_view country);
// Two lower-case letters.
bool valid_locale(std::string_view locale);
// 8 to 32 lower-case hexadecimal digits.
bool valid_player_id(std::string_view player_id);
// A sign-in nonce the game made: 16 to 64 lower-case hexadecimal digits.
bool valid_nonce(std::string_view nonce);
// A map id, car id or item key: 1 to 64 bytes of printable UTF-8.
bool valid_id_text(std::string_view text);
// Whether record lacks key or holds a text there that valid_id_text accepts.
bool absent_or_id_text(const nlohmann::json& record, std::string_view key);
// The day (days since 1970-01-01) a text YYYY-MM-DD names; nothing for any other text.
std::optional<std::int64_t> day_number(std::string_view date);

// A number of a JSON value held within 0..max; nothing for anything else.
std::optional<double> bounded_number(const nlohmann::json& value, double max);

// A list of item keys; nothing when it is no list, too long or holds a bad key.
std::optional<std::vector<std::string>> item_list(const nlohmann::json& value);
// Map id to best distance; nothing when malformed.
std::optional<std::vector<MapBest>> best_list(const nlohmann::json& value);
// Car id to livery object, held as given when its size and shape are sane.
bool valid_livery(const nlohmann::json& value);

}  // namespace tarvenza::server
