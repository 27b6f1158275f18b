#include "race/autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "race/race.h"

namespace tarvenza {

namespace {

constexpr double PI = std::numbers::pi;

double wrap(double a) {
    a = std::fmod(a + PI, 2.0 * PI);
    if (a < 0.0) a += 2.0 * PI;
    return a - PI;
}

// The ground's angle under a stretch ahead of x: what the car should match.
double ground_angle(const Race& race, double x, double span) {
    const Terrain& t = race.terrain();
    return std::atan2(t.height_at(x + span) - t.height_at(x), span);
}

// Angles are clockwise on screen: a negative difference to the ground is the nose up.
constexpr double NOSE_UP_EASE = -0.45;  // rad: ease off the gas
constexpr double NOSE_UP_BRAKE = -0.8;  // rad: brake to bring the nose down
constexpr double RISE_RATE = -1.6;      // rad/s: the nose coming up this fast also eases off
constexpr double AIR_GAIN = 3.0;        // wanted spin per rad of error, 1/s
constexpr double AIR_MAX_SPIN = 3.0;    // rad/s
constexpr double AIR_DEAD = 0.35;       // rad/s of spin error left alone
constexpr double CLIMB = -0.18;         // ground angle of a climb worth nitro
constexpr double NITRO_TOP_KMH = 70.0;
constexpr double NITRO_NOSE_UP = -0.12;  // rad: nitro only with the nose no higher than this
constexpr double NITRO_RISE = -0.6;      // rad/s: nor while the nose is coming up
constexpr double CREST_DROP = 0.3;       // rad the ground ahead falls away from the ground here
constexpr double CREST_LOOK = 0.35;      // s of travel ahead where a crest is looked for
constexpr double CREST_KMH = 60.0;       // below this a crest cannot throw the car
constexpr double BRIDGE_LOOK_PX = 45.0 * 50.0;
constexpr double BRIDGE_KMH = 50.0;  // a rope deck taken faster throws the car or sinks
constexpr double LOW_TANK = 0.22;
constexpr double CAN_NEAR_PX = 60.0 * 50.0;
constexpr double COAST_MIN_KMH = 25.0;
constexpr double STALL_KMH = 3.0;       // slower than this with the gas held is stuck
constexpr double STALL_SECONDS = 1.0;   // stuck that long: back off
constexpr double RUN_UP_SECONDS = 1.5;  // reversing, for a run at the climb again

int steps_of(double seconds) { return static_cast<int>(std::lround(seconds / Race::STEP)); }

}  // namespace

Pedals Autopilot::decide(const Race& race) {
    const Vehicle& car = race.car();
    if (car.dead()) return {};
    return car.on_ground() ? on_ground(race) : in_air(race);
}

Pedals Autopilot::on_ground(const Race& race) {
    const Vehicle& car = race.car();
    const double x = car.position().x;
    const double rel = wrap(car.angle() - ground_angle(race, x - 40.0, 80.0));
    const double spin = race.world().angular_velocity(car.chassis());
    Pedals p;
    if (rel < NOSE_UP_BRAKE) {
        p.brake = true;
    } else if (rel < NOSE_UP_EASE || (rel < 0.0 && spin < RISE_RATE)) {
        // Neither pedal: the wheelie torque lets go and the nose settles.
    } else {
        p.gas = !coast_for_fuel(race) && !crest_ahead(race);
    }
    if (bridge_too_fast(race)) p = {false, true, false};
    p.nitro = p.gas && rel > NITRO_NOSE_UP && spin > NITRO_RISE && wants_nitro(race);
    // A start needs a pedal: the first step always gives gas.
    if (!race.started()) p = {true, false, false};

    if (backing_steps_ > 0) {
        --backing_steps_;
        return {false, rel > NOSE_UP_BRAKE, false};
    }
    stalled_steps_ = stalled(race, p) ? stalled_steps_ + 1 : 0;
    if (stalled_steps_ >= steps_of(STALL_SECONDS)) {
        stalled_steps_ = 0;
        backing_steps_ = steps_of(RUN_UP_SECONDS);
    }
    return p;
}

bool Autopilot::stalled(const Race& race, const Pedals& wanted) const {
    const Vehicle& car = race.car();
    return race.started() && wanted.gas && car.fuel > 0.0 && car.speed_kmh() < STALL_KMH;
}

Pedals Autopilot::in_air(const Race& race) const {
    const Vehicle& car = race.car();
    const Vec2 pos = car.position();
    const Vec2 v = car.velocity();
    // Where the car will come down: half a second ahead along its flight, at least.
    const double land_x = pos.x + std::max(v.x, 0.0) * 0.45;
    const double target = ground_angle(race, land_x - 40.0, 80.0);
    const double err = wrap(car.angle() - target);
    const double want_spin = std::clamp(-AIR_GAIN * err, -AIR_MAX_SPIN, AIR_MAX_SPIN);
    const double spin = race.world().angular_velocity(car.chassis());
    Pedals p;
    // Gas turns the nose up (spin down), brake turns it down.
    if (spin > want_spin + AIR_DEAD)
        p.gas = true;
    else if (spin < want_spin - AIR_DEAD)
        p.brake = true;
    return p;
}

bool Autopilot::wants_nitro(const Race& race) const {
    const Vehicle& car = race.car();
    if (car.nitro <= 0.0 || car.speed_kmh() > NITRO_TOP_KMH) return false;
    const double x = car.position().x;
    return ground_angle(race, x, 150.0) < CLIMB;
}

bool Autopilot::crest_ahead(const Race& race) const {
    const Vehicle& car = race.car();
    const double kmh = car.speed_kmh();
    if (kmh < CREST_KMH) return false;
    const double x = car.position().x;
    const double ahead = std::max(car.velocity().x, 0.0) * CREST_LOOK;
    return ground_angle(race, x + ahead, 80.0) - ground_angle(race, x - 40.0, 80.0) > CREST_DROP;
}

bool Autopilot::bridge_too_fast(const Race& race) const {
    const Vehicle& car = race.car();
    if (car.speed_kmh() < BRIDGE_KMH) return false;
    const double x = car.position().x;
    const PhysicsWorld& world = race.world();
    return std::any_of(race.bridges().begin(), race.bridges().end(), [&](const Bridge& b) {
        if (!b.alive() || b.planks() == 0) return false;
        const double x0 = world.position(b.plank(0)).x;
        const double x1 = world.position(b.plank(b.planks() - 1)).x;
        return x < x1 && x0 - x < BRIDGE_LOOK_PX;
    });
}

bool Autopilot::coast_for_fuel(const Race& race) const {
    if (race.fuel_fraction() > LOW_TANK || race.car().speed_kmh() < COAST_MIN_KMH) return false;
    const double x = race.car().position().x;
    const FuelItem* can = race.items().next_fuel(x);
    return can && can->pos.x - x < CAN_NEAR_PX && ground_angle(race, x, 300.0) > 0.02;
}

}  // namespace tarvenza
