// A run is a pure function of the map, the car, its levels and the pedals: the same race on
// any machine and build passes through bit-identical poses. This drives one fixed endless
// race, with its stream and rope bridges, and hashes every step's poses: once in a car without a
// driver, and once in the jeep, whose head sensor rides on the driver's bobbing head.
//
// The constant moves whenever the simulation does on purpose (a new physics rule, a changed
// rig or ground). Re-pin it then from the failure message, after checking the change is meant.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "race/autopilot.h"
#include "race_world.h"

namespace tarvenza::test {
namespace {

struct PinnedRace {
    const char* car;
    std::uint64_t hash;
};
constexpr PinnedRace PINNED[] = {
    {"rally", 0xfd02b5b440bf2a9aull},
    {"jeep", 0xf39232ab5f140d94ull},
};
constexpr int STEPS = 120 * 60;  // far enough to drive over the first rope bridges

// An endless strip whose gaps get rope bridges at every chance.
Json bridge_strip() {
    return {{"id", "determinism"},    {"endless", true},      {"theme", "douro"}, {"seed", 11},
            {"features", {"bridge"}}, {"bridge_chance", 1.0}, {"difficulty", 0.3}};
}

// FNV-1a over the bits of every pose the car passes through.
class PoseHash {
public:
    void add(const std::array<float, 9>& poses) {
        for (const float v : poses) {
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
            for (int shift = 0; shift < 32; shift += 8) {
                hash_ ^= (bits >> shift) & 0xFFu;
                hash_ *= 0x100000001B3ull;
            }
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::uint64_t drive_fixed_race(const RaceWorld& world, const char* car) {
    RaceSetup setup;
    setup.car_id = car;
    setup.map = bridge_strip();
    setup.mode = RaceMode::event;
    setup.levels = {3, 2, 4, 1, 1};
    Race race(world.content(), std::move(setup));
    Autopilot pilot;
    PoseHash hash;
    for (int i = 0; i < STEPS; ++i) {
        race.step(pilot.decide(race));
        hash.add(race.car().snapshot());
    }
    return hash.value();
}

std::string hex(std::uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(v));
    return text;
}

TEST(Determinism, AFixedRacePassesThroughThePinnedPoses) {
    RaceWorld world;
    for (const PinnedRace& pinned : PINNED) {
        const std::uint64_t first = drive_fixed_race(world, pinned.car);
        EXPECT_EQ(drive_fixed_race(world, pinned.car), first)
            << "two runs of one race in one process differ in the " << pinned.car;
        EXPECT_EQ(first, pinned.hash)
            << "the fixed race's poses in the " << pinned.car << " hash to " << hex(first)
            << "; if the simulation was meant to change, pin that";
    }
}

}  // namespace
}  // namespace tarvenza::test
