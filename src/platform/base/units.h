#pragma once
// The game's one scale: world positions are pixels, 50 to the metre (the physics works in
// metres inside its adapter).
namespace tarvenza {

inline constexpr double PIXELS_PER_METRE = 50.0;

}  // namespace tarvenza
