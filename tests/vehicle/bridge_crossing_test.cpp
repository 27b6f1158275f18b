// The rope bridges of the core endless tracks as a player meets them: whoever drives onto a
// deck must be able to drive off its far end, slowly or flat out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "content/car_record.h"
#include "content/content.h"
#include "core/defs.h"
#include "platform/io/vfs.h"
#include "vehicle/vehicle.h"
#include "world/bridge.h"
#include "world/endless.h"
#include "world/map_gen.h"
#include "world/terrain.h"

namespace tarvenza {
namespace {

const std::string SOURCE = TARVENZA_SOURCE_DIR;
constexpr double STEP = 1.0 / 120.0;
constexpr double PPM = Terrain::PPM;
constexpr const char* CORE_ENDLESS[] = {"douro", "campo_aberto", "serra_alta", "noite_escura"};
// Far enough for several bridges on every core track, and for difficulty to have grown.
constexpr double STREAM_M = 5000.0;
// The car is off the deck once its rear wheel has left it: it is about 4.5 m long.
constexpr double CLEAR_PX = 6.0 * PPM;

Json read_json(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return parse_json(text.str());
}

Json core_map(const std::string& id) {
    return read_json(SOURCE + "/content/core/maps/" + id + ".json");
}

Json rally() {
    const auto car = CarRecord::from_json(read_json(SOURCE + "/content/core/cars/rally.json"),
                                          "rally", "content/core");
    return car ? *car : Json::object();
}

UpgradeLevels all_at(int level) { return {level, level, level, level, level}; }

// The ground of the first kilometres of a track, as the race streams it, with its gaps.
struct Stream {
    std::vector<Vec2> points;
    std::vector<BridgeSpan> gaps;

    explicit Stream(const Json& map) {
        Endless endless(map);
        while (points.empty() || points.back().x < STREAM_M) {
            const EndlessSegment seg = endless.next_segment();
            points.insert(points.end(), seg.points.begin(), seg.points.end());
            gaps.insert(gaps.end(), seg.bridges.begin(), seg.bridges.end());
        }
    }
};

class TerrainGround : public GroundProbe {
public:
    explicit TerrainGround(const Terrain& terrain) : terrain_(terrain) {}
    double height_at(double x) const override { return terrain_.height_at(x); }
    double slope_at(double x) const override { return terrain_.slope_at(x); }

private:
    const Terrain& terrain_;
};

// How the test driver works the pedal. Flat out is gas whenever the car is on its wheels:
// held in the air too, gas would spin the car onto its roof off any lip, bridge or none.
enum class Pedal { FlatOut, Hold };

// One gap of a track as the stream made it, from a few metres before its near edge to some
// way past its far bank, behind a level run-up at the near bank's height; its bridge; and
// the car on the run-up, `run_up_m` before the gap's ground begins. The run-up keeps the hills
// before a gap out of the test: only the gap's own banks and deck stand between the car and the far
// side.
struct Crossing {
    static constexpr double BEFORE_M = 6.0;
    static constexpr double AFTER_M = 20.0;
    static constexpr double RUN_UP_M = 80.0;

    MapPhysics physics;
    PhysicsWorld world;
    Terrain terrain{world};
    std::optional<Bridge> bridge;
    TerrainGround ground{terrain};
    Vehicle car{world};

    Crossing(const Json& map, const Stream& stream, const BridgeSpan& gap,
             const UpgradeLevels& levels, double run_up_m = RUN_UP_M)
        : physics(Defs::map_physics(map)), world({0.0, 760.0 * physics.gravity}) {
        const double shift = RUN_UP_M - (gap.x0 - BEFORE_M);
        std::vector<Vec2> line;
        for (const Vec2 p : stream.points) {
            if (p.x < gap.x0 - BEFORE_M || p.x > gap.x1 + AFTER_M) continue;
            if (line.empty()) line.push_back({0.0, p.y});
            line.push_back({p.x + shift, p.y});
        }
        Json record = map;
        record["points"] = MapGen::points_json(line);
        terrain.build(record, jobject(map, "art"));
        bridge = Bridge::build(world, terrain, (gap.x0 + shift) * PPM, (gap.x1 + shift) * PPM,
                               terrain.art());
        const double start = (RUN_UP_M - run_up_m) * PPM;
        car.setup_def(rally(), levels, {start, terrain.height_at(start) - 70.0});
        car.set_ground(&ground);
        car.apply_map_physics(physics);
    }

    // One physics step as the race runs it, with the pedal worked as asked.
    void step(Pedal pedal, double hold_kmh) {
        const bool gas = pedal == Pedal::FlatOut ? car.on_ground() : car.speed_kmh() < hold_kmh;
        car.throttle = gas ? 1.0 : 0.0;
        car.step(STEP);
        world.step(STEP);
        car.after_world_step();
    }

    // True once the car is off the far end of the deck, on its wheels, within the time.
    bool drive_across(Pedal pedal, double hold_kmh, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / STEP); ++i) {
            step(pedal, hold_kmh);
            if (car.dead()) return false;
            if (car.position().x > bridge->b_pt().x + CLEAR_PX) return true;
        }
        return false;
    }

    // How far the deck hangs below the straight line between its anchors now, px.
    double deepest_sag() const {
        const Vec2 a = bridge->a_pt(), b = bridge->b_pt();
        double deepest = 0.0;
        for (int k = 0; k < bridge->planks(); ++k) {
            const Vec2 p = bridge->plank_position(k);
            deepest = std::max(deepest, p.y - (a.y + (p.x - a.x) / (b.x - a.x) * (b.y - a.y)));
        }
        return deepest;
    }
};

struct CrossingCase {
    const char* name;
    int level;
    Pedal pedal;
    double kmh;       // held, for Pedal::Hold; the least it may take to get across
    double run_up_m;  // 70 m take either car near its top speed
};

void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class BridgeCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(BridgeCrossing, EveryGeneratedBridgeLetsTheCarOffItsFarEnd) {
    const CrossingCase c = GetParam();
    for (const char* id : CORE_ENDLESS) {
        const Json map = core_map(id);
        const Stream stream(map);
        for (const BridgeSpan& gap : stream.gaps) {
            Crossing crossing(map, stream, gap, all_at(c.level), c.run_up_m);
            const double seconds = 10.0 + (c.run_up_m + gap.x1 - gap.x0 + 30.0) / (c.kmh / 3.6);
            EXPECT_TRUE(crossing.drive_across(c.pedal, c.kmh, seconds))
                << id << " gap " << gap.x0 << ".." << gap.x1 << " m: the car stopped "
                << (crossing.car.position().x - crossing.bridge->a_pt().x) / PPM
                << " m past the near anchor" << (crossing.car.dead() ? ", crashed" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drives, BridgeCrossing,
    ::testing::Values(CrossingCase{"FlatOutLevel1", 1, Pedal::FlatOut, 40.0, 70.0},
                      CrossingCase{"FlatOutLevel10", 10, Pedal::FlatOut, 60.0, 70.0},
                      CrossingCase{"CrawlLevel1", 1, Pedal::Hold, 8.0, 8.0},
                      CrossingCase{"CrawlLevel10", 10, Pedal::Hold, 8.0, 8.0},
                      CrossingCase{"SteadyLevel1", 1, Pedal::Hold, 35.0, 20.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A car flat out over a deck hangs it lower only by the give the bridge is built with: the
// deck never sinks into the gap, where the far bank would stand in the car's way as a wall.
TEST(BridgeCrossing, ACarSinksTheDeckOnlyALittle) {
    const Json map = core_map("serra_alta");
    const Stream stream(map);
    ASSERT_FALSE(stream.gaps.empty());
    Crossing crossing(map, stream, stream.gaps.front(), all_at(10));
    double deepest = 0.0;
    for (int i = 0;
         i < static_cast<int>(20.0 / STEP) && crossing.car.position().x < crossing.bridge->b_pt().x;
         ++i) {
        crossing.step(Pedal::FlatOut, 0.0);
        deepest = std::max(deepest, crossing.deepest_sag());
    }
    EXPECT_LT(deepest, 1.0 * PPM);
}

}  // namespace
}  // namespace tarvenza
