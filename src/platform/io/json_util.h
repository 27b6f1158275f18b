#pragma once
// Records from files and the service stay JSON; every read names a default, so a missing
// or wrongly typed key never fails.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/color.h"

namespace tarvenza {

using Json = nlohmann::json;

// A JSON number as T, or fallback when T cannot hold it (a real beyond an int's range, 1e300
// as a float, a negative count): such a conversion would be undefined, not merely wrong.
template <typename T>
T jnumber(const Json& v, const T& fallback) {
    // Captures by default: only the integral branch reads fallback, and clang flags a named
    // capture that one instantiation leaves unused.
    const auto whole = [&](auto n) -> T {
        if constexpr (std::is_integral_v<T>)
            return std::in_range<T>(n) ? static_cast<T>(n) : fallback;
        return static_cast<T>(n);
    };
    if (v.is_number_unsigned()) return whole(v.get<std::uint64_t>());
    if (v.is_number_integer()) return whole(v.get<std::int64_t>());
    const double d = v.get<double>();
    if constexpr (std::is_integral_v<T>) {
        // Truncated toward zero, as a cast would; both bounds are exact powers of two.
        const double t = std::trunc(d);
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
        return t >= lo && t < end ? static_cast<T>(t) : fallback;
    } else {
        return std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max()) ? static_cast<T>(d)
                                                                                 : fallback;
    }
}

template <typename T>
T jget(const Json& record, std::string_view key, const T& fallback) {
    if (!record.is_object()) return fallback;
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    const Json& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean() ? v.get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return v.is_number() ? jnumber<T>(v, fallback) : fallback;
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

// The span of sane values of one record field. Records from downloaded packs may hold any
// number JSON can spell; a value outside the span is held at its nearer end, so no number a
// record carries can reach the physics (which works in floats) or an index as something
// absurd.
struct Range {
    double lo;
    double hi;

    constexpr bool holds(double v) const { return v >= lo && v <= hi; }
    // v held within the span; fallback for NaN.
    constexpr double hold(double v, double fallback) const {
        if (v != v) return fallback;
        return v < lo ? lo : v > hi ? hi : v;
    }
};

// The number v held within range; fallback (held too) when v is not a number.
inline double jrange(const Json& v, Range range, double fallback) {
    const double held_fallback = range.hold(fallback, range.lo);
    return v.is_number() ? range.hold(v.get<double>(), held_fallback) : held_fallback;
}

// The number at key held within range; fallback when the key is missing or no number.
inline double jrange(const Json& record, std::string_view key, Range range, double fallback) {
    if (!record.is_object()) return range.hold(fallback, range.lo);
    const auto it = record.find(key);
    return jrange(it == record.end() ? Json() : *it, range, fallback);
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

// A colour from a list [r, g, b] or [r, g, b, a] of numbers 0–1 (alpha 1 without a fourth);
// fallback for anything else, a channel no float can hold included.
inline Color jcolor(const Json& value, Color fallback) {
    if (!value.is_array() || value.size() < 3) return fallback;
    const std::size_t n = value.size() > 3 ? 4 : 3;
    constexpr float UNFIT = std::numeric_limits<float>::quiet_NaN();  // no JSON number is NaN
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < n; ++i) {
        c[i] = value[i].is_number() ? jnumber<float>(value[i], UNFIT) : UNFIT;
        if (std::isnan(c[i])) return fallback;
    }
    return {c[0], c[1], c[2], c[3]};
}

// Parses text as JSON; a discarded value (is_discarded()) when it does not parse.
inline Json parse_json(std::string_view text) { return Json::parse(text, nullptr, false); }

// Parses an object but keeps only the named top-level keys: the rest is read past without
// being built, so skimming a few fields of a large record (a map's name and flags before its
// thousands of points) costs little. Discarded when the text is not valid JSON.
inline Json parse_json_keys(std::string_view text, std::initializer_list<std::string_view> keys) {
    const Json::parser_callback_t keep = [&](int depth, Json::parse_event_t event, Json& value) {
        if (depth != 1 || event != Json::parse_event_t::key) return true;
        const auto& name = value.get_ref<const std::string&>();
        return std::find(keys.begin(), keys.end(), name) != keys.end();
    };
    return Json::parse(text, keep, false);
}

}  // namespace tarvenza
