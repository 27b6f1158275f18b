#pragma once
// Where the game's key actions are made and bound: the running game binds them on its input
// devices; a Game without one binds nothing.
#include <string_view>

namespace tarvenza {

class KeyBinder {
public:
    virtual ~KeyBinder() = default;
    virtual void add_action(std::string_view action, double dead_zone) = 0;
    // Keys by scancode name ("Right", "W"), gamepad controls by name ("a", "righttrigger").
    virtual void bind_key(std::string_view action, std::string_view key) = 0;
    virtual void bind_pad(std::string_view action, std::string_view control) = 0;
};

}  // namespace tarvenza
