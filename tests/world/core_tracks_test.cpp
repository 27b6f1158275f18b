/*
 * Checks the map files in the source tree's core content, not made-up records. Every test reads
 * the pack list through core_maps() and gets the maps keyed by id. The finite maps must equal what
 * the generator gives now, the endless ones must form a complete unlock ladder, and the starting
 * track is built as real terrain and measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/io/atomic_file.h"
#include "world/core_map_set.h"
#include "world/endless.h"
#include "world/map_gen.h"
#include "world/terrain.h"

namespace tarvenza {
namespace {

const fs::path CORE = fs::path(TARVENZA_SOURCE_DIR) / "content" / "core";

// A file that can't be read gives a null Json instead of an error, so a missing map shows up as a
// failed comparison or lookup in the test that uses it.
Json read_json(const fs::path& path) {
    const auto text = read_file(path);
    return text ? parse_json(*text) : Json();
}

std::map<std::string, Json> core_maps() {
    std::map<std::string, Json> maps;
    for (const Json& entry : jarray(read_json(CORE / "pack.json"), "maps")) {
        maps[jget(entry, "id", "")] = read_json(CORE / jget(entry, "file", ""));
    }
    return maps;
}

TEST(CoreTracks, ShippedFiniteMapsMatchTheGenerator) {
    const std::map<std::string, Json> maps = core_maps();
    for (const CoreMap& row : CoreMapSet::table()) {
        ASSERT_TRUE(maps.count(row.id)) << row.id;
        EXPECT_EQ(maps.at(row.id), CoreMapSet::generate(row)) << "run gen_maps again: " << row.id;
    }
}

TEST(CoreTracks, EveryThemeHasAnEndlessTrackWithArt) {
    std::set<std::string> themes;
    // Pairs sort by order first, so after the sort the star costs can be checked along the
    // sequence in which the tracks are listed.
    std::vector<std::pair<int, int>> order_unlock;
    for (const auto& [id, map] : core_maps()) {
        if (!jget<bool>(map, "endless", false)) continue;
        EXPECT_EQ(jget(map, "id", ""), id);
        EXPECT_TRUE(map["art"].is_object()) << id;
        EXPECT_TRUE(map["art"]["deco"].is_array()) << id;
        const Json stars = jarray(map, "stars");
        ASSERT_EQ(stars.size(), 3u) << id;
        EXPECT_LT(stars[0].get<double>(), stars[1].get<double>());
        EXPECT_LT(stars[1].get<double>(), stars[2].get<double>());
        themes.insert(jget(map, "theme", ""));
        order_unlock.emplace_back(jget<int>(map, "order", 100), jget<int>(map, "unlock_stars", 0));
    }
    EXPECT_EQ(themes, (std::set<std::string>{"douro", "campo", "montanha", "noite"}));
    std::sort(order_unlock.begin(), order_unlock.end());
    EXPECT_EQ(order_unlock.front().second, 0);  // the first track is open from the start
    // Strictly greater: two tracks with the same star cost fail, even when their order differs.
    for (std::size_t i = 1; i < order_unlock.size(); ++i)
        EXPECT_GT(order_unlock[i].second, order_unlock[i - 1].second);
    EXPECT_TRUE(jget<bool>(core_maps().at("noite_escura")["art"], "night", false));
}

// The first kilometre of the starting track stays gentle enough for a new car: no climb
// steeper than the generator's lowest limit (about 31 degrees) outside the short kickers.
TEST(CoreTracks, DouroStartsGentle) {
    const Json douro = core_maps().at("douro");
    Endless stream(douro);
    PhysicsWorld world;
    Terrain terrain(world);
    terrain.build_endless(douro, douro["art"]);
    // Four segments of 300 m reach 1200 m, which covers the 50000 px (1 km at 50 px per metre)
    // sampled below.
    for (int i = 0; i < 4; ++i) terrain.extend(stream.next_segment().points);
    int steep = 0;
    double highest = 0, lowest = 0;
    for (double x = 0; x < 50000; x += 25) {
        // Terrain y grows downwards in pixels, so a climb has a negative slope, and the highest
        // ground is the smallest y, hence min for highest and max for lowest.
        if (-terrain.slope_at(x) > 0.56) ++steep;
        highest = std::min(highest, terrain.height_at(x));
        lowest = std::max(lowest, terrain.height_at(x));
    }
    // Samples are 25 px apart, 2000 in all, so fewer than 40 steep ones means less than about 20 m
    // of steep ground in the kilometre.
    EXPECT_LT(steep, 40);  // a few samples on kicker faces
    EXPECT_LT(lowest - highest, 50 * 40.0);
}

}  // namespace
}  // namespace tarvenza
