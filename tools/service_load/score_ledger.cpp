/*
 * Tracks the best acknowledged distance per player and map, and carries it between runs as a JSON
 * file. acknowledge updates one player, the ledger sums over its players, and load rebuilds what
 * save wrote. The two share their key names, so a key changed in one must change in the other.
 */
#include "score_ledger.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/io/atomic_file.h"

namespace tarvenza::load {

using Json = nlohmann::json;

void LedgerPlayer::acknowledge(const std::string& map, double dist) {
    ++acked_posts;
    // Inserts only when the map is new. Distances 120 then 90 leave one entry of 120, with
    // acked_posts at 2.
    auto [it, fresh] = acked.try_emplace(map, dist);
    if (!fresh) it->second = std::max(it->second, dist);
}

std::size_t ScoreLedger::acked_posts() const {
    std::size_t n = 0;
    for (const LedgerPlayer& p : players) n += p.acked_posts;
    return n;
}

std::size_t ScoreLedger::acked_bests() const {
    std::size_t n = 0;
    // Counts player and map pairs, so repeated posts to one map add one.
    for (const LedgerPlayer& p : players) n += p.acked.size();
    return n;
}

bool ScoreLedger::save(const std::filesystem::path& file) const {
    Json list = Json::array();
    for (const LedgerPlayer& p : players) {
        list.push_back({{"player_id", p.player_id},
                        {"name", p.name},
                        {"country", p.country},
                        {"acked", p.acked},
                        {"acked_posts", p.acked_posts}});
    }
    // dump throws if a string is not valid UTF-8.
    return write_file_atomic(file, Json{{"players", list}}.dump(1));
}

std::optional<ScoreLedger> ScoreLedger::load(const std::filesystem::path& file) {
    const auto text = read_file(file);
    if (!text) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which the is_object test then
    // rejects.
    const Json json = Json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("players") || !json["players"].is_array())
        return std::nullopt;
    ScoreLedger ledger;
    for (const Json& p : json["players"]) {
        if (!p.is_object()) return std::nullopt;
        LedgerPlayer player{.player_id = p.value("player_id", ""),
                            .name = p.value("name", ""),
                            .country = p.value("country", ""),
                            .acked = {},
                            .acked_posts = p.value("acked_posts", std::size_t{0})};
        const auto acked = p.find("acked");
        // Without an acked object the player stays, with no bests; entries that are not numbers
        // are skipped.
        if (acked != p.end() && acked->is_object()) {
            for (const auto& [map, dist] : acked->items())
                if (dist.is_number()) player.acked[map] = dist.get<double>();
        }
        ledger.players.push_back(std::move(player));
    }
    return ledger;
}

}  // namespace tarvenza::load
