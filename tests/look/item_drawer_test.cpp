#include "look/item_drawer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "look_canvas.h"

namespace tarvenza {
namespace {

constexpr double PI = std::numbers::pi;

class ItemDrawerTest : public LookCanvasTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LookCanvasTest::SetUp());
        drawer.emplace(pictures_of(*textures));
    }

    Image draw_items(double t, double camera_x) {
        return render_at({0, 0}, [&](Renderer& r) { drawer->draw(r, items, t, camera_x); });
    }

    // The covered run of pixels along the row (or column) through world point p.
    int span(const Image& image, Vec2 p, bool across) const {
        int covered = 0;
        for (int d = -WIDTH / 2; d < WIDTH / 2; ++d) {
            const Vec2 q = across ? Vec2{p.x + d + 0.5, p.y} : Vec2{p.x, p.y + d + 0.5};
            if (at(image, q).a > 0.5f) ++covered;
        }
        return covered;
    }

    RaceItems items;
    std::optional<ItemDrawer> drawer;
};

struct SpinCase {
    double t;
    double coin_x;
    double width;  // share of the coin's width at its widest
};

// A coin's width swings with cos(3t + 0.01 x): its phase runs along the track.
TEST_F(ItemDrawerTest, CoinsSpinWithTheClockAndTheirPlaceAlongTheTrack) {
    const SpinCase cases[] = {
        {0.0, 0.0, 1.0},
        {PI / 9, 0.0, 0.5},        // 3t = 60 degrees
        {0.0, 100 * PI / 3, 0.5},  // the same turn reached by the place
        {PI / 6, 0.0, 0.0},        // edge on
    };
    items.add_coin({0, 0}, 5);
    const int widest = span(draw_items(0.0, 0.0), {0, 0}, true);
    ASSERT_GT(widest, 20);
    for (const SpinCase& c : cases) {
        items = {};
        items.add_coin({c.coin_x, 0}, 5);
        const Image image =
            render_at({c.coin_x, 0}, [&](Renderer& r) { drawer->draw(r, items, c.t, c.coin_x); });
        EXPECT_NEAR(span(image, {c.coin_x, 0}, true), c.width * widest, 2.0)
            << "t " << c.t << ", x " << c.coin_x;
    }
}

TEST_F(ItemDrawerTest, BigCoinsAreTallerAndSpinSlightlyNarrower) {
    // At x = -100 and 100 the two coins stand at the same turn: cos(-1) = cos(1).
    const Vec2 small{-100, -100}, big{100, 100};
    items.add_coin(small, 5);
    items.add_coin(big, 25);
    const Image image = draw_items(0.0, 0.0);
    const double small_w = span(image, small, true), big_w = span(image, big, true);
    const double small_h = span(image, small, false), big_h = span(image, big, false);
    EXPECT_NEAR(big_w / small_w, 0.4 / 0.42, 0.05);
    EXPECT_NEAR(big_h / small_h, 0.42 / 0.3, 0.06);
}

// Beyond 1600 px of the camera a coin stops turning: it keeps the width it was last drawn at,
// and keeps it when coins before it are pruned away.
TEST_F(ItemDrawerTest, FarCoinKeepsItsLastTurnThroughPruning) {
    for (int i = 0; i < static_cast<int>(RaceItems::MAX_COINS); ++i)
        items.add_coin({-100000.0 - i, 0}, 5);
    items.add_coin({0, 0}, 5);
    const int turned = span(draw_items(PI / 9, 0.0), {0, 0}, true);  // half its width
    items.prune(-50000.0);
    ASSERT_EQ(items.coins().size(), 1u);
    EXPECT_NEAR(span(draw_items(0.0, 5000.0), {0, 0}, true), turned, 1.0);
    EXPECT_GT(span(draw_items(0.0, 0.0), {0, 0}, true), turned + 10) << "near again, it turns";
}

TEST_F(ItemDrawerTest, FuelCansBob) {
    items.add_fuel({0, 0});
    const auto top = [&](double t) {
        const Image image = draw_items(t, 0.0);
        for (int y = 0; y < HEIGHT; ++y)
            if (image.pixel(WIDTH / 2, y).a > 0.5f) return y;
        return -1;
    };
    const int rest = top(0.0);
    ASSERT_GE(rest, 0);
    EXPECT_EQ(top(PI / 6), rest + 6);  // sin(3t) = 1: 6 px lower
    EXPECT_EQ(top(PI / 2), rest - 6);
}

// A coin taken rises 60 px and fades within 0.25 s; a can swells to 1.6 times and fades within
// 0.2 s; after that neither is drawn.
TEST_F(ItemDrawerTest, TakenItemsFlourishOutAndAreGone) {
    items.add_fuel({0, 0});
    items.add_coin({0, -120}, 25);
    draw_items(0.0, 0.0);
    items.collect(0.0, std::vector<Vec2>{{0, 0}, {0, -120}});
    const Image start = draw_items(1.0, 0.0);  // the moment they are seen taken
    EXPECT_GT(at(start, {0, -120}).a, 0.5f);
    const Image half = draw_items(1.1, 0.0);
    EXPECT_LT(at(half, {0, -144}).a, 0.95f);  // fading as it rises
    EXPECT_GT(at(half, {0, -144}).a, 0.2f);
    EXPECT_GT(span(half, {0, 0}, true), span(start, {0, 0}, true));  // the can swells
    const Image gone = draw_items(1.3, 0.0);
    for (double y = -200.0; y <= 40.0; y += 4.0) EXPECT_EQ(at(gone, {0, y}).a, 0.0f) << y;
}

}  // namespace
}  // namespace tarvenza
