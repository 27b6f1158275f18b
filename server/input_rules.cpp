/*
 * Decides whether texts and JSON values from a request have an accepted form, and converts some of
 * them. Texts that may hold any script go through one UTF-8 decoder, which count_if_all runs over
 * the whole text; fixed formats such as ids and countries are checked byte by byte. The JSON
 * checks build on these and refuse a whole list or object for one bad entry. The functions share
 * no state, and bad input gives false or nothing rather than a corrected value.
 */
#include "server/input_rules.h"

#include <chrono>
#include <cmath>

namespace tarvenza::server {

namespace {

// Plain comparisons do not depend on the locale and are defined for bytes above 0x7F, which
// std::isspace is not when char is signed.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The forms a UTF-8 sequence may start with: the lead byte's fixed bits, how many bytes
// follow, and the least code point that needs that many (smaller ones would be overlong).
struct LeadByte {
    // A byte has this form when its masked bits equal value: 0xC3 & 0xE0 is 0xC0, so 0xC3 starts a
    // two-byte sequence.
    unsigned char mask;
    unsigned char value;
    std::size_t extra;
    // For example, C0 AF would decode to 0x2F, below 0x80, and is refused.
    char32_t least;
};
// No lead byte fits two rows, so their order does not matter. Continuation bytes (0x80 to 0xBF)
// and 0xF8 upward fit none and count as malformed.
constexpr LeadByte LEAD_BYTES[] = {
    {0x80, 0x00, 0, 0}, {0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};

// Decodes one code point at text[i], advancing i; nothing on a malformed sequence.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i) {
    // Callers must keep i below text.size(). On failure i stays where it was.
    const auto lead = static_cast<unsigned char>(text[i]);
    for (const LeadByte& form : LEAD_BYTES) {
        if ((lead & form.mask) != form.value) continue;
        // The sequence needs extra + 1 bytes; this keeps the loop below from reading past the end
        // of a cut-off text.
        if (text.size() - i <= form.extra) return std::nullopt;
        // Keeps the lead byte's payload, to which each following byte adds six bits. For "é", C3
        // A9: 0xC3 gives 3, and (3 << 6) | 0x29 is 0xE9.
        char32_t cp = lead & static_cast<unsigned char>(~form.mask);
        for (std::size_t k = 1; k <= form.extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Surrogates and values past Unicode are not text either.
        if (cp < form.least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += form.extra + 1;
        return cp;
    }
    return std::nullopt;
}

// Covers the C0 controls, DEL and the C1 range up to 0x9F, so line breaks and tabs are refused
// too.
bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

// Counts code points, or gives nothing at the first one refused. Empty text yields 0, not nothing,
// so callers that need content must check for it. The loop has no step of its own because
// next_code_point advances i.
template <typename Accept>
std::optional<std::size_t> count_if_all(std::string_view text, Accept accept) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = next_code_point(text, i);
        if (!cp || is_control(*cp) || !accept(*cp)) return std::nullopt;
        ++count;
    }
    return count;
}

// True for empty text, so each caller checks the length as well.
bool all_of(std::string_view text, bool (*accept)(char c)) {
    for (const char c : text)
        if (!accept(c)) return false;
    return true;
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Upper-case digits are refused, which leaves one spelling per id for comparisons.
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f'); }

}  // namespace

// Removes ASCII white space only; a no-break space stays. Text of nothing but spaces becomes
// empty.
std::string trimmed(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::optional<std::size_t> printable_length(std::string_view text) {
    return count_if_all(text, [](char32_t) { return true; });
}

bool valid_name(std::string_view name) {
    const auto allowed = [](char32_t cp) {
        // Controls were refused before this runs, so everything from 0xA0 up passes, symbols
        // included.
        if (cp >= 0x80) return true;  // letters of other scripts
        const char c = static_cast<char>(cp);
        return is_upper(c) || is_lower(c) || is_digit(c) || c == ' ' || c == '_' || c == '-' ||
               c == '.';
    };
    // The length is in characters, so 16 letters of three bytes each, 48 bytes, still fit. A space
    // at either end makes the name invalid instead of being cut off, which also rules out names of
    // spaces alone.
    const auto length = count_if_all(name, allowed);
    return length && *length >= NAME_CHARS_MIN && *length <= NAME_CHARS_MAX &&
           trimmed(name).size() == name.size();
}

bool valid_email(std::string_view email) {
    if (email.size() > EMAIL_MAX || !printable_length(email)) return false;
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view domain = email.substr(at + 1);
    for (const char c : email)
        if (is_space(c)) return false;
    if (domain.empty() || domain.find('@') != std::string_view::npos) return false;
    const std::size_t dot = domain.find('.', 1);
    return dot != std::string_view::npos && dot + 1 < domain.size();
}

// Counted in code points, so 64 characters can take up to 256 bytes. Spaces are allowed anywhere
// and are not trimmed.
bool valid_password(std::string_view password) {
    const auto length = printable_length(password);
    return length && *length >= PASSWORD_MIN && *length <= PASSWORD_MAX;
}

// Checks the form alone; "ZZ" passes although it names no country.
bool valid_country(std::string_view country) {
    return country.size() == 2 && all_of(country, is_upper);
}

bool valid_locale(std::string_view locale) {
    return locale.size() == 2 && all_of(locale, is_lower);
}

bool valid_player_id(std::string_view player_id) {
    return player_id.size() >= 8 && player_id.size() <= 32 && all_of(player_id, is_hex);
}

bool valid_nonce(std::string_view nonce) {
    return nonce.size() >= 16 && nonce.size() <= 64 && all_of(nonce, is_hex);
}

// The limit is in bytes here, unlike that of names: 21 letters of three bytes fit, 22 do not.
// Empty text is refused first because printable_length accepts it.
bool valid_id_text(std::string_view text) {
    return !text.empty() && text.size() <= ID_TEXT_MAX && printable_length(text).has_value();
}

bool absent_or_id_text(const nlohmann::json& record, std::string_view key) {
    const auto it = record.find(key);
    // A key present with null is refused; only a missing key counts as absent. The type test must
    // come first, since get_ref throws on a value that is not a string.
    return it == record.end() ||
           (it->is_string() && valid_id_text(it->get_ref<const std::string&>()));
}

std::optional<std::int64_t> day_number(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    // The digits are checked before part runs, which subtracts '0' without looking.
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!is_digit(date[i])) return std::nullopt;
    const auto part = [&](std::size_t at, std::size_t n) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + n; ++i) value = value * 10 + (date[i] - '0');
        return value;
    };
    const std::chrono::year_month_day day{std::chrono::year(static_cast<int>(part(0, 4))),
                                          std::chrono::month(part(5, 2)),
                                          std::chrono::day(part(8, 2))};
    // Refuses days the calendar lacks: 2023-02-29 fails, 2024-02-29 passes. "1970-01-02" then
    // gives 1, and earlier years give negative numbers.
    if (!day.ok()) return std::nullopt;
    return std::chrono::sys_days(day).time_since_epoch().count();
}

// Both ends are included, and integers are accepted as well as fractions.
std::optional<double> bounded_number(const nlohmann::json& value, double max) {
    if (!value.is_number()) return std::nullopt;
    const double n = value.get<double>();
    if (!std::isfinite(n) || n < 0.0 || n > max) return std::nullopt;
    return n;
}

// Order and duplicates are kept as sent. The size is checked before memory is reserved for it.
std::optional<std::vector<std::string>> item_list(const nlohmann::json& value) {
    if (!value.is_array() || value.size() > ITEMS_MAX) return std::nullopt;
    std::vector<std::string> items;
    items.reserve(value.size());
    for (const auto& item : value) {
        if (!item.is_string() || !valid_id_text(item.get_ref<const std::string&>()))
            return std::nullopt;
        items.push_back(item.get<std::string>());
    }
    return items;
}

// One bad id or distance refuses the whole object, so a caller never stores part of it. An empty
// object gives an empty list.
std::optional<std::vector<MapBest>> best_list(const nlohmann::json& value) {
    if (!value.is_object() || value.size() > BESTS_MAX) return std::nullopt;
    std::vector<MapBest> bests;
    for (const auto& [map, dist] : value.items()) {
        const auto metres = bounded_number(dist, DIST_MAX);
        if (!valid_id_text(map) || !metres) return std::nullopt;
        bests.push_back({map, *metres});
    }
    return bests;
}

bool valid_livery(const nlohmann::json& value) {
    // Measures the value written out compactly, so spacing in the request does not count towards
    // the limit.
    if (!value.is_object() || value.dump().size() > LIVERY_BYTES_MAX) return false;
    // Each livery must be an object, but its contents are not examined, so code that reads them
    // has to check them itself.
    for (const auto& [car, livery] : value.items())
        if (!valid_id_text(car) || !livery.is_object()) return false;
    return true;
}

}  // namespace tarvenza::server
