#pragma once
// A small world for driving tests: ground built straight on the physics adapter, a test car
// with round numbers, and helpers to step the car the way the race does.
#include <memory>
#include <vector>

#include "physics/physics_world.h"
#include "platform/io/json_util.h"
#include "vehicle/ground_probe.h"
#include "vehicle/vehicle.h"

namespace tarvenza::test {

inline constexpr double STEP = 1.0 / 120.0;
inline constexpr double GRAVITY = 760.0;

// A ground line through points listed left to right, solid from above.
class LineGround : public GroundProbe {
public:
    LineGround(PhysicsWorld& world, std::vector<Vec2> points, double friction = 3.0);
    static std::vector<Vec2> flat(double x0, double x1, double y = 0.0);
    // Flat, then a straight slope rising `degrees` over `run` px, then flat again.
    static std::vector<Vec2> ramp(double start_x, double degrees, double run, double length);

    double height_at(double x) const override;
    double slope_at(double x) const override;

private:
    std::vector<Vec2> points_;
};

// The test car: tank 100, burn 1, range 330; levels all 1 unless given.
Json test_car();

// One physics step as the race runs it.
void tick(Vehicle& car, PhysicsWorld& world);
void run_for(Vehicle& car, PhysicsWorld& world, double seconds);

}  // namespace tarvenza::test
