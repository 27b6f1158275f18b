#pragma once
// What the service acknowledged to the run's players: each one's best per map, as the
// service answered 200 to it. Kept in a file between a run and a later check; session
// tokens are never written.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvenza::load {

struct LedgerPlayer {
    std::string player_id;
    std::string name;
    std::string country;
    // Map id to the longest distance the service acknowledged.
    std::map<std::string, double> acked;
    std::size_t acked_posts = 0;

    void acknowledge(const std::string& map, double dist);
};

class ScoreLedger {
public:
    std::vector<LedgerPlayer> players;

    std::size_t acked_posts() const;
    std::size_t acked_bests() const;

    bool save(const std::filesystem::path& file) const;
    // Nothing when the file is missing or not a ledger.
    static std::optional<ScoreLedger> load(const std::filesystem::path& file);
};

}  // namespace tarvenza::load
