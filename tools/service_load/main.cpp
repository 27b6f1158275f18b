// service_load: many simulated players against a running service, then a check that every
// score it acknowledged is on its boards once (see load_options.cpp for the command line).
#include <signal.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <semaphore>
#include <thread>

#include "board_audit.h"
#include "load_client.h"
#include "load_options.h"

namespace {

using namespace tarvenza::load;

std::atomic<bool> interrupted = false;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_interrupt(int) { interrupted = true; }

// Four hex digits of the run, so its players' names are its own.
std::string run_tag() {
    char tag[8];
    std::snprintf(tag, sizeof tag, "%04x", static_cast<unsigned>(std::random_device{}() & 0xFFFF));
    return tag;
}

// seconds 0: the kind ran before the clock, and has no rate.
void print_kind(const RequestStats& stats, RequestKind kind, double seconds) {
    const std::size_t n = stats.count(kind);
    if (n == 0) return;
    char rate[16] = "-";
    if (seconds > 0) std::snprintf(rate, sizeof rate, "%.1f", static_cast<double>(n) / seconds);
    std::printf("LOAD %-9s %9zu %9s %9.2f %9.2f %8zu\n", std::string(kind_name(kind)).c_str(), n,
                rate, stats.percentile(kind, 0.50), stats.percentile(kind, 0.99),
                stats.errors(kind));
}

void print_stats(const RequestStats& stats, double seconds) {
    std::printf("LOAD %-9s %9s %9s %9s %9s %8s\n", "kind", "requests", "per s", "p50 ms", "p99 ms",
                "errors");
    for (const RequestKind kind : {RequestKind::Signup, RequestKind::Friends})
        print_kind(stats, kind, 0.0);
    for (const RequestKind kind :
         {RequestKind::Score, RequestKind::Board, RequestKind::Overall, RequestKind::FriendsBoard})
        print_kind(stats, kind, seconds);
    const std::size_t loop = stats.loop_count();
    std::printf("LOAD %-9s %9zu %9.1f %9.2f %9.2f\n", "loop", loop,
                static_cast<double>(loop) / seconds, stats.loop_percentile(0.50),
                stats.loop_percentile(0.99));
    std::printf("LOAD errors by status:");
    const auto statuses = stats.error_statuses();
    if (statuses.empty()) std::printf(" none");
    for (const auto& [status, n] : statuses) std::printf(" %d x%zu", status, n);
    std::printf("\n");
}

// Checks the ledger against the boards; true when nothing is lost or duplicated.
bool audit(const LoadOptions& options, const ScoreLedger& ledger) {
    BoardAudit audit(options.urls, options.ca, options.maps);
    const auto start = std::chrono::steady_clock::now();
    const AuditResult result = audit.run(ledger);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    print_kind(audit.stats(), RequestKind::Readback, took.count());
    std::printf(
        "LOAD checked %zu acknowledged bests of %zu players: lost %zu, duplicated %zu, "
        "unanswered %zu\n",
        result.bests_checked, ledger.players.size(), result.lost, result.duplicated,
        result.unanswered);
    return result.clean();
}

// Sign-ups at once: each costs the service a slow password hash (by design), and players
// arrive over time rather than all in one moment.
constexpr std::ptrdiff_t SIGNUPS_AT_ONCE = 8;

// Signs every client up, pairs them as friends, then loops until the time is up (or the run
// is interrupted). False when the players could not all be made.
bool run_clients(const LoadOptions& options, std::vector<std::unique_ptr<LoadClient>>& clients,
                 double& seconds) {
    const std::string tag = run_tag();
    for (int i = 0; i < options.clients; ++i) {
        clients.push_back(std::make_unique<LoadClient>(options.urls[i % options.urls.size()],
                                                       options.ca, i, tag, options.maps));
    }
    std::atomic<int> unsigned_up = 0;
    std::atomic<int> unfriended = 0;
    std::chrono::steady_clock::time_point start, end;
    std::counting_semaphore<SIGNUPS_AT_ONCE> signing(SIGNUPS_AT_ONCE);
    // Each phase begins when every client has ended the one before; the last to be
    // befriended starts the clock of the loop.
    std::barrier signed_up(options.clients);
    std::barrier asked(options.clients);
    std::barrier befriended(options.clients, [&]() noexcept {
        start = std::chrono::steady_clock::now();
        end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(options.seconds));
        // Whoever runs the tool may time a fault into the loop from this line.
        if (unsigned_up == 0 && unfriended == 0) {
            std::printf("LOAD loop started\n");
            std::fflush(stdout);
        }
    });
    const auto live = [&](int i) {
        LoadClient& me = *clients[i];
        signing.acquire();
        if (!me.sign_up()) ++unsigned_up;
        signing.release();
        signed_up.arrive_and_wait();
        const bool paired = unsigned_up == 0 && i + 1 < options.clients && i % 2 == 0;
        if (paired && !me.ask_friend(clients[i + 1]->ledger().player_id)) ++unfriended;
        asked.arrive_and_wait();
        if (unsigned_up == 0 && i % 2 == 1 && !me.accept_friend(clients[i - 1]->ledger().player_id))
            ++unfriended;
        befriended.arrive_and_wait();
        if (unsigned_up > 0 || unfriended > 0) return;
        while (!interrupted && std::chrono::steady_clock::now() < end) me.step();
    };
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < options.clients; ++i) threads.emplace_back(live, i);
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (unsigned_up > 0 || unfriended > 0) {
        std::printf("LOAD %d players could not sign up and %d could not befriend another\n",
                    unsigned_up.load(), unfriended.load());
        return false;
    }
    return true;
}

int load(const LoadOptions& options) {
    std::vector<std::unique_ptr<LoadClient>> clients;
    double seconds = 0.0;
    const bool started = run_clients(options, clients, seconds);
    RequestStats stats;
    ScoreLedger ledger;
    std::size_t stale = 0;
    for (const auto& client : clients) {
        stats.merge(client->stats());
        ledger.players.push_back(client->ledger());
        stale += client->stale_reads();
    }
    std::printf("LOAD %d clients on %zu service process(es) for %.1f s%s\n", options.clients,
                options.urls.size(), seconds, interrupted ? " (interrupted)" : "");
    print_stats(stats, seconds);
    std::printf(
        "LOAD acknowledged %zu scores, %zu bests; %zu board reads showed less than an "
        "acknowledged best\n",
        ledger.acked_posts(), ledger.acked_bests(), stale);
    if (!options.ledger_out.empty() && !ledger.save(options.ledger_out)) {
        std::printf("LOAD cannot write the ledger %s\n", options.ledger_out.c_str());
        return 1;
    }
    if (!started) return 1;
    // An interrupted run is checked later, by --check, once its service is back.
    if (interrupted) return 0;
    const bool clean = audit(options, ledger) && stale == 0;
    std::printf("LOAD %s\n", clean ? "PASS" : "FAIL");
    return clean ? 0 : 1;
}

int check(const LoadOptions& options) {
    const auto ledger = ScoreLedger::load(options.check);
    if (!ledger) {
        std::printf("LOAD no ledger in %s\n", options.check.c_str());
        return 1;
    }
    std::printf("LOAD checking %zu scores acknowledged to %zu players\n", ledger->acked_posts(),
                ledger->players.size());
    const bool clean = audit(options, *ledger);
    std::printf("LOAD %s\n", clean ? "PASS" : "FAIL");
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse_load_options(argc, argv);
    if (!options) return 2;
    // A service that closes a connection must not end the tool.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGINT, on_interrupt);
    signal(SIGTERM, on_interrupt);
    const int status = options->check.empty() ? load(*options) : check(*options);
    std::fflush(stdout);
    return status;
}
