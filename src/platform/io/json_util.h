#pragma once
// Records from files and the service stay JSON; every read names a default, so a missing
// or wrongly typed key never fails.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tarvenza {

using Json = nlohmann::json;

template <typename T>
T jget(const Json& record, std::string_view key, const T& fallback) {
    if (!record.is_object()) return fallback;
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    const Json& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean() ? v.get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return v.is_number() ? v.get<T>() : fallback;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v.is_string() ? v.get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, Json>) {
        return v;
    } else {
        try {
            return v.get<T>();
        } catch (const Json::exception&) {
            return fallback;
        }
    }
}

inline std::string jget(const Json& record, std::string_view key, const char* fallback) {
    return jget<std::string>(record, key, std::string(fallback));
}

// The value at key when it is an object (or list), else an empty one.
inline Json jobject(const Json& record, std::string_view key) {
    const Json v = jget<Json>(record, key, Json::object());
    return v.is_object() ? v : Json::object();
}
inline Json jarray(const Json& record, std::string_view key) {
    const Json v = jget<Json>(record, key, Json::array());
    return v.is_array() ? v : Json::array();
}

// Parses text as JSON; a discarded value (is_discarded()) when it does not parse.
inline Json parse_json(std::string_view text) { return Json::parse(text, nullptr, false); }

}  // namespace tarvenza
