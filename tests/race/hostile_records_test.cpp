// Cars and maps from a downloaded pack may hold any number JSON can spell. Whatever they
// hold, a race on them runs its steps to the end of its budget without hanging in the
// physics, aborting on its checks, or letting a value no float holds reach the car.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "../content/pack_world.h"
#include "race_world.h"

namespace tarvenza::test {
namespace {

// That is 4800 steps, forty seconds at the 120 steps a second these race tests count with. It is a
// cap: a race that ends sooner leaves the loop sooner.
constexpr int STEP_BUDGET = 120 * 40;

// Every number in the record, nested ones included, becomes v.
Json every_number(Json record, double v) {
    // Integers count as numbers too, so a schema or a seed is replaced like any length. Strings,
    // booleans and object keys pass through, which keeps ids and file names usable: {"id": "wild",
    // "finish": 120} with 1e308 becomes {"id": "wild", "finish": 1e308}.
    if (record.is_number()) return v;
    if (record.is_structured())
        for (Json& item : record) item = every_number(std::move(item), v);
    return record;
}

// The fixture's rally under an id of its own, so the core rally stays as it is.
Json base_car() {
    Json car = parse_json(read_file(RACE_APP / "content/core/cars/rally.json").value_or("{}"));
    // The id has to match the pack's manifest and the car_id of the race setup, or the race would
    // not drive this record.
    car["id"] = "wild";
    return car;
}

Json base_map() {
    // An ordinary finite map, with ground running on to 300, well past the finish at 120. A case
    // that edits it therefore differs from a plain race only in what it sets.
    return {{"schema", 2},
            {"id", "wild"},
            {"theme", "douro"},
            {"finish", 120},
            {"points", {{0, 0}, {60, 3}, {120, 0}, {300, 0}}},
            {"coins", {{15, 1}, {25, 1}}},
            {"fuel", {30}},
            {"checkpoints", {60}}};
}

// A case is a pair of edits, one for the base car and one for the base map. Plain function
// pointers are enough because the lambdas capture nothing. Each case alters one record and passes
// the other through same, so a failure points at one side.
struct Hostile {
    const char* name;
    Json (*car)(Json);
    Json (*map)(Json);

    // GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of
    // its pointers.
    friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }
};

Json same(Json record) { return record; }

const Hostile HOSTILE[] = {
    {"wheel_point_beyond_any_float",
     [](Json c) {
         // 1e39 is an ordinary finite double but lies above the largest float, about 3.4e38, so a
         // finiteness check made on the double alone would let it through.
         c["wheel_rear"] = {1e39, 20};
         c["helmet"] = {-4, -1e39};
         return c;
     },
     same},
    {"every_car_number_huge", [](Json c) { return every_number(std::move(c), 1e308); }, same},
    {"every_car_number_hugely_negative", [](Json c) { return every_number(std::move(c), -1e308); },
     same},
    {"negative_sizes",
     [](Json c) {
         // Radius and mass are among these keys, and the test ends by requiring both to be above
         // zero, so -5 must not reach the car as it stands.
         for (const char* key :
              {"radius", "mass", "wheel_mass", "travel", "tank", "spring", "range_m"})
             c[key] = -5;
         return c;
     },
     same},
    {"chassis_outline_beyond_any_float",
     [](Json c) {
         c["poly"] = {{-1e39, 0}, {1e39, 0}, {0, -1e39}};
         return c;
     },
     same},
    {"ground_friction_huge", same,
     [](Json m) {
         m["art"] = {{"friction", 1e111}, {"soil_dark", 1e300}};
         return m;
     }},
    {"every_map_number_huge", same, [](Json m) { return every_number(std::move(m), 1e308); }},
    {"map_physics_beyond_reason", same,
     [](Json m) {
         // Each value is still a finite double, but the largest is about 1.8e308, so multiplying
         // one by as little as 10 already gives infinity.
         m["physics"] = {{"gravity", 1e308},
                         {"air_drag", -1e308},
                         {"downforce", 1e308},
                         {"crest", -1e308},
                         {"susp_damp", 1e308}};
         return m;
     }},
    {"decoration_gaps_that_make_nan", same,
     [](Json m) {
         // The gap's ends are reversed and their difference, -2e308, overflows to minus infinity;
         // the scale's overflows to plus infinity. Interpolating across such a span can multiply
         // infinity by zero, which is NaN.
         m["art"] = {{"deco", {"rock"}},
                     {"deco_defs",
                      {{"rock",
                        {{"path", "rock.png"},
                         {"gap", {1e308, -1e308}},
                         {"scale", {-1e308, 1e308}},
                         {"sink", 1e308}}}}}};
         return m;
     }},
    {"items_far_beyond_the_track", same,
     [](Json m) {
         // The second coin keeps a normal place along the track and has only its height out of
         // reach, so a check on x alone would not catch it.
         m["checkpoints"] = {1e308, -1e308};
         m["fuel"] = {1e308};
         m["coins"] = {{1e308, 1e308}, {15, -1e308}};
         return m;
     }},
    {"endless_track_of_absurd_numbers", same,
     [](Json) {
         // The base map is dropped here because an endless track is described by other keys than a
         // finite one.
         Json track = {{"schema", 2},
                       {"id", "wild"},
                       {"endless", true},
                       {"theme", "douro"},
                       {"seed", 5},
                       {"difficulty", 0.5},
                       {"max_difficulty", 1},
                       {"ramp_m", 3000},
                       {"grow", 0.05},
                       {"trend", 0.01},
                       {"fuel_every", 250},
                       {"fuel_grow", 0.05},
                       {"checkpoint_every", 500},
                       {"bridge_chance", 0.5},
                       {"stars", {500, 1500, 3000}}};
         // The flag and the strings survive this call, so the record still asks for an endless
         // track while its numbers, the seed and the star distances included, become 1e308.
         track = every_number(std::move(track), 1e308);
         track["features"] = {"hill", "gap", "ramp"};
         return track;
     }},
    {"coin_worth_more_than_an_int", same,
     [](Json m) {
         // 7.7e18 fits a 64-bit integer but not an int, and two of them, 1.54e19, pass the 64-bit
         // limit of about 9.2e18 as well. Both the single value and the sum are put to the test.
         m["coins"] = {{15, 1, 7.7e18}, {16, 1, 7.7e18}, {17, 1, -7.7e18}};
         return m;
     }},
};

class HostileRecords : public ::testing::TestWithParam<Hostile> {
protected:
    // A pack holding the case's car and map, installed beside the race fixture's core pack.
    Content& start_with_pack(const Json& car, const Json& map) {
        const Json pack = {
            {"schema", 2},
            {"maps", {{{"id", "wild"}, {"file", "maps/wild.json"}, {"kind", "event"}}}},
            {"cars", {{{"id", "wild"}, {"file", "cars/wild.json"}}}}};
        // The records are written out as JSON text, so they reach the game through its own
        // loading. The manifest names files relative to content/wild, and these paths must agree
        // with it.
        pack_world.install("wild", {{"content/wild/pack.json", pack.dump()},
                                    {"content/wild/maps/wild.json", map.dump()},
                                    {"content/wild/cars/wild.json", car.dump()}});
        return pack_world.start(RACE_APP);
    }

    PackWorld pack_world;
};

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

TEST_P(HostileRecords, RaceRunsItsBudgetWithFiniteNumbers) {
    const Hostile& c = GetParam();
    const Content& content = start_with_pack(c.car(base_car()), c.map(base_map()));
    // These two stop the test at once, since a race without the hostile car would prove nothing
    // about its record.
    ASSERT_TRUE(content.maps().contains("long_flat")) << "the core pack still loads";
    ASSERT_TRUE(content.cars().contains("wild")) << "the hostile car itself is driven";

    RaceSetup setup;
    setup.map = content.map_data("wild");
    setup.mode = RaceMode::event;
    setup.car_id = "wild";
    setup.continues = 0;
    Race race(content, std::move(setup));
    // An endless race has no finish line to check.
    if (!race.endless()) {
        EXPECT_TRUE(std::isfinite(race.finish_x())) << "a finite map's finish line is somewhere";
    }
    for (const double x : race.checkpoints()) EXPECT_TRUE(std::isfinite(x));
    int steps = 0;
    for (; steps < STEP_BUDGET && !race.ended(); ++steps) {
        race.step(GAS);
        // Checking after each step names the first step that goes wrong, before later steps bury
        // the cause.
        ASSERT_TRUE(finite(race.car().position())) << "step " << steps;
    }
    const Vehicle& car = race.car();
    // The finiteness check is needed beside the sign, as infinity is also greater than zero.
    EXPECT_TRUE(std::isfinite(car.params().radius) && car.params().radius > 0.0);
    EXPECT_TRUE(std::isfinite(car.params().mass) && car.params().mass > 0.0);
    // A total that wrapped around could show up as negative; the upper bound catches one that
    // stayed positive but kept an absurd value.
    EXPECT_GE(race.run_coins(), 0);
    EXPECT_LT(race.run_coins(), 1'000'000) << "no coin of a record is worth a fortune";
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique, so
// a new case's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, HostileRecords, ::testing::ValuesIn(HOSTILE),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RaceItemsCoins, RecordValuesAreWholeAndWithinTheCoinRange) {
    // Fractions are cut, not rounded: 25.9 pays 25. Values out of range stop at the nearest end,
    // and NaN counts as no value and gets the default.
    const struct {
        std::optional<double> record;
        int want;
    } cases[] = {
        {std::nullopt, RaceItems::DEFAULT_COIN_VALUE},
        {25.0, 25},
        {25.9, 25},
        {7.7e18, static_cast<int>(RaceItems::COIN_VALUE.hi)},
        {-7.7e18, 0},
        {std::nan(""), RaceItems::DEFAULT_COIN_VALUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RaceItems::coin_value(c.record), c.want) << c.record.value_or(-1.0);
}

TEST(RaceItemsCoins, TakingCoinsWorthTheMostAtOnceCannotWrap) {
    RaceItems items;
    // Four coins on one spot are taken by a single collect call. Their true sum is 8,589,934,588,
    // so the total has to stop at the int limit of 2,147,483,647.
    for (int i = 0; i < 4; ++i) items.add_coin({0.0, 0.0}, std::numeric_limits<int>::max());
    const std::array<Vec2, 1> probe = {Vec2{0.0, 0.0}};
    EXPECT_EQ(items.collect(0.0, probe).coins, std::numeric_limits<int>::max());
}
}  // namespace
}  // namespace tarvenza::test
