// A map file of a downloaded pack, built into the ground of a race: a finite map whole, an
// endless one with its opening stretch of the stream, as a race sets them up.
#include <cstddef>
#include <cstdint>

#include "core/career_rules.h"
#include "core/defs.h"
#include "fuzz_bytes.h"
#include "world/endless.h"
#include "world/terrain.h"

namespace {

// Segments a race streams in before the start.
constexpr int OPENING_SEGMENTS = 3;
constexpr double PHYSICS_STEP_S = 1.0 / 120.0;

void build(tarvenza::Terrain& terrain, const tarvenza::Json& map) {
    using namespace tarvenza;
    if (!jget<bool>(map, "endless", false)) {
        terrain.build(map);
        return;
    }
    terrain.build_endless(map);
    Endless stream(map);
    for (int i = 0; i < OPENING_SEGMENTS; ++i) terrain.extend(stream.next_segment().points);
}

void race_on(const tarvenza::Json& map) {
    using namespace tarvenza;
    Defs::map_physics(map);
    CareerRules::star_distances(map);
    PhysicsWorld world;
    Terrain terrain(world);
    build(terrain, map);
    // One step, as the race's first frame takes: Box2D files the new ground's proxies then,
    // and a world torn down before that pays for each body a search of all the others.
    world.step(PHYSICS_STEP_S);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tarvenza::Json map = tarvenza::parse_json(tarvenza::fuzz::as_text(data, size));
    if (map.is_object()) race_on(map);
    return 0;
}
