/*
 * Builds the ground and the car that the driving tests share, and advances them in fixed steps.
 * One list of points feeds both the static collision chain and the height and slope queries, so
 * the car touches the same line that it probes. The y axis points down, which makes higher ground
 * more negative.
 */
#include "test_rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvenza::test {

LineGround::LineGround(PhysicsWorld& world, std::vector<Vec2> points, double friction)
    : points_(std::move(points)) {
    const BodyId body = world.create_body({.type = BodyType::Static});
    // The chain is built from the member, since the parameter has already been moved from.
    world.add_chain(body, points_,
                    {.friction = friction, .category = layer::WORLD, .mask = layer::NONE});
}

std::vector<Vec2> LineGround::flat(double x0, double x1, double y) { return {{x0, y}, {x1, y}}; }

std::vector<Vec2> LineGround::ramp(double start_x, double degrees, double run, double length) {
    // A run of 2400 px at 18 degrees rises about 780 px.
    const double rise = run * std::tan(degrees * std::numbers::pi / 180.0);
    return {{-1000, 0}, {start_x, 0}, {start_x + run, -rise}, {length, -rise}};
}

double LineGround::height_at(double x) const {
    // Beyond either end the ground counts as level at the end point's height. The list must not be
    // empty.
    if (x <= points_.front().x) return points_.front().y;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (x <= points_[i].x) {
            const Vec2 a = points_[i - 1], b = points_[i];
            // Earlier points were ruled out, so x lies past a.x and the divisor is positive even
            // when two points share an x.
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return points_.back().y;
}

double LineGround::slope_at(double x) const {
    // Measured across 20 px, which rounds off corners; uphill to the right gives a negative angle.
    return std::atan2(height_at(x + 10) - height_at(x - 10), 20.0);
}

Json test_car() {
    return {{"id", "testcar"},
            {"top_kmh", 100.0},
            {"top_gain", 40.0},
            {"torque", 12000.0},
            {"wheelie", 0.42},
            {"radius", 24.0},
            {"grip", 1.0},
            {"grip_gain", 0.4},
            {"spring", 80.0},
            {"damping", 6.0},
            {"travel", 16.0},
            {"nitro", 400.0},
            {"air", 60000.0},
            {"tank", 100.0},
            {"burn", 1.0},
            {"range_m", 330.0},
            {"mass", 2.0},
            {"wheel_mass", 0.3},
            {"drive", "both"},
            {"poly",
             {{-118, -14},
              {-70, -30},
              {-40, -62},
              {40, -62},
              {70, -30},
              {116, -22},
              {118, 10},
              {100, 22},
              {-100, 22},
              {-118, 8}}},
            {"wheel_rear", {-78, 26}},
            {"wheel_front", {80, 26}},
            {"helmet", {0, -56}}};
}

void tick(Vehicle& car, PhysicsWorld& world) {
    // Forces go in before the world moves, and contacts and landings are read afterwards.
    car.step(STEP);
    world.step(STEP);
    car.after_world_step();
}

void run_for(Vehicle& car, PhysicsWorld& world, double seconds) {
    // Rounding keeps a product just under a whole number from losing a step; the 120 must match
    // STEP.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 120)); ++i) tick(car, world);
}

}  // namespace tarvenza::test
