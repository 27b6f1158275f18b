// The pause panel: its four ways on in order, focus starting on resume and moved by the keys,
// Back resuming, and a frame of it.
#include "play/pause_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay_world.h"

namespace tarvenza::test {
namespace {

class PauseOverlayTest : public OverlayWorld {
protected:
    // The callbacks are matched to PauseActions by position, so this order must follow its fields.
    // They capture the fixture, which outlives the overlays because those are locals of the tests.
    PauseActions counting() {
        return {[this] { chosen.push_back("resume"); }, [this] { chosen.push_back("retry"); },
                [this] { chosen.push_back("garage"); }, [this] { chosen.push_back("menu"); }};
    }
    std::vector<std::string> chosen;
};

TEST_F(PauseOverlayTest, OffersTheFourWaysOnInOrder) {
    PauseOverlay overlay(ui(), counting());
    std::vector<std::string> expected;
    for (const char* key : {"BTN_RESUME", "BTN_RETRY", "BTN_GARAGE", "BTN_MENU"})
        expected.push_back(game().tr(key));
    // buttons() lists texts in tree order, so this checks order and count as well as wording. The
    // expected texts go through the same translation lookup as the game's.
    EXPECT_EQ(buttons(overlay.tree().root()), expected);
}

// Each step is a key press and what the panel has chosen by then.
TEST_F(PauseOverlayTest, TheKeysMoveTheFocusAndChoose) {
    struct Case {
        const char* name;
        std::vector<UiKey> keys;
        std::vector<std::string> chosen;
    } cases[] = {
        {"accept_resumes", {UiKey::Accept}, {"resume"}},
        {"back_resumes", {UiKey::Back}, {"resume"}},
        {"down_to_retry", {UiKey::Down, UiKey::Accept}, {"retry"}},
        {"down_to_the_menu", {UiKey::Down, UiKey::Down, UiKey::Down, UiKey::Accept}, {"menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and is shared by the cases, while a new overlay per case
        // puts the focus back at its start.
        chosen.clear();
        PauseOverlay overlay(ui(), counting());
        overlay.tree().update(CANVAS);
        for (UiKey k : c.keys) overlay.handle(key(k));
        // Comparing the whole list also catches an action that runs twice or a Down key that
        // chooses something.
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST_F(PauseOverlayTest, AFrameOfThePanel) {
    PauseOverlay overlay(ui(), counting());
    const Image image = frame(overlay, "pause_overlay.png");
    const Button* resume = button(overlay.tree().root(), game().tr("BTN_RESUME"));
    ASSERT_NE(resume, nullptr);
    // A point 0.3 of the height below the centre is still on the button, since its edge is at 0.5,
    // but away from the middle of the label.
    const Vec2 at = resume->global_bounds().center() + Vec2{0.0, resume->size().y * 0.3};
    const Color green = image.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(green.g, green.r + 0.2f);
    EXPECT_GT(green.g, green.b + 0.2f);
    const Color corner = image.pixel(4, 4);
    // The limit is 0.9 times 0.6, or 0.54, so plain sky in the corner would fail.
    EXPECT_LT(corner.b, SKY.b * 0.6f) << "dimmed";
}

}  // namespace
}  // namespace tarvenza::test
