#include "packs/manifest_entry.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "content/content.h"
#include "platform/net/secure_url.h"

namespace tarvenza {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> OLD_KINDS = {{
    {"official", "extra"},
    {"tournament", "event"},
    {"cars", "car"},
}};

std::optional<Delivery> stated_delivery(const Json& entry) {
    const std::string word = jget(entry, "delivery", "");
    if (word == "auto") return Delivery::automatic;
    if (word == "manual") return Delivery::manual;
    if (word == "locked") return Delivery::locked;
    return std::nullopt;
}

}  // namespace

std::string ManifestEntry::pack_type(const Json& entry) {
    const std::string type = jget(entry, "type", "");
    if (!type.empty()) return type;
    const std::string kind = jget(entry, "kind", "extra");
    for (const auto& [old, now] : OLD_KINDS)
        if (kind == old) return std::string(now);
    return kind;
}

Delivery ManifestEntry::delivery(const Json& entry) {
    if (const auto stated = stated_delivery(entry)) {
        const bool too_big = static_cast<double>(size(entry)) > AUTO_MAX_MB * MIB;
        return *stated == Delivery::automatic && too_big ? Delivery::manual : *stated;
    }
    const std::string type = pack_type(entry);
    return type == "extra" || type == "event" ? Delivery::automatic : Delivery::manual;
}

std::optional<int> ManifestEntry::version(const Json& entry, int fallback) {
    if (!entry.is_object() || !entry.contains("version")) return fallback;
    const Json& v = entry["version"];
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (v.is_number_float() && (!std::isfinite(d) || d != std::trunc(d))) return std::nullopt;
    if (d < 0 || d > std::numeric_limits<int>::max()) return std::nullopt;
    return jnumber<int>(v, fallback);
}

std::int64_t ManifestEntry::size(const Json& entry) {
    return std::max<std::int64_t>(jget<std::int64_t>(entry, "size", 0), 0);
}

std::int64_t ManifestEntry::coin_price(const Json& entry) {
    return std::max<std::int64_t>(jget<std::int64_t>(jobject(entry, "price"), "coins", 0), 0);
}

int ManifestEntry::order(const Json& entry) { return jget<int>(entry, "order", 100); }

std::optional<std::string> ManifestEntry::refusal(const Json& entry, int version_code) {
    if (!entry.is_object()) return "not an object";
    const std::string pack_id = id(entry);
    if (pack_id == "core" || !Content::valid_id(pack_id)) return "unusable id";
    if (!secure_url(jget(entry, "url", ""))) return pack_id + ": no secure address";
    if (!version(entry, 0)) return pack_id + ": version is not a whole number";
    const int min_version = jget<int>(entry, "min_version_code", 1);
    if (min_version < MIN_PACK_APP || min_version > version_code)
        return pack_id + ": not for this version";
    return std::nullopt;
}

}  // namespace tarvenza
