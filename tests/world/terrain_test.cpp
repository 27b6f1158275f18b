#include "world/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/endless.h"
#include "world/map_gen.h"
#include "world/map_ranges.h"

namespace tarvenza {
namespace {

Json line_map(std::vector<Vec2> pts, Json extra = Json::object()) {
    Json map = {{"id", "line"}, {"points", MapGen::points_json(pts)}};
    map.update(extra);
    return map;
}

// A level line from 0 to `metres`.
Json flat_map(double metres, Json extra = Json::object()) {
    return line_map({{0, 0}, {metres, 0}}, std::move(extra));
}

std::vector<const TerrainProp*> props_of(const Terrain& t, PropKind kind) {
    std::vector<const TerrainProp*> out;
    for (const TerrainChunk& c : t.chunks()) {
        for (const TerrainProp& p : c.props) {
            if (p.kind == kind) out.push_back(&p);
        }
    }
    return out;
}

class TerrainTest : public ::testing::Test {
protected:
    PhysicsWorld world;
};

TEST_F(TerrainTest, FiniteMapSamplesRunOutAndFinishProps) {
    Terrain t(world);
    t.build(line_map({{0, 0}, {400, 8}, {800, -5}, {1200, 2}},
                     {{"finish", 1200}, {"checkpoints", {400, 800}}}));
    ASSERT_EQ(t.heights().size(), 2401u + 120u);
    EXPECT_DOUBLE_EQ(t.length_px(), 63000.0);
    EXPECT_DOUBLE_EQ(t.finish_px(), 60000.0);
    EXPECT_TRUE(t.finite());
    for (std::size_t i = 2400; i < t.heights().size(); ++i)
        EXPECT_EQ(t.heights()[i], t.heights()[2400]);

    // Chunks share their edge samples and cover the whole line.
    ASSERT_EQ(t.chunks().size(), 53u);  // ceil(2520 / 48)
    int expect_i0 = 0;
    for (const TerrainChunk& c : t.chunks()) {
        EXPECT_EQ(c.i0, expect_i0);
        EXPECT_LE(c.i1 - c.i0, Terrain::CHUNK);
        EXPECT_TRUE(world.alive(c.body.id()));
        expect_i0 = c.i1;
    }
    EXPECT_EQ(expect_i0, 2520);

    const TerrainChunk& last = t.chunks().back();
    int flags = 0, finishes = 0;
    for (const TerrainProp& p : last.props) {
        flags += p.kind == PropKind::Checkpoint;
        finishes += p.kind == PropKind::Finish;
    }
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(finishes, 1);
    const auto finish = props_of(t, PropKind::Finish);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_DOUBLE_EQ(finish[0]->pos.x, 60000.0);
    EXPECT_NEAR(finish[0]->pos.y, t.height_at(60000.0) - 28.0, 1e-9);
}

TEST_F(TerrainTest, ChunkGeometry) {
    Terrain t(world);
    t.build(line_map({{0, 0}, {20, 4}, {40, -3}, {60, 0}}));
    const TerrainChunk& first = t.chunks()[0];
    const TerrainChunk& second = t.chunks()[1];
    ASSERT_EQ(first.surface.size(), 49u);
    EXPECT_EQ(first.surface.back(), second.surface.front());  // shared edge sample
    double lowest = -1e9;
    for (const Vec2& p : second.surface) lowest = std::max(lowest, p.y);
    EXPECT_DOUBLE_EQ(second.bottom, lowest + 3000.0);
    // Fill: the surface closed by the two bottom corners.
    ASSERT_EQ(second.fill.size(), second.surface.size() + 2);
    EXPECT_EQ(second.fill[second.fill.size() - 2], (Vec2{second.surface.back().x, second.bottom}));
    EXPECT_EQ(second.fill.back(), (Vec2{second.surface.front().x, second.bottom}));
    // Bands start one sample early, except on the very first chunk.
    EXPECT_EQ(first.band_line.size(), first.surface.size());
    ASSERT_EQ(second.band_line.size(), second.surface.size() + 1);
    EXPECT_EQ(second.band_line.front(), first.surface[first.surface.size() - 2]);
    // Fringe: the upper edge, then three lower points per segment, walked back.
    const std::size_t n = second.band_line.size();
    ASSERT_EQ(second.fringe.size(), n + 3 * (n - 1));
    EXPECT_DOUBLE_EQ(second.fringe[0].y, second.band_line[0].y + 26.0);
    const Vec2 lower_last = second.fringe[n];  // the last segment's last point comes first
    const Vec2 expected = second.band_line[n - 2].lerp(second.band_line[n - 1], 2.5 / 3.0);
    EXPECT_DOUBLE_EQ(lower_last.x, expected.x);
    EXPECT_DOUBLE_EQ(lower_last.y,
                     expected.y + 26.0 + 20.0 * TerrainChunk::fringe_depth(expected.x));
    EXPECT_NE(first.id, second.id);
}

// Heights of a map point are held within 100 km either way, so a wild record cannot throw
// the ground out of the reach of floats and physics; heights within it are kept as they are.
TEST_F(TerrainTest, PointHeightsAreHeldWithinReach) {
    constexpr double HIGHEST_M = 100000.0;
    struct Case {
        double height;  // m, of the point at 10 m
        double kept;    // m, the terrain's height there
    } cases[] = {
        {1e30, HIGHEST_M},
        {-1e30, -HIGHEST_M},
        {HIGHEST_M, HIGHEST_M},
        {2 * HIGHEST_M, HIGHEST_M},
        {HIGHEST_M - 0.5, HIGHEST_M - 0.5},
        {-(HIGHEST_M - 0.5), -(HIGHEST_M - 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Terrain t(world);
        t.build({{"points", {{0, 0}, {10, c.height}}}});
        ASSERT_GT(t.heights().size(), 20u);
        EXPECT_DOUBLE_EQ(t.heights()[20], -50.0 * c.kept);
    }
}

TEST_F(TerrainTest, HeightAndSlopeQueries) {
    Terrain t(world);
    EXPECT_DOUBLE_EQ(t.height_at(100.0), 0.0);  // nothing built yet
    t.build(line_map({{0, 0}, {10, 0}, {30, 10}, {50, 10}, {70, 0}}));
    const auto h = t.heights();
    const std::size_t last = h.size() - 1;
    EXPECT_DOUBLE_EQ(t.height_at(-100.0), h[0]);
    EXPECT_NEAR(t.height_at(1e9), h[last - 1] + 0.999 * (h[last] - h[last - 1]), 1e-6);
    EXPECT_DOUBLE_EQ(t.height_at(37.5), 0.5 * (h[1] + h[2]));
    EXPECT_DOUBLE_EQ(t.slope_at(100.0), 0.0);  // level start
    EXPECT_LT(t.slope_at(1000.0), 0.0);        // rising to the right
    EXPECT_GT(t.slope_at(3000.0), 0.0);        // falling to the right
    const Vec2 coin = t.surface_point(20.0, 1.5);
    EXPECT_DOUBLE_EQ(coin.x, 1000.0);
    EXPECT_DOUBLE_EQ(coin.y, t.height_at(1000.0) - 75.0);
}

TEST_F(TerrainTest, BadMapRecordsStillBuild) {
    const Json cases[] = {
        Json::object(),
        {{"points", "nope"}},
        {{"points", {{0, 0}}}},
        {{"points", {{0, 0}, {"a", 1}, {5}, {-3, 2}}}},
        {{"points", {{0, 0}, {10, 1}, {5, 3}, {1e12, 4}}}, {"finish", "far"}},
        {{"points", {{0, 0}, {10, 1e30}}}},
    };
    for (const Json& map : cases) {
        Terrain t(world);
        t.build(map);
        ASSERT_GE(t.heights().size(), 120u) << map.dump();
        EXPECT_LE(t.heights().size(), 120u + 2u * 10 + 1) << map.dump();
        EXPECT_DOUBLE_EQ(t.finish_px(), 50000.0) << map.dump();
        for (float v : t.heights()) ASSERT_TRUE(std::isfinite(v)) << map.dump();
    }
    Terrain empty(world);
    empty.build(Json::object());
    EXPECT_EQ(empty.heights().size(), 120u);
    EXPECT_DOUBLE_EQ(empty.length_px(), 119 * 25.0);
}

TEST_F(TerrainTest, EndlessTailWaitsUntilLongEnough) {
    Terrain t(world);
    t.build_endless({{"id", "e"}, {"endless", true}});
    EXPECT_TRUE(t.chunks().empty());
    // 26.5 m: samples 0..53, one chunk of 48 and a tail of 5 steps that waits.
    const std::vector<Vec2> a{{0, 0}, {26.5, 0}};
    t.extend(a);
    ASSERT_EQ(t.chunks().size(), 1u);
    EXPECT_EQ(t.chunks()[0].i1, 48);
    EXPECT_DOUBLE_EQ(t.length_px(), 53 * 25.0);
    EXPECT_TRUE(world.alive(t.start_wall()));
    // 28 m: a tail of exactly 8 steps is built at once, as a short chunk.
    const std::vector<Vec2> b{{28, 0}};
    t.extend(b);
    ASSERT_EQ(t.chunks().size(), 2u);
    EXPECT_EQ(t.chunks()[1].i0, 48);
    EXPECT_EQ(t.chunks()[1].i1, 56);
}

TEST_F(TerrainTest, EndlessExtendKeepsOldSamplesAndJoinsSmoothly) {
    const std::vector<Vec2> pts{{0, 0},  {3, 0.5},  {6, 1.5}, {9, 2}, {12, 1},
                                {15, 0}, {18, 0.5}, {21, 2},  {24, 3}};
    Terrain t(world);
    t.build_endless(Json::object());
    t.extend(std::span(pts).first(5));
    const std::vector<float> before(t.heights().begin(), t.heights().end());
    t.extend(std::span(pts).subspan(5));
    ASSERT_EQ(t.heights().size(), 24u * 2 + 1);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(t.heights()[i], before[i]) << i;
    for (const Vec2& p : pts)
        EXPECT_FLOAT_EQ(t.heights()[static_cast<std::size_t>(2 * p.x)], -50 * p.y) << p.x;
    // Re-sent or backward points are ignored rather than breaking the sample index.
    t.extend(std::span(pts).first(3));
    EXPECT_EQ(t.heights().size(), 49u);
}

TEST_F(TerrainTest, RecycleKeepsTwoNewestChunks) {
    Terrain t(world);
    t.build_endless(Json::object());
    const std::vector<Vec2> pts{{0, 0}, {300, 0}};
    t.extend(pts);
    const std::size_t built = t.chunks().size();
    ASSERT_EQ(built, 13u);  // 600 steps: 12 full chunks and a tail of 24 steps built short
    const BodyId oldest = t.chunks().front().body.id();
    t.recycle(1200.0 * 3 + 1);  // the first three chunks end before this
    EXPECT_EQ(t.chunks().size(), built - 3);
    EXPECT_FALSE(world.alive(oldest));
    EXPECT_EQ(t.chunks().front().i0, 144);
    EXPECT_EQ(t.first_sample(), 0);  // less than a batch of samples behind: all stay
    t.recycle(1e12);
    EXPECT_EQ(t.chunks().size(), 2u);
    // More than a batch behind the oldest live chunk: those samples go, its own stay.
    EXPECT_EQ(t.first_sample(), t.chunks().front().i0);
    EXPECT_EQ(t.first_sample() + t.heights().size(), 601u);
    EXPECT_EQ(world.body_count(), 3u);  // two chunks and the start wall
}

// The samples an endless terrain would hold had it kept them all: each extend's window
// densified on its own, only new indices appended.
class KeptEverything {
public:
    void extend(std::span<const Vec2> pts) {
        const std::size_t first_new = points_.size();
        points_.insert(points_.end(), pts.begin(), pts.end());
        const std::size_t w0 = first_new >= 3 ? first_new - 3 : 0;
        std::vector<Vec2> window(points_.begin() + static_cast<std::ptrdiff_t>(w0), points_.end());
        const double x0 = window.front().x;
        for (Vec2& p : window) p.x -= x0;
        const auto base = static_cast<std::size_t>(std::llround(x0 * 2));
        const std::vector<float> s = MapGen::densify(window, 25);
        for (std::size_t k = 0; k < s.size(); ++k)
            if (base + k == samples.size()) samples.push_back(s[k]);
    }
    double height_at(double x) const {
        const double f = std::clamp(x / 25, 0.0, static_cast<double>(samples.size()) - 1.001);
        const auto i = static_cast<std::size_t>(f);
        return samples[i] +
               (static_cast<double>(samples[i + 1]) - samples[i]) * (f - static_cast<double>(i));
    }
    std::vector<float> samples;

private:
    std::vector<Vec2> points_;
};

// A 50 km run streamed and recycled as the race does it: what the terrain keeps stays the
// same size however far the car goes, and the ground near the car is the ground it would be
// had every sample been kept.
TEST_F(TerrainTest, LongEndlessRunKeepsBoundedGroundAndTheSameHeights) {
    const Json map = {{"id", "long"}, {"endless", true}, {"seed", 7}};
    Terrain t(world);
    t.build_endless(map);
    Endless stream(map);
    KeptEverything reference;
    std::size_t most_samples_early = 0, most_samples = 0, most_points = 0;
    while (t.length_px() < 50000.0 * 50) {
        const EndlessSegment seg = stream.next_segment();
        t.extend(seg.points);
        reference.extend(seg.points);
        const double car_x = t.length_px() - 2600;
        t.recycle(car_x - 2600);
        // As in the race, a world step between stream steps keeps Box2D's frees cheap.
        world.step(1.0 / 120.0);
        if (car_x < 5000.0 * 50)
            most_samples_early = std::max(most_samples_early, t.heights().size());
        most_samples = std::max(most_samples, t.heights().size());
        most_points = std::max(most_points, t.stream_points());

        ASSERT_EQ(t.first_sample() + t.heights().size(), reference.samples.size());
        for (std::size_t k = 0; k < t.heights().size(); ++k)
            ASSERT_EQ(t.heights()[k],
                      reference.samples[static_cast<std::size_t>(t.first_sample()) + k])
                << k;
        for (double x = car_x - 2600; x < t.length_px(); x += 7.3) {
            ASSERT_EQ(t.height_at(x), reference.height_at(x)) << x;
            ASSERT_EQ(t.slope_at(x),
                      std::atan2(reference.height_at(x + 10) - reference.height_at(x - 10), 20.0))
                << x;
        }
        const TerrainChunk& front = t.chunks().front();
        const TerrainChunk fresh =
            TerrainChunk::shape(reference.samples, 0, front.i0, front.i1, Terrain::STEP);
        ASSERT_EQ(front.surface, fresh.surface);
    }
    EXPECT_GT(t.first_sample(), 90000) << "the samples far behind are gone";
    EXPECT_EQ(most_samples, most_samples_early);
    EXPECT_LE(most_points, 3u);
}

TEST_F(TerrainTest, DecorationIsRepeatableAndStopsAtTheFinish) {
    const Json art = {{"deco", {"olive", "pine", "espigueiro", "unknown", 5, "quinta"}},
                      {"night", true}};
    const Json map = MapGen::generate(3, 900, 0.4, "campo", "deco_map", {{"en", "D"}});
    Terrain a(world), b(world);
    a.build(map, art);
    b.build(map, art);
    const auto da = props_of(a, PropKind::Decoration), db = props_of(b, PropKind::Decoration);
    ASSERT_GT(da.size(), 20u);
    ASSERT_EQ(da.size(), db.size());
    for (std::size_t i = 0; i < da.size(); ++i) {
        EXPECT_EQ(da[i]->pos, db[i]->pos);
        EXPECT_EQ(da[i]->scale, db[i]->scale);
        EXPECT_EQ(da[i]->mirrored, db[i]->mirrored);
        EXPECT_EQ(da[i]->picture, db[i]->picture);
        EXPECT_LT(da[i]->pos.x, a.finish_px() + 600.0);
        EXPECT_GE(da[i]->pos.x, 300.0);
        // Lit houses keep their colours at night; the rest take the night tint. Espigueiros
        // and quintas are never mirrored.
        const bool lit = da[i]->picture == "assets/paint/quinta.webp";
        EXPECT_EQ(da[i]->tint, lit ? Color::white() : (Color{0.75f, 0.8f, 1.0f, 1.0f}));
        if (lit || da[i]->picture == "assets/paint/espigueiro.webp") {
            EXPECT_FALSE(da[i]->mirrored);
        }
    }
    // Another id scatters differently.
    Json other = map;
    other["id"] = "other";
    Terrain c(world);
    c.build(other, art);
    EXPECT_NE(props_of(c, PropKind::Decoration)[0]->pos, da[0]->pos);
}

TEST_F(TerrainTest, DistanceSigns) {
    Terrain t(world);
    t.build(flat_map(700, {{"finish", 600}}));  // no deco list: signs only
    EXPECT_TRUE(props_of(t, PropKind::Decoration).empty());
    const auto signs = props_of(t, PropKind::Sign);
    ASSERT_EQ(signs.size(), 5u);  // 100 .. 500 m; the 600 m sign would stand at the finish
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const double px = 5000.0 * static_cast<double>(i + 1);
        EXPECT_DOUBLE_EQ(signs[i]->pos.x, px);
        EXPECT_DOUBLE_EQ(signs[i]->pos.y, t.height_at(px) - 36.0);
        EXPECT_EQ(signs[i]->text, std::to_string(100 * (i + 1)) + " m");
        EXPECT_DOUBLE_EQ(signs[i]->scale, 0.55);
    }
    Terrain near(world);
    near.build(flat_map(700, {{"finish", 600.3}}));  // 15 px past a sign's place: still too near
    EXPECT_EQ(props_of(near, PropKind::Sign).size(), 5u);
    Terrain clear(world);
    clear.build(flat_map(700, {{"finish", 600.5}}));  // 25 px: the 600 m sign stands
    EXPECT_EQ(props_of(clear, PropKind::Sign).size(), 6u);
}

TEST_F(TerrainTest, VinesNeedTheirPictureWidth) {
    const Json art = {{"deco", {"vines"}}};
    Terrain blind(world);
    blind.build(flat_map(200), art);
    EXPECT_TRUE(props_of(blind, PropKind::Decoration).empty());

    Terrain seeing(world, [](const std::string& path) -> std::optional<Vec2> {
        if (path == "assets/paint/vines.webp") return Vec2{400, 200};
        return std::nullopt;
    });
    seeing.build(flat_map(200), art);
    const auto vines = props_of(seeing, PropKind::Decoration);
    ASSERT_GT(vines.size(), 5u);
    for (std::size_t i = 1; i < vines.size(); ++i) {
        const double gap = vines[i]->pos.x - vines[i - 1]->pos.x;
        EXPECT_GE(gap, 400 * vines[i - 1]->scale * 0.95);
        EXPECT_LT(gap, 400 * vines[i - 1]->scale * 0.95 + 380);
        EXPECT_DOUBLE_EQ(vines[i]->pos.y, 18.0);  // level ground at 0
    }
}

TEST_F(TerrainTest, ArtDecoDefsAndZeroGapsCannotStall) {
    const Json art = {
        {"deco", {"hut", "broken", "olive"}},
        {"deco_defs",
         {{"hut",
           {{"path", "assets/paint/hut.webp"}, {"gap", {0, 0}}, {"sink", 5}, {"flip", false}}},
          {"broken", {{"gap", {0, 0}}}},
          {"olive", {{"path", "assets/paint/mine.webp"}}}}}};
    Terrain t(world);
    t.build(flat_map(300), art);
    const auto props = props_of(t, PropKind::Decoration);
    ASSERT_FALSE(props.empty());
    EXPECT_LT(props.size(), 15000u / 20u + 1);
    bool hut = false;
    for (const TerrainProp* p : props) {
        EXPECT_NE(p->picture, "assets/paint/mine.webp");  // the built-in olive wins
        if (p->picture == "assets/paint/hut.webp") {
            hut = true;
            EXPECT_DOUBLE_EQ(p->pos.y, 5.0);
            EXPECT_FALSE(p->mirrored);
        }
    }
    EXPECT_TRUE(hut);
}

// Numbers a pack's map may hold that are finite as doubles but absurd for the ground: each is
// held within its range where it is read, so the ground, its props and its queries stay finite.
TEST_F(TerrainTest, AbsurdNumbersOfAMapAreHeldWhereTheyAreRead) {
    const Json art = {{"friction", 1e111},
                      {"soil_dark", -1e300},
                      {"deco", {"rock"}},
                      {"deco_defs",
                       {{"rock",
                         {{"path", "rock.png"},
                          {"gap", {1e308, -1e308}},
                          {"scale", {-1e308, 1e308}},
                          {"sink", 1e308}}}}}};
    Terrain t(world);
    t.build(
        flat_map(300, {{"finish", 1e308}, {"checkpoints", {1e308, -1e308, 100}}, {"art", art}}));
    EXPECT_EQ(t.look().friction, MapRanges::FRICTION.hi);
    EXPECT_EQ(t.look().fill.r, 0.0f);
    EXPECT_EQ(t.finish_px(), Terrain::PPM * MapRanges::DISTANCE_M.hi);
    ASSERT_FALSE(t.chunks().empty());
    for (const TerrainChunk& c : t.chunks()) {
        for (const TerrainProp& p : c.props) {
            EXPECT_TRUE(std::isfinite(p.pos.x) && std::abs(p.pos.y) < 1e7) << p.picture;
            EXPECT_TRUE(std::isfinite(p.scale) && p.scale <= MapRanges::DECO_SCALE.hi) << p.picture;
        }
    }

    EXPECT_EQ(t.height_at(std::nan("")), t.heights()[0]) << "no NaN reaches an index";
    EXPECT_TRUE(std::isfinite(t.slope_at(std::nan(""))));
    const Vec2 far = t.surface_point(1e308, -1e308);
    EXPECT_EQ(far.x, Terrain::PPM * MapRanges::DISTANCE_M.hi);
    EXPECT_EQ(far.y, t.height_at(far.x) - Terrain::PPM * MapRanges::ABOVE_M.lo);
}

TEST_F(TerrainTest, MapArtWinsWholeOverTheTheme) {
    Terrain t(world);
    t.build(flat_map(100, {{"art", {{"friction", 1.5}}}}),
            {{"friction", 9.0}, {"grass", {1, 0, 0}}});
    EXPECT_DOUBLE_EQ(t.look().friction, 1.5);
    EXPECT_EQ(t.art(), Json({{"friction", 1.5}}));
    Terrain themed(world);
    themed.build(flat_map(100),
                 {{"friction", 9.0}, {"dirt_tint", {1, 0.5, 0}}, {"soil_dark", 0.5}});
    EXPECT_DOUBLE_EQ(themed.look().friction, 9.0);
    EXPECT_EQ(themed.look().fill, (Color{0.5f, 0.25f, 0.0f, 1.0f}));
}

TEST_F(TerrainTest, EndlessCheckpointFlags) {
    Terrain t(world);
    t.build_endless(Json::object());
    t.add_checkpoint(500);
    ASSERT_EQ(t.loose_props().size(), 1u);
    const std::vector<Vec2> pts{{0, 0}, {60, 2}};
    t.extend(pts);
    t.add_checkpoint(2000);
    ASSERT_EQ(t.chunks().back().props.back().kind, PropKind::Checkpoint);
    EXPECT_DOUBLE_EQ(t.chunks().back().props.back().pos.y, t.height_at(2000) - 22.0);
    EXPECT_EQ(t.chunks().back().props.back().tint, Color::white());
}

// Whatever the slope, the ground is solid from above: a ball dropped on it comes to rest on
// the surface, on finite maps and across the seams of endless chunks.
TEST_F(TerrainTest, BodiesLandOnEverySlope) {
    // Slopes from level to about 63 degrees, rising and falling.
    std::vector<Vec2> pts{{0, 0}};
    for (double grade : {0.0, 0.3, 1.0, 2.0, -0.5, -1.0, -2.0, 0.6}) {
        pts.push_back({pts.back().x + 15, pts.back().y + 15 * grade});
    }
    Terrain finite(world);
    finite.build(line_map(pts));
    Terrain endless(world);
    endless.build_endless(Json::object());
    endless.extend(std::span(pts).first(4));
    endless.extend(std::span(pts).subspan(4));

    for (const Terrain* t : {&finite, &endless}) {
        std::vector<BodyId> boxes;
        for (double x = 100; x < 50 * pts.back().x - 100; x += 137) {
            BodyDef def;
            def.position = {x, t->height_at(x) - 60};
            boxes.push_back(world.create_body(def));
            FixtureDef fd;
            fd.category = layer::WHEELS;
            fd.mask = layer::WORLD;
            world.add_box(boxes.back(), {}, {8.0, 8.0}, 0.0, fd);
        }
        // Each box must touch down, and its centre must never pass below the surface (it
        // may tumble down the steep parts).
        std::vector<bool> landed(boxes.size(), false);
        for (int step = 0; step < 120; ++step) {
            world.step(1.0 / 120.0);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Vec2 p = world.position(boxes[i]);
                ASSERT_LT(p.y, t->height_at(p.x)) << "fell through, box " << i << " step " << step;
                if (world.contact_count(boxes[i]) > 0) landed[i] = true;
            }
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(landed[i]) << "box " << i;
            world.destroy_body(boxes[i]);
        }
    }
}

}  // namespace
}  // namespace tarvenza
