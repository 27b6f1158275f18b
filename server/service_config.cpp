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
        if (!valid_id_text(map) || !distances.is_array() || distances.size() != 3) continue;
        const auto first = bounded_number(distances[0], DIST_MAX);
        const auto second = bounded_number(distances[1], DIST_MAX);
        const auto third = bounded_number(distances[2], DIST_MAX);
        if (first && second && third) out.push_back({map, *first, *second, *third});
    }
    return out;
}

}  // namespace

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
    config.shop = {.payments = jget(shop, "payments", false),
                   .google = jget(shop, "google", false),
                   .ads = jget(shop, "ads", true)};
    config.mail = jget(file, "mail", false);
    config.public_url = jget(file, "public_url", config.public_url);
    config.stars = star_table(jobject(file, "stars"));
    return config;
}

}  // namespace tarvenza::server
