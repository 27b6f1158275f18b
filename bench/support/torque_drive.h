#pragma once
// How the benchmarks' bare rigs drive: the game's own car rig, as Vehicle builds it, with its
// wheels turned by torque toward a wheel speed and none of the Vehicle's rules (fuel, tricks,
// air control, map forces, crashes). What is left is the floor of what Box2D must do.
#include <algorithm>

#include "physics/physics_world.h"
#include "vehicle/vehicle.h"

namespace tarvenza::bench {

// The Vehicle's own gain on the gap to the target speed, within the car's torque.
inline void drive_by_torque(PhysicsWorld& world, const Vehicle& car, double target_w) {
    constexpr double SPEED_GAIN = 900.0;
    const double limit = car.params().torque;
    for (int i = 0; i < 2; ++i) {
        const double w = world.angular_velocity(car.wheel(i));
        world.apply_torque(car.wheel(i), std::clamp((target_w - w) * SPEED_GAIN, -limit, limit));
    }
}

}  // namespace tarvenza::bench
