#pragma once
// What the race's rewarded offers show above everything: the simulated ad of development
// builds (a dark layer with the ad icon, "AD_TEST" and a 3, 2, 1 counter) and the short notice
// that no ad is available. Drawn after the scene every frame; while the simulated ad covers
// the screen, no input reaches the scene.
#include <string>

#include "ads/race_ads.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Label;
class Renderer;

class AdOverlay {
public:
    static constexpr Color SHADE{0.0f, 0.0f, 0.0f, 0.88f};
    static constexpr double ICON_SIZE = 120.0;
    static constexpr double TITLE_SIZE = 44.0;
    static constexpr double COUNT_SIZE = 96.0;
    static constexpr double NOTICE_SIZE = 28.0;

    AdOverlay(const UIContext& ui, const RaceAds& ads) : ui_(ui), ads_(ads) {}

    bool covering() const { return ads_.covering(); }
    void draw(Renderer& renderer);

private:
    enum class Shows { Nothing, Ad, Notice };

    Shows wanted() const;
    void build(Shows shows);

    UIContext ui_;
    const RaceAds& ads_;
    ControlTree tree_;
    Shows shows_ = Shows::Nothing;
    Label* count_ = nullptr;
    int count_shown_ = 0;
};

}  // namespace tarvenza
