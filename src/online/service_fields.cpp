#include "online/service_fields.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "content/content.h"

namespace tarvenza {

namespace {

bool control(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

// Printable ASCII without blanks, 1 to max bytes.
std::optional<std::string> word(const Json& value, std::size_t max) {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f;
    });
    if (text.empty() || text.size() > max || !printable) return std::nullopt;
    return text;
}

bool digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr std::string_view NO_STRIPE = "none";

}  // namespace

std::optional<std::string> ServiceFields::token(const Json& value) {
    return word(value, MAX_TOKEN);
}

std::optional<std::string> ServiceFields::player_id(const Json& value) {
    return word(value, MAX_KEY);
}

std::optional<std::string> ServiceFields::name(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    // The parser hands over valid UTF-8, so counting the bytes that start a character counts
    // characters, and cutting before one never splits a character.
    std::string kept;
    std::size_t characters = 0;
    for (const char c : value.get_ref<const std::string&>()) {
        const auto byte = static_cast<unsigned char>(c);
        if (control(byte)) continue;
        const bool starts_character = (byte & 0xC0) != 0x80;
        if (starts_character && ++characters > MAX_NAME) break;
        kept += c;
    }
    if (kept.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    return kept;
}

std::optional<std::string> ServiceFields::country(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& code = value.get_ref<const std::string&>();
    const bool letters =
        std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (code.size() != 2 || !letters) return std::nullopt;
    return code;
}

std::optional<std::string> ServiceFields::email(const Json& value) {
    if (value.is_string() && value.get_ref<const std::string&>().empty()) return "";
    return word(value, MAX_EMAIL);
}

bool ServiceFields::is_key(std::string_view text) {
    return !text.empty() && text.size() <= MAX_KEY &&
           std::none_of(text.begin(), text.end(),
                        [](char c) { return control(static_cast<unsigned char>(c)); });
}

std::optional<std::string> ServiceFields::key(const Json& value) {
    if (!value.is_string() || !is_key(value.get_ref<const std::string&>())) return std::nullopt;
    return value.get<std::string>();
}

std::optional<double> ServiceFields::best(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double metres = value.get<double>();
    if (!std::isfinite(metres) || metres < 0.0) return std::nullopt;
    return metres;
}

std::optional<Json> ServiceFields::livery(const Json& value, const Content& content) {
    if (!value.is_object()) return std::nullopt;
    Json kept = Json::object();
    if (const auto it = value.find("number"); it != value.end()) {
        if (!it->is_string()) return std::nullopt;
        const std::string& number = it->get_ref<const std::string&>();
        if (number.size() > MAX_NUMBER_DIGITS || !digits(number)) return std::nullopt;
        kept["number"] = number;
    }
    if (const auto it = value.find("stripe"); it != value.end()) {
        if (!it->is_string()) return std::nullopt;
        const std::string& stripe = it->get_ref<const std::string&>();
        if (stripe != NO_STRIPE && content.stripe(stripe).empty()) return std::nullopt;
        kept["stripe"] = stripe;
    }
    if (const auto it = value.find("stripe_col"); it != value.end()) {
        if (!it->is_number()) return std::nullopt;
        const double index = it->get<double>();
        if (!(index >= 0.0 && index <= INT_MAX) || std::trunc(index) != index) return std::nullopt;
        kept["stripe_col"] = static_cast<int>(index);
    }
    return kept;
}

}  // namespace tarvenza
