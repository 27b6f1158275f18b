#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "world/bridge.h"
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
        EXPECT_EQ(b.planks(), std::max(4, static_cast<int>(std::ceil((50 * c.w + 72.8) / 52)))) << c.w;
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
    ASSERT_EQ(b.handrail().size(), static_cast<std::size_t>(b.planks() + 2));
    ASSERT_EQ(b.low_rope().size(), static_cast<std::size_t>(b.planks() + 2));
    EXPECT_EQ(b.handrail().front(), (b.a_pt() + Vec2{0, -66}));
    EXPECT_EQ(b.low_rope().back(), (b.b_pt() + Vec2{0, -2}));
    EXPECT_NEAR(b.handrail()[1].y, b.plank_position(0).y - 50 + 8 * std::sin(std::numbers::pi * 0.5 / b.planks()), 1e-9);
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

TEST_F(BridgeTest, FreesItselfOnlyOnceThePlayerHasPassed) {
    build_gap(11);
    Bridge b = Bridge::build(world, terrain, 2000, 2550, Json::object());
    const std::size_t bodies = world.body_count();
    const BodyId first = b.plank(0);
    EXPECT_TRUE(b.update({-9000, 0}));    // far behind the start: never freed
    EXPECT_TRUE(b.update({9000, 0}));     // beyond the far end but not 8000 px past the start
    EXPECT_EQ(world.body_count(), bodies);
    EXPECT_FALSE(b.update({10000, 0}));
    EXPECT_FALSE(b.alive());
    EXPECT_FALSE(world.alive(first));
    EXPECT_EQ(world.body_count(), bodies - 13);  // twelve planks and the anchor
    EXPECT_FALSE(b.update({2300, 0}));
}

}  // namespace
}  // namespace tarvenza
