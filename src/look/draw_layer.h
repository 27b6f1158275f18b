#pragma once
// The game's drawing depths, back to front: every scene draws on these so that backdrop,
// ground, cars and the heads-up display stack the same way everywhere.
namespace tarvenza::draw_layer {

inline constexpr int BACKDROP = -10;
inline constexpr int DECORATION = -1;
inline constexpr int GROUND = 0;
inline constexpr int GROUND_SHADE = 1;
inline constexpr int GROUND_BANDS = 2;
inline constexpr int GHOST = 3;
inline constexpr int ITEMS = 4;
inline constexpr int CAR = 5;
inline constexpr int WHEELS = 6;
inline constexpr int DUST = 7;
inline constexpr int HUD = 10;
inline constexpr int OVERLAY = 20;

}  // namespace tarvenza::draw_layer
