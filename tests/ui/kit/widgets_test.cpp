// Scroll boxes, sliders and switches under the pointer and the keys.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit_world.h"
#include "ui/kit/box_container.h"
#include "ui/kit/button.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/slider.h"
#include "ui/kit/switch.h"

namespace tarvenza::test {
namespace {

// Drives a scroll box, a slider and a switch with pointer, wheel and key events sent to the tree,
// then reads back their state and what their callbacks recorded. Each test adds its widget to the
// root and updates the tree before the first event, so that events meet a finished layout. The
// callbacks write into vectors local to the test, which must therefore outlive the last event
// sent. Keys are sent only after the widget has been given the focus.
class WidgetsTest : public KitWorld {
protected:
    // A 300-high box over a column of ten 100-high buttons, 10 apart (1090 in all).
    ScrollBox& list(std::vector<int>& presses) {
        // Sized once, before the callbacks take a reference to the vector. The index is captured
        // by value, so each button counts in its own slot.
        presses.assign(10, 0);
        auto& box = tree.root().add(std::make_unique<ScrollBox>());
        box.set_rect({100, 100, 400, 300});
        auto& column = box.add(std::make_unique<BoxContainer>(Axis::Column, 10));
        for (int i = 0; i < 10; ++i) {
            auto b = std::make_unique<Button>(font(), "", ButtonStyles{});
            b->set_min_size({0, 100});
            b->set_on_press([&presses, i] { ++presses[static_cast<std::size_t>(i)]; });
            column.add(std::move(b));
        }
        tree.update(CANVAS);
        return box;
    }
    // Moves in eight equal steps and ends exactly on the target: 200 pixels go as eight moves of
    // 25, not one jump. The same finger id runs through the whole gesture.
    void drag(Vec2 from, Vec2 to, std::int64_t finger = 7) {
        tree.handle(pointer(UiEventType::PointerDown, from, finger));
        const int steps = 8;
        for (int i = 1; i <= steps; ++i)
            tree.handle(
                pointer(UiEventType::PointerMove, from.lerp(to, double(i) / steps), finger));
        tree.handle(pointer(UiEventType::PointerUp, to, finger));
        tree.update(CANVAS);
    }
    UiEvent wheel_at(Vec2 at, double y) {
        UiEvent e = pointer(UiEventType::Wheel, at);
        e.wheel = {0, y};
        return e;
    }
};

TEST_F(WidgetsTest, AScrollBoxScrollsByWheelWithinItsContent) {
    std::vector<int> presses;
    ScrollBox& box = list(presses);
    // 1090 of content less the 300 of the box leaves 790 to scroll.
    EXPECT_DOUBLE_EQ(box.max_offset(), 790.0);
    tree.handle(wheel_at({200, 200}, -2));
    EXPECT_DOUBLE_EQ(box.offset(), 2 * ScrollBox::WHEEL_STEP);
    // Two notches down and five up would end three notches above the start, so the offset has to
    // be clamped.
    tree.handle(wheel_at({200, 200}, 5));
    EXPECT_DOUBLE_EQ(box.offset(), 0.0) << "not above the start";
    // Forty notches pass the end for any step above 19.75.
    for (int i = 0; i < 40; ++i) tree.handle(wheel_at({200, 200}, -1));
    EXPECT_DOUBLE_EQ(box.offset(), 790.0) << "not past the end";
    EXPECT_FALSE(tree.handle(wheel_at({900, 600}, -1))) << "outside, the wheel is not its";
}

TEST_F(WidgetsTest, ADragScrollsWithoutPressingTheButtonItStartedOn) {
    std::vector<int> presses;
    ScrollBox& box = list(presses);
    drag({200, 350}, {200, 150});
    EXPECT_DOUBLE_EQ(box.offset(), 200.0);
    EXPECT_EQ(presses, std::vector<int>(10, 0));

    // A tap that barely moves is still a press of the button under it.
    tree.handle(pointer(UiEventType::PointerDown, {200, 150}, 3));
    // Three across and four up make 5 pixels of travel, which must stay below what turns a press
    // into a scroll.
    tree.handle(pointer(UiEventType::PointerMove, {203, 146}, 3));
    tree.handle(pointer(UiEventType::PointerUp, {203, 146}, 3));
    // Content y 250 is the third button (220..320).
    EXPECT_EQ(presses[2], 1);
}

TEST_F(WidgetsTest, ScrolledAwayContentIsNotHitOutsideTheBox) {
    std::vector<int> presses;
    ScrollBox& box = list(presses);
    box.set_offset(500);
    tree.update(CANVAS);
    // The first buttons now lie above the box, over the canvas at y < 100.
    click({200, 50});
    // Without the clipping, y 50 would be content y 450, which lies in the fifth button.
    EXPECT_EQ(presses, std::vector<int>(10, 0));
    click({200, 110});
    EXPECT_EQ(presses[4], 1) << "content y 510 is the fifth button (440..540)";
}

TEST_F(WidgetsTest, ASliderFollowsThePointerInStepsAndTheArrowsWhenFocused) {
    std::vector<double> seen;
    auto& s = tree.root().add(std::make_unique<Slider>(0.0, 100.0, 10.0));
    s.set_rect({100, 100, 434, 40});  // knob 34: the centre travels 117..517
    s.set_on_change([&seen](double v) { seen.push_back(v); });
    tree.update(CANVAS);

    // 317 is 200 past the left end of the 400 travel: half way, so 50.
    tree.handle(pointer(UiEventType::PointerDown, {317, 120}));
    EXPECT_DOUBLE_EQ(s.value(), 50.0);
    tree.handle(pointer(UiEventType::PointerMove, {900, 400}));
    EXPECT_DOUBLE_EQ(s.value(), 100.0) << "dragging goes on off the slider, clamped";
    // 23 of 400 is 5.75 in value, nearer to 10 than to 0.
    tree.handle(pointer(UiEventType::PointerMove, {140, 120}));
    EXPECT_DOUBLE_EQ(s.value(), 10.0) << "23 of 400 rounds to the nearest step";
    tree.handle(pointer(UiEventType::PointerUp, {140, 120}));

    tree.focus(&s, true);
    // The first press goes from 10 to 0; the second is held at 0 and adds nothing to the recorded
    // values.
    tree.handle(key(UiKey::Left));
    tree.handle(key(UiKey::Left));
    EXPECT_DOUBLE_EQ(s.value(), 0.0);
    tree.handle(key(UiKey::Right));
    EXPECT_DOUBLE_EQ(s.value(), 10.0);
    EXPECT_EQ(seen, (std::vector<double>{50, 100, 10, 0, 10})) << "only changes are told";
    // NaN compares false with both ends, so a plain clamp would let it through. The old value has
    // to stay.
    s.set_value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(s.value(), 10.0);
}

TEST_F(WidgetsTest, ASwitchFlipsOnATapOrAcceptAndSlidesItsKnob) {
    std::vector<bool> seen;
    auto& sw = tree.root().add(std::make_unique<Switch>(ui(), false));
    sw.set_position({100, 100});
    sw.set_on_toggle([&seen](bool on) { seen.push_back(on); });
    tree.update(CANVAS);
    click({120, 120});
    EXPECT_TRUE(sw.on());
    EXPECT_DOUBLE_EQ(sw.knob(), 0.0) << "the knob slides over the next frames";
    run(Switch::SLIDE, Switch::SLIDE);
    EXPECT_DOUBLE_EQ(sw.knob(), 1.0);
    tree.focus(&sw, true);
    tree.handle(key(UiKey::Accept));
    EXPECT_FALSE(sw.on());
    // Already off, so this must not reach the callback: two flips are all it has seen.
    sw.set_on(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tarvenza::test
