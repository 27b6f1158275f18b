// What one stream step costs the race: 300 m of endless track handed out, sampled, built
// into chunk collision and drawing geometry, with its bridges, while old ground is freed.
// Each step includes one physics step; the segment alone and a bare physics step over
// built ground are measured beside it.
#include <benchmark/benchmark.h>

#include <list>

#include "world/bridge.h"
#include "world/endless.h"
#include "world/terrain.h"

namespace tarvenza {
namespace {

const Json TRACK = {{"seed", 2026}, {"endless", true}, {"bridge_chance", 0.12}};

void BM_StreamStep(benchmark::State& state) {
    PhysicsWorld world;
    Terrain terrain(world);
    terrain.build_endless(TRACK);
    Endless stream(TRACK);
    std::list<Bridge> bridges;
    int bridge_count = 0;
    for (auto _ : state) {
        // The car has driven on to the old end: free what lies far behind it, as the race does
        // every step, then hand out the next 300 m.
        const double car_x = terrain.length_px() - 2600.0;
        terrain.recycle(car_x - 2600.0);
        bridges.remove_if([&](Bridge& b) { return !b.update({car_x, 0.0}); });
        const EndlessSegment seg = stream.next_segment();
        terrain.extend(seg.points);
        for (const BridgeSpan& b : seg.bridges) {
            bridges.push_back(Bridge::build(world, terrain, 50 * b.x0, 50 * b.x1, Json::object()));
            ++bridge_count;
        }
        // The race steps the world between stream steps; that also empties Box2D's buffer of
        // new proxies, which would otherwise make every later destroy slower.
        world.step(1.0 / 120.0);
        benchmark::DoNotOptimize(terrain.chunks().size());
    }
    state.counters["bridges_per_step"] =
        benchmark::Counter(bridge_count, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StreamStep)->Unit(benchmark::kMicrosecond);

void BM_SegmentOnly(benchmark::State& state) {
    Endless stream(TRACK);
    for (auto _ : state) benchmark::DoNotOptimize(stream.next_segment().points.size());
}
BENCHMARK(BM_SegmentOnly)->Unit(benchmark::kMicrosecond);

// Baseline: one physics step over three segments of built ground with one box resting on it.
void BM_PhysicsStepOverGround(benchmark::State& state) {
    PhysicsWorld world;
    Terrain terrain(world);
    terrain.build_endless(TRACK);
    Endless stream(TRACK);
    for (int i = 0; i < 3; ++i) terrain.extend(stream.next_segment().points);
    BodyDef def;
    def.position = {400, terrain.height_at(400) - 30};
    const BodyId box = world.create_body(def);
    FixtureDef fd;
    fd.category = layer::CHASSIS;
    fd.mask = layer::WORLD;
    world.add_box(box, {}, {40, 12}, 0, fd);
    for (auto _ : state) world.step(1.0 / 120.0);
}
BENCHMARK(BM_PhysicsStepOverGround)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvenza
