// The effects' timings, start values and order.
#include "ui/kit/ui_fx.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit_world.h"
#include "ui/kit/box_container.h"
#include "ui/kit/center.h"
#include "ui/kit/ui.h"

namespace tarvenza::test {
namespace {

// Steps the interface effects through simulated time and checks what they set at the start, on the
// way and at the end. A test puts a control in the tree, updates the tree so that it has its
// place, starts an effect, then advances the clock and reads opacity, scale, position or the
// recorded sounds. Small steps imitate a running display, while one frame of an exact length lands
// on the boundary between two stages of an animation.
class UIFxTest : public KitWorld {
protected:
    // Sets the minimum as well as the size, so the block has its dimensions both under a container
    // that measures children and under a parent that leaves them alone.
    Control& block(Control& parent, Vec2 size) {
        auto c = std::make_unique<Control>();
        c->set_min_size(size);
        c->set_size(size);
        return parent.add(std::move(c));
    }
    // Real time passes in steps of 1/120 s, as a fast display draws.
    void wait(double seconds) { run(seconds, 1.0 / 120.0); }
    // One frame of exactly that length, to land on a step's end.
    void frame(double seconds) { run(seconds, seconds); }
};

// The null entries take no turn: the delays are 0, 0.1 and 0.2. Counted by index in the list, the
// second control would start at 0.4 and still be invisible at 0.15. Opacity and scale take their
// start values inside the call, before any time passes.
TEST_F(UIFxTest, StaggerDelaysEachControlByItsPlaceAmongTheControlsOnly) {
    auto& column = tree.root().add(std::make_unique<BoxContainer>(Axis::Column));
    Control& a = block(column, {100, 40});
    Control& b = block(column, {100, 40});
    Control& c = block(column, {100, 40});
    const std::vector<Control*> nodes = {nullptr, &a, nullptr, nullptr, &b, &c};
    tree.update(CANVAS);
    UIFx::stagger(ui(), nodes, 0.1);
    for (Control* n : {&a, &b, &c}) {
        EXPECT_DOUBLE_EQ(n->opacity(), 0.0);
        EXPECT_EQ(n->scale(), (Vec2{0.6, 0.6}));
    }
    // The second control starts at 0.1 and the third at 0.2, as if the gaps were not there.
    wait(0.15);
    // At 0.15 the first has all but finished, the second is 0.05 into its entrance and the third
    // has 0.05 still to wait.
    EXPECT_GT(a.opacity(), 0.99);
    EXPECT_GT(b.opacity(), 0.0);
    EXPECT_DOUBLE_EQ(c.opacity(), 0.0);
    EXPECT_EQ(b.pivot(), (Vec2{50, 20}));
    wait(0.1);
    EXPECT_GT(c.opacity(), 0.0);
    wait(0.35);
    for (Control* n : {&a, &b, &c}) {
        EXPECT_DOUBLE_EQ(n->opacity(), 1.0);
        EXPECT_EQ(n->scale(), (Vec2{1, 1}));
    }
}

// The entrance starts 26 below the resting place, 120 + 26 = 146. Started again halfway, it must
// measure from the remembered 120 and not from where the screen happens to be, or each restart
// would leave it lower.
TEST_F(UIFxTest, AFreeScreenRisesToWhereItRestsEvenWhenItsEntranceStartsTwice) {
    Control& screen = block(tree.root(), {1280, 600});
    screen.set_position({0, 120});
    tree.update(CANVAS);
    UIFx::screen_in(ui(), screen);
    EXPECT_EQ(screen.position(), (Vec2{0, 146}));
    EXPECT_DOUBLE_EQ(screen.opacity(), 0.0);
    wait(0.1);
    EXPECT_GT(screen.position().y, 120.0);
    UIFx::screen_in(ui(), screen);
    EXPECT_EQ(screen.position(), (Vec2{0, 146})) << "26 below the first resting place";
    wait(0.4);
    EXPECT_EQ(screen.position(), (Vec2{0, 120}));
    EXPECT_DOUBLE_EQ(screen.opacity(), 1.0);
}

// The container owns this panel's position, so the entrance uses only opacity and scale, about the
// middle of the 400 by 300 panel. The fade is complete at 0.22; the scale is checked a little
// later, once it has settled at exactly 1.
TEST_F(UIFxTest, APanelPlacedByItsContainerPopsInAboutItsCentre) {
    auto& centre = tree.root().add(std::make_unique<Center>());
    centre.set_fills_parent(true);
    Control& panel = block(centre, {400, 300});
    tree.update(CANVAS);
    // Read after the tree update, since the container places the panel there.
    const Vec2 placed = panel.position();
    UIFx::screen_in(ui(), panel);
    EXPECT_DOUBLE_EQ(panel.opacity(), 0.0);
    EXPECT_EQ(panel.scale(), (Vec2{0.94, 0.94}));
    wait(0.22);
    EXPECT_DOUBLE_EQ(panel.opacity(), 1.0);
    EXPECT_EQ(panel.pivot(), (Vec2{200, 150}));
    wait(0.1);
    EXPECT_EQ(panel.scale(), (Vec2{1, 1}));
    EXPECT_EQ(panel.position(), placed) << "never moved";
}

// Runs with no coin, one and twelve. All coins exist from the start at the source point, above the
// rest and transparent to the mouse, and each is removed once it has landed.
TEST_F(UIFxTest, CoinBurstsLandOnePerCoinAndLeaveNothingBehind) {
    for (const int n : {0, 1, 12}) {
        Control& parent = block(tree.root(), {1280, 720});
        int landed = 0;
        UIFx::coin_burst(ui(), parent, {640, 360}, {1200, 40}, n, [&landed] { ++landed; });
        EXPECT_EQ(parent.children().size(), static_cast<std::size_t>(n));
        for (const auto& coin : parent.children()) {
            EXPECT_EQ(coin->global_bounds().center(), (Vec2{640, 360}));
            EXPECT_TRUE(coin->on_top());
            EXPECT_EQ(coin->mouse_filter(), MouseFilter::Ignore);
        }
        // The last coin lands (n - 1) * 0.05 + 0.7 after the start.
        const double last = (n - 1) * UIFx::COIN_GAP + UIFx::COIN_OUT + UIFx::COIN_IN;
        if (n > 0) {
            // For twelve coins the last lands at 11 * 0.05 + 0.7 = 1.25. Looking 0.02 earlier
            // finds the eleventh already landed, since it came 0.05 before, and the last one close
            // to its target.
            wait(last - 0.02);
            EXPECT_EQ(landed, n - 1) << n;
            ASSERT_FALSE(parent.children().empty());
            const Vec2 near_end = parent.children().back()->global_bounds().center();
            EXPECT_LT((near_end - Vec2{1200, 40}).length(), 60.0);
        }
        // Passes the last landing by 0.03; with no coins it shows that the callback stays silent.
        wait(0.05);
        EXPECT_EQ(landed, n);
        EXPECT_TRUE(parent.children().empty()) << n;
        parent.queue_free();
        tree.update(CANVAS);
    }
}

// After the 0.5 delay the star reaches 1.5 times its size at 0.22, has lost its tilt by 0.30, and
// is back at size 1 with the chime played by 0.48. Each frame ends on one of these moments, so the
// values can be compared almost exactly.
TEST_F(UIFxTest, AStarGrowsPastItsSizeUnturnsSettlesAndThenChimes) {
    Control& star = block(tree.root(), {80, 80});
    tree.update(CANVAS);
    UIFx::star_pop(ui(), star, 0.5);
    EXPECT_DOUBLE_EQ(star.scale().x, 0.0);
    EXPECT_DOUBLE_EQ(star.rotation(), -0.8);
    frame(0.5);
    EXPECT_NEAR(star.scale().x, 0.0, 1e-9) << "still waiting";
    frame(0.22);
    EXPECT_NEAR(star.scale().x, 1.5, 1e-9);
    EXPECT_LT(star.rotation(), 0.0);
    frame(0.08);
    EXPECT_DOUBLE_EQ(star.rotation(), 0.0);
    EXPECT_TRUE(sound.played.empty());
    frame(0.18);
    EXPECT_DOUBLE_EQ(star.scale().x, 1.0);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0].path, "audio/trick.wav");
    EXPECT_DOUBLE_EQ(sound.played[0].level_db, -8.0);
    EXPECT_DOUBLE_EQ(sound.played[0].pitch, 1.3);
}

// A tap only queues the overlay for removal; it stays among the root's children until the next
// tree update, and after that the button behind can be pressed again.
TEST_F(UIFxTest, TheUnlockOverlayLastsItsTimeOrGoesAtATap) {
    int behind = 0;
    auto& under = tree.root().add(UI::button(ui(), "BTN_PLAY", [&behind] { ++behind; }));
    tree.update(CANVAS);
    const Vec2 on_button = under.global_bounds().center();

    UIFx::unlock(ui(), tree.root(), "UNLOCK_TITLE", "UNLOCK_TEXT");
    tree.update(CANVAS);
    click(on_button);
    EXPECT_EQ(behind, 0) << "the overlay swallows the tap";
    EXPECT_TRUE(tree.root().children().back()->queued_for_free()) << "and goes at once";
    tree.update(CANVAS);
    EXPECT_EQ(tree.root().children().size(), 1u);
    click(on_button);
    EXPECT_EQ(behind, 1);

    Control& left_alone = UIFx::unlock(ui(), tree.root(), "UNLOCK_TITLE", "UNLOCK_TEXT");
    // The handle can still be asked once the overlay is gone, when the reference to it may no
    // longer be used.
    const LifetimeRef alive = left_alone.lifetime();
    wait(UIFx::UNLOCK_TOTAL - 0.05);
    EXPECT_TRUE(alive.alive());
    EXPECT_LT(left_alone.opacity(), 0.5) << "fading out";
    wait(0.1);
    EXPECT_FALSE(alive.alive());
}

// The second press comes while the button is already shrinking. Both bounces run on, and the scale
// must still end at 1 and not at the smaller value the second one found.
TEST_F(UIFxTest, ASecondPressBouncesOnTopOfTheFirst) {
    Control& button = block(tree.root(), {200, 60});
    tree.update(CANVAS);
    UIFx::press(ui(), button);
    wait(0.03);
    UIFx::press(ui(), button);
    EXPECT_EQ(tweens.size(), 2u) << "neither is cancelled";
    wait(0.3);
    EXPECT_NEAR(button.scale().x, 1.0, 1e-9);
}

// Two effects run on one control when it is freed. Both have to end with it, because the wait that
// follows would otherwise step an animation whose target no longer exists.
TEST_F(UIFxTest, AnAnimationEndsWithTheControlItAnimates) {
    Control& panel = block(tree.root(), {300, 200});
    tree.update(CANVAS);
    UIFx::screen_in(ui(), panel);
    UIFx::star_pop(ui(), panel);
    wait(0.05);
    panel.queue_free();
    tree.update(CANVAS);
    wait(0.05);
    EXPECT_EQ(tweens.size(), 0u);
    EXPECT_TRUE(sound.played.empty()) << "the star's chime never comes";
}

}  // namespace
}  // namespace tarvenza::test
