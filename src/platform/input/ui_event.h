#pragma once
// What the interface sees of an input event: pointers (the mouse and each finger alike) in
// canvas coordinates, the wheel, the few keys and gamepad buttons that move focus and edit
// text, and typed text. Menus never look at raw device events.
#include <cstdint>
#include <string>

#include "platform/base/vec2.h"

namespace tarvenza {

enum class UiEventType { PointerDown, PointerMove, PointerUp, Wheel, Key, Text };

// Keys the controls act on. Accept is Enter, keypad Enter, Space or gamepad A; Back is Escape
// or gamepad B (and the phone's back button); the gamepad's pad moves like the arrows.
enum class UiKey { Other, Tab, Left, Right, Up, Down, Accept, Back, Backspace, Delete, Home, End };

struct UiEvent {
    // The pointer id of the mouse; fingers keep their own ids.
    static constexpr std::int64_t MOUSE = -1;

    UiEventType type = UiEventType::PointerMove;
    std::int64_t pointer = MOUSE;
    Vec2 position{};  // pointers and the wheel: canvas coordinates
    Vec2 wheel{};     // positive y scrolls up, toward the start
    UiKey key = UiKey::Other;
    bool shift = false;
    // Space both types a space and accepts: a text field takes the text, a button the key.
    bool from_space = false;
    std::string text;  // UTF-8, for Text

    bool is_pointer() const {
        return type == UiEventType::PointerDown || type == UiEventType::PointerMove ||
               type == UiEventType::PointerUp;
    }
};

}  // namespace tarvenza
