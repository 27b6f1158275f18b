#pragma once
// Named actions ("gas", "pause") bound to physical keys and gamepad controls, plus the mouse
// and multi-touch. Keys are bound by SDL scancode name ("Right", "D", "Space", "Escape",
// "Left Shift"): scancodes are key positions, so WASD stays under the same fingers on any
// keyboard layout. Gamepad controls are bound by SDL game-controller names: a button ("a",
// "start") or an axis direction ("+leftx", "-leftx", "righttrigger").
//
// Feed every SDL event to handle_event() and call begin_frame() once per frame before the
// events of that frame: pressed() and released() report the edges since then, so a tap that
// begins and ends within one frame still counts as pressed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/vec2.h"
#include "platform/input/ui_event.h"

union SDL_Event;

namespace tarvenza {

enum class MouseButton { Left, Middle, Right };

struct Touch {
    std::int64_t id = 0;
    Vec2 position;  // canvas coordinates
};

enum class TouchPhase { Down, Move, Up };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Down;
    std::int64_t id = 0;
    Vec2 position;  // canvas coordinates
};

class Input {
public:
    static constexpr double DEFAULT_DEAD_ZONE = 0.5;
    // The finger id the mouse uses when set_mouse_as_touch(true).
    static constexpr std::int64_t MOUSE_FINGER = -1;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // False when the action exists already (its dead zone is left as it was).
    bool add_action(std::string_view action, double dead_zone = DEFAULT_DEAD_ZONE);
    bool has_action(std::string_view action) const;
    // Both make the action when it does not exist yet; false for an unknown key or control name.
    bool bind_key(std::string_view action, std::string_view key_name);
    bool bind_pad(std::string_view action, std::string_view control);

    void handle_event(const SDL_Event& event);
    void begin_frame();

    // Unknown actions are never pressed or held.
    bool pressed(std::string_view action) const;
    bool held(std::string_view action) const;
    bool released(std::string_view action) const;
    // 0..1: 1 for a key or button, an axis rescaled from its dead zone to full travel.
    double strength(std::string_view action) const;

    // Window coordinates (SDL's, as mouse events give them) map to the canvas by
    // canvas = window × scale + offset; touch positions arrive normalised to the window.
    void set_canvas_transform(Vec2 window_size, double scale, Vec2 offset);
    Vec2 to_canvas(Vec2 window_point) const;
    Vec2 to_window(Vec2 canvas_point) const;

    Vec2 mouse_position() const;  // canvas coordinates
    bool mouse_held(MouseButton button) const;
    bool mouse_pressed(MouseButton button) const;
    bool mouse_released(MouseButton button) const;

    // Fingers down now, in the order they went down, and this frame's finger events in order.
    const std::vector<Touch>& touches() const;
    const std::vector<TouchEvent>& touch_events() const;
    // On desktops the left mouse button then also acts as finger MOUSE_FINGER, so the touch
    // pedals can be played with a mouse.
    void set_mouse_as_touch(bool enabled);

    std::size_t gamepad_count() const;

    // The event as the interface sees it, positions in canvas coordinates; nothing for events
    // the interface ignores. Mouse events SDL makes up from touches are dropped: the finger
    // itself arrives as a pointer.
    std::optional<UiEvent> ui_event(const SDL_Event& event) const;
    // Text fields ask for typed text (and the phone's keyboard) while they have focus.
    static void set_text_input(bool enabled);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tarvenza
