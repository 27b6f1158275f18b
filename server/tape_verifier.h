#pragma once
// Checks posted career scores off the request path: a bounded queue of claims and a few
// worker threads that drive each claim's tape again and mark the score verified when it
// reproduces. Posting never waits on a check; when the queue is full a claim is dropped (and
// its score simply stays unverified), so a flood of tapes costs the service a log line each.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "server/score_claim.h"
#include "server/service_options.h"
#include "server/store.h"
#include "server/tape_replay.h"

namespace tarvenza::server {

class TapeVerifier {
public:
    using Log = std::function<void(std::string_view)>;

    TapeVerifier(const TapeReplay& replay, Store& store, VerifierOptions options, Log log);
    // Finishes the checks under way; queued ones are dropped.
    ~TapeVerifier();
    TapeVerifier(const TapeVerifier&) = delete;
    TapeVerifier& operator=(const TapeVerifier&) = delete;

    // Queues a claim and returns at once; false (and a log line) when the queue is full.
    bool submit(ScoreClaim claim);
    // Blocks until no claim is queued or being checked.
    void wait_idle();

private:
    void work();
    void check(const ScoreClaim& claim);

    const TapeReplay& replay_;
    Store& store_;
    const VerifierOptions options_;
    const Log log_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<ScoreClaim> queue_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;  // last: started once everything above exists
};

}  // namespace tarvenza::server
