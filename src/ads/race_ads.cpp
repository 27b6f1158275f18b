/*
 * Passes a rewarded offer to the real ads when one is ready, and otherwise either starts the
 * simulated ad, which update() runs down to a reward, or puts up the notice and answers false at
 * once.
 */
#include "ads/race_ads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tarvenza {

void RaceAds::show_rewarded(std::string_view placement, std::function<void(bool)> done) {
    if (!done) done = [](bool) {};
    if (ads_.native() && ads_.rewarded_ready()) {
        ads_.show_rewarded(placement, std::move(done));
        return;
    }
    if (ads_.native()) ads_.show_rewarded(placement, nullptr);  // only asks for a load
    if (!simulated_ || covering()) {
        notice_left_ = NOTICE_S;
        done(false);
        return;
    }
    std::printf("AD rewarded stub: %.*s\n", static_cast<int>(placement.size()), placement.data());
    pending_ = std::move(done);
    shown_for_ = 0.0;
}

void RaceAds::update(double real_seconds) {
    if (!(real_seconds > 0.0)) return;
    notice_left_ = std::max(0.0, notice_left_ - real_seconds);
    if (!pending_) return;
    shown_for_ += real_seconds;
    if (shown_for_ < SIMULATED_S) return;
    auto done = std::move(pending_);
    // Cleared before the call, so done may start another simulated ad without losing it.
    pending_ = nullptr;
    done(true);
}

int RaceAds::countdown() const {
    if (!covering()) return 0;
    // After 1.2 s this gives 3 - 1 = 2.
    return static_cast<int>(SIMULATED_S - std::floor(shown_for_));
}

}  // namespace tarvenza
