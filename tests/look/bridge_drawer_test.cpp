/*
 * Renders a bridge over flat terrain to an offscreen image and reads pixels back at points worked
 * out from the bridge itself, so the checks follow its bodies wherever they stand. The fixture
 * builds one bridge in its own physics world. Tests use it as built, move a plank or have it
 * freed, and only then draw and sample.
 */
#include "look/bridge_drawer.h"

#include <gtest/gtest.h>

#include <vector>

#include "look_canvas.h"
#include "world/terrain.h"

namespace tarvenza {
namespace {

class BridgeDrawerTest : public LookCanvasTest {
protected:
    void SetUp() override {
        // A fatal failure in the base only leaves the base's SetUp; the macro makes this one
        // return too.
        ASSERT_NO_FATAL_FAILURE(LookCanvasTest::SetUp());
        terrain.build({{"id", "flat"}, {"points", {{0, 0}, {100, 0}}}});
        bridges.push_back(Bridge::build(world, terrain, 600, 800, Json::object()));
    }

    Image draw_bridges() {
        return render_at({700, 0}, [&](Renderer& r) { drawer.draw(r, bridges); });
    }
    // A point just inside the top of plank i, clear of the low rope along its middle.
    Vec2 on_plank(const Bridge& b, int i) const {
        // The offset turns with the plank, so the point stays on the wood of a tilted one.
        return b.plank_position(i) + Vec2{0.0, -3.5}.rotated(b.plank_angle(i));
    }

    // The world comes first because the terrain is constructed from it, and members are destroyed
    // in reverse order.
    PhysicsWorld world;
    Terrain terrain{world};
    std::vector<Bridge> bridges;
    BridgeDrawer drawer;
};

TEST_F(BridgeDrawerTest, PlanksPostsAndRopesAreDrawnWhereTheBridgeIs) {
    const Bridge& b = bridges[0];
    const Image image = draw_bridges();
    for (int i = 0; i < b.planks(); ++i) {
        EXPECT_TRUE(near_color(at(image, on_plank(b, i)), b.plank_look(i).color, 0.02f))
            << "plank " << i;
        // Between the deck and the handrail there is nothing.
        EXPECT_EQ(at(image, b.plank_position(i) + Vec2{0, -25}).a, 0.0f) << "plank " << i;
    }
    EXPECT_TRUE(
        near_color(at(image, b.plank_position(0) + Vec2{0, -50}), Bridge::HANDRAIL.color, 0.02f));
    for (const Vec2 anchor : {b.a_pt(), b.b_pt()})
        EXPECT_TRUE(near_color(at(image, anchor + Vec2{0, -30}), b.post_color(), 0.02f));
}

TEST_F(BridgeDrawerTest, PlanksFollowTheirBodies) {
    const Bridge& b = bridges[0];
    const int i = b.planks() / 2;
    // Taken before the move, since on_plank reads the plank's current position.
    const Vec2 was = on_plank(b, i);
    world.set_transform(b.plank(i), b.plank_position(i) + Vec2{0, -30}, 0.4);
    const Image image = draw_bridges();
    EXPECT_TRUE(near_color(at(image, on_plank(b, i)), b.plank_look(i).color, 0.02f));
    EXPECT_EQ(at(image, was).a, 0.0f) << "nothing is left where the plank was";
}

TEST_F(BridgeDrawerTest, FreedBridgeDrawsNothing) {
    ASSERT_FALSE(bridges[0].update({bridges[0].b_pt().x + 9000.0, 0.0}));
    const Image image = draw_bridges();
    for (int x = 0; x < WIDTH; x += 5)
        for (int y = 0; y < HEIGHT; y += 5) ASSERT_EQ(image.pixel(x, y).a, 0) << x << ", " << y;
}

}  // namespace
}  // namespace tarvenza
