#include "platform/io/config_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>

namespace tarvenza {

namespace {

// The profile is written by hand rather than through toml++'s printer, which spells every
// real with seventeen digits (a volume of 0.9 would read 0.90000000000000002).
// ASCII only, whatever the C library's locale calls a letter.
bool bare_key(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// The well-formed UTF-8 sequences of two bytes or more, by their first byte: how long they
// are and the range their second byte must lie in (which rules out overlong forms,
// surrogates and code points beyond U+10FFFF); later bytes are all 0x80-0xBF.
struct Utf8Lead {
    unsigned char first, last;
    std::size_t length;
    unsigned char low, high;
};
constexpr std::array<Utf8Lead, 8> UTF8_LEADS = {{
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};

// The length of the well-formed UTF-8 sequence text starts with; 0 when it starts with none
// (a stray continuation byte, an overlong form, a surrogate, a cut-off sequence...).
std::size_t utf8_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(0) < 0x80) return 1;
    const auto lead = std::find_if(UTF8_LEADS.begin(), UTF8_LEADS.end(), [&](const Utf8Lead& l) {
        return byte(0) >= l.first && byte(0) <= l.last;
    });
    if (lead == UTF8_LEADS.end() || text.size() < lead->length) return 0;
    if (byte(1) < lead->low || byte(1) > lead->high) return 0;
    for (std::size_t i = 2; i < lead->length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return lead->length;
}

// Strings in memory may hold any bytes (a locale variable, a service reply); the file is
// always valid UTF-8, since a reader refuses the whole file over one bad byte.
constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// One ASCII character, escaped where TOML wants it.
void write_ascii(std::string& out, char c) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", u);
                out += escape;
            } else {
                out += c;
            }
    }
}

void write_string(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const std::size_t length = utf8_sequence(text);
        if (length == 0)
            out += REPLACEMENT_CHARACTER;
        else if (length == 1)
            write_ascii(out, text.front());
        else
            out += text.substr(0, length);
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    out += '"';
}

void write_key(std::string& out, std::string_view key) {
    if (bare_key(key))
        out += key;
    else
        write_string(out, key);
}

// The shortest text that reads back as the same real, always recognisable as a real.
void write_real(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "inf" : "-inf";
        return;
    }
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    const std::string_view text(buf, static_cast<size_t>(end - buf));
    out += text;
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

bool has_form(const Json& value) {
    return !value.is_null() && !value.is_binary() && !value.is_discarded();
}

void write_value(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned: {
            const auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                out += std::to_string(u);
            else
                write_real(out, static_cast<double>(u));  // beyond TOML's integers
            break;
        }
        case Json::value_t::number_float:
            write_real(out, value.get<double>());
            break;
        case Json::value_t::string:
            write_string(out, value.get_ref<const std::string&>());
            break;
        case Json::value_t::array: {
            out += '[';
            const char* sep = "";
            for (const Json& item : value) {
                if (!has_form(item)) continue;
                out += sep;
                write_value(out, item);
                sep = ", ";
            }
            out += ']';
            break;
        }
        case Json::value_t::object: {
            out += '{';
            const char* sep = " ";
            for (const auto& [key, item] : value.items()) {
                if (!has_form(item)) continue;
                out += sep;
                write_key(out, key);
                out += " = ";
                write_value(out, item);
                sep = ", ";
            }
            out += value.empty() ? "}" : " }";
            break;
        }
        default:
            break;
    }
}

}  // namespace

std::optional<std::string> config_to_text(const Json& sections) {
    if (!sections.is_object()) return std::nullopt;
    std::string out;
    for (const auto& [name, section] : sections.items()) {
        if (!section.is_object()) return std::nullopt;
        if (!out.empty()) out += '\n';
        out += '[';
        write_key(out, name);
        out += "]\n";
        for (const auto& [key, value] : section.items()) {
            if (!has_form(value)) continue;
            write_key(out, key);
            out += " = ";
            write_value(out, value);
            out += '\n';
        }
    }
    return out;
}

namespace {

Json to_json(const toml::node& node) {
    if (const auto* table = node.as_table()) {
        Json out = Json::object();
        for (const auto& [key, value] : *table) out[std::string(key.str())] = to_json(value);
        return out;
    }
    if (const auto* array = node.as_array()) {
        Json out = Json::array();
        for (const auto& value : *array) out.push_back(to_json(value));
        return out;
    }
    if (const auto* v = node.as_string()) return v->get();
    if (const auto* v = node.as_integer()) return v->get();
    if (const auto* v = node.as_floating_point()) return v->get();
    if (const auto* v = node.as_boolean()) return v->get();
    // Dates and times are never written by the game; a hand-edited one reads as its text.
    std::ostringstream text;
    node.visit([&](const auto& v) { text << v; });
    return text.str();
}

}  // namespace

std::optional<Json> config_from_text(std::string_view text) {
    try {
        return to_json(toml::parse(text));
    } catch (const toml::parse_error&) {
        return std::nullopt;
    }
}

bool save_config(const fs::path& path, const Json& sections, fs::perms mode) {
    const auto text = config_to_text(sections);
    return text && write_file_atomic(path, *text, mode);
}

std::optional<Json> load_config(const fs::path& path) {
    const auto text = read_file(path);
    if (!text) return std::nullopt;
    return config_from_text(*text);
}

}  // namespace tarvenza
