#pragma once
// The rewarded offers of the race's results panel, as Game passes them on: the plugin's ad when
// one is ready; without a plugin, in development builds and the command-line test modes, a
// simulated ad that counts down and always rewards; otherwise a short notice that no ad is
// available. The overlay that shows the simulated ad and the notice reads this state.
#include <functional>
#include <string>
#include <string_view>

#include "ads/ads.h"
#include "core/rewarded_ads.h"

namespace tarvenza {

class RaceAds : public RewardedAds {
public:
    static constexpr double SIMULATED_S = 3.0;  // the counter shows 3, 2, 1
    static constexpr double NOTICE_S = 2.2;

    // `simulated`: development builds and the test modes, when there is no plugin.
    RaceAds(Ads& ads, bool simulated) : ads_(ads), simulated_(simulated && !ads.native()) {}

    bool available() const override { return ads_.enabled() || simulated_; }
    void show_rewarded(std::string_view placement, std::function<void(bool)> done) override;

    // Once per frame, in real time: the simulated ad and the notice run behind a paused game.
    void update(double real_seconds);

    // The simulated ad covers the screen and takes every input while it shows.
    bool covering() const { return pending_ != nullptr; }
    int countdown() const;  // 3, 2, 1 while covering, else 0
    bool notice_showing() const { return notice_left_ > 0.0; }

private:
    Ads& ads_;
    bool simulated_;
    std::function<void(bool)> pending_;
    double shown_for_ = 0.0;
    double notice_left_ = 0.0;
};

}  // namespace tarvenza
