#pragma once
// The car of a run: a chassis and two sprung wheels in the physics world, driven by the
// pedals, burning fuel, and judged in the air (flips, big air, perfect landings) and on the
// ground (crashes on the head or the roof).
//
// The race owns the world and the car and runs each 120 Hz step in this order:
//     race step (sets throttle, nitro_input)  ->  car.step(dt)  ->  world.step(dt)
//     ->  car.after_world_step()
// A run is a pure function of the ground, the car, its levels and the inputs per step.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/defs.h"
#include "physics/physics_world.h"
#include "platform/base/signal.h"
#include "platform/base/vec2.h"
#include "platform/io/json_util.h"
#include "vehicle/car_geometry.h"
#include "vehicle/ground_probe.h"
#include "vehicle/trick_kind.h"

namespace tarvenza {

class Content;

struct TrickStats {
    int flips = 0;         // forward and backward
    double max_air = 0.0;  // longest flight, s
};

class Vehicle {
public:
    static constexpr int REAR = 0;
    static constexpr int FRONT = 1;
    static constexpr double HEAD_RADIUS = 11.0;  // px, cars without a drawn driver
    static constexpr Vec2 CENTER_OF_MASS{0.0, 6.0};

    explicit Vehicle(PhysicsWorld& world);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // Builds the rig for car id (through the registry's fallbacks) with its chassis origin at
    // start. setup_def builds from a definition record directly.
    void setup(const Content& content, std::string_view id, const UpgradeLevels& levels,
               Vec2 start);
    void setup_def(const Json& def, const UpgradeLevels& levels, Vec2 start);
    // Takes the map's physics and retunes damping and springs to it.
    void apply_map_physics(const MapPhysics& ph);
    // The ground for slopes and heights (not owned; null for none).
    void set_ground(const GroundProbe* ground) { terrain_ref_ = ground; }
    // Cars with a drawn driver: the head's centre (car space) and radius, each step before step().
    void set_head(Vec2 center, double radius);

    // Inputs, set by the race before each step.
    double throttle = 0.0;  // 1 gas, -1 brake, 0 neither or both
    bool nitro_input = false;

    void step(double dt);
    void after_world_step();  // takes the head sensor's news from the world step
    void respawn(Vec2 pos, double angle);
    void crash();

    // State the race reads and changes.
    double fuel = 0.0;
    double nitro = 0.0;  // 0..100
    bool out_of_fuel = false;
    bool dead() const { return dead_; }
    bool nitro_active() const { return nitro_active_; }
    double effective_throttle() const { return effective_throttle_; }  // for flames and sound
    const CarParams& params() const { return params_; }
    const std::string& car_id() const { return car_id_; }
    const Json& def() const { return def_; }
    const MapPhysics& phys() const { return phys_; }

    bool wheel_contact(int i) const;
    bool on_ground() const;
    double speed_kmh() const;
    double rev_fraction() const;
    std::array<float, 9> snapshot() const;  // chassis, rear, front: x, y, angle each

    // Poses for the drawing and the camera.
    BodyId chassis() const { return chassis_; }
    FixtureId head_sensor() const { return head_; }
    BodyId wheel(int i) const { return wheels_[static_cast<std::size_t>(i)].body; }
    Vec2 position() const;
    double angle() const;
    Vec2 velocity() const;
    Vec2 rest_wheel_pos(int i) const;  // car space
    Vec2 mount_pos(int i) const;       // car space, top of the groove
    // Spring travel from the rest point, px: positive when compressed.
    double compression(int i) const;

    // Air time and tricks.
    double air_time = 0.0;
    bool airborne = false;
    double air_rot = 0.0;
    double inverted_t = 0.0;
    TrickStats stats;
    const std::vector<TrickKind>& pending_tricks() const { return pending_; }

    Signal<TrickKind, int> trick;  // kind, coins
    Signal<bool> landing;          // clean (true) or hard (false), flights of 0.45 s and more
    Signal<double> landed;         // every landing: force 0..1
    Signal<> crashed;

private:
    struct Wheel {
        BodyId body;
        JointId suspension;
        Vec2 anchor;  // definition's wheel point, car space
    };

    void build_chassis(Vec2 start);
    void build_wheel(int i, Vec2 anchor, Vec2 start);
    void destroy_rig();
    void apply_map_forces(double dt, bool grounded);
    double drive_wheels(double t);
    void apply_air_control(double dt, double t);
    void apply_nitro(double dt);
    void burn_fuel(double dt, double t);
    void trick_step(double dt, bool grounded);
    void judge_landing();
    void watch_second_wheel();
    void award_pending();
    void inverted_check(double dt);
    double ground_angle(double x) const;

    PhysicsWorld& world_;
    const GroundProbe* terrain_ref_ = nullptr;
    std::string car_id_ = std::string(Defs::FALLBACK_CAR);
    Json def_ = Json::object();
    CarParams params_;
    MapPhysics phys_;
    BodyId chassis_;
    FixtureId head_;
    std::array<Wheel, 2> wheels_{};

    bool dead_ = false;
    bool nitro_active_ = false;
    double effective_throttle_ = 0.0;
    double fuel_x_ = 0.0;
    double launch_t_ = 0.0;
    double last_rot_ = 0.0;
    double ground_time_ = 0.0;
    double clock_ = 0.0;  // simulated seconds; touch times use it so runs replay exactly
    std::array<double, 2> touch_t_{};
    std::vector<TrickKind> pending_;
    // The clock of the first grounded step of a landing that is perfect if its other wheel
    // touches in time; empty when no such landing waits.
    std::optional<double> perfect_since_;
};

}  // namespace tarvenza
