/*
 * Queries each board once per ledger player from a pool of threads, then compares the answers with
 * the acknowledged bests on the calling thread. run() numbers the queries as jobs; workers draw
 * them from a shared counter and write each answer into that job's own slot. Repeats within a list
 * go into a set per worker and are merged later, while surplus rows are worked out from the ranks
 * by unexplained_rows(). Both end up in the same duplicated count.
 */
#include "board_audit.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <tuple>

#include "service_link.h"

namespace tarvenza::load {

namespace {

using Json = nlohmann::json;

// Enough connections to read a few thousand boards in a moment without loading the service.
constexpr std::size_t WORKERS = 8;

// One list of one board: (board, scope, published player id).
using ListedPlayer = std::tuple<std::size_t, std::string, std::string>;

// Adds every player that the list shows more than once.
void note_repeats(const Json& rows, std::size_t board, const std::string& scope,
                  std::set<ListedPlayer>& repeated) {
    if (!rows.is_array()) return;
    std::set<std::string> seen;
    for (const Json& row : rows) {
        const std::string player = text_at(row, "player");
        // A third sighting adds the same tuple again, so a player counts once per list however
        // often it is shown.
        if (!seen.insert(player).second) repeated.emplace(board, scope, player);
    }
}

}  // namespace

// Each worker belongs to one thread, so its link and its set need no lock; run() reads them after
// the threads have ended.
struct BoardAudit::Worker {
    Worker(const std::string& url, const std::filesystem::path& ca) : link(url, ca) {}
    ServiceLink link;
    std::set<ListedPlayer> repeated;
};

BoardAudit::BoardAudit(std::vector<std::string> urls, std::filesystem::path ca,
                       std::vector<std::string> maps)
    : urls_(std::move(urls)), ca_(std::move(ca)), maps_(std::move(maps)) {}

std::string BoardAudit::target(std::size_t board, const LedgerPlayer& player) const {
    const std::string query = "?country=" + player.country + "&player=" + player.player_id;
    if (board == maps_.size()) return "/api/v1/leaderboard-overall" + query;
    return "/api/v1/leaderboard/" + maps_[board] + query;
}

AuditResult BoardAudit::run(const ScoreLedger& ledger) {
    // With 3 maps and 200 players there are 4 boards and 800 jobs; job 450 is board 2, player 50.
    // With no players there are no jobs, so the division below is never reached.
    const std::size_t players = ledger.players.size();
    // places[board * players + player]; each slot is written by one worker only.
    std::vector<Place> places(boards() * players);
    std::vector<std::unique_ptr<Worker>> workers;
    // urls_ must not be empty, because of the modulo. Three URLs are dealt out as 0, 1, 2, 0, 1,
    // 2, 0, 1.
    for (std::size_t w = 0; w < WORKERS; ++w)
        workers.push_back(std::make_unique<Worker>(urls_[w % urls_.size()], ca_));
    std::atomic<std::size_t> next = 0;
    const auto work = [&](Worker& worker) {
        for (std::size_t job = next++; job < places.size(); job = next++) {
            const std::size_t board = job / players;
            const LedgerPlayer& player = ledger.players[job % players];
            const Reply reply = worker.link.get(RequestKind::Readback, target(board, player));
            // The slot keeps answered false and is counted as unanswered later; the query is not
            // tried again.
            if (reply.status != 200) continue;
            const Json& me = object_at(reply.body, "me");
            places[job] = {.answered = true,
                           .rank = static_cast<int>(number_at(me, "world_rank")),
                           .dist = number_at(me, "dist")};
            // The scope is part of the key because a player may rightly stand in both the world
            // and the country list of one board.
            note_repeats(reply.body.value("world", Json()), board, "world", worker.repeated);
            note_repeats(reply.body.value("country", Json()), board, player.country,
                         worker.repeated);
        }
    };
    std::vector<std::jthread> threads;
    for (auto& worker : workers) threads.emplace_back(work, std::ref(*worker));
    // Destroying the jthreads joins them, so the slots and sets below are complete and no longer
    // written.
    threads.clear();

    AuditResult result;
    std::set<ListedPlayer> repeated;
    for (const auto& worker : workers) {
        stats_.merge(worker->link.stats());
        // Many queries return the same list, so a repeat seen by several workers is merged into
        // one.
        repeated.insert(worker->repeated.begin(), worker->repeated.end());
    }
    result.duplicated = repeated.size();
    for (const Place& place : places)
        if (!place.answered) ++result.unanswered;
    // Stops before the overall board, whose answers count towards repeats and unanswered queries
    // but are not compared with a best.
    for (std::size_t board = 0; board < maps_.size(); ++board) {
        const auto first = places.begin() + static_cast<std::ptrdiff_t>(board * players);
        result.duplicated += unexplained_rows(
            std::vector<Place>(first, first + static_cast<std::ptrdiff_t>(players)));
        for (std::size_t p = 0; p < players; ++p) {
            const auto acked = ledger.players[p].acked.find(maps_[board]);
            if (acked == ledger.players[p].acked.end()) continue;
            ++result.bests_checked;
            const Place& place = places[board * players + p];
            // A longer distance than the acknowledged one is no loss, and an unanswered query is
            // not taken for one.
            if (place.answered && (place.rank == 0 || place.dist < acked->second)) ++result.lost;
        }
    }
    return result;
}

std::size_t BoardAudit::unexplained_rows(const std::vector<Place>& places) {
    std::vector<double> dists;  // of the ranked players, farthest first
    for (const Place& place : places)
        if (place.answered && place.rank > 0) dists.push_back(place.dist);
    std::sort(dists.begin(), dists.end(), std::greater<>());
    // Takes the largest surplus, not the sum, since one extra row pushes down all the players
    // below it. Distances 500, 400, 400, 300 ranked 1, 2, 3, 5 give 1: four players account for
    // the last one's place, yet its rank is 5.
    std::size_t most = 0;
    for (const Place& place : places) {
        if (!place.answered || place.rank <= 0) continue;
        // Players as far or farther may stand above this one (equal runs go by time); no
        // more than they.
        const auto at_least =
            std::upper_bound(dists.begin(), dists.end(), place.dist, std::greater<>());
        const auto explained = static_cast<std::size_t>(at_least - dists.begin());
        const auto rank = static_cast<std::size_t>(place.rank);
        if (rank > explained) most = std::max(most, rank - explained);
    }
    return most;
}

}  // namespace tarvenza::load
