// A map file of a downloaded pack, built into the ground of a race: a finite map whole, an
// endless one with its opening stretch of the stream, as a race sets them up.
#include <cstddef>
#include <cstdint>

#include "core/career_rules.h"
#include "core/defs.h"
#include "fuzz_dir.h"
#include "world/endless.h"
#include "world/terrain.h"

namespace {

// Segments a race streams in before the start.
constexpr int OPENING_SEGMENTS = 3;

void build(const tarvenza::Json& map) {
    using namespace tarvenza;
    Defs::map_physics(map);
    CareerRules::star_distances(map);
    PhysicsWorld world;
    Terrain terrain(world);
    if (!jget<bool>(map, "endless", false)) {
        terrain.build(map);
        return;
    }
    terrain.build_endless(map);
    Endless stream(map);
    for (int i = 0; i < OPENING_SEGMENTS; ++i) terrain.extend(stream.next_segment().points);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tarvenza::Json map = tarvenza::parse_json(tarvenza::fuzz::as_text(data, size));
    if (map.is_object()) build(map);
    return 0;
}
