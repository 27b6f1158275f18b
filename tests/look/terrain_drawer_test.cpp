#include "look/terrain_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "look_canvas.h"
#include "world/endless.h"

namespace tarvenza {
namespace {

// Level ground at height 0 (screen y 0) for 100 m, in the default look; `art` replaces the
// theme's art.
Json flat_map(Json art = Json::object()) {
    return {{"id", "flat"}, {"points", {{0, 0}, {100, 0}}}, {"art", std::move(art)}};
}

std::string describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

class TerrainDrawerTest : public LookCanvasTest {
protected:
    PhysicsWorld world;
};

TEST_F(TerrainDrawerTest, MeshesAreBuiltOncePerChunkAndReleasedWhenTheTerrainRecyclesIt) {
    const Json track = {{"seed", 2026}, {"endless", true}};
    Terrain terrain(world);
    terrain.build_endless(track);
    Endless stream(track);
    TerrainDrawer drawer(pictures_of(*textures), *font);
    std::set<std::uint64_t> seen;
    for (int step = 0; step < 8; ++step) {
        terrain.extend(stream.next_segment().points);
        terrain.recycle(terrain.length_px() - 5200.0);
        for (const TerrainChunk& c : terrain.chunks()) seen.insert(c.id);
        // Several frames between stream steps: nothing is tessellated again.
        for (int frame = 0; frame < 3; ++frame) drawer.sync(terrain);

        ASSERT_GT(terrain.chunks().size(), 2u);
        EXPECT_EQ(drawer.chunk_count(), terrain.chunks().size()) << "step " << step;
        // Fill, shade bands, grass fringe and grass lines: one mesh each.
        EXPECT_EQ(drawer.mesh_count(), 4 * terrain.chunks().size()) << "step " << step;
        EXPECT_EQ(drawer.chunks_built(), seen.size()) << "step " << step;
    }
    EXPECT_GT(seen.size(), terrain.chunks().size()) << "the run must have recycled chunks";
}

// A new race brings a new terrain whose chunk ids start again at 1: none of the old ground's
// meshes may stand in for the new one's.
TEST_F(TerrainDrawerTest, AnotherTerrainIsDrawnAfresh) {
    Terrain low(world), high(world);
    low.build(flat_map());
    high.build({{"id", "high"}, {"points", {{0, 4}, {100, 4}}}});
    ASSERT_EQ(low.chunks().front().id, high.chunks().front().id);
    TerrainDrawer drawer(pictures_of(*textures), *font);
    drawer.sync(low);
    drawer.sync(high);
    EXPECT_EQ(drawer.chunks_built(), low.chunks().size() + high.chunks().size());
    const Image image = render_at({600, -100}, [&](Renderer& r) { drawer.draw(r); });
    const Color grass{0.352f, 0.44f, 0.1408f, 1.0f};
    EXPECT_TRUE(near_color(at(image, {600, -200 + 32}), grass));
    EXPECT_FALSE(near_color(at(image, {600, 32}), grass)) << "the old ground is gone";
}

struct GroundRow {
    const char* what;
    double depth;  // px below the surface
    Color expected;
};

// The default look over a plain fill (its picture is missing): the grass and the light edge
// at the surface, the plain dirt colour below, the translucent shade bands darkening it, and
// all of it the same across the seam between two chunks at x = 1200, on ground that climbs.
TEST_F(TerrainDrawerTest, GroundShowsGrassAtTheSurfaceAndDirtBelowAcrossChunkSeams) {
    Terrain terrain(world);
    terrain.build({{"id", "slope"},
                   {"points", {{0, 0}, {100, 10}}},
                   {"art", {{"dirt", "assets/paint/no_such_dirt.jpg"}}}});
    ASSERT_EQ(terrain.chunks()[1].i0, Terrain::CHUNK);
    TerrainDrawer drawer(pictures_of(*textures), *font);
    drawer.sync(terrain);
    const double seam_y = terrain.height_at(1200);
    const Image image = render_at({1200, seam_y + 150}, [&](Renderer& r) { drawer.draw(r); });

    const Color dirt{0.6f, 0.6f, 0.6f, 1.0f};
    const auto shaded = [&](float alpha) {
        return Color{dirt.r * (1 - alpha), dirt.g * (1 - alpha), dirt.b * (1 - alpha), 1.0f};
    };
    const GroundRow rows[] = {
        {"top line", 0.5, {0.43f, 0.525f, 0.202f, 1.0f}}, {"edge", 5, {0.85f, 0.68f, 0.45f, 1.0f}},
        {"grass", 32, {0.352f, 0.44f, 0.1408f, 1.0f}},    {"deep shade", 70, shaded(0.2f)},
        {"first shade band", 150, shaded(0.1f)},          {"plain dirt", 230, dirt},
        {"second shade band", 290, shaded(0.13f)},
    };
    for (const GroundRow& row : rows) {
        for (double x = 1100.0; x < 1300.0; x += x < 1170.0 || x > 1230.0 ? 10.0 : 1.0) {
            const Color got = at(image, {x + 0.5, terrain.height_at(x + 0.5) + row.depth});
            EXPECT_TRUE(near_color(got, row.expected))
                << row.what << " at x " << x << ": " << describe(got) << " instead of "
                << describe(row.expected);
        }
    }
    EXPECT_EQ(at(image, {1200, seam_y - 20}).a, 0.0f) << "nothing above the ground";
}

// Where the ground drops as a cliff, the deep bands follow the wall down: their width must not
// reach out of it into the air. Only the surface lines may stand a little proud of the ground.
TEST_F(TerrainDrawerTest, NothingOfTheGroundReachesOutOfASteepWall) {
    Terrain terrain(world);
    terrain.build({{"id", "cliff"}, {"points", {{0, 0}, {40, 0}, {42, -8}, {100, -8}}}});
    TerrainDrawer drawer(pictures_of(*textures), *font);
    drawer.sync(terrain);
    const Vec2 centre{2050, terrain.height_at(2050)};
    const Image image = render_at(centre, [&](Renderer& r) { drawer.draw(r); });

    std::vector<Vec2> surface;
    for (double x = centre.x - WIDTH; x <= centre.x + WIDTH; x += Terrain::STEP)
        surface.push_back({x, terrain.height_at(x)});
    const auto distance = [&](Vec2 p) {
        double best = 1e300;
        for (std::size_t i = 0; i + 1 < surface.size(); ++i) {
            const Vec2 a = surface[i], ab = surface[i + 1] - a;
            const double t = std::clamp((p - a).dot(ab) / ab.length_squared(), 0.0, 1.0);
            best = std::min(best, (p - (a + ab * t)).length());
        }
        return best;
    };
    constexpr double LIP = 12.0;  // the edge band's reach past a wall
    int stray = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Vec2 p = centre + Vec2{x + 0.5 - WIDTH / 2.0, y + 0.5 - HEIGHT / 2.0};
            if (image.pixel(x, y).a > 0.02f && p.y < terrain.height_at(p.x) && distance(p) > LIP)
                ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
}

TEST_F(TerrainDrawerTest, DirtPictureTilesTheFillInItsColour) {
    Terrain terrain(world);
    terrain.build(flat_map());
    TerrainDrawer drawer(pictures_of(*textures), *font);
    drawer.sync(terrain);
    const Image image = render_at({1200, 300}, [&](Renderer& r) { drawer.draw(r); });
    // Between the shade bands the fill is the picture darkened to 0.6 of its colours.
    std::set<std::uint32_t> colours;
    for (int x = 1000; x < 1400; x += 4) {
        const Color c = at(image, {x + 0.5, 230});
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_LE(std::max({c.r, c.g, c.b}), 0.6f + 2.0f / 255.0f) << "x " << x;
        colours.insert(pack_color(c));
    }
    EXPECT_GT(colours.size(), 10u) << "a textured fill, not a plain colour";
}

// Props: a distance sign with its white number at 100 m, and a checkpoint flag that joins the
// newest chunk after the drawer has already built it.
TEST_F(TerrainDrawerTest, SignsAndFlagsAddedLaterStandOnTheGround) {
    Terrain terrain(world);
    terrain.build(flat_map());
    TerrainDrawer drawer(pictures_of(*textures), *font);
    drawer.sync(terrain);

    const Image sign = render_at({5000, 0}, [&](Renderer& r) { drawer.draw(r); });
    EXPECT_GT(at(sign, {5000, -36 + 20}).a, 0.9f) << "the sign's board";
    int white = 0;
    for (int x = 4980; x < 5020; ++x)
        for (int y = -36 - 20; y < -36; ++y)
            if (near_color(at(sign, {x + 0.5, y + 0.5}), Color::white(), 0.05f)) ++white;
    EXPECT_GT(white, 10) << "the number on the board";

    const double flag_x = terrain.length_px() - 300.0;
    ASSERT_GE(flag_x, terrain.chunks().back().surface.front().x);
    const auto flag_pixel = [&] {
        const Image image = render_at({flag_x, 0}, [&](Renderer& r) { drawer.draw(r); });
        return at(image, {flag_x, -22 - 10}).a;
    };
    EXPECT_EQ(flag_pixel(), 0.0f);
    terrain.add_checkpoint(flag_x);
    drawer.sync(terrain);
    EXPECT_GT(flag_pixel(), 0.5f);
}

}  // namespace
}  // namespace tarvenza
