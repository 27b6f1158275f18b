#include "world/bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "world/map_gen.h"
#include "world/terrain.h"

namespace tarvenza {
namespace {

class BridgeTest : public ::testing::Test {
protected:
    // Level ground with a gap from 40 m to 40 + w m, 8 m deep.
    void build_gap(double w) {
        const std::vector<Vec2> pts{{0, 0}, {40, 0}, {42, -8}, {38 + w, -8}, {40 + w, 0}, {120, 0}};
        terrain.build({{"points", MapGen::points_json(pts)}});
    }
    PhysicsWorld world;
    Terrain terrain{world};
};

TEST_F(BridgeTest, PlankCounts) {
    EXPECT_EQ(Bridge::plank_count(0.0), 4);
    EXPECT_EQ(Bridge::plank_count(100.0), 4);
    struct Case {
        double w;
        int planks;
    };
    for (const Case c : {Case{11, 12}, Case{24, 25}, Case{15, 16}, Case{29, 30}}) {
        PhysicsWorld w;
        Terrain flat(w);
        flat.build({{"points", {{0, 0}, {100, 0}}}});
        const Bridge b = Bridge::build(w, flat, 1000, 1000 + 50 * c.w, Json::object());
        EXPECT_EQ(b.planks(), std::max(4, static_cast<int>(std::ceil((50 * c.w + 72.8) / 52))))
            << c.w;
        EXPECT_EQ(b.planks(), c.planks) << c.w;
        EXPECT_EQ(b.pins().size(), static_cast<std::size_t>(c.planks + 1));
    }
    PhysicsWorld w;
    Terrain flat(w);
    flat.build({{"points", {{0, 0}, {100, 0}}}});
    EXPECT_EQ(Bridge::build(w, flat, 1000, 1001, Json::object()).planks(), 4);
}

TEST_F(BridgeTest, AnchorsAndSagAtRest) {
    build_gap(11);
    const Bridge b = Bridge::build(world, terrain, 2000, 2550, Json::object());
    EXPECT_DOUBLE_EQ(b.a_pt().x, 2000 - 36.4);
    EXPECT_DOUBLE_EQ(b.a_pt().y, terrain.height_at(2000 - 36.4) + 3);
    EXPECT_DOUBLE_EQ(b.b_pt().x, 2550 + 36.4);
    const int n = b.planks();
    ASSERT_EQ(n, 12);
    double deepest = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = b.plank_position(i);
        const double u = (p.x - b.a_pt().x) / (b.b_pt().x - b.a_pt().x);
        const double line_y = b.a_pt().y + u * (b.b_pt().y - b.a_pt().y);
        deepest = std::max(deepest, p.y - line_y);
        EXPECT_NEAR(b.plank_angle(i), 0.0, 1e-9);
    }
    EXPECT_NEAR(deepest, 10.0, 0.1);
}

TEST_F(BridgeTest, LooksAndRopes) {
    build_gap(11);
    const Json art = {{"bridge_wood", {0.5, 0.4, 0.2}}};
    const Bridge b = Bridge::build(world, terrain, 2000, 2550, art);
    const double seg = (b.b_pt() - b.a_pt()).length() / b.planks();
    for (int i = 0; i < 3; ++i) {
        const PlankLook& look = b.plank_look(i);
        EXPECT_DOUBLE_EQ(look.half_width, seg / 2 - 2.5);
        EXPECT_DOUBLE_EQ(look.height, 12.0);
        const float f = static_cast<float>(0.08 * i - 0.06);
        EXPECT_NEAR(look.color.r, 0.5f + 0.5f * f, 1e-6) << i;
        EXPECT_NEAR(look.underline.g, 0.2f, 1e-6);
    }
    EXPECT_EQ(b.plank_look(3).color, b.plank_look(0).color);
    EXPECT_NEAR(b.post_color().r, 0.5 * 0.65, 1e-6);
    // Written over what the buffer held before.
    std::vector<Vec2> handrail(40, Vec2{}), low_rope;
    b.handrail(handrail);
    b.low_rope(low_rope);
    ASSERT_EQ(handrail.size(), static_cast<std::size_t>(b.planks() + 2));
    ASSERT_EQ(low_rope.size(), static_cast<std::size_t>(b.planks() + 2));
    EXPECT_EQ(handrail.front(), (b.a_pt() + Vec2{0, -66}));
    EXPECT_EQ(low_rope.back(), (b.b_pt() + Vec2{0, -2}));
    EXPECT_NEAR(handrail[1].y,
                b.plank_position(0).y - 50 + 8 * std::sin(std::numbers::pi * 0.5 / b.planks()),
                1e-9);
    const auto post = b.post(1);
    EXPECT_EQ(post[0], (b.b_pt() + Vec2{-6, 30}));
    EXPECT_EQ(post[2], (b.b_pt() + Vec2{5, -70}));
}

// The car's chassis and wheels ride the planks over the gap; the terrain does not catch them.
TEST_F(BridgeTest, CarriesALoadOverTheGap) {
    build_gap(15);
    Bridge b = Bridge::build(world, terrain, 2000, 2750, Json::object());
    BodyDef def;
    def.position = {2375, terrain.height_at(1900) - 60};
    const BodyId load = world.create_body(def);
    FixtureDef fd;
    fd.category = layer::CHASSIS;
    fd.mask = layer::WORLD;
    world.add_box(load, {}, {40, 10}, 0, fd);
    world.set_mass(load, 1.0);
    for (int i = 0; i < 240; ++i) world.step(1.0 / 120.0);
    const Vec2 p = world.position(load);
    EXPECT_LT(p.y, terrain.height_at(1900) + 40) << "the load fell into the gap";
    EXPECT_GT(world.contact_count(load), 0);
    EXPECT_TRUE(b.update({2375, 0}));
    // The planks gave under the load but hold together.
    EXPECT_GT(b.plank_position(b.planks() / 2).y, terrain.height_at(1900) + 3 + 10);
}

// How far the deck hangs below the straight line between its anchors, px, and whether any
// plank is still awake.
struct DeckState {
    double sag = 0.0;
    bool awake = false;
};

DeckState deck_state(const PhysicsWorld& world, const Bridge& b) {
    DeckState s;
    const Vec2 a = b.a_pt(), z = b.b_pt();
    for (int i = 0; i < b.planks(); ++i) {
        const Vec2 p = b.plank_position(i);
        s.sag = std::max(s.sag, p.y - (a.y + (p.x - a.x) / (z.x - a.x) * (z.y - a.y)));
        s.awake = s.awake || world.awake(b.plank(i));
    }
    return s;
}

void run_for(PhysicsWorld& world, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 120.0); ++i) world.step(1.0 / 120.0);
}

// An untouched deck costs the solver nothing: it settles near its built sag and sleeps, wakes
// under a load, and goes back to sleep once the load has gone. The narrowest and the widest
// gaps the stream makes, near the world's origin and as far out as a long run takes them.
TEST(BridgeRest, SettlesAndSleepsUntilSomethingTouchesIt) {
    struct Case {
        double x0;  // m
        double w;   // m
    };
    for (const auto [x0, w] : {Case{40, 11}, Case{40, 29}, Case{1500, 11}, Case{1500, 29}}) {
        PhysicsWorld world({0.0, 912.0});
        Terrain terrain(world);
        const std::vector<Vec2> pts{{0, 0},           {x0, 0},     {x0 + 2, -8},
                                    {x0 - 2 + w, -8}, {x0 + w, 0}, {x0 + w + 80, 0}};
        terrain.build({{"points", MapGen::points_json(pts)}});
        const Bridge b = Bridge::build(world, terrain, 50 * x0, 50 * (x0 + w), Json::object());
        run_for(world, 10.0);
        const DeckState rest = deck_state(world, b);
        EXPECT_FALSE(rest.awake) << w << " m at " << x0 << " m: the empty deck still moves";
        EXPECT_NEAR(rest.sag, Bridge::SAG, 5.0) << w << " m at " << x0 << " m";

        BodyDef def;
        def.position = {(b.a_pt().x + b.b_pt().x) / 2.0, b.a_pt().y - 30.0};
        const BodyId load = world.create_body(def);
        world.add_box(load, {}, {100, 10}, 0, {.category = layer::CHASSIS, .mask = layer::WORLD});
        world.set_mass(load, 2.6);  // a car with its wheels
        run_for(world, 1.0);
        EXPECT_TRUE(deck_state(world, b).awake)
            << w << " m at " << x0 << " m: the load did not wake the deck";
        EXPECT_GT(world.contact_count(load), 0) << w << " m at " << x0 << " m";

        world.destroy_body(load);
        run_for(world, 15.0);
        const DeckState after = deck_state(world, b);
        EXPECT_FALSE(after.awake) << w << " m at " << x0 << " m: the deck never settled again";
        EXPECT_NEAR(after.sag, Bridge::SAG, 5.0) << w << " m at " << x0 << " m";
    }
}

TEST_F(BridgeTest, FreesItselfOnlyOnceThePlayerHasPassed) {
    build_gap(11);
    Bridge b = Bridge::build(world, terrain, 2000, 2550, Json::object());
    const std::size_t bodies = world.body_count();
    const BodyId first = b.plank(0);
    EXPECT_TRUE(b.update({-9000, 0}));  // far behind the start: never freed
    EXPECT_TRUE(b.update({9000, 0}));   // beyond the far end but not 8000 px past the start
    EXPECT_EQ(world.body_count(), bodies);
    EXPECT_FALSE(b.update({10000, 0}));
    EXPECT_FALSE(b.alive());
    EXPECT_FALSE(world.alive(first));
    EXPECT_EQ(world.body_count(), bodies - 13);  // twelve planks and the anchor
    EXPECT_FALSE(b.update({2300, 0}));
}

}  // namespace
}  // namespace tarvenza
