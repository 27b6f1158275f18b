/*
 * Feeds hand-built SDL events to Input, without a window or a device, and checks the actions,
 * touches and interface events that come out. handle_event updates the lasting state, such as held
 * keys, axis strengths and fingers that are down, and records the edges of the current frame.
 * begin_frame drops those edges and keeps the rest, so the tests call it wherever a new frame
 * should start. ui_event is a separate path: it translates a single event and returns the result
 * at once, or nothing when the interface has no use for it.
 */
#include "platform/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tarvenza {
namespace {

// Only the scancode is filled in, so a test presses a key by its position on the keyboard and not
// by the character it types.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports fingers, while mouse_button
// below takes window coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL's axis values run from -32768 to 32767; a trigger uses just the half from 0 upwards.
SDL_Event axis(SDL_JoystickID pad, SDL_GameControllerAxis which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(which);
    e.caxis.value = value;
    return e;
}

SDL_Event pad_button(SDL_JoystickID pad, SDL_GameControllerButton which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(which);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// which names the mouse. SDL_TOUCH_MOUSEID there marks the mouse events SDL makes up from touches,
// which Input has to tell from real ones.
SDL_Event mouse_button(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The race's bindings, as the game makes them.
class RaceInput : public ::testing::Test {
protected:
    // gas, brake and pause come into being with their first binding; nitro and pad_gas are added
    // beforehand because they set their own dead zone of 0.2. The sign before an axis name picks
    // one half of its travel, so the left stick serves pad_gas to the right and brake to the left.
    void SetUp() override {
        for (const char* k : {"Right", "D", "Up", "W"}) ASSERT_TRUE(input.bind_key("gas", k));
        for (const char* k : {"Left", "A"}) ASSERT_TRUE(input.bind_key("brake", k));
        ASSERT_TRUE(input.bind_key("pause", "Escape"));
        input.add_action("nitro", 0.2);
        for (const char* k : {"Left Shift", "Right Shift", "Space", "N"})
            ASSERT_TRUE(input.bind_key("nitro", k));
        ASSERT_TRUE(input.add_action("pad_gas", 0.2));
        for (const char* c : {"righttrigger", "+leftx"}) ASSERT_TRUE(input.bind_pad("pad_gas", c));
        ASSERT_TRUE(input.bind_pad("brake", "-leftx"));
        ASSERT_TRUE(input.bind_pad("nitro", "a"));
        ASSERT_TRUE(input.bind_pad("pause", "start"));
    }
    Input input;
};

TEST_F(RaceInput, KeysGiveEdgesOncePerFrameAndHoldBetween) {
    input.begin_frame();
    input.handle_event(key(SDL_SCANCODE_RIGHT, true));
    EXPECT_TRUE(input.pressed("gas"));
    EXPECT_TRUE(input.held("gas"));
    EXPECT_DOUBLE_EQ(input.strength("gas"), 1.0);
    input.begin_frame();
    // The system's key repeat is not a new press: the action stays held but gets no second edge.
    input.handle_event(key(SDL_SCANCODE_RIGHT, true, /*repeat=*/true));
    EXPECT_FALSE(input.pressed("gas"));
    EXPECT_TRUE(input.held("gas"));
    // A second key of the same action: letting go of the first keeps the action held.
    input.handle_event(key(SDL_SCANCODE_D, true));
    input.handle_event(key(SDL_SCANCODE_RIGHT, false));
    EXPECT_TRUE(input.held("gas"));
    EXPECT_FALSE(input.released("gas"));
    input.begin_frame();
    // This was the last key still down for gas, so only now does the action get its released edge.
    input.handle_event(key(SDL_SCANCODE_D, false));
    EXPECT_TRUE(input.released("gas"));
    EXPECT_FALSE(input.held("gas"));
    input.begin_frame();
    EXPECT_FALSE(input.released("gas"));
}

// Edges are recorded apart from the held state. Were pressed worked out from the state at the end
// of the frame, this tap would be lost.
TEST_F(RaceInput, ATapWithinOneFrameStillCountsAsPressed) {
    input.begin_frame();
    input.handle_event(key(SDL_SCANCODE_ESCAPE, true));
    input.handle_event(key(SDL_SCANCODE_ESCAPE, false));
    EXPECT_TRUE(input.pressed("pause"));
    EXPECT_TRUE(input.released("pause"));
    EXPECT_FALSE(input.held("pause"));
}

// No key-up is ever sent here: the focus event alone must end the hold and give the released edge,
// in a later frame than the press.
TEST_F(RaceInput, LosingFocusReleasesHeldKeys) {
    input.handle_event(key(SDL_SCANCODE_RIGHT, true));
    input.begin_frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handle_event(focus);
    EXPECT_FALSE(input.held("gas"));
    EXPECT_TRUE(input.released("gas"));
}

TEST_F(RaceInput, UnknownNamesAreRefusedAndUnknownActionsAreIdle) {
    EXPECT_FALSE(input.bind_key("gas", "NoSuchKey"));
    EXPECT_FALSE(input.bind_pad("gas", "trunk"));
    // The bindings in SetUp already made gas, and adding an action a second time is refused.
    EXPECT_FALSE(input.add_action("gas"));
    EXPECT_FALSE(input.pressed("fly"));
    EXPECT_DOUBLE_EQ(input.strength("fly"), 0.0);
}

TEST_F(RaceInput, GamepadAxesRespectTheDeadZone) {
    const SDL_JoystickID pad = 3;
    input.handle_event(axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 6000));  // 0.18: drift
    EXPECT_FALSE(input.held("pad_gas"));
    EXPECT_DOUBLE_EQ(input.strength("pad_gas"), 0.0);
    // Strength is measured from the edge of the dead zone: 19660 / 32767 is 0.6, and (0.6 - 0.2) /
    // (1 - 0.2) gives 0.5. It therefore starts from 0 at the edge instead of jumping to 0.2.
    input.handle_event(axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 19660));  // 0.6
    EXPECT_TRUE(input.pressed("pad_gas"));
    EXPECT_NEAR(input.strength("pad_gas"), 0.5, 1e-3);  // rescaled from the dead zone
    input.handle_event(axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    EXPECT_DOUBLE_EQ(input.strength("pad_gas"), 1.0);
    // The stick pushed left brakes; pushed right it would be gas, so brake is not held now.
    input.handle_event(axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    EXPECT_TRUE(input.held("brake"));
    input.handle_event(axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    EXPECT_FALSE(input.held("brake"));
    // The trigger is still fully down and the stick is now fully right, yet two sources at full
    // give 1.0, not 2.0.
    EXPECT_DOUBLE_EQ(input.strength("pad_gas"), 1.0);
}

TEST_F(RaceInput, GamepadButtonsAndUnplugging) {
    const SDL_JoystickID pad = 5;
    input.begin_frame();
    input.handle_event(pad_button(pad, SDL_CONTROLLER_BUTTON_A, true));
    input.handle_event(pad_button(pad, SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_TRUE(input.held("nitro"));
    EXPECT_TRUE(input.pressed("pause"));
    input.begin_frame();
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, the same id the button events carried, so Input
    // can let go of what this pad held without any button-up.
    removed.cdevice.which = pad;
    input.handle_event(removed);
    EXPECT_FALSE(input.held("nitro"));
    EXPECT_TRUE(input.released("nitro"));
}

TEST(InputTouch, TwoFingersAtOnceInCanvasCoordinates) {
    Input input;
    // A 1280 × 720 window showing the canvas at half size with a 100 px margin at the left.
    input.set_canvas_transform({1280, 720}, 2.0, {-200, 0});
    input.begin_frame();
    input.handle_event(finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f));
    input.handle_event(finger(SDL_FINGERDOWN, 12, 0.75f, 0.5f));
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].id, 11);
    EXPECT_EQ(input.touches()[0].position, (Vec2{440, 720}));
    EXPECT_EQ(input.touches()[1].position, (Vec2{1720, 720}));
    input.begin_frame();
    input.handle_event(finger(SDL_FINGERMOTION, 11, 0.5f, 0.5f));
    input.handle_event(finger(SDL_FINGERUP, 12, 0.75f, 0.5f));
    input.handle_event(finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f));  // never went down: ignored
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].position, (Vec2{1080, 720}));
    // The two downs went with begin_frame, and the unknown finger 99 left neither a touch nor an
    // event.
    ASSERT_EQ(input.touch_events().size(), 2u);
    EXPECT_EQ(input.touch_events()[0].phase, TouchPhase::Move);
    EXPECT_EQ(input.touch_events()[1].phase, TouchPhase::Up);
    EXPECT_EQ(input.touch_events()[1].id, 12);
}

TEST(InputTouch, MouseActsAsAFingerOnlyWhenAskedAndNeverTwiceForATouch) {
    Input input;
    input.handle_event(mouse_button(true, 10, 20));
    EXPECT_TRUE(input.touches().empty());
    EXPECT_TRUE(input.mouse_pressed(MouseButton::Left));
    EXPECT_EQ(input.mouse_position(), (Vec2{10, 20}));
    // The button is let go before the mode changes, so the next press starts afresh as a finger.
    input.handle_event(mouse_button(false, 10, 20));
    input.set_mouse_as_touch(true);
    input.begin_frame();
    input.handle_event(mouse_button(true, 30, 40));
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].id, Input::MOUSE_FINGER);
    input.handle_event(mouse_button(false, 30, 40));
    input.handle_event(mouse_button(true, 50, 60, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
    EXPECT_TRUE(input.touches().empty());
}

TEST(InputUiEvents, PointersArriveInCanvasCoordinatesAndTouchesOnlyOnce) {
    Input input;
    input.set_canvas_transform({1280, 720}, 2.0, {-200, 0});
    const auto down = input.ui_event(finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, UiEventType::PointerDown);
    EXPECT_EQ(down->pointer, 11);
    EXPECT_EQ(down->position, (Vec2{440, 720}));
    const auto up = input.ui_event(mouse_button(false, 30, 40));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, UiEventType::PointerUp);
    EXPECT_EQ(up->pointer, UiEvent::MOUSE);
    // 30 * 2 - 200 = -140: the pointer is in the left margin, and its position is passed on as it
    // is, not clamped to the canvas.
    EXPECT_EQ(up->position, (Vec2{-140, 80}));
    EXPECT_FALSE(input.ui_event(mouse_button(true, 50, 60, SDL_TOUCH_MOUSEID)))
        << "SDL's mouse copy of a touch";
}

// Several devices lead to one UiKey, so from_space is what still sets the space bar apart from
// Return and the pad's A. Repeats pass here, unlike for actions, so holding Backspace keeps
// deleting.
TEST(InputUiEvents, KeysAndPadButtonsBecomeTheInterfacesKeys) {
    struct Case {
        SDL_Event event;
        UiKey key;
        bool from_space;
    };
    const Case cases[] = {
        {key(SDL_SCANCODE_RETURN, true), UiKey::Accept, false},
        {key(SDL_SCANCODE_SPACE, true), UiKey::Accept, true},
        {key(SDL_SCANCODE_ESCAPE, true), UiKey::Back, false},
        {key(SDL_SCANCODE_TAB, true), UiKey::Tab, false},
        {key(SDL_SCANCODE_BACKSPACE, true, true), UiKey::Backspace, false},  // repeats count
        {pad_button(0, SDL_CONTROLLER_BUTTON_A, true), UiKey::Accept, false},
        {pad_button(0, SDL_CONTROLLER_BUTTON_B, true), UiKey::Back, false},
        {pad_button(0, SDL_CONTROLLER_BUTTON_DPAD_UP, true), UiKey::Up, false},
    };
    Input input;
    for (const Case& c : cases) {
        const auto e = input.ui_event(c.event);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->type, UiEventType::Key);
        EXPECT_EQ(e->key, c.key);
        EXPECT_EQ(e->from_space, c.from_space);
    }
    EXPECT_FALSE(input.ui_event(key(SDL_SCANCODE_RETURN, false))) << "releases do nothing";
    EXPECT_FALSE(input.ui_event(key(SDL_SCANCODE_Q, true)));
    EXPECT_FALSE(input.ui_event(pad_button(0, SDL_CONTROLLER_BUTTON_A, false)));
}

}  // namespace
}  // namespace tarvenza
