/*
 * Runs the worker threads that take claims from a shared queue, replay them and mark the matching
 * scores in the store. mutex_ guards the queue, busy_ and stopping_; wake_ tells workers of new
 * claims or the stop, and idle_ tells waiters that all work is done.
 */
#include "server/tape_verifier.h"

#include <algorithm>
#include <string>

namespace tarvenza::server {

TapeVerifier::TapeVerifier(const TapeReplay& replay, Store& store, VerifierOptions options, Log log)
    : replay_(replay), store_(store), options_(options), log_(std::move(log)) {
    // At least one worker runs even for 0 or less, or queued claims would never be taken.
    const int count = std::max(options_.workers, 1);
    workers_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

TapeVerifier::~TapeVerifier() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // Joining waits for checks in progress, which still use the store and the replay.
    for (std::thread& t : workers_) t.join();
}

bool TapeVerifier::submit(ScoreClaim claim) {
    {
        const std::lock_guard lock(mutex_);
        if (queue_.size() < options_.queue_limit) {
            queue_.push_back(std::move(claim));
            wake_.notify_one();
            return true;
        }
    }
    // Logged after the lock is released. The claim is moved only when accepted, so its map is
    // still readable here.
    log_("SERVER tape check queue full, dropped a score on " + claim.map);
    return false;
}

void TapeVerifier::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void TapeVerifier::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        ScoreClaim claim = std::move(queue_.front());
        queue_.pop_front();
        // Raised under the same lock as the pop, so wait_idle never sees an empty queue while this
        // claim is uncounted.
        ++busy_;
        lock.unlock();
        check(claim);
        lock.lock();
        --busy_;
        if (queue_.empty() && busy_ == 0) idle_.notify_all();
    }
}

void TapeVerifier::check(const ScoreClaim& claim) {
    if (!replay_.reproduces(claim)) {
        log_("SERVER tape of a score on " + claim.map + " does not reproduce it");
        return;
    }
    // The best may have moved on since the post; a better run waits for its own tape.
    store_.mark_verified(claim.player_id, {claim.map, claim.dist});
}

}  // namespace tarvenza::server
