#pragma once
// One simulated player: signs up, makes a friend, then posts endless-track scores and reads
// boards as the game does, remembering every score the service acknowledged.
#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "score_ledger.h"
#include "service_link.h"

namespace tarvenza::load {

class LoadClient {
public:
    // tag makes the run's names its own, so runs on one database never clash.
    LoadClient(const std::string& url, const std::filesystem::path& ca, int index,
               const std::string& tag, std::span<const std::string> maps);

    bool sign_up();
    // Asks other to be a friend; other accepts with accept_friend(this player's id).
    bool ask_friend(const std::string& other);
    bool accept_friend(const std::string& other);
    // One round of the loop: a score, its board, now and then the overall and friends boards.
    void step();

    const LedgerPlayer& ledger() const { return player_; }
    RequestStats& stats() { return link_.stats(); }
    // Board reads that showed this player below a best the service had acknowledged before.
    std::size_t stale_reads() const { return stale_reads_; }

private:
    void post_score(const std::string& map);
    void read_board(const std::string& map);
    // A request that got no answer waits a moment, so a service that is down is not spun on.
    void back_off_on(int status);

    ServiceLink link_;
    std::span<const std::string> maps_;
    std::mt19937_64 random_;
    LedgerPlayer player_;
    std::string token_;
    std::uint64_t rounds_ = 0;
    std::size_t stale_reads_ = 0;
};

}  // namespace tarvenza::load
