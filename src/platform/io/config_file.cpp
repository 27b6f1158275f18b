#include "platform/io/config_file.h"

#include <toml++/toml.h>

#include <cstdint>
#include <limits>
#include <sstream>

namespace tarvenza {

namespace {

toml::table to_table(const Json& record);
toml::array to_array(const Json& list);

// Hands add the TOML form of value; nothing for null (TOML has no such value).
template <typename Add>
void convert(const Json& value, Add&& add) {
    switch (value.type()) {
        case Json::value_t::boolean:
            add(value.get<bool>());
            break;
        case Json::value_t::number_integer:
            add(value.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned: {
            const auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                add(static_cast<std::int64_t>(u));
            else
                add(static_cast<double>(u));
            break;
        }
        case Json::value_t::number_float:
            add(value.get<double>());
            break;
        case Json::value_t::string:
            add(value.get<std::string>());
            break;
        case Json::value_t::array:
            add(to_array(value));
            break;
        case Json::value_t::object:
            add(to_table(value));
            break;
        default:
            break;  // null, binary and discarded values have no TOML form
    }
}

toml::table to_table(const Json& record) {
    toml::table table;
    for (const auto& [key, value] : record.items())
        convert(value,
                [&](auto&& v) { table.insert_or_assign(key, std::forward<decltype(v)>(v)); });
    return table;
}

toml::array to_array(const Json& list) {
    toml::array array;
    for (const Json& value : list)
        convert(value, [&](auto&& v) { array.push_back(std::forward<decltype(v)>(v)); });
    return array;
}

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

std::optional<std::string> config_to_text(const Json& sections) {
    if (!sections.is_object()) return std::nullopt;
    std::ostringstream text;
    text << to_table(sections) << '\n';
    return std::move(text).str();
}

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
