/*
 * Turns SDL events into named actions, mouse state and touches, and separately translates single
 * events for the interface. Each key or pad event updates the raw device state, from which all
 * actions are then recomputed; queries only read the outcome. Press and release edges and touch
 * events pile up until a new frame clears them, so the frame must begin before its events are
 * handled. Pointer positions are stored in canvas coordinates, converted with the transform in
 * force when the event arrived.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace tarvenza {

namespace {

// SDL axes run from -32768 to 32767, so dividing by this can go just below -1; the axis handler
// clamps the result.
constexpr double AXIS_FULL = 32767.0;

struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

struct PadBinding {
    bool axis = false;
    int index = 0;           // SDL_GameControllerButton or SDL_GameControllerAxis
    double direction = 1.0;  // axes: which way counts
};

// The keys and pad controls are alternatives: the strongest one sets the strength. The edge flags
// stay set until the next frame begins, so a quick tap within one frame shows as both pressed and
// released.
struct Action {
    std::string name;
    double dead_zone = Input::DEFAULT_DEAD_ZONE;
    std::vector<SDL_Scancode> keys;
    std::vector<PadBinding> pad;
    double strength = 0.0;
    bool held = false;
    bool pressed = false;
    bool released = false;
};

struct Pad {
    std::unique_ptr<SDL_GameController, ControllerCloser>
        handle;                                          // none for a pad opened elsewhere
    std::array<double, SDL_CONTROLLER_AXIS_MAX> axes{};  // -1..1
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
};

// Setting the state it already has raises no edge, so repeated reports of one press count once.
struct ButtonEdges {
    bool held = false;
    bool pressed = false;
    bool released = false;
    void set(bool down) {
        if (down == held) return;
        held = down;
        (down ? pressed : released) = true;
    }
};

// A leading sign picks the half of an axis that counts: "-leftx" gives the left stick's horizontal
// axis with direction -1, and no sign means +1. For a button the sign is dropped. Axis names are
// tried first.
std::optional<PadBinding> parse_pad_control(std::string_view control) {
    double direction = 1.0;
    if (!control.empty() && (control.front() == '+' || control.front() == '-')) {
        direction = control.front() == '-' ? -1.0 : 1.0;
        control.remove_prefix(1);
    }
    const std::string name(control);
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID) return PadBinding{true, axis, direction};
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) return PadBinding{false, button, 1.0};
    return std::nullopt;
}

std::optional<MouseButton> mouse_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            return std::nullopt;
    }
}

// Scancodes name physical keys, so these stay in place whatever the keyboard layout.
std::optional<UiKey> ui_key(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_TAB:
            return UiKey::Tab;
        case SDL_SCANCODE_LEFT:
            return UiKey::Left;
        case SDL_SCANCODE_RIGHT:
            return UiKey::Right;
        case SDL_SCANCODE_UP:
            return UiKey::Up;
        case SDL_SCANCODE_DOWN:
            return UiKey::Down;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            return UiKey::Accept;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return UiKey::Back;
        case SDL_SCANCODE_BACKSPACE:
            return UiKey::Backspace;
        case SDL_SCANCODE_DELETE:
            return UiKey::Delete;
        case SDL_SCANCODE_HOME:
            return UiKey::Home;
        case SDL_SCANCODE_END:
            return UiKey::End;
        default:
            return std::nullopt;
    }
}

std::optional<UiKey> ui_pad_key(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return UiKey::Accept;
        case SDL_CONTROLLER_BUTTON_B:
            return UiKey::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return UiKey::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return UiKey::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return UiKey::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return UiKey::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The raw input of every device, along with the actions derived from it. Handlers that change keys
// or pads must refresh the actions afterwards, or strengths and edges go stale.
struct Input::State {
    std::vector<Action> actions;
    std::array<bool, SDL_NUM_SCANCODES> keys{};
    std::map<SDL_JoystickID, Pad> pads;

    // SDL gives finger positions as fractions of the window, so this size is needed to turn them
    // into window points before the canvas transform.
    Vec2 window_size{1, 1};
    double scale = 1.0;
    Vec2 offset;

    Vec2 mouse;  // canvas
    std::array<ButtonEdges, 3> mouse_buttons;
    bool mouse_as_touch = false;

    std::vector<Touch> touches;
    std::vector<TouchEvent> touch_events;

    // The pointer leads into the vector and holds only until another action is added, which may
    // move the elements.
    Action* find(std::string_view name) {
        const auto it = std::find_if(actions.begin(), actions.end(),
                                     [name](const Action& a) { return a.name == name; });
        return it == actions.end() ? nullptr : &*it;
    }
    const Action* find(std::string_view name) const { return const_cast<State*>(this)->find(name); }
    Action& find_or_add(std::string_view name) {
        if (Action* a = find(name)) return *a;
        Action added;
        added.name = std::string(name);
        actions.push_back(std::move(added));
        return actions.back();
    }

    // With scale 2 and offset (10, 0), window point (100, 50) becomes canvas point (210, 100).
    Vec2 canvas(Vec2 window) const { return window * scale + offset; }

    // Takes the strongest reading across all pads, so any of them can drive an action. A held
    // button counts as full strength and ends the search. With a dead zone of 0.2, an axis at 0.6
    // gives (0.6 - 0.2) / (1 - 0.2) = 0.5.
    double pad_strength(const PadBinding& binding, double dead_zone) const {
        double best = 0.0;
        for (const auto& [id, pad] : pads) {
            if (!binding.axis) {
                if (pad.buttons[static_cast<std::size_t>(binding.index)]) return 1.0;
                continue;
            }
            const double travel = std::max(
                0.0, pad.axes[static_cast<std::size_t>(binding.index)] * binding.direction);
            // Below the dead zone a worn stick's drift reads as nothing; above, the rest of
            // the travel spans the whole 0..1.
            if (travel > dead_zone)
                best = std::max(best, std::min(1.0, (travel - dead_zone) / (1.0 - dead_zone)));
        }
        return best;
    }

    // Works from the whole device state, not from the event that changed it. With two keys bound
    // to one action, letting go of one while the other is down therefore raises no release.
    void refresh(Action& action) {
        double strength = 0.0;
        for (SDL_Scancode key : action.keys)
            if (keys[key]) strength = 1.0;
        for (const PadBinding& binding : action.pad)
            strength = std::max(strength, pad_strength(binding, action.dead_zone));
        action.strength = strength;
        const bool held = strength > 0.0;
        // The old held value is compared before it is overwritten below; that difference is what
        // makes an edge.
        if (held != action.held) (held ? action.pressed : action.released) = true;
        action.held = held;
    }
    void refresh_all() {
        for (Action& action : actions) refresh(action);
    }

    // Keeps the list of fingers now down and logs the event. A second Down for a known finger adds
    // no second entry, and a Move or Up for an unknown one is dropped without being logged. Adding
    // an entry may invalidate the iterator, but the branches that use it run only for the other
    // phases.
    void finger(TouchPhase phase, std::int64_t id, Vec2 position) {
        const auto it = std::find_if(touches.begin(), touches.end(),
                                     [id](const Touch& t) { return t.id == id; });
        if (phase == TouchPhase::Down && it == touches.end()) touches.push_back({id, position});
        if (phase == TouchPhase::Move) {
            if (it == touches.end()) return;  // a move of a finger we never saw go down
            it->position = position;
        }
        if (phase == TouchPhase::Up) {
            if (it == touches.end()) return;
            touches.erase(it);
        }
        touch_events.push_back({phase, id, position});
    }

    // Keys and buttons held when the window loses focus never see their release: let them
    // go now, or the car would drive on by itself.
    void release_everything() {
        keys.fill(false);
        for (auto& button : mouse_buttons) button.set(false);
        // Each Up erases the front entry, which ends the loop, and logs an event so that readers
        // see the touch finish. The id and position are passed by value, so the erase cannot
        // disturb them.
        while (!touches.empty())
            finger(TouchPhase::Up, touches.front().id, touches.front().position);
        refresh_all();
    }

    void on_key(const SDL_KeyboardEvent& key) {
        if (key.repeat) return;
        const SDL_Scancode code = key.keysym.scancode;
        // The code indexes the key array, so anything outside it is turned away first.
        if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return;
        keys[code] = key.state == SDL_PRESSED;
        refresh_all();
    }

    void on_mouse_button(const SDL_MouseButtonEvent& b) {
        // The position is updated before the button is checked, so even a button with no mapping
        // moves the stored mouse.
        mouse = canvas({static_cast<double>(b.x), static_cast<double>(b.y)});
        const auto button = mouse_button(b.button);
        if (!button) return;
        const bool down = b.state == SDL_PRESSED;
        mouse_buttons[static_cast<std::size_t>(*button)].set(down);
        // Mouse events SDL makes up from touches must not add a second finger.
        if (mouse_as_touch && *button == MouseButton::Left && b.which != SDL_TOUCH_MOUSEID)
            finger(down ? TouchPhase::Down : TouchPhase::Up, MOUSE_FINGER, mouse);
    }

    void on_mouse_motion(const SDL_MouseMotionEvent& m) {
        mouse = canvas({static_cast<double>(m.x), static_cast<double>(m.y)});
        // Motion counts as a finger only during a drag; otherwise it just moves the stored mouse
        // position.
        if (mouse_as_touch && m.which != SDL_TOUCH_MOUSEID && mouse_buttons[0].held)
            finger(TouchPhase::Move, MOUSE_FINGER, mouse);
    }

    void on_finger(TouchPhase phase, const SDL_TouchFingerEvent& f) {
        finger(phase, static_cast<std::int64_t>(f.fingerId),
               canvas({f.x * window_size.x, f.y * window_size.y}));
    }

    void on_pad_added(int device_index) {
        SDL_GameController* opened = SDL_GameControllerOpen(device_index);
        if (!opened) return;
        // SDL announces a new pad by device index but sends its later events with the instance id,
        // so the map is keyed by the latter.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
        pads[id].handle.reset(opened);
    }

    void on_pad_removed(SDL_JoystickID id) {
        // Erasing the entry closes the controller through its deleter. The refresh must follow, so
        // that actions this pad was holding are released.
        pads.erase(id);
        refresh_all();
    }

    void on_pad_axis(const SDL_ControllerAxisEvent& a) {
        if (a.axis >= SDL_CONTROLLER_AXIS_MAX) return;
        // Indexing the map creates an entry for a pad not seen before, without a handle, so input
        // from a pad opened elsewhere still counts.
        pads[a.which].axes[a.axis] = std::clamp(a.value / AXIS_FULL, -1.0, 1.0);
        refresh_all();
    }

    void on_pad_button(const SDL_ControllerButtonEvent& b) {
        if (b.button >= SDL_CONTROLLER_BUTTON_MAX) return;
        pads[b.which].buttons[b.button] = b.state == SDL_PRESSED;
        refresh_all();
    }
};

Input::Input() : state_(std::make_unique<State>()) {}
Input::~Input() = default;

bool Input::add_action(std::string_view action, double dead_zone) {
    if (has_action(action)) return false;
    state_->find_or_add(action).dead_zone =
        std::isfinite(dead_zone) ? std::clamp(dead_zone, 0.0, 0.99) : DEFAULT_DEAD_ZONE;
    return true;
}

bool Input::has_action(std::string_view action) const { return state_->find(action) != nullptr; }

// The key name is checked before the action is looked up, so an unknown name does not create an
// empty action.
bool Input::bind_key(std::string_view action, std::string_view key_name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(key_name).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    Action& a = state_->find_or_add(action);
    if (std::find(a.keys.begin(), a.keys.end(), code) == a.keys.end()) a.keys.push_back(code);
    // If the key is already down, the action becomes held and pressed at once, without waiting for
    // another event.
    state_->refresh(a);
    return true;
}

bool Input::bind_pad(std::string_view action, std::string_view control) {
    const auto binding = parse_pad_control(control);
    if (!binding) return false;
    Action& a = state_->find_or_add(action);
    // A control bound twice does no harm, since only the strongest reading counts.
    a.pad.push_back(*binding);
    state_->refresh(a);
    return true;
}

void Input::handle_event(const SDL_Event& event) {
    State& s = *state_;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            s.on_key(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            s.on_mouse_button(event.button);
            break;
        case SDL_MOUSEMOTION:
            s.on_mouse_motion(event.motion);
            break;
        case SDL_FINGERDOWN:
            s.on_finger(TouchPhase::Down, event.tfinger);
            break;
        case SDL_FINGERMOTION:
            s.on_finger(TouchPhase::Move, event.tfinger);
            break;
        case SDL_FINGERUP:
            s.on_finger(TouchPhase::Up, event.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index; for removal and the other pad events it is
            // an instance id.
            s.on_pad_added(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            s.on_pad_removed(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            s.on_pad_axis(event.caxis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            s.on_pad_button(event.cbutton);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.release_everything();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            s.release_everything();
            break;
        default:
            break;
    }
}

// Clears only what belongs to one frame. Held states, strengths and fingers still down carry over.
// Called after a frame's events, it would wipe their edges before anyone could read them.
void Input::begin_frame() {
    for (Action& a : state_->actions) a.pressed = a.released = false;
    for (auto& b : state_->mouse_buttons) b.pressed = b.released = false;
    state_->touch_events.clear();
}

// An unknown action reads as not pressed, and likewise in the queries below, so callers need not
// check that it exists.
bool Input::pressed(std::string_view action) const {
    const Action* a = state_->find(action);
    return a && a->pressed;
}
bool Input::held(std::string_view action) const {
    const Action* a = state_->find(action);
    return a && a->held;
}
bool Input::released(std::string_view action) const {
    const Action* a = state_->find(action);
    return a && a->released;
}
double Input::strength(std::string_view action) const {
    const Action* a = state_->find(action);
    return a ? a->strength : 0.0;
}

// Applies to events handled from now on; mouse and touch positions already stored are not
// converted again.
void Input::set_canvas_transform(Vec2 window_size, double scale, Vec2 offset) {
    state_->window_size = window_size;
    state_->scale = scale;
    state_->offset = offset;
}

Vec2 Input::to_canvas(Vec2 window_point) const { return state_->canvas(window_point); }

// Undoes the canvas transform: with scale 2 and offset (10, 0), (210, 100) returns to (100, 50). A
// scale of zero or less cannot be undone here, so the point comes back unchanged.
Vec2 Input::to_window(Vec2 canvas_point) const {
    const State& s = *state_;
    return s.scale > 0.0 ? (canvas_point - s.offset) / s.scale : canvas_point;
}

// Translates one event without changing any state, so it works beside the action handling and does
// not replace it. Events that mean nothing to the interface give no value.
std::optional<UiEvent> Input::ui_event(const SDL_Event& event) const {
    const State& s = *state_;
    UiEvent out;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL derives from touches are skipped because the finger events below
            // already report the same contact.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            out.type = event.type == SDL_MOUSEBUTTONDOWN ? UiEventType::PointerDown
                                                         : UiEventType::PointerUp;
            out.position = s.canvas({double(event.button.x), double(event.button.y)});
            return out;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.type = UiEventType::PointerMove;
            out.position = s.canvas({double(event.motion.x), double(event.motion.y)});
            return out;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.type = UiEventType::Wheel;
            // The position comes from the last mouse event handled, so motion must have gone
            // through handle_event for the wheel to land in the right place.
            out.position = s.mouse;
            out.wheel = {double(event.wheel.x), double(event.wheel.y)};
            // A flipped wheel reports opposite signs; negating them gives the interface one
            // convention.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.wheel = -out.wheel;
            return out;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.type = event.type == SDL_FINGERDOWN ? UiEventType::PointerDown
                       : event.type == SDL_FINGERUP ? UiEventType::PointerUp
                                                    : UiEventType::PointerMove;
            out.pointer = static_cast<std::int64_t>(event.tfinger.fingerId);
            out.position =
                s.canvas({event.tfinger.x * s.window_size.x, event.tfinger.y * s.window_size.y});
            return out;
        case SDL_KEYDOWN: {
            // Key repeats are let through here, unlike in the action handling, so holding an arrow
            // or Backspace keeps producing events.
            const auto key = ui_key(event.key.keysym.scancode);
            if (!key) return std::nullopt;
            out.type = UiEventType::Key;
            out.key = *key;
            out.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            // Space and Enter both become Accept; this flag lets the receiver tell them apart, as
            // Space can also arrive as typed text.
            out.from_space = event.key.keysym.scancode == SDL_SCANCODE_SPACE;
            return out;
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            const auto key = ui_pad_key(event.cbutton.button);
            if (!key) return std::nullopt;
            out.type = UiEventType::Key;
            out.key = *key;
            return out;
        }
        case SDL_TEXTINPUT:
            out.type = UiEventType::Text;
            out.text = event.text.text;
            return out;
        default:
            return std::nullopt;
    }
}

void Input::set_text_input(bool enabled) {
    if (enabled)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

Vec2 Input::mouse_position() const { return state_->mouse; }
bool Input::mouse_held(MouseButton b) const {
    return state_->mouse_buttons[static_cast<std::size_t>(b)].held;
}
bool Input::mouse_pressed(MouseButton b) const {
    return state_->mouse_buttons[static_cast<std::size_t>(b)].pressed;
}
bool Input::mouse_released(MouseButton b) const {
    return state_->mouse_buttons[static_cast<std::size_t>(b)].released;
}

const std::vector<Touch>& Input::touches() const { return state_->touches; }
// Holds what was logged since the frame began, in order of arrival, so a finger that came down and
// left within one frame still shows here though it is gone from the touches.
const std::vector<TouchEvent>& Input::touch_events() const { return state_->touch_events; }
void Input::set_mouse_as_touch(bool enabled) { state_->mouse_as_touch = enabled; }

// Counts only pads opened here; entries created by events from other pads have no handle.
std::size_t Input::gamepad_count() const {
    return static_cast<std::size_t>(
        std::count_if(state_->pads.begin(), state_->pads.end(),
                      [](const auto& p) { return p.second.handle != nullptr; }));
}

}  // namespace tarvenza
