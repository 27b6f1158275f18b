#pragma once
// Reads back from the boards every player of a ledger: a best the service acknowledged that
// the board shows lower or not at all is lost; a player shown twice in a list, or rows ranked
// above a player that no player of the ledger accounts for, are duplicated. The boards are
// taken to hold the ledger's players only (a database of the run's own).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "request_stats.h"
#include "score_ledger.h"

namespace tarvenza::load {

struct AuditResult {
    std::size_t bests_checked = 0;
    std::size_t lost = 0;
    std::size_t duplicated = 0;
    // Board queries that got no 200 answer: the check is incomplete.
    std::size_t unanswered = 0;

    bool clean() const { return lost == 0 && duplicated == 0 && unanswered == 0; }
};

class BoardAudit {
public:
    BoardAudit(std::vector<std::string> urls, std::filesystem::path ca,
               std::vector<std::string> maps);

    AuditResult run(const ScoreLedger& ledger);
    const RequestStats& stats() const { return stats_; }

private:
    // A player's place on one board as the service gave it.
    struct Place {
        bool answered = false;
        int rank = 0;  // 0: not on the board
        double dist = 0.0;
    };
    struct Worker;

    std::size_t boards() const { return maps_.size() + 1; }  // the maps, then the overall one
    std::string target(std::size_t board, const LedgerPlayer& player) const;
    // The most rows any ranked player of one map has above it that no ledger player explains.
    static std::size_t unexplained_rows(const std::vector<Place>& places);

    std::vector<std::string> urls_;
    std::filesystem::path ca_;
    std::vector<std::string> maps_;
    RequestStats stats_;
};

}  // namespace tarvenza::load
