// The simulated rewarded ad covers the screen with its counter until it has run, and the
// notice that no ad is available shows as a small panel and goes.
#include "ads/ad_overlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/timers.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "ui/kit/kit_world.h"

namespace tarvenza {
namespace {

class AdOverlayTest : public test::KitWorld {
protected:
    AdOverlayTest() : ads_(AdsSetup{}, timers_), offers_(ads_, true), plain_(ads_, false) {}

    Image frame(AdOverlay& overlay) {
        renderer_.begin_frame(target_, Color{0, 0, 0, 0});
        overlay.draw(renderer_);
        renderer_.end_frame();
        return renderer_.capture();
    }

    Timers timers_;
    Ads ads_;
    RaceAds offers_;
    RaceAds plain_;
    Renderer renderer_;
    RenderTarget target_{640, 360};
};

TEST_F(AdOverlayTest, TheSimulatedAdCoversTheScreenUntilItHasRun) {
    AdOverlay overlay(ui(), offers_);
    EXPECT_EQ(frame(overlay).pixel(20, 20).a, 0.0f);  // nothing yet
    bool granted = false;
    offers_.show_rewarded("double", [&](bool earned) { granted = earned; });
    ASSERT_TRUE(overlay.covering());
    const Image shown = frame(overlay);
    EXPECT_GT(shown.pixel(20, 20).a, 0.8f);  // the dark layer reaches the corners
    EXPECT_LT(shown.pixel(20, 20).r, 0.05f);
    offers_.update(3.1);
    EXPECT_TRUE(granted);
    EXPECT_FALSE(overlay.covering());
    EXPECT_EQ(frame(overlay).pixel(20, 20).a, 0.0f);
}

TEST_F(AdOverlayTest, TheNoticeIsASmallPanelThatGoes) {
    AdOverlay overlay(ui(), plain_);
    plain_.show_rewarded("continue", {});
    const Image shown = frame(overlay);
    EXPECT_FALSE(overlay.covering());
    EXPECT_EQ(shown.pixel(20, 340).a, 0.0f);  // the rest of the screen stays clear
    int opaque = 0;
    for (int x = 0; x < 640; x += 4) opaque += shown.pixel(x, 110).a > 0.8f;
    EXPECT_GT(opaque, 20);  // a panel across the top middle
    plain_.update(RaceAds::NOTICE_S + 0.1);
    const Image gone = frame(overlay);
    for (int x = 0; x < 640; x += 4) EXPECT_EQ(gone.pixel(x, 110).a, 0.0f);
}

}  // namespace
}  // namespace tarvenza
