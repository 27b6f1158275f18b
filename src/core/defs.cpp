/*
 * Turns loosely typed JSON into the typed values the garage and the physics work with. Upgrade
 * levels are read leniently, t_of() turns each level into a progress between 0 and 1, and
 * params_for() derives a car's figures from that progress, while visual_parts() picks the drawn
 * parts from the levels themselves. Prices and map physics follow a similar pattern: read a field,
 * hold it within bounds, fall back when it is unusable.
 */
#include "core/defs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "content/car_record.h"
#include "content/content.h"

namespace tarvenza {
namespace {

constexpr double DEFAULT_RANGE_M = 330.0;

// A number, or a text holding one (saves and records written by hand carry both).
std::optional<double> real_of(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    double out = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be one finite number: "3x" leaves a rest and "inf" parses but is not
    // finite, so both count as no number.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

int level_of(const Json& record, std::string_view key) {
    if (!record.is_object()) return 1;
    const auto it = record.find(key);
    if (it == record.end()) return 1;
    const std::optional<double> v = real_of(*it);
    if (!v) return 1;
    // Cuts toward zero, so 3.9 is level 3. The clamp comes before the cast because a real outside
    // int's range has no defined conversion; t_of() and upgrade_cost_for() deal with levels
    // outside 1..10.
    return static_cast<int>(std::clamp(std::trunc(*v), -1000.0, 1000.0));
}

// A number of a car definition, held within its range: the same bounds as a pack's car file
// gets, for a definition that never came from one.
double num(const Json& def, std::string_view key, double fallback = 0.0) {
    return jrange(def, key, CarRecord::range(key), fallback);
}

Drive drive_of(const std::string& name) {
    if (name == "rear") return Drive::Rear;
    if (name == "rear_bias") return Drive::RearBias;
    return Drive::Both;
}

}  // namespace

UpgradeLevels UpgradeLevels::from_json(const Json& record) {
    return {level_of(record, "engine"), level_of(record, "suspension"), level_of(record, "tyres"),
            level_of(record, "tank"), level_of(record, "turbo")};
}

Json UpgradeLevels::to_json() const {
    return {{"engine", engine},
            {"suspension", suspension},
            {"tyres", tyres},
            {"tank", tank},
            {"turbo", turbo}};
}

int UpgradeLevels::of(std::string_view category) const {
    if (category == "engine") return engine;
    if (category == "suspension") return suspension;
    if (category == "tyres") return tyres;
    if (category == "tank") return tank;
    if (category == "turbo") return turbo;
    return 1;
}

Json Defs::theme(const Content& content, std::string_view theme_id) {
    return content.theme_art(theme_id);
}

const Json& Defs::car(const Content& content, std::string_view id) { return content.car_def(id); }

Color Defs::col(const Json& value, Color fallback) { return jcolor(value, fallback); }

double Defs::t_of(int level) { return std::clamp((level - 1) / 9.0, 0.0, 1.0); }

int Defs::upgrade_cost(const Content& content, std::string_view car_id, int level) {
    return upgrade_cost_for(car(content, car_id), level);
}

int Defs::upgrade_cost_for(const Json& car_def, int level) {
    // Also guards the table: past this line level is at most 9, so next is at most 10, the last
    // index of COST.
    if (level >= MAX_LEVEL) return 0;
    // A negative multiplier from a downloaded car must never pay the player: it costs as
    // a standard car does.
    const double mul =
        jget<double>(car_def, "upgrade_mul", 1.0) < 0.0 ? 1.0 : num(car_def, "upgrade_mul", 1.0);
    const int next = std::max(level, 1) + 1;
    // Rounds to whole fifties: from level 3, COST[4] is 900, and a mul of 1.1 makes 990 / 50 =
    // 19.8, so 20 fifties or 1000 coins.
    return static_cast<int>(std::round(COST[static_cast<std::size_t>(next)] * mul / 50.0)) * 50;
}

CarParams Defs::params(const Content& content, std::string_view car_id,
                       const UpgradeLevels& levels) {
    return params_for(car(content, car_id), levels);
}

CarParams Defs::params_for(const Json& c, const UpgradeLevels& levels) {
    const double te = t_of(levels.engine), ts = t_of(levels.suspension), tt = t_of(levels.tyres);
    const double tu = t_of(levels.turbo), tk = t_of(levels.tank);
    // A zero or negative range would divide by zero: such a car burns like the default range.
    double range_m = num(c, "range_m", DEFAULT_RANGE_M);
    if (!(range_m > 0.0)) range_m = DEFAULT_RANGE_M;
    const double radius = num(c, "radius");

    CarParams p;
    // With top_kmh 100 and top_gain 40 this gives 90 at engine level 1, where te is 0, and 90 + 46
    // = 136 at level 10.
    p.top_kmh = num(c, "top_kmh") * 0.9 + num(c, "top_gain") * 1.15 * te;
    p.torque = num(c, "torque") * (1.0 + 0.95 * te + 0.15 * tu);
    p.wheelie = num(c, "wheelie", 0.42);
    p.radius = radius * (1.0 + 0.06 * tt);
    p.grip = num(c, "grip") + num(c, "grip_gain") * tt;
    p.spring = num(c, "spring") * (1.0 + 0.55 * ts);
    p.damping = num(c, "damping") * (1.0 + 0.6 * ts);
    p.travel = num(c, "travel") + 14.0 * ts;
    // Larger tyres add to the lift as well: 0.6 of what the upgrade added to the radius.
    p.lift = 12.0 * ts + (p.radius - radius) * 0.6;
    p.nitro = num(c, "nitro") * (1.0 + 1.3 * tu);
    p.nitro_burn = 30.0 * (1.0 - 0.35 * tu);
    p.air = num(c, "air") * (1.0 + 0.3 * ts);
    p.tank = num(c, "tank") * (1.0 + 0.9 * tk);
    p.burn = num(c, "burn");
    // Divides the tank of the definition, not the enlarged p.tank: the use per metre stays the
    // same at every tank level, so level 10 with 1.9 times the fuel goes 1.9 times as far.
    p.fuel_per_m = num(c, "tank") * p.burn / range_m;
    p.mass = num(c, "mass");
    p.wheel_mass = num(c, "wheel_mass");
    p.drive = drive_of(jget(c, "drive", ""));
    // Tyre levels 1 to 3 are road, 4 to 7 sport (6 / 9 is 0.67) and 8 to 10 offroad.
    p.tread = tt < 0.3 ? Tread::Road : tt < 0.7 ? Tread::Sport : Tread::Offroad;
    return p;
}

VisualParts Defs::visual_parts(const UpgradeLevels& levels) {
    const int e = levels.engine, s = levels.suspension, ty = levels.tyres, tu = levels.turbo;
    // The tank is left out, so the sum runs from 4 to 40 for levels 1..10; all four at 6 make 24,
    // enough for the spoiler but not the kit.
    const int total = e + s + ty + tu;
    VisualParts v;
    v.scoop = e >= 4;
    v.exhaust = e >= 7 ? 2 : 1;
    v.turbo = tu >= 3;
    v.flames = tu < 6 ? 0 : tu < 9 ? 1 : 2;
    v.spring_color = s < 4   ? Color{0.62f, 0.66f, 0.74f}
                     : s < 8 ? Color{0.86f, 0.13f, 0.17f}
                             : Color{1.0f, 0.78f, 0.16f};
    v.spring_width = 3.5 + 0.35 * s;
    v.spoiler = total >= 22;
    v.kit = total >= 30;
    v.roof = total >= 36 || ty >= 9;
    return v;
}

MapPhysics Defs::map_physics(const Json& map) {
    MapPhysics ph = EARTH_PHYSICS;
    const Json physics = jget<Json>(map, "physics", Json());
    if (!physics.is_object()) return ph;
    const auto take = [&](std::string_view key, Range range, double& field) {
        const auto it = physics.find(key);
        // An absent field, or one that is no number, keeps its EARTH_PHYSICS value.
        if (it == physics.end()) return;
        if (const std::optional<double> v = real_of(*it)) field = range.hold(*v, field);
    };
    constexpr MapPhysicsRanges r = MAP_PHYSICS_RANGES;
    take("gravity", r.gravity, ph.gravity);
    take("air_drag", r.air_drag, ph.air_drag);
    take("downforce", r.downforce, ph.downforce);
    take("crest", r.crest, ph.crest);
    take("susp_damp", r.susp_damp, ph.susp_damp);
    return ph;
}

std::string_view Defs::tread_name(Tread tread) {
    switch (tread) {
        case Tread::Road:
            return "road";
        case Tread::Sport:
            return "sport";
        case Tread::Offroad:
            break;
    }
    return "offroad";
}

}  // namespace tarvenza
