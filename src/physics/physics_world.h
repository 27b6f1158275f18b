#pragma once
// Our thin layer over Box2D. The game works in pixels (50 px = 1 m, y down, angles in
// radians clockwise on screen); Box2D works in metres. Every quantity crosses the border
// here and nowhere else, so no game code ever includes a Box2D header.
//
// Bodies, fixtures and joints are named by small ids. An id stays safe to use after its
// object is gone: queries then return zeros and commands do nothing. Destroying a body
// takes its fixtures and joints with it.
//
// A call given a number no float holds (NaN, infinity, or 1e39, finite only as a double)
// does nothing, or returns an invalid id: Box2D would assert on it or loop on it.
//
// Collision layers follow the game's rule rather than Box2D's: two fixtures collide when
// either one's mask holds the other's category. So ground can sit on layer 1 with mask 0
// ("detects nothing itself"), the chassis on layer 2 with mask 1, and a sensor on no layer
// with mask 1 still feels the ground.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/vec2.h"

namespace tarvenza {

// The game's collision layers (bit values).
namespace layer {
inline constexpr std::uint16_t NONE = 0;
inline constexpr std::uint16_t WORLD = 1;  // terrain and bridge planks
inline constexpr std::uint16_t CHASSIS = 2;
inline constexpr std::uint16_t WHEELS = 4;
inline constexpr std::uint16_t ALL = 0xFFFF;
}  // namespace layer

// A generation-checked handle. Value 0 is never handed out, so a default id is invalid.
template <typename Tag>
struct PhysicsId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool valid() const { return generation != 0; }
    constexpr explicit operator bool() const { return valid(); }
    constexpr bool operator==(const PhysicsId&) const = default;
};
using BodyId = PhysicsId<struct BodyTag>;
using FixtureId = PhysicsId<struct FixtureTag>;
using JointId = PhysicsId<struct JointTag>;

enum class BodyType { Static, Kinematic, Dynamic };

// Everything in pixels, radians and seconds.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vec2 position{};                // body origin, world px
    double angle = 0.0;             // rad, clockwise on screen
    Vec2 linear_velocity{};         // px/s
    double angular_velocity = 0.0;  // rad/s
    double linear_damping = 0.0;
    double angular_damping = 0.0;
    double gravity_scale = 1.0;
    bool bullet = false;  // continuous collision against other moving bodies too
    bool fixed_rotation = false;
    bool allow_sleep = true;
    bool awake = true;  // false: starts asleep, until something touches it or a joint partner wakes
    std::uint64_t tag = 0;  // free for the owner, reported back in contact events
};

struct FixtureDef {
    double friction = 0.2;
    double restitution = 0.0;
    double density = 1.0 / 2500.0;  // mass per px² (1 mass unit per m²)
    std::uint16_t category = layer::WORLD;
    std::uint16_t mask = layer::ALL;
    bool sensor = false;
};

// Mass, centre of mass (body-local px) and rotational inertia about that centre
// (mass·px²). The adapter moves the inertia to the body origin for Box2D itself.
struct MassData {
    double mass = 0.0;
    Vec2 center{};
    double inertia = 0.0;
};

// Joint anchors and axes are given in world pixels at the bodies' current poses.
struct RevoluteJointDef {
    BodyId a{}, b{};
    Vec2 anchor{};
    bool collide_connected = false;
    bool enable_limit = false;
    double lower_angle = 0.0, upper_angle = 0.0;  // rad
    bool enable_motor = false;
    double motor_speed = 0.0;       // rad/s
    double max_motor_torque = 0.0;  // mass·px²/s²
};

struct PrismaticJointDef {
    BodyId a{}, b{};
    Vec2 anchor{};
    Vec2 axis{0.0, 1.0};  // world direction, normalised by the adapter
    bool collide_connected = false;
    bool enable_limit = false;
    double lower = 0.0, upper = 0.0;  // px along the axis
    bool enable_motor = false;
    double motor_speed = 0.0;      // px/s
    double max_motor_force = 0.0;  // mass·px/s²
};

// A rod or, with stiffness > 0, a damped spring between two anchors.
struct DistanceJointDef {
    BodyId a{}, b{};
    Vec2 anchor_a{}, anchor_b{};
    double length = -1.0;  // rest length px; negative: the anchors' distance now
    double min_length = 0.0;
    double max_length = 1e9;
    double stiffness = 0.0;  // force per px of stretch (the same number in Box2D)
    double damping = 0.0;    // force per px/s
    bool collide_connected = false;
};

// A point of b held on a line through a (its anchor, along axis), free to turn, with a
// spring along the line that rests where b's anchor is at `anchor` (translation 0) and
// optional travel limits. This is the car's suspension.
struct WheelJointDef {
    BodyId a{}, b{};
    Vec2 anchor{};        // spring rest point on the line, world px
    Vec2 anchor_b{};      // the point of b on the line (usually b's centre), world px
    Vec2 axis{0.0, 1.0};  // world direction, normalised by the adapter
    bool enable_limit = false;
    double lower = 0.0, upper = 0.0;  // translation limits px (b's point relative to anchor)
    double stiffness = 0.0;
    double damping = 0.0;
    bool enable_motor = false;
    double motor_speed = 0.0;       // rad/s
    double max_motor_torque = 0.0;  // mass·px²/s²
    bool collide_connected = false;
};

// A circle fixture as it stands: centre in body-local px and radius.
struct CircleShape {
    Vec2 center{};
    double radius = 0.0;
};

// A fixture started touching a sensor during the last step.
struct SensorEvent {
    FixtureId sensor{};
    BodyId sensor_body{};
    FixtureId other{};
    BodyId other_body{};
    std::uint16_t other_category = 0;
    std::uint64_t other_tag = 0;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Vec2 gravity = {0.0, 760.0});  // px/s²
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void set_gravity(Vec2 gravity);  // px/s²
    Vec2 gravity() const;

    int velocity_iterations = 8;
    int position_iterations = 3;
    // Advances the world; the sensor events of the previous step are dropped first.
    void step(double dt);
    // Sensor entries found during the last step, in Box2D's (deterministic) order.
    std::span<const SensorEvent> sensor_events() const;

    // Box2D computes in 32-bit floats, which lose a pixel within a few hundred kilometres of
    // (0, 0). Moving the origin near the action keeps its numbers small; every position this
    // class takes or gives stays in world px, so nothing above notices. Not during a step.
    void shift_origin(Vec2 new_origin);
    Vec2 origin() const;

    // Bodies.
    BodyId create_body(const BodyDef& def);
    void destroy_body(BodyId body);  // its fixtures and joints go with it
    bool alive(BodyId body) const;
    std::size_t body_count() const;

    // Fixtures. Polygons are in body-local px, any winding; a convex polygon of up to eight
    // points becomes one fixture, anything else (more points, concave) is cut into convex
    // pieces; all pieces share `def`. Degenerate input (fewer than 3 usable points,
    // non-finite values, no area) adds nothing and returns an empty list.
    FixtureId add_circle(BodyId body, Vec2 center, double radius, const FixtureDef& def);
    FixtureId add_box(BodyId body, Vec2 center, Vec2 half_size, double angle,
                      const FixtureDef& def);
    std::vector<FixtureId> add_polygon(BodyId body, std::span<const Vec2> points,
                                       const FixtureDef& def);
    // A one-sided chain through world-local points: it is solid on the left of its direction
    // of travel as seen on screen, so ground listed from left to right is solid from above
    // and a wall listed from top to bottom stops what comes from its right. Points closer
    // than half a pixel to the previous one are dropped; fewer than two points add nothing.
    FixtureId add_chain(BodyId body, std::span<const Vec2> points, const FixtureDef& def);
    // A two-sided segment (walls, posts).
    FixtureId add_edge(BodyId body, Vec2 a, Vec2 b, const FixtureDef& def);
    void destroy_fixture(FixtureId fixture);
    BodyId body_of(FixtureId fixture) const;
    // Moves and resizes a circle fixture (the head sensor follows the drawn head).
    void set_circle(FixtureId fixture, Vec2 center, double radius);
    // Zeros for a fixture that is gone or not a circle.
    CircleShape circle(FixtureId fixture) const;
    void set_friction(FixtureId fixture, double friction);
    void set_filter(FixtureId fixture, std::uint16_t category, std::uint16_t mask);

    // Mass. set_mass_data takes everything explicitly; set_mass keeps the shapes' mass
    // distribution scaled to the given mass, optionally about a chosen centre.
    MassData shape_mass_data(BodyId body) const;  // what the fixtures' densities give
    MassData mass_data(BodyId body) const;
    void set_mass_data(BodyId body, const MassData& data);
    void set_mass(BodyId body, double mass);
    void set_mass(BodyId body, double mass, Vec2 center);
    double mass(BodyId body) const;

    // Pose and motion. Positions are the body origin; velocity is that of the centre of mass.
    Vec2 position(BodyId body) const;
    double angle(BodyId body) const;
    Vec2 world_center(BodyId body) const;
    Vec2 linear_velocity(BodyId body) const;
    double angular_velocity(BodyId body) const;
    Vec2 world_point(BodyId body, Vec2 local) const;
    Vec2 local_point(BodyId body, Vec2 world) const;
    Vec2 world_vector(BodyId body, Vec2 local) const;
    // Writes the pose straight into the body (effective at once); velocities are kept.
    void set_transform(BodyId body, Vec2 position, double angle);
    void set_linear_velocity(BodyId body, Vec2 velocity);
    void set_angular_velocity(BodyId body, double velocity);
    void set_linear_damping(BodyId body, double damping);
    void set_angular_damping(BodyId body, double damping);
    void set_awake(BodyId body, bool awake);
    // Box2D puts a body to sleep once it and everything touching or jointed to it has rested
    // for a while; a sleeping body costs the solver nothing until something wakes it.
    bool awake(BodyId body) const;

    // Forces last for the next step only, as in Box2D.
    void apply_force(BodyId body, Vec2 force);  // at the centre of mass, mass·px/s²
    void apply_force_at(BodyId body, Vec2 force, Vec2 world_point);
    void apply_torque(BodyId body, double torque);  // mass·px²/s²
    void apply_impulse(BodyId body, Vec2 impulse);  // at the centre of mass, mass·px/s
    void apply_angular_impulse(BodyId body, double impulse);

    // Touching contacts now. For a body: contacts of its solid fixtures with other solid
    // fixtures. For a fixture: every touching contact it takes part in (sensors included).
    int contact_count(BodyId body) const;
    int contact_count(FixtureId fixture) const;

    // Joints.
    JointId create_revolute(const RevoluteJointDef& def);
    JointId create_prismatic(const PrismaticJointDef& def);
    JointId create_distance(const DistanceJointDef& def);
    JointId create_wheel(const WheelJointDef& def);
    void destroy_joint(JointId joint);
    bool alive(JointId joint) const;
    // Distance and wheel joints; ignored by other kinds.
    void set_spring(JointId joint, double stiffness, double damping);
    // Revolute and wheel joints: rad/s and mass·px²/s²; prismatic: px/s and mass·px/s².
    void set_motor(JointId joint, bool enabled, double speed, double max_torque);
    // Prismatic and wheel joints: the translation along the axis, px, and its rate, px/s.
    double joint_translation(JointId joint) const;
    double joint_speed(JointId joint) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarvenza
