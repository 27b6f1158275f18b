/*
 * Draws the state of a race as plain outlines: ground, bridges, items, checkpoints, car and a
 * block of figures. draw() centres the camera on the car, draws the world and then the car in
 * world units, and switches to screen units for the text, so the figures keep their size at any
 * zoom. The race is taken as const and read afresh on each call, with nothing kept between
 * pictures. World y grows downward, so subtracting from y moves a point up.
 */
#include "devmodes/physics_monitor.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "race/race.h"

namespace tarvenza {

namespace {

constexpr Color GROUND{0.55f, 0.85f, 0.45f};
constexpr Color BODY{0.4f, 0.75f, 1.0f};
constexpr Color JOINT{1.0f, 0.85f, 0.2f};
// Used for a wheel in contact and also for the body of a dead car.
constexpr Color TOUCH{1.0f, 0.25f, 0.2f};
constexpr Color HEAD{1.0f, 0.4f, 0.9f};
constexpr Color PLANK{0.85f, 0.6f, 0.35f};
constexpr Color COIN{1.0f, 0.85f, 0.1f};
constexpr Color FUEL{1.0f, 0.3f, 0.2f};
constexpr Color CAMERA{1.0f, 1.0f, 1.0f, 0.5f};

// Gives the corners without repeating the first one; outline() closes the shape. With n = 4 and a
// radius of 18 the offsets are (18, 0), (0, 18), (-18, 0) and (0, -18), a diamond, which tells
// fuel cans from the rounder coins.
std::vector<Vec2> ring(Vec2 c, double r, int n = 24) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

void outline(Renderer& r, std::span<const Vec2> pts, Color color, double width = 2.0) {
    r.draw_polyline(pts, {.width = width, .color = color, .feather = 1.0, .closed = true});
}

void line(Renderer& r, Vec2 a, Vec2 b, Color color, double width = 2.0) {
    const std::array<Vec2, 2> pts{a, b};
    r.draw_polyline(pts, {.width = width, .color = color, .feather = 1.0});
}

// With y pointing down a positive angle turns clockwise on the screen: (1, 0) turned by a quarter
// becomes (0, 1), straight down.
Vec2 rotate(Vec2 v, double a) {
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

}  // namespace

void PhysicsMonitor::draw(Renderer& renderer, Font& font, const Race& race, double zoom) {
    renderer.set_camera({race.car().position(), zoom});
    renderer.set_space(Space::World);
    draw_world(renderer, race, zoom);
    draw_car(renderer, race);
    renderer.set_space(Space::Screen);
    draw_figures(renderer, font, race);
}

void PhysicsMonitor::draw_world(Renderer& r, const Race& race, double zoom) {
    const Vec2 c = race.car().position();
    // Half the extent in view, in world units. At zoom 0.5 the factor is 1, so the view reaches a
    // whole CAMERA_AREA to each side of the car; the items below are skipped by this same width.
    const Vec2 half = PhysicsMonitor::CAMERA_AREA * (0.5 / zoom);
    std::vector<Vec2> ground;
    // The first sample is rounded down to a multiple of the terrain step. The samples then fall on
    // the same ground points while the car moves; starting at the view's edge would make the line
    // waver.
    for (double x = std::floor((c.x - half.x) / Terrain::STEP) * Terrain::STEP; x <= c.x + half.x;
         x += Terrain::STEP)
        ground.push_back({x, race.terrain().height_at(x)});
    r.draw_polyline(ground, {.width = 3.0, .color = GROUND, .feather = 1.0});

    for (const Bridge& b : race.bridges()) {
        if (!b.alive()) continue;
        for (int i = 0; i < b.planks(); ++i) {
            const PlankLook& look = b.plank_look(i);
            const Vec2 p = b.plank_position(i);
            const double a = b.plank_angle(i);
            // half_width is a half already, while height is the full measure and has to be halved.
            const double hw = look.half_width, hh = look.height * 0.5;
            // The corners go round the box in order, as a closed outline needs, and are turned
            // about the plank's centre before being moved into place.
            const std::array<Vec2, 4> box{p + rotate({-hw, -hh}, a), p + rotate({hw, -hh}, a),
                                          p + rotate({hw, hh}, a), p + rotate({-hw, hh}, a)};
            outline(r, box, PLANK);
        }
        for (int end = 0; end < 2; ++end) outline(r, b.post(end), PLANK);
        // Joins the centres of neighbouring planks, one line fewer than there are planks; a single
        // plank gets none.
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(b.planks()); ++i)
            line(r, b.plank_position(static_cast<int>(i)),
                 b.plank_position(static_cast<int>(i) + 1), JOINT, 1.0);
    }
    for (const CoinItem& coin : race.items().coins())
        if (!coin.taken && std::abs(coin.pos.x - c.x) < half.x)
            outline(r, ring(coin.pos, 12, 12), COIN);
    for (const FuelItem& can : race.items().fuel())
        if (!can.taken && std::abs(can.pos.x - c.x) < half.x)
            outline(r, ring(can.pos, 18, 4), FUEL, 3.0);
    for (double cp : race.checkpoints())
        if (std::abs(cp - c.x) < half.x)
            line(r, {cp, race.terrain().height_at(cp)}, {cp, race.terrain().height_at(cp) - 200},
                 JOINT);

    // The area the view covers at zoom 1, drawn at that size whatever the monitor's zoom. Dividing
    // the line width by the zoom keeps it two pixels thick: at zoom 0.5 it is 4 units wide.
    const Vec2 cam = PhysicsMonitor::CAMERA_AREA * 0.5;
    const std::array<Vec2, 4> area{c - cam, Vec2{c.x + cam.x, c.y - cam.y}, c + cam,
                                   Vec2{c.x - cam.x, c.y + cam.y}};
    outline(r, area, CAMERA, 2.0 / zoom);
}

void PhysicsMonitor::draw_car(Renderer& r, const Race& race) {
    const Vehicle& car = race.car();
    const PhysicsWorld& w = race.world();
    std::vector<Vec2> poly;
    // The points are in the chassis's own frame and are carried into the world with its position
    // and angle. An entry that is not a pair of numbers is left out, and its neighbours are joined
    // directly.
    for (const Json& p : jarray(car.def(), "poly"))
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
            poly.push_back(w.world_point(car.chassis(), {p[0].get<double>(), p[1].get<double>()}));
    outline(r, poly, car.dead() ? TOUCH : BODY, 3.0);
    const Vec2 com = w.world_center(car.chassis());
    outline(r, ring(com, 4, 8), BODY);

    for (int i = 0; i < 2; ++i) {
        const BodyId wheel = car.wheel(i);
        const Vec2 centre = w.position(wheel);
        const double radius = car.params().radius;
        outline(r, ring(centre, radius), car.wheel_contact(i) ? TOUCH : BODY, 3.0);
        // A spoke from the centre to the rim; without it a turning wheel would look the same as a
        // still one.
        line(r, centre, centre + rotate({radius, 0.0}, w.angle(wheel)), BODY);
        // The line runs from the mount on the chassis to the wheel's centre, so its length shows
        // how far the suspension is stretched.
        line(r, w.world_point(car.chassis(), car.mount_pos(i)), centre, JOINT, 3.0);
        // The mark sits straight below the centre, also on a slope; it tells that the wheel
        // touches, not the exact point.
        if (car.wheel_contact(i)) outline(r, ring(centre + Vec2{0.0, radius}, 5, 8), TOUCH, 4.0);
    }
    // The size test also covers a car whose definition gives no helmet pair: no head is drawn
    // then.
    const Json helmet = jarray(car.def(), "helmet");
    if (helmet.size() == 2 && helmet[0].is_number() && helmet[1].is_number())
        outline(
            r,
            ring(w.world_point(car.chassis(), {helmet[0].get<double>(), helmet[1].get<double>()}),
                 Vehicle::HEAD_RADIUS, 16),
            HEAD, 2.0);
}

void PhysicsMonitor::draw_figures(Renderer& r, Font& font, const Race& race) {
    const Vehicle& car = race.car();
    char text[512];
    // The arguments have to keep the order and types of the format. snprintf cuts the text to the
    // buffer and ends it with a null, so a very long map id costs the last figures and does not
    // overrun. Wheel 0 is the rear one and wheel 1 the front.
    std::snprintf(text, sizeof text,
                  "%s  %.1f m  %.2f s\nspeed %.1f km/h   fuel %.0f %%   nitro %.0f\nair %.2f s%s   "
                  "contacts rear %s front %s%s\n"
                  "angle %.2f rad   spin %.2f rad/s   bodies %zu",
                  race.map_id().c_str(), race.dist(), race.run_time(), car.speed_kmh(),
                  race.fuel_fraction() * 100.0, car.nitro, car.air_time,
                  car.airborne ? " (airborne)" : "", car.wheel_contact(0) ? "yes" : "no",
                  car.wheel_contact(1) ? "yes" : "no", car.dead() ? "   CRASHED" : "", car.angle(),
                  race.world().angular_velocity(car.chassis()), race.world().body_count());
    r.draw_text(font, text, {24, 20}, {.size = 24.0f}, Color::white());
}

}  // namespace tarvenza
