// Pointers, keys and focus as the control tree routes them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit_world.h"
#include "ui/kit/box_container.h"
#include "ui/kit/button.h"
#include "ui/kit/grid.h"
#include "ui/kit/ui.h"

namespace tarvenza::test {
namespace {

// Sends pointer events one at a time with the default mouse id, so that a test can look at a
// button between press and release, which click() sends together.
class ControlTreeTest : public KitWorld {
protected:
    // A plain button at a fixed rectangle of the canvas, counting its presses.
    Button& button_at(Rect r, int& presses, Control* parent = nullptr) {
        // The handler holds `presses` by reference, so the counter has to outlive the button's
        // last press. Without a parent the button goes under the root, where a later one lies
        // above those added before it.
        auto b = std::make_unique<Button>(font(), "", ButtonStyles{});
        b->set_rect(r);
        b->set_on_press([&presses] { ++presses; });
        return (parent ? *parent : tree.root()).add(std::move(b));
    }
    void press(Vec2 at) { tree.handle(pointer(UiEventType::PointerDown, at)); }
    void move(Vec2 at) { tree.handle(pointer(UiEventType::PointerMove, at)); }
    void release(Vec2 at) { tree.handle(pointer(UiEventType::PointerUp, at)); }
};

TEST_F(ControlTreeTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    int presses = 0;
    Button& b = button_at({100, 100, 200, 60}, presses);
    tree.update(CANVAS);

    press({150, 120});
    EXPECT_EQ(b.state(), ButtonState::Pressed);
    EXPECT_EQ(presses, 0) << "nothing happens before the release";
    // The release need not be at the point of the press: (160, 130) differs from (150, 120), but
    // both lie in the button, which spans 100 to 300 across and 100 to 160 down.
    release({160, 130});
    EXPECT_EQ(presses, 1);

    // A press outside, released over the button, is no click of it either.
    press({50, 50});
    release({150, 120});
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlTreeTest, APressThatSlidesOffIsNoClickAndComingBackMakesItOneAgain) {
    int presses = 0;
    Button& b = button_at({100, 100, 200, 60}, presses);
    tree.update(CANVAS);

    press({150, 120});
    move({400, 400});
    EXPECT_NE(b.state(), ButtonState::Pressed) << "a pressed look only while over it";
    release({400, 400});
    EXPECT_EQ(presses, 0);

    // The same slide, but the pointer is back inside at (120, 110) before the release. The press
    // has to stay tied to the button while the pointer is away, or the count would remain 0.
    press({150, 120});
    move({400, 400});
    move({120, 110});
    EXPECT_EQ(b.state(), ButtonState::Pressed);
    release({120, 110});
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlTreeTest, FingersPressButtonsOfTheirOwnAtTheSameTime) {
    int left = 0, right = 0;
    button_at({0, 0, 100, 100}, left);
    button_at({200, 0, 100, 100}, right);
    tree.update(CANVAS);
    // Ids 1 and 2 hold two presses open at once, and the second finger lifts first. A tree that
    // remembered a single press for all pointers would lose the left button's.
    tree.handle(pointer(UiEventType::PointerDown, {50, 50}, 1));
    tree.handle(pointer(UiEventType::PointerDown, {250, 50}, 2));
    tree.handle(pointer(UiEventType::PointerUp, {250, 50}, 2));
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    tree.handle(pointer(UiEventType::PointerUp, {50, 50}, 1));
    EXPECT_EQ(left, 1);
}

TEST_F(ControlTreeTest, TheTopmostControlTakesThePointerAndFiltersDecideWhoElse) {
    int under = 0, over = 0;
    Button& bottom = button_at({0, 0, 200, 200}, under);
    Button& top = button_at({50, 50, 100, 100}, over);
    tree.update(CANVAS);
    // The point lies in both buttons: the bottom one covers 0 to 200 and the top one 50 to 150 on
    // both axes.
    click({100, 100});
    EXPECT_EQ(over, 1) << "the later child lies above";
    EXPECT_EQ(under, 0);

    // Drawn above its siblings: the earlier one now wins where they overlap.
    bottom.set_on_top(true);
    click({100, 100});
    EXPECT_EQ(under, 1);
    // Put back so that the top button wins the overlap again in the steps that follow.
    bottom.set_on_top(false);

    // A label lying on a button lets the press through to it.
    auto& label = top.add(std::make_unique<Label>(font(), "GO", TextStyle{}));
    // The rectangle is in the button's own coordinates, so it covers the whole button, 50 to 150
    // on the canvas, and the click at (100, 100) meets the label first.
    label.set_rect({0, 0, 100, 100});
    tree.update(CANVAS);
    click({100, 100});
    EXPECT_EQ(over, 2);

    // A stopping layer above both takes it from them.
    auto& veil = tree.root().add(UI::dim());
    tree.update(CANVAS);
    click({100, 100});
    EXPECT_EQ(over, 2);
    EXPECT_EQ(under, 1);

    // The removal is requested here and checked after the next update. Two children remain, the
    // two buttons, as the label belongs to the top button and not to the root.
    veil.queue_free();
    tree.update(CANVAS);
    EXPECT_EQ(tree.root().children().size(), 2u) << "freed before the next frame";
    click({100, 100});
    EXPECT_EQ(over, 3);
}

TEST_F(ControlTreeTest, OnlyWhatControlsUseIsReportedUsed) {
    // A screen area over the whole canvas, as the HUD has, with a panel in one corner.
    auto& area = tree.root().add(std::make_unique<Control>());
    area.set_fills_parent(true);
    auto& panel = area.add(UI::panel());
    panel.set_rect({0, 0, 200, 200});
    tree.update(CANVAS);
    // The area covers (600, 400) but is a plain Control, so an event there counts as unused and
    // handle returns false. The panel ends at 200, so (100, 100) lies on it and is used.
    EXPECT_FALSE(tree.handle(pointer(UiEventType::PointerDown, {600, 400})));
    EXPECT_FALSE(tree.handle(pointer(UiEventType::PointerUp, {600, 400})));
    EXPECT_FALSE(tree.handle(pointer(UiEventType::PointerMove, {600, 400})));
    EXPECT_TRUE(tree.handle(pointer(UiEventType::PointerDown, {100, 100})));
    UiEvent wheel = pointer(UiEventType::Wheel, {100, 100});
    wheel.wheel = {0, 1};
    EXPECT_TRUE(tree.handle(wheel));
    wheel.position = {600, 400};
    EXPECT_FALSE(tree.handle(wheel));
}

TEST_F(ControlTreeTest, ScaledAndTurnedControlsAreHitWhereTheyAreDrawn) {
    int presses = 0;
    Button& b = button_at({100, 100, 100, 100}, presses);
    b.set_pivot({50, 50});
    // Halving about the pivot, the button's middle, leaves it drawn from 125 to 175 on both axes.
    // So (110, 110), inside the unscaled rectangle, misses, and (150, 150) hits.
    b.set_scale(0.5);
    tree.update(CANVAS);
    click({110, 110});
    EXPECT_EQ(presses, 0) << "the corner is outside the shrunk button";
    click({150, 150});
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlTreeTest, ADisabledButtonIgnoresPressesKeysAndKeepsThemFromWhatLiesBehind) {
    int behind = 0, presses = 0;
    button_at({0, 0, 400, 400}, behind);
    Button& b = button_at({100, 100, 100, 100}, presses);
    // Disabled is not the same as absent for the pointer: the button still takes the click at
    // (150, 150), which is why `behind` stays 0 although that button covers the point too.
    b.set_disabled(true);
    tree.update(CANVAS);
    click({150, 150});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(b.state(), ButtonState::Disabled);
    // The direct call has to be refused as well, not just the routed click.
    b.press();
    EXPECT_EQ(presses, 0);

    // It is skipped by focus as well.
    tree.handle(key(UiKey::Tab));
    tree.handle(key(UiKey::Accept));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(behind, 1) << "focus went to the other button";
}

TEST_F(ControlTreeTest, TabWalksTheTreeOrderBothWaysAndWraps) {
    std::vector<std::string> pressed;
    auto& column = tree.root().add(std::make_unique<BoxContainer>(Axis::Column, 10));
    for (const char* name : {"a", "b", "c"}) {
        // The buttons sit in rows of their own, so Tab has to go through the whole tree in order;
        // a walk among siblings alone would never leave the first row.
        auto& row = column.add(std::make_unique<BoxContainer>(Axis::Row, 10));
        auto b = std::make_unique<Button>(font(), name, ButtonStyles{});
        b->set_min_size({100, 40});
        b->set_name(name);
        // `name` is captured by value because the loop variable is gone when the handler runs; the
        // literal it points to lasts for the whole program.
        b->set_on_press([&pressed, name] { pressed.emplace_back(name); });
        row.add(std::move(b));
    }
    tree.update(CANVAS);
    const auto focused = [&] { return tree.focused() ? tree.focused()->name() : "none"; };

    EXPECT_EQ(focused(), "none");
    // Pairs of Shift and the name expected. From no focus Tab enters at a, and after c it wraps to
    // a; Shift+Tab then wraps back from a to c and goes on to b, which is why Accept presses b
    // below.
    const std::vector<std::pair<bool, std::string>> steps = {
        {false, "a"}, {false, "b"}, {false, "c"}, {false, "a"}, {true, "c"}, {true, "b"}};
    for (const auto& [shift, want] : steps) {
        tree.handle(key(UiKey::Tab, shift));
        EXPECT_EQ(focused(), want);
    }
    EXPECT_TRUE(tree.focus_ring_visible());
    tree.handle(key(UiKey::Accept));
    EXPECT_EQ(pressed, std::vector<std::string>{"b"});

    // A click moves focus without showing the ring.
    click(tree.root().find("c")->global_bounds().center());
    EXPECT_EQ(focused(), "c");
    EXPECT_FALSE(tree.focus_ring_visible());
}

TEST_F(ControlTreeTest, AModalLayerKeepsFocusAndKeysFromWhatItCovers) {
    std::vector<std::string> pressed;
    const auto named = [&](Control& parent, const char* name, Vec2 at) -> Button& {
        auto b = std::make_unique<Button>(font(), name, ButtonStyles{});
        b->set_rect({at.x, at.y, 100, 40});
        b->set_name(name);
        b->set_on_press([&pressed, name] { pressed.emplace_back(name); });
        return parent.add(std::move(b));
    };
    Button& below = named(tree.root(), "below", {20, 20});
    tree.update(CANVAS);
    // Focused before the layer exists, so that the test begins with focus on a control which the
    // layer then covers.
    tree.focus(&below, true);

    auto& layer = tree.root().add(std::make_unique<Control>());
    layer.set_fills_parent(true);
    layer.set_modal(true);
    named(layer, "a", {200, 200});
    named(layer, "b", {200, 300});
    tree.update(CANVAS);
    const auto focused = [&] { return tree.focused() ? tree.focused()->name() : "none"; };

    // The control focused before the layer opened no longer takes Accept.
    tree.handle(key(UiKey::Accept));
    EXPECT_TRUE(pressed.empty());
    // After b the walk wraps to a inside the layer and does not go on to the button below.
    for (const char* want : {"a", "b", "a"}) {
        tree.handle(key(UiKey::Tab));
        EXPECT_EQ(focused(), want);
    }
    // The button below sits at y 20, higher on the canvas than a at y 200, so without the modal
    // layer Up would have somewhere to go.
    tree.handle(key(UiKey::Up));
    EXPECT_EQ(focused(), "a") << "nothing above inside the layer";
    tree.handle(key(UiKey::Accept));
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});

    // Once the layer goes, the screen below is reachable again.
    layer.queue_free();
    tree.update(CANVAS);
    tree.handle(key(UiKey::Tab));
    EXPECT_EQ(focused(), "below");
}

TEST_F(ControlTreeTest, ArrowsMoveFocusToTheNearestControlThatWay) {
    // A 3 x 2 grid of buttons: 0 1 2 over 3 4 5.
    auto& grid = tree.root().add(std::make_unique<Grid>(3, 20, 20));
    grid.set_position({100, 100});
    for (int i = 0; i < 6; ++i) {
        auto b = std::make_unique<Button>(font(), "", ButtonStyles{});
        b->set_min_size({120, 60});
        b->set_name(std::to_string(i));
        grid.add(std::move(b));
    }
    tree.update(CANVAS);
    tree.focus(tree.root().find("0"));
    // Starting at 0, the keys lead through 1, 2, 2, 5, 4, 1, 0, 0. The repeated names are the
    // edges: Right from 2 stays there and does not wrap to 3, and Up from 0 stays at 0.
    const std::vector<std::pair<UiKey, std::string>> steps = {
        {UiKey::Right, "1"}, {UiKey::Right, "2"}, {UiKey::Right, "2"}, {UiKey::Down, "5"},
        {UiKey::Left, "4"},  {UiKey::Up, "1"},    {UiKey::Left, "0"},  {UiKey::Up, "0"}};
    for (const auto& [k, want] : steps) {
        tree.handle(key(k));
        // Ends the test on a lost focus, before the next line would follow a null pointer.
        ASSERT_NE(tree.focused(), nullptr);
        EXPECT_EQ(tree.focused()->name(), want);
    }
}

// A form's last row: a small button at the left, a wide field above and to the right, and the
// row's far button level with the small one. Right goes along the row, not up to the field
// whose middle happens to be nearer.
TEST_F(ControlTreeTest, ArrowsPreferAControlLevelWithTheFocusedOne) {
    const auto place = [&](const char* name, Rect r) {
        auto b = std::make_unique<Button>(font(), "", ButtonStyles{});
        b->set_name(name);
        b->set_min_size(r.size());
        tree.root().add(std::move(b)).set_position(r.position());
    };
    // The middles are page (676, 644), field (893, 530) and save (1136, 644). From page the field
    // is about 245 away and save 460, so distance alone would pick the field. Save spans 604 to
    // 684 down and is level with page, 616 to 672; the field ends at 556, above both.
    place("page", {648, 616, 56, 56});
    place("field", {700, 504, 386, 52});
    place("save", {1016, 604, 240, 80});
    tree.update(CANVAS);
    tree.focus(tree.root().find("page"));
    tree.handle(key(UiKey::Right));
    ASSERT_NE(tree.focused(), nullptr);
    EXPECT_EQ(tree.focused()->name(), "save");
    // From save, page is level and so not a candidate for Up, while the field lies above and
    // overlaps save across, from 1016 to 1086.
    tree.handle(key(UiKey::Up));
    EXPECT_EQ(tree.focused()->name(), "field");
}

TEST_F(ControlTreeTest, BackIsTheOwnersToAnswer) {
    int backs = 0;
    // The tree announces Back through this signal and reports the key as used; what going back
    // means is left to the connected handler.
    Connection c = tree.back.connect([&backs] { ++backs; });
    EXPECT_TRUE(tree.handle(key(UiKey::Back)));
    EXPECT_EQ(backs, 1);
}

TEST_F(ControlTreeTest, AControlFreedByItsOwnPressIsNotTouchedAgain) {
    auto b = std::make_unique<Button>(font(), "", ButtonStyles{});
    b->set_rect({0, 0, 100, 100});
    // The tree takes ownership below, so this plain pointer is good for the focus call and dangles
    // once the click has run the handler.
    Button* self = b.get();
    // Destroys the button while its own press handler is running, so neither the button nor the
    // tree may use it once the handler returns.
    b->set_on_press([&] { tree.root().clear_children(); });
    tree.root().add(std::move(b));
    tree.update(CANVAS);
    tree.focus(self);
    click({50, 50});
    EXPECT_TRUE(tree.root().children().empty());
    EXPECT_EQ(tree.focused(), nullptr);
    // No expectation follows these two events. They are sent because a pointer to the button left
    // behind as focus, press or hover target would be followed here.
    tree.handle(key(UiKey::Accept));
    move({60, 60});
}

}  // namespace
}  // namespace tarvenza::test
