/*
 * Builds a ServiceConfig from the operator's JSON file, one key at a time, so a bad entry costs
 * only itself. load reads and parses the text, then passes the "stars" and "products" objects to
 * two table builders that skip entries breaking their rules.
 */
#include "server/service_config.h"

#include <cstdio>

#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"
#include "server/input_rules.h"

namespace tarvenza::server {

namespace {

std::vector<StarThresholds> star_table(const Json& stars) {
    std::vector<StarThresholds> out;
    if (!stars.is_object()) return out;
    for (const auto& [map, distances] : stars.items()) {
        // An entry counts whole or not at all: with two good distances and one out of range the
        // map gets no thresholds here, and the boards rank it by the default distances.
        if (!valid_id_text(map) || !distances.is_array() || distances.size() != 3) continue;
        const auto first = bounded_number(distances[0], DIST_MAX);
        const auto second = bounded_number(distances[1], DIST_MAX);
        const auto third = bounded_number(distances[2], DIST_MAX);
        if (first && second && third) out.push_back({map, *first, *second, *third});
    }
    return out;
}

// Product codes and item keys pass the same rule as every id the service keeps.
std::map<std::string, std::vector<std::string>, std::less<>> product_table(const Json& products) {
    std::map<std::string, std::vector<std::string>, std::less<>> out;
    if (!products.is_object()) return out;
    for (const auto& [sku, items] : products.items()) {
        if (!valid_id_text(sku) || !items.is_array()) continue;
        std::vector<std::string> keys;
        for (const Json& item : items)
            if (item.is_string() && valid_id_text(item.get<std::string>()))
                keys.push_back(item.get<std::string>());
        // One malformed item drops the whole product: of three items with one bad, two keys
        // remain, and 2 is not 3. An empty list is dropped too.
        if (!keys.empty() && keys.size() == items.size()) out.emplace(sku, std::move(keys));
    }
    return out;
}

}  // namespace

std::vector<std::string> ServiceConfig::items_of(const std::string& sku) const {
    const auto it = products.find(sku);
    return it == products.end() ? std::vector<std::string>{sku} : it->second;
}

ServiceConfig ServiceConfig::load(const std::filesystem::path& data_dir) {
    ServiceConfig config;
    const auto text = read_file(data_dir / "service.json");
    if (!text) return config;
    const Json file = parse_json(*text);
    if (!file.is_object()) {
        std::printf("SERVER service.json is not a JSON object; using the defaults\n");
        return config;
    }
    const Json shop = jobject(file, "shop");
    // These fallbacks repeat the initial values of ShopSwitches, which apply when there is no
    // file, so the two places have to change together.
    config.shop = {.payments = jget(shop, "payments", false),
                   .google = jget(shop, "google", false),
                   .ads = jget(shop, "ads", true)};
    config.mail = jget(file, "mail", false);
    // The member's initial value serves as the fallback, which keeps the default address in one
    // place.
    config.public_url = jget(file, "public_url", config.public_url);
    config.stars = star_table(jobject(file, "stars"));
    config.products = product_table(jobject(file, "products"));
    return config;
}

}  // namespace tarvenza::server
