#pragma once
// The values the number fields of a map record and its art may take. Map files come from
// downloaded packs: a number outside its range is held at the nearer end where it is read,
// so no map can hand the physics a value no float holds, or an index something absurd.
// Every core map lies well inside.
#include "platform/io/json_util.h"
#include "world/terrain.h"

namespace tarvenza {

struct MapRanges {
    // Metres along the track: finish, checkpoints, cans and coins.
    static constexpr Range DISTANCE_M{-1000.0, Terrain::MAX_LENGTH_M};
    // Metres above the ground, for items.
    static constexpr Range ABOVE_M{-1000.0, 1000.0};
    // The ground's friction, as Box2D mixes it with the tyres'.
    static constexpr Range FRICTION{0.0, 20.0};
    static constexpr Range SOIL_DARK{0.0, 1.0};
    // Decorations: picture scale, px between two of a kind, px sunk into the ground.
    static constexpr Range DECO_SCALE{0.0, 10.0};
    static constexpr Range DECO_GAP{0.0, 100000.0};
    static constexpr Range DECO_SINK{-1000.0, 1000.0};
    // Generator options: the rise per metre, metres between checkpoints and cans.
    static constexpr Range TREND{-1.0, 1.0};
    static constexpr Range SPACING_M{0.0, Terrain::MAX_LENGTH_M};
};

}  // namespace tarvenza
