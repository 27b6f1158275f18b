/*
 * Builds a car as a chassis and two wheels on spring joints, then turns pedal and nitro input into
 * forces on them. step works from the contacts of the last world step: it applies the forces,
 * burns fuel and lets trick_step and inverted_check judge the motion. Tricks earned at a landing
 * wait in pending_ until the car has stayed down long enough, and a crash empties that queue.
 * apply_map_physics has to follow setup, because a new rig starts with untuned springs and
 * damping.
 */
#include "vehicle/vehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "content/content.h"

namespace tarvenza {
namespace {

constexpr double PPM = Defs::PPM;
constexpr double PI = std::numbers::pi;
constexpr double DEG = PI / 180.0;

// Drive.
constexpr double THROTTLE_DEAD_ZONE = 0.05;
constexpr double SPEED_GAIN = 900.0;  // torque per rad/s short of the target wheel speed
constexpr double BRAKE_FACTOR = 1.2;
constexpr double ROLLING_FORWARD = 2.0;  // rad/s above which the brake pedal brakes
constexpr double REVERSE_SPEED = 0.35;   // share of the top wheel speed
constexpr double REVERSE_TORQUE = 0.6;   // share of the torque limit
constexpr double MAX_AIR_SPIN = 9.0;     // rad/s
constexpr double IDLE_BURN = 0.006;      // share of the tank per second
constexpr double COAST_LOAD = 0.45;
constexpr double NITRO_LOAD = 0.5;

// Rig.
constexpr double MOUNT_ABOVE = 6.0;  // px from the wheel anchor up to the top of the groove
constexpr double SPRING_PRELOAD = 4.0;
constexpr double REST_SHARE = CarGeometry::REST_SHARE;
constexpr double CHASSIS_FRICTION = 0.6;
constexpr double CHASSIS_ANGULAR_DAMPING = 0.6;
constexpr double DEFAULT_AIR_DRAG = 0.02;
constexpr double WHEEL_ANGULAR_DAMPING = 0.25;
constexpr double DRIVER_HEAD_SHARE = 0.8;

// Flight and landings.
constexpr double AIRBORNE_AFTER = 0.12;  // s
constexpr double CREST_WINDOW = 0.3;
constexpr double DOWNFORCE_AIR_WINDOW = 0.35;
constexpr double DOWNFORCE_SCALE = 9.0;
constexpr double FLIP_SLACK = 0.52;  // rad short of a full turn that still counts
constexpr double BIG_AIR = 1.6;
constexpr double PERFECT_AIR = 0.7;
constexpr double PERFECT_TOUCH_GAP = 0.18;
constexpr double PERFECT_DEVIATION = 14.0 * DEG;
constexpr double JUDGED_AIR = 0.45;
constexpr double CLEAN_DEVIATION = 12.0 * DEG;
constexpr double HARD_DEVIATION = 32.0 * DEG;
constexpr double HARD_SPEED_KEPT = 0.62;
constexpr double HARD_SPIN_KEPT = 0.6;
constexpr double LANDED_FULL_SPEED = 900.0;  // px/s of vertical speed for a landing of force 1
constexpr double AWARD_AFTER = 0.3;          // s on the ground before tricks pay
constexpr double MAX_NITRO = 100.0;

// Lying on the roof.
constexpr double INVERTED_ANGLE = 1.9;
constexpr double INVERTED_HEIGHT = 150.0;
constexpr double INVERTED_MAX_SPIN = 4.0;
constexpr double INVERTED_CRASH_AFTER = 1.0;

double wrap_angle(double a) { return std::remainder(a, 2.0 * PI); }  // into -π..π

double clamp_finite(double v, double lo, double hi) {
    // Infinities and NaN alike become lo, so an infinite torque turns into 0 and not into the
    // upper limit; std::clamp alone would let NaN through.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

// Car files come from downloaded packs: whatever they hold, the rig gets numbers Box2D can
// live with (positive masses and radii, no runaway forces).
CarParams rig_safe(CarParams p) {
    p.top_kmh = clamp_finite(p.top_kmh, 0.0, 1000.0);
    p.torque = clamp_finite(p.torque, 0.0, 1e9);
    p.wheelie = clamp_finite(p.wheelie, -5.0, 5.0);
    p.radius = clamp_finite(p.radius, 2.0, 200.0);
    p.grip = clamp_finite(p.grip, 0.0, 100.0);
    p.spring = clamp_finite(p.spring, 0.0, 1e7);
    p.damping = clamp_finite(p.damping, 0.0, 1e7);
    p.travel = clamp_finite(p.travel, 0.0, 300.0);
    p.lift = clamp_finite(p.lift, 0.0, 300.0);
    p.nitro = clamp_finite(p.nitro, 0.0, 1e5);
    p.nitro_burn = clamp_finite(p.nitro_burn, 0.0, 1e4);
    p.air = clamp_finite(p.air, 0.0, 1e9);
    p.tank = clamp_finite(p.tank, 0.0, 1e7);
    p.burn = clamp_finite(p.burn, 0.0, 1e4);
    p.fuel_per_m = clamp_finite(p.fuel_per_m, 0.0, 1e7);
    p.mass = clamp_finite(p.mass, 0.05, 1e4);
    p.wheel_mass = clamp_finite(p.wheel_mass, 0.01, 1e4);
    return p;
}

// The pair is rear, then front, and sums to 1. drive_wheels doubles it, so an even split gives
// both wheels a factor of 1 and rear drive gives 2 and 0, with the same total limit.
std::array<double, 2> drive_shares(Drive drive) {
    switch (drive) {
        case Drive::Rear:
            return {1.0, 0.0};
        case Drive::RearBias:
            return {0.65, 0.35};
        case Drive::Both:
            break;
    }
    return {0.5, 0.5};
}

}  // namespace

Vehicle::Vehicle(PhysicsWorld& world) : world_(world) {}

Vehicle::~Vehicle() { destroy_rig(); }

void Vehicle::destroy_rig() {
    world_.destroy_body(chassis_);  // takes the head sensor and the suspension joints along
    for (Wheel& w : wheels_) world_.destroy_body(w.body);
    chassis_ = {};
    head_ = {};
    wheels_ = {};
}

void Vehicle::setup(const Content& content, std::string_view id, const UpgradeLevels& levels,
                    Vec2 start) {
    setup_def(Defs::car(content, id), levels, start);
}

// params_ must be ready before the build, which takes masses, radius and springs from it. fuel_x_
// begins at start.x so that the distance up to the start is not charged.
void Vehicle::setup_def(const Json& def, const UpgradeLevels& levels, Vec2 start) {
    destroy_rig();
    def_ = def.is_object() ? def : Json::object();
    car_id_ = jget(def_, "id", std::string(Defs::FALLBACK_CAR));
    params_ = rig_safe(Defs::params_for(def_, levels));
    fuel = params_.tank;
    fuel_x_ = start.x;
    build_chassis(start);
    for (int i = 0; i < 2; ++i) build_wheel(i, CarGeometry::wheel_anchor(def_, i), start);
    last_rot_ = world_.angle(chassis_);
}

void Vehicle::build_chassis(Vec2 start) {
    chassis_ = world_.create_body({.position = start,
                                   .linear_damping = DEFAULT_AIR_DRAG,
                                   .angular_damping = CHASSIS_ANGULAR_DAMPING,
                                   .bullet = true,
                                   .allow_sleep = false});
    const FixtureDef body_material{.friction = CHASSIS_FRICTION,
                                   .restitution = 0.0,
                                   .category = layer::CHASSIS,
                                   .mask = layer::WORLD};
    std::vector<Vec2> poly;
    for (const Json& v : jarray(def_, "poly"))
        if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
            poly.push_back({v[0].get<double>(), v[1].get<double>()});
    if (world_.add_polygon(chassis_, poly, body_material).empty()) {
        // An unusable outline still gets a body: a slab over the wheels.
        const Vec2 rear = CarGeometry::wheel_anchor(def_, REAR);
        const Vec2 front = CarGeometry::wheel_anchor(def_, FRONT);
        // With anchors at -30 and 30 and a radius of 15, half_w is 45, enough to cover both
        // wheels. y grows downward, so std::min picks the higher anchor, and the slab's lower edge
        // lies level with it.
        const double half_w = std::max(std::abs(front.x - rear.x) / 2.0 + params_.radius, 10.0);
        const Vec2 center{(rear.x + front.x) / 2.0, std::min(rear.y, front.y) - 20.0};
        world_.add_box(chassis_, center, {half_w, 20.0}, 0.0, body_material);
    }
    world_.set_mass(chassis_, params_.mass, CENTER_OF_MASS);
    // With zero density the head adds no mass, and as a sensor it reports touching the world
    // without being pushed by it.
    head_ = world_.add_circle(
        chassis_, CarGeometry::point(def_, "helmet", CarGeometry::HELMET_FALLBACK), HEAD_RADIUS,
        {.density = 0.0, .category = layer::NONE, .mask = layer::WORLD, .sensor = true});
}

void Vehicle::build_wheel(int i, Vec2 anchor, Vec2 start) {
    Wheel& w = wheels_[static_cast<std::size_t>(i)];
    w.anchor = anchor;
    const Vec2 center = start + rest_wheel_pos(i);
    w.body = world_.create_body({.position = center,
                                 .linear_damping = 0.0,
                                 .angular_damping = WHEEL_ANGULAR_DAMPING,
                                 .bullet = true,
                                 .allow_sleep = false});
    world_.add_circle(w.body, {}, params_.radius,
                      {.friction = params_.grip,
                       .restitution = 0.0,
                       .category = layer::WHEELS,
                       .mask = layer::WORLD});
    world_.set_mass(w.body, params_.wheel_mass, {});

    // The groove runs down the chassis's y axis from the mount to anchor.y + lift + travel;
    // the spring along it rests SPRING_PRELOAD px beyond the groove's end, so it always
    // presses the wheel down.
    const double rest_length = MOUNT_ABOVE + SPRING_PRELOAD + params_.lift + params_.travel;
    // With lift 10 and travel 20, rest_length is 6 + 4 + 10 + 20 = 40. The joint's zero then lies
    // 40 px below the mount, and the limits -40 and -4 let the wheel slide from the mount to 36 px
    // below it, where the spring is still pressed by 4 px.
    w.suspension = world_.create_wheel({.a = chassis_,
                                        .b = w.body,
                                        .anchor = start + mount_pos(i) + Vec2{0.0, rest_length},
                                        .anchor_b = center,
                                        .axis = {0.0, 1.0},
                                        .enable_limit = true,
                                        .lower = -rest_length,
                                        .upper = -SPRING_PRELOAD,
                                        .stiffness = params_.spring,
                                        .damping = params_.damping});
}

void Vehicle::apply_map_physics(const MapPhysics& ph) {
    phys_ = ph;
    world_.set_linear_damping(chassis_, phys_.air_drag);
    // Stiffness grows with gravity so that the car sits about as deep in its springs, and damping
    // follows the square root to keep the damping ratio. At gravity 4 the springs are 4 times as
    // stiff and damping doubles, before susp_damp. A negative value becomes 0, since its root
    // would be NaN.
    const double g = std::max(phys_.gravity, 0.0);
    for (const Wheel& w : wheels_)
        world_.set_spring(w.suspension, params_.spring * g,
                          params_.damping * std::sqrt(g) * phys_.susp_damp);
}

void Vehicle::set_head(Vec2 center, double radius) {
    world_.set_circle(head_, center, radius * DRIVER_HEAD_SHARE);
}

void Vehicle::step(double dt) {
    if (!chassis_) return;
    clock_ += dt;
    double t = dead_ ? 0.0 : clamp_finite(throttle, -1.0, 1.0);
    // An empty tank cuts the gas alone: braking and reversing still work.
    if (fuel <= 0.0 && t > 0.0) t = 0.0;
    if (fuel <= 0.0) out_of_fuel = true;
    const bool grounded = on_ground();

    if (!dead_) {
        apply_map_forces(dt, grounded);
        const double wheel_torque = drive_wheels(t);
        // The chassis takes the opposite of the wheel torque, so gas lifts the nose when wheelie
        // is positive; positive angles turn clockwise on screen.
        if (grounded) world_.apply_torque(chassis_, -wheel_torque * params_.wheelie);
        if (!grounded) apply_air_control(dt, t);
    }
    // Runs for a dead car too, to switch nitro_active_ off, and before burn_fuel, which charges
    // more while nitro is on.
    apply_nitro(dt);
    if (!dead_) burn_fuel(dt, t);
    effective_throttle_ = t;

    trick_step(dt, grounded);
    inverted_check(dt);
}

void Vehicle::after_world_step() {
    for (const SensorEvent& e : world_.sensor_events())
        if (e.sensor == head_ && (e.other_category & layer::WORLD) != 0) crash();
}

void Vehicle::apply_map_forces(double dt, bool grounded) {
    const Vec2 v = world_.linear_velocity(chassis_);
    const double speed = v.length() / PPM;
    const double mass = world_.mass(chassis_);
    // The push follows the chassis's own down axis and grows with speed; the mass factor gives
    // heavy and light cars the same acceleration. air_time is still the previous step's value, as
    // trick_step runs later.
    if (phys_.downforce > 0.0 && (grounded || air_time < DOWNFORCE_AIR_WINDOW))
        world_.apply_force(chassis_, world_.world_vector(chassis_, {0.0, 1.0}) *
                                         (phys_.downforce * speed * mass * DOWNFORCE_SCALE));
    // Bleeds off the upward throw of a crest for the first moments of a flight.
    if (grounded) {
        launch_t_ = 0.0;
        return;
    }
    launch_t_ += dt;
    // Negative y is up, so a falling car is left alone. With crest 6 and dt 1/120 a step takes off
    // 5 % of the upward speed; the cap of 0.5 stops a huge crest from reversing it.
    if (phys_.crest > 0.0 && launch_t_ < CREST_WINDOW && v.y < 0.0)
        world_.set_linear_velocity(chassis_,
                                   {v.x, v.y * (1.0 - std::clamp(phys_.crest * dt, 0.0, 0.5))});
}

// Returns the torque put on the wheels this step, summed.
double Vehicle::drive_wheels(double t) {
    const double top_w = params_.top_kmh / 3.6 * PPM / params_.radius;
    const double limit = params_.torque;
    const std::array<double, 2> share = drive_shares(params_.drive);
    double sum = 0.0;
    for (int i = 0; i < 2; ++i) {
        const BodyId body = wheel(i);
        const double w = world_.angular_velocity(body);
        const double s = share[static_cast<std::size_t>(i)] * 2.0;
        double torque = 0.0;
        if (t > THROTTLE_DEAD_ZONE) {
            // Torque stays at the limit until the wheel nears its target and then fades: with a
            // limit of 9000 the fade begins 10 rad/s short. Half gas halves the target speed, not
            // the limit.
            const double target = top_w * t;
            torque =
                std::clamp((target - w) * SPEED_GAIN, 0.0, limit) * s;  // never an engine brake
        } else if (t < -THROTTLE_DEAD_ZONE && w > ROLLING_FORWARD) {
            // Above 2 rad/s forward the brake torque is independent of wheel speed; below that the
            // next branch drives the wheel backward. The choice is made per wheel.
            torque = -limit * BRAKE_FACTOR * s * std::abs(t);
        } else if (t < -THROTTLE_DEAD_ZONE) {
            const double target = -top_w * REVERSE_SPEED * std::abs(t);
            const double reverse_limit = REVERSE_TORQUE * limit;
            torque = std::clamp((target - w) * SPEED_GAIN, -reverse_limit, reverse_limit) * s;
        }
        world_.apply_torque(body, torque);
        sum += torque;
    }
    return sum;
}

// The air torque goes straight into the spin (as the step would integrate it) so that the
// clamp holds after the step too, not only before it.
void Vehicle::apply_air_control(double dt, double t) {
    // Gas turns the nose up and brake turns it down. With no pedal the clamp below still applies,
    // so a spin gained from a bump is also cut to 9 rad/s.
    double torque = 0.0;
    if (t > THROTTLE_DEAD_ZONE) torque = -params_.air * t;
    if (t < -THROTTLE_DEAD_ZONE) torque = params_.air * std::abs(t);
    const double inertia = world_.mass_data(chassis_).inertia;
    const double spin =
        world_.angular_velocity(chassis_) + (inertia > 0.0 ? torque * dt / inertia : 0.0);
    world_.set_angular_velocity(chassis_, std::clamp(spin, -MAX_AIR_SPIN, MAX_AIR_SPIN));
}

void Vehicle::apply_nitro(double dt) {
    nitro_active_ = nitro_input && nitro > 0.0 && !dead_;
    if (!nitro_active_) return;
    world_.apply_force(chassis_, world_.world_vector(chassis_, {1.0, 0.0}) *
                                     (params_.nitro * world_.mass(chassis_)));
    nitro = std::max(0.0, nitro - params_.nitro_burn * dt);
}

// Fuel goes per metre of new ground: ground covered again after rolling back is free.
void Vehicle::burn_fuel(double dt, double t) {
    const double x = position().x;
    const double dx = std::max(x - fuel_x_, 0.0) / PPM;
    fuel_x_ = std::max(fuel_x_, x);
    // Full gas costs 1, full gas with nitro 1.5, and coasting or braking 0.45. The time share is
    // separate: at a standstill it empties a full tank in about 167 s.
    const double load =
        COAST_LOAD + (1.0 - COAST_LOAD) * std::max(t, 0.0) + (nitro_active_ ? NITRO_LOAD : 0.0);
    fuel = std::max(0.0, fuel - dx * params_.fuel_per_m * load - dt * params_.tank * IDLE_BURN);
}

void Vehicle::trick_step(double dt, bool grounded) {
    const double r = angle();
    // Angles jump at π, so a turn from 3.1 to -3.1 would read as -6.2; wrapped it is about 0.08.
    // This holds while a step turns less than half a circle.
    const double dr = wrap_angle(r - last_rot_);
    last_rot_ = r;
    for (int i = 0; i < 2; ++i)
        if (wheel_contact(i)) touch_t_[static_cast<std::size_t>(i)] = clock_;

    if (!grounded) {
        air_time += dt;
        // A hop of up to 0.12 s is no flight: it brings no landing, its rotation is not counted,
        // and ground_time_ is kept, so a bump does not restart the wait for awards.
        if (air_time > AIRBORNE_AFTER) {
            airborne = true;
            ground_time_ = 0.0;
        }
        if (airborne) air_rot += dr;
        // Needed in the air as well, so that a waiting perfect still runs out of time when the car
        // bounces off again.
        watch_second_wheel();
        return;
    }
    ground_time_ += dt;
    // Judging comes before the resets below because it reads air_time and air_rot.
    if (airborne) judge_landing();
    airborne = false;
    air_time = 0.0;
    air_rot = 0.0;
    watch_second_wheel();
    if (!pending_.empty() && ground_time_ > AWARD_AFTER && !dead_) award_pending();
}

void Vehicle::judge_landing() {
    const double t = air_time;
    stats.max_air = std::max(stats.max_air, t);
    landed.emit(std::min(1.0, std::abs(velocity().y) / LANDED_FULL_SPEED));

    // FLIP_SLACK forgives about 30 degrees: 5.8 rad counts as one flip because 6.32 / 6.28 rounds
    // down to 1, while 5.7 rad gives none. Each counted turn queues its own award.
    const int turns = static_cast<int>(std::floor((std::abs(air_rot) + FLIP_SLACK) / (2.0 * PI)));
    pending_.insert(pending_.end(), static_cast<std::size_t>(turns),
                    air_rot > 0.0 ? TrickKind::Frontflip : TrickKind::Backflip);
    if (t >= BIG_AIR) pending_.push_back(TrickKind::Air);

    const double ground = ground_angle(position().x);
    const double deviation = std::abs(wrap_angle(angle() - ground));
    // Whether the other wheel follows in time is known only later (watch_second_wheel).
    if (t >= PERFECT_AIR && deviation < PERFECT_DEVIATION) perfect_since_ = clock_;

    if (t < JUDGED_AIR || dead_) return;
    // The speed gained is 90 px/s plus 60 per second of flight, capped at 2 s: 117 after 0.45 s,
    // 210 from 2 s on. A deviation between 12 and 32 degrees brings neither bonus nor penalty, and
    // landing stays silent.
    if (deviation < CLEAN_DEVIATION) {
        const Vec2 along{std::cos(ground), std::sin(ground)};
        world_.apply_impulse(chassis_,
                             along * (world_.mass(chassis_) * (90.0 + 60.0 * std::min(t, 2.0))));
        landing.emit(true);
    } else if (deviation > HARD_DEVIATION) {
        world_.set_linear_velocity(chassis_, velocity() * HARD_SPEED_KEPT);
        for (int i = 0; i < 2; ++i)
            world_.set_angular_velocity(wheel(i),
                                        world_.angular_velocity(wheel(i)) * HARD_SPIN_KEPT);
        landing.emit(false);
    }
}

// A landing is perfect when the second wheel comes down within PERFECT_TOUCH_GAP of the
// first grounded step. The queue is paid only after AWARD_AFTER on the ground, so the perfect
// is settled before then and still follows the landing's flips and big air.
void Vehicle::watch_second_wheel() {
    if (!perfect_since_) return;
    const double since = *perfect_since_;
    // Touches from before the landing do not count. If it starts at 10.00 s, a second wheel at
    // 10.15 s makes it perfect; with none by about 10.18 s the wait ends.
    if (touch_t_[REAR] >= since && touch_t_[FRONT] >= since) {
        pending_.push_back(TrickKind::Perfect);
        perfect_since_.reset();
    } else if (clock_ - since >= PERFECT_TOUCH_GAP) {
        perfect_since_.reset();
    }
}

void Vehicle::award_pending() {
    // A listener may respawn or crash the car meanwhile: pay from a queue of our own.
    const std::vector<TrickKind> queue = std::exchange(pending_, {});
    // Nitro and stats change before the signal, so a listener sees the new totals. The cap can
    // swallow part of an award: a flip's 35 on top of 80 ends at 100.
    for (TrickKind kind : queue) {
        const TrickAward award = award_of(kind);
        nitro = std::min(MAX_NITRO, nitro + award.nitro);
        if (kind == TrickKind::Frontflip || kind == TrickKind::Backflip) ++stats.flips;
        trick.emit(kind, award.coins);
    }
}

void Vehicle::inverted_check(double dt) {
    if (dead_ || !terrain_ref_) {
        inverted_t = 0.0;
        return;
    }
    const Vec2 pos = position();
    // The slope is subtracted so that lying on a hillside counts like lying on the flat; 1.9 rad
    // is about 109 degrees.
    const bool upside_down =
        std::abs(wrap_angle(angle() - terrain_ref_->slope_at(pos.x))) > INVERTED_ANGLE;
    const bool near_ground = pos.y > terrain_ref_->height_at(pos.x) - INVERTED_HEIGHT;
    const bool on_wheels = wheel_contact(REAR) && wheel_contact(FRONT);
    const bool slow = std::abs(world_.angular_velocity(chassis_)) < INVERTED_MAX_SPIN;
    // One step that breaks a condition restarts the count, so the car must lie there for over a
    // second without a break.
    if (!(upside_down && near_ground && !on_wheels && slow)) {
        inverted_t = 0.0;
        return;
    }
    inverted_t += dt;
    if (inverted_t > INVERTED_CRASH_AFTER) crash();
}

// dead_ is set before the signal, so a second crash, even one raised by a listener, does nothing
// until respawn. The signal comes last, so a listener can respawn the car without its fresh state
// being overwritten.
void Vehicle::crash() {
    if (dead_) return;
    dead_ = true;
    inverted_t = 0.0;
    pending_.clear();
    perfect_since_.reset();
    crashed.emit();
}

// fuel, nitro, stats and fuel_x_ are kept: ground paid for earlier stays free, and with an empty
// tank the next step sets out_of_fuel again unless the caller refills it.
void Vehicle::respawn(Vec2 pos, double angle) {
    dead_ = false;
    out_of_fuel = false;
    world_.set_transform(chassis_, pos, angle);
    world_.set_linear_velocity(chassis_, {});
    world_.set_angular_velocity(chassis_, 0.0);
    for (int i = 0; i < 2; ++i) {
        // The wheels move with the chassis; left behind, they would be yanked back by their
        // joints.
        world_.set_transform(wheel(i), pos + rest_wheel_pos(i).rotated(angle), angle);
        world_.set_linear_velocity(wheel(i), {});
        world_.set_angular_velocity(wheel(i), 0.0);
    }
    last_rot_ = angle;
    airborne = false;
    air_rot = 0.0;
    air_time = 0.0;
    inverted_t = 0.0;
    launch_t_ = 0.0;
    pending_.clear();
    perfect_since_.reset();
}

double Vehicle::ground_angle(double x) const {
    return terrain_ref_ ? terrain_ref_->slope_at(x) : 0.0;
}

bool Vehicle::wheel_contact(int i) const {
    return i >= 0 && i < 2 && world_.contact_count(wheel(i)) > 0;
}
bool Vehicle::on_ground() const { return wheel_contact(REAR) || wheel_contact(FRONT); }

double Vehicle::speed_kmh() const { return velocity().x / PPM * 3.6; }

double Vehicle::rev_fraction() const {
    if (!(params_.top_kmh > 0.0)) return 0.0;
    // This is the rear wheel's surface speed, not the car's, so a wheel spinning in the air revs
    // too.
    const double kmh = std::abs(world_.angular_velocity(wheel(REAR))) * params_.radius / PPM * 3.6;
    return std::clamp(kmh / params_.top_kmh, 0.0, 1.0);
}

std::array<float, 9> Vehicle::snapshot() const {
    std::array<float, 9> out{};
    const std::array<BodyId, 3> bodies = {chassis_, wheel(REAR), wheel(FRONT)};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Vec2 p = world_.position(bodies[i]);
        out[i * 3] = static_cast<float>(p.x);
        out[i * 3 + 1] = static_cast<float>(p.y);
        out[i * 3 + 2] = static_cast<float>(world_.angle(bodies[i]));
    }
    return out;
}

Vec2 Vehicle::position() const { return world_.position(chassis_); }
double Vehicle::angle() const { return world_.angle(chassis_); }
Vec2 Vehicle::velocity() const { return world_.linear_velocity(chassis_); }

Vec2 Vehicle::rest_wheel_pos(int i) const {
    return wheels_[static_cast<std::size_t>(i)].anchor +
           Vec2{0.0, params_.lift + REST_SHARE * params_.travel};
}
Vec2 Vehicle::mount_pos(int i) const {
    return wheels_[static_cast<std::size_t>(i)].anchor + Vec2{0.0, -MOUNT_ABOVE};
}

double Vehicle::compression(int i) const {
    // Translation is measured from the spring's free length and falls as the wheel is pushed up.
    // If REST_SHARE were 0.5 and travel 20, rest would lie at -14, and a wheel at -20 would read
    // 6.
    const double rest_translation = -(SPRING_PRELOAD + (1.0 - REST_SHARE) * params_.travel);
    return rest_translation -
           world_.joint_translation(wheels_[static_cast<std::size_t>(i)].suspension);
}

}  // namespace tarvenza
