#pragma once
// The race's key actions and the keys and gamepad controls bound to them. Game binds them at
// start-up; the settings show the same table, so what the player reads is what the race uses.
#include <array>
#include <string_view>

namespace tarvenza {

struct RaceAction {
    std::string_view action;
    std::array<std::string_view, 4> keys;  // SDL scancode names; "" ends the list
    std::array<std::string_view, 3> pad;   // SDL game-controller names; "" ends the list
};

// Keys are physical positions, so WASD works on any layout; the gamepad drives with the
// triggers or the left stick, nitro on the face buttons.
inline constexpr std::array<RaceAction, 5> RACE_ACTIONS = {{
    {"gas", {"Right", "D", "Up", "W"}, {"righttrigger", "+leftx", "a"}},
    {"brake", {"Left", "A", "Down", "S"}, {"lefttrigger", "-leftx", "b"}},
    {"nitro", {"Left Shift", "Right Shift", "Space", "N"}, {"x", "rightshoulder", ""}},
    {"pause", {"Escape", "P", "", ""}, {"start", "", ""}},
    {"restart", {"R", "", "", ""}, {"back", "", ""}},
}};

}  // namespace tarvenza
