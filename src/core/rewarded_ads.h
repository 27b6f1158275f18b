#pragma once
// What the race asks of the ads: whether a rewarded ad can be offered, and to show one. The ads
// object above the rules implements it; Game passes the race's requests on.
#include <functional>
#include <string_view>

namespace tarvenza {

class RewardedAds {
public:
    virtual ~RewardedAds() = default;
    virtual bool available() const = 0;
    // `done` is called once, later or at once, with whether the reward was earned.
    virtual void show_rewarded(std::string_view placement, std::function<void(bool)> done) = 0;
};

}  // namespace tarvenza
