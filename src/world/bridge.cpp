#include "world/bridge.h"

#include <cmath>
#include <numbers>

#include "world/art_colors.h"
#include "world/terrain.h"

namespace tarvenza {

namespace {
// The planks start and end a little inside the ground on both sides.
constexpr double OVERLAP = 0.7 * Bridge::PLANK;
constexpr double ANCHOR_DEPTH = 3.0;
// The walls of a gap are splines through points 3 m apart, so a wall can go on rising for up
// to a point spacing past the gap's end. An anchor on such a face would leave the car a
// step up off the deck: each anchor moves out to where its bank stops rising this steeply.
constexpr double LIP_RISE = 0.36;    // px of rise per px of run, 20°, that still counts as a wall
constexpr double LIP_REACH = 300.0;  // px an anchor may move out, two point spacings
// Box2D holds each pin only to within its slop (a quarter pixel here), and a chain of pins
// adds those up: on pins alone a deck hangs several times its sag at rest, sways for ever, and
// sinks metres under a car twenty times a plank's mass, until the far bank stands before the
// car as a wall. So each plank also hangs on two stays, rods from each anchor to its centre
// as built. Pins and stays agree at the built sag, so the deck comes to rest there and
// sleeps until something touches it; under the car it gives only what the joints yield.
// The stays are rods rather than ropes that only go taut: far from the world's origin a
// float cannot tell a taut rope from a slack one, and the deck would creep for ever.
constexpr double FREE_BEHIND = 8000.0;
constexpr Color DEFAULT_WOOD{0.55f, 0.36f, 0.2f, 1.0f};

// How far the deck hangs below the straight line at fraction u of the span.
double sag_at(double u) { return 4.0 * Bridge::SAG * u * (1.0 - u); }

// From x, walks away from the gap (dir −1 before it, +1 after it) while the ground keeps
// rising steeply that way.
double lip_x(const Terrain& terrain, double x, double dir) {
    const double step = dir * Terrain::STEP;
    for (double walked = 0.0; walked < LIP_REACH; walked += Terrain::STEP) {
        if (terrain.height_at(x) - terrain.height_at(x + step) <= LIP_RISE * Terrain::STEP) break;
        x += step;
    }
    return x;
}

void add_stay(PhysicsWorld& world, BodyId anchor, Vec2 from, BodyId plank, Vec2 at) {
    DistanceJointDef stay;
    stay.a = anchor;
    stay.b = plank;
    stay.anchor_a = from;
    stay.anchor_b = at;
    stay.min_length = stay.max_length = (at - from).length();
    world.create_distance(stay);
}
}  // namespace

int Bridge::plank_count(double span_px) {
    return std::max(MIN_PLANKS, static_cast<int>(std::ceil(span_px / PLANK)));
}

Bridge Bridge::build(PhysicsWorld& world, const Terrain& terrain, double x0, double x1,
                     const Json& art) {
    Bridge bridge(world);
    const double xa = lip_x(terrain, x0 - OVERLAP, -1.0);
    const double xb = lip_x(terrain, x1 + OVERLAP, 1.0);
    bridge.a_ = {xa, terrain.height_at(xa) + ANCHOR_DEPTH};
    bridge.b_ = {xb, terrain.height_at(xb) + ANCHOR_DEPTH};
    const Vec2 a = bridge.a_;
    const int n = plank_count((bridge.b_ - a).length());
    const Vec2 seg = (bridge.b_ - a) / n;

    BodyDef anchor_def;
    anchor_def.type = BodyType::Static;
    anchor_def.position = a;  // its pins' anchors stay small numbers, however far the bridge
    bridge.anchor_ = ScopedBody(world, world.create_body(anchor_def));

    const Color wood = art_color(art, "bridge_wood", DEFAULT_WOOD);
    bridge.post_color_ = darkened(wood, 0.35);
    FixtureDef fd;
    fd.friction = GroundLook::from_art(art).friction;
    fd.restitution = 0.0;
    fd.category = layer::WORLD;
    fd.mask = layer::CHASSIS | layer::WHEELS;  // not the terrain, not the other planks

    BodyId previous = bridge.anchor_.id();
    for (int i = 0; i < n; ++i) {
        const double u = (i + 0.5) / n;
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.position = a + seg * (i + 0.5) + Vec2{0.0, sag_at(u)};
        def.angle = seg.angle();
        def.angular_damping = 3.0;
        def.linear_damping = 0.8;
        // The deck is built where it rests, so it starts asleep: the first wheel wakes it.
        def.awake = false;
        const BodyId plank = world.create_body(def);
        world.add_box(plank, {}, {(seg.length() - 3.0) / 2.0, THICK / 2.0}, 0.0, fd);
        world.set_mass(plank, PLANK_MASS);
        add_stay(world, bridge.anchor_.id(), a, plank, def.position);
        add_stay(world, bridge.anchor_.id(), bridge.b_, plank, def.position);
        bridge.planks_.emplace_back(world, plank);
        bridge.looks_.push_back({seg.length() / 2.0 - 2.5, THICK,
                                 lightened(wood, 0.08 * (i % 3) - 0.06), darkened(wood, 0.5)});

        const double t = static_cast<double>(i) / n;
        RevoluteJointDef pin;
        pin.a = previous;
        pin.b = plank;
        pin.anchor = a + seg * i + Vec2{0.0, sag_at(t)};
        bridge.pins_.push_back(world.create_revolute(pin));
        previous = plank;
    }
    RevoluteJointDef last;
    last.a = previous;
    last.b = bridge.anchor_.id();
    last.anchor = bridge.b_;
    bridge.pins_.push_back(world.create_revolute(last));
    return bridge;
}

Vec2 Bridge::plank_position(int i) const { return world_->position(plank(i)); }

double Bridge::plank_angle(int i) const { return world_->angle(plank(i)); }

bool Bridge::update(Vec2 camera) {
    if (!alive()) return false;
    // Only a camera that has passed the whole bridge frees it, never one that drove back.
    if (camera.x - a_.x > FREE_BEHIND && camera.x > b_.x) {
        planks_.clear();
        pins_.clear();
        anchor_.reset();
        return false;
    }
    return true;
}

void Bridge::handrail(std::vector<Vec2>& out) const {
    const int n = planks();
    out.assign(1, a_ + Vec2{0.0, -66.0});
    for (int i = 0; i < n; ++i)
        out.push_back(plank_position(i) +
                      Vec2{0.0, -50.0 + 8.0 * std::sin(std::numbers::pi * (i + 0.5) / n)});
    out.push_back(b_ + Vec2{0.0, -66.0});
}

void Bridge::low_rope(std::vector<Vec2>& out) const {
    out.assign(1, a_ + Vec2{0.0, -2.0});
    for (int i = 0; i < planks(); ++i) out.push_back(plank_position(i));
    out.push_back(b_ + Vec2{0.0, -2.0});
}

std::array<Vec2, 4> Bridge::post(int end) const {
    const Vec2 at = end == 0 ? a_ : b_;
    return {at + Vec2{-6.0, 30.0}, at + Vec2{6.0, 30.0}, at + Vec2{5.0, -70.0},
            at + Vec2{-5.0, -70.0}};
}

}  // namespace tarvenza
