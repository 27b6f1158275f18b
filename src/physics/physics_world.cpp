/*
 * Runs a Box2D world behind ids and pixel units. A typical call looks its id up in a slot table,
 * refuses a dead id or a number that no float holds, converts to metres and calls Box2D; readings
 * come back the other way. Points in the world also pass through Impl's origin, which
 * shift_origin() moves, while velocities, forces and body-local points do not. Sensor contacts
 * collect during step() and stay readable until the next one. Destroying an object takes its id
 * out of the table before Box2D frees the memory, because the table reads its index from the
 * object.
 */
#include "physics/physics_world.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "physics/convex_split.h"
#include "platform/base/units.h"

namespace tarvenza {
namespace {

// The one place where pixels become metres and back. Forces and impulses are mass times a
// length rate, so they scale like lengths; torques and inertia like length squared; linear
// stiffness and damping are force per length (or per speed) and do not change at all.
constexpr double PPM = PIXELS_PER_METRE;
// Also the shortest edge and the smallest half side of a box that is accepted.
constexpr double MIN_CHAIN_STEP = 0.5;  // px

// Divided first and narrowed to float last, so the rounding happens once.
b2Vec2 to_m(Vec2 v) { return {static_cast<float>(v.x / PPM), static_cast<float>(v.y / PPM)}; }
Vec2 to_px(b2Vec2 v) { return {v.x * PPM, v.y * PPM}; }
float len_m(double px) { return static_cast<float>(px / PPM); }
float torque_m(double px) { return static_cast<float>(px / (PPM * PPM)); }
// An axis without length becomes (0, 1), so the joints that use this are not handed a zero axis.
Vec2 unit(Vec2 v) {
    const Vec2 n = v.normalized();
    return n.length_squared() > 0.0 ? n : Vec2{0.0, 1.0};
}

// Box2D works in floats and asserts on what is not finite there, or loops on it: a value
// beyond a float's reach (1e39 is finite as a double) is refused at this border, and so
// are NaN and infinity. Callers hold their numbers first, so a refusal is a caller's fault:
// debug and sanitizer builds say so on stdout.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
constexpr bool LOUD_REFUSALS = true;
#else
constexpr bool LOUD_REFUSALS = false;
#endif
constexpr double FLOAT_MAX = std::numeric_limits<float>::max();

bool fits(double v) { return std::abs(v) <= FLOAT_MAX; }  // false for NaN
bool fits(Vec2 v) { return fits(v.x) && fits(v.y); }
// Density is tested after scaling, because that product is what attach() passes on: a density that
// fits a float may no longer fit once multiplied.
bool fits(const FixtureDef& d) {
    return fits(d.friction) && fits(d.restitution) && fits(d.density * PPM * PPM);
}

// Each value picks its own fits() overload and the test stops at the first that fails, so a
// refused call prints at most one line.
template <typename... Values>
bool all_fit(const char* call, const Values&... values) {
    if ((fits(values) && ...)) return true;
    if constexpr (LOUD_REFUSALS) std::printf("PHYSICS %s refused a number no float holds\n", call);
    return false;
}

b2BodyType to_b2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    // Reached by Dynamic and by any value outside the enum. Leaving out a default label lets
    // compilers warn when an enumerator is added and not handled.
    return b2_dynamicBody;
}

// A table of live Box2D objects with generation-checked ids; the slot index rides in the
// object's user data so callbacks find their way back.
template <typename T, typename Id>
class Slots {
public:
    // A slot outlives the objects put in it: ptr is null while it is free, and the generation
    // tells one occupant from the next.
    struct Slot {
        T* ptr = nullptr;
        std::uint32_t generation = 1;
        std::uint64_t tag = 0;
    };

    // The most recently freed slot is reused first. id_of(), tag_of() and remove() all depend on
    // the index written into the user data here, so nothing else may overwrite it.
    Id add(T* ptr, std::uint64_t tag = 0) {
        std::uint32_t index;
        if (free_.empty()) {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        } else {
            index = free_.back();
            free_.pop_back();
        }
        slots_[index].ptr = ptr;
        slots_[index].tag = tag;
        ptr->GetUserData().pointer = index;
        ++live_;
        return {index, slots_[index].generation};
    }
    T* get(Id id) const {
        if (!id.valid() || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        // Say slot 3 held generation 1 and was freed, making it 2. The old id {3, 1} no longer
        // matches and gives null, even once another object has moved in.
        return s.generation == id.generation ? s.ptr : nullptr;
    }
    // For live objects only: the pointer is read and the slot is not checked to still hold it.
    Id id_of(T* ptr) const {
        const auto index = static_cast<std::uint32_t>(ptr->GetUserData().pointer);
        return {index, slots_[index].generation};
    }
    std::uint64_t tag_of(T* ptr) const { return slots_[ptr->GetUserData().pointer].tag; }
    // Idempotent: Box2D may say goodbye to an object we already let go of.
    void remove(T* ptr) {
        const auto index = static_cast<std::uint32_t>(ptr->GetUserData().pointer);
        Slot& s = slots_[index];
        // destroy_body() removes fixtures and joints itself and Box2D then announces them again.
        // Without this check the slot would enter the free list twice and be given to two objects.
        if (s.ptr != ptr) return;
        s.ptr = nullptr;
        // On wrap-around 0 is skipped, so no live object ever has generation 0.
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(index);
        --live_;
    }
    std::size_t live() const { return live_; }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace

// Holds the world and the id tables, and is itself the filter and the listeners Box2D calls back,
// so those calls reach the tables directly.
struct PhysicsWorld::Impl : b2ContactFilter, b2ContactListener, b2DestructionListener {
    b2World world{b2Vec2_zero};
    Slots<b2Body, BodyId> bodies;
    Slots<b2Fixture, FixtureId> fixtures;
    Slots<b2Joint, JointId> joints;
    std::vector<SensorEvent> events;
    Vec2 origin{};  // world px of Box2D's (0, 0)

    // World pixels to Box2D's metres about the origin, and back.
    b2Vec2 local_m(Vec2 world_px) const { return to_m(world_px - origin); }
    Vec2 world_px(b2Vec2 local) const { return to_px(local) + origin; }

    Impl() {
        world.SetContactFilter(this);
        world.SetContactListener(this);
        world.SetDestructionListener(this);
    }

    // Either side's mask holding the other's category is enough (see the header).
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Box2D's default filter wants both masks to agree and honours group indices; this one
        // replaces it and ignores groups. Category 1 with mask 2 meets category 2 with mask 0,
        // because the first side accepts.
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        return (fa.maskBits & fb.categoryBits) != 0 || (fb.maskBits & fa.categoryBits) != 0;
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // Two sensors that touch give two events, one seen from each side. Only the beginning of a
        // contact is recorded.
        if (a->IsSensor()) record(a, b);
        if (b->IsSensor()) record(b, a);
    }
    // Ids, category and tag are copied at once, so an event stays readable after its body is
    // destroyed, though its ids may be dead by then.
    void record(b2Fixture* sensor, b2Fixture* other) {
        events.push_back({fixtures.id_of(sensor), bodies.id_of(sensor->GetBody()),
                          fixtures.id_of(other), bodies.id_of(other->GetBody()),
                          other->GetFilterData().categoryBits, bodies.tag_of(other->GetBody())});
    }

    // Box2D calls these when destroying a body takes its joints and fixtures along. Destroying a
    // joint or fixture directly does not, so those methods update the tables themselves.
    void SayGoodbye(b2Joint* joint) override { joints.remove(joint); }
    void SayGoodbye(b2Fixture* fixture) override { fixtures.remove(fixture); }

    b2Body* body(BodyId id) const { return bodies.get(id); }

    // Box2D clones the shape, so callers may pass one from their stack.
    FixtureId attach(b2Body* b, const b2Shape& shape, const FixtureDef& def) {
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = static_cast<float>(def.friction);
        fd.restitution = static_cast<float>(def.restitution);
        // Density is mass per area: a square metre holds PPM squared square pixels, so scaling up
        // keeps the mass equal to the given density times the area in pixels.
        fd.density = static_cast<float>(def.density * PPM * PPM);
        fd.isSensor = def.sensor;
        fd.filter.categoryBits = def.category;
        fd.filter.maskBits = def.mask;
        return fixtures.add(b->CreateFixture(&fd));
    }

    JointId make(const b2JointDef& def) { return joints.add(world.CreateJoint(&def)); }
};

// Goes through set_gravity(), so a refused gravity leaves the world at zero.
PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl_(std::make_unique<Impl>()) { set_gravity(gravity); }

// Box2D frees its objects with the world; the slot tables go with it.
PhysicsWorld::~PhysicsWorld() {
    // Impl's tables are destroyed before its world, as members go in reverse order. Detaching the
    // listeners first means no callback can reach a table that is gone.
    impl_->world.SetDestructionListener(nullptr);
    impl_->world.SetContactListener(nullptr);
}

void PhysicsWorld::set_gravity(Vec2 gravity) {
    if (all_fit("set_gravity", gravity)) impl_->world.SetGravity(to_m(gravity));
}
Vec2 PhysicsWorld::gravity() const { return to_px(impl_->world.GetGravity()); }

void PhysicsWorld::step(double dt) {
    // Cleared even when the time step is then refused, so old events are not read twice.
    impl_->events.clear();
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0) || !all_fit("step", dt)) return;
    impl_->world.Step(static_cast<float>(dt), velocity_iterations, position_iterations);
}

// The span looks into the list that step() clears and refills, so it must not be kept across a
// step.
std::span<const SensorEvent> PhysicsWorld::sensor_events() const { return impl_->events; }

// Takes the new origin itself, not an offset: from (1000, 0) to (1500, 0) Box2D is shifted by 500
// px. Its coordinates and the stored origin must change together, so that world positions read the
// same before and after apart from float rounding; hence a locked world changes neither.
void PhysicsWorld::shift_origin(Vec2 new_origin) {
    if (!all_fit("shift_origin", new_origin) || impl_->world.IsLocked()) return;
    impl_->world.ShiftOrigin(to_m(new_origin - impl_->origin));
    impl_->origin = new_origin;
}

Vec2 PhysicsWorld::origin() const { return impl_->origin; }

BodyId PhysicsWorld::create_body(const BodyDef& def) {
    if (!all_fit("create_body", def.position, def.angle, def.linear_velocity, def.angular_velocity,
                 def.linear_damping, def.angular_damping, def.gravity_scale))
        return {};
    b2BodyDef bd;
    bd.type = to_b2(def.type);
    // Only the position depends on the origin; velocities are differences and need the scale
    // alone.
    bd.position = impl_->local_m(def.position);
    bd.angle = static_cast<float>(def.angle);
    bd.linearVelocity = to_m(def.linear_velocity);
    bd.angularVelocity = static_cast<float>(def.angular_velocity);
    bd.linearDamping = static_cast<float>(def.linear_damping);
    bd.angularDamping = static_cast<float>(def.angular_damping);
    bd.gravityScale = static_cast<float>(def.gravity_scale);
    bd.bullet = def.bullet;
    bd.fixedRotation = def.fixed_rotation;
    bd.allowSleep = def.allow_sleep;
    bd.awake = def.awake;
    // The tag is kept in the slot, since the body's user data already holds the slot index.
    return impl_->bodies.add(impl_->world.CreateBody(&bd), def.tag);
}

void PhysicsWorld::destroy_body(BodyId body) {
    b2Body* b = impl_->body(body);
    // Box2D is locked while it steps, and bodies cannot be destroyed then; the call is dropped and
    // the body stays alive.
    if (!b || impl_->world.IsLocked()) return;
    // Fixtures and joints are let go of one by one, whether or not Box2D says goodbye.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) impl_->fixtures.remove(f);
    for (b2JointEdge* e = b->GetJointList(); e; e = e->next) impl_->joints.remove(e->joint);
    // Must come before DestroyBody(), because remove() reads the slot index out of the body.
    impl_->bodies.remove(b);
    impl_->world.DestroyBody(b);
}

bool PhysicsWorld::alive(BodyId body) const { return impl_->body(body) != nullptr; }
std::size_t PhysicsWorld::body_count() const { return impl_->bodies.live(); }

FixtureId PhysicsWorld::add_circle(BodyId body, Vec2 center, double radius, const FixtureDef& def) {
    b2Body* b = impl_->body(body);
    // The negated comparison also refuses a NaN radius.
    if (!b || !(radius > 0.0) || !all_fit("add_circle", center, radius, def)) return {};
    b2CircleShape shape;
    // Relative to the body, so it is scaled but not moved by the origin.
    shape.m_p = to_m(center);
    shape.m_radius = len_m(radius);
    return impl_->attach(b, shape, def);
}

FixtureId PhysicsWorld::add_box(BodyId body, Vec2 center, Vec2 half_size, double angle,
                                const FixtureDef& def) {
    b2Body* b = impl_->body(body);
    // Half sides under half a pixel are refused, so the thinnest box is one pixel across. NaN
    // fails these comparisons too.
    if (!b || !(half_size.x >= MIN_CHAIN_STEP) || !(half_size.y >= MIN_CHAIN_STEP) ||
        !all_fit("add_box", center, half_size, angle, def))
        return {};
    b2PolygonShape shape;
    shape.SetAsBox(len_m(half_size.x), len_m(half_size.y), to_m(center), static_cast<float>(angle));
    return impl_->attach(b, shape, def);
}

// One outline may become several fixtures, and a later change of friction or filter has to go to
// each id returned. The result is empty when the body is dead or the outline yields no piece.
std::vector<FixtureId> PhysicsWorld::add_polygon(BodyId body, std::span<const Vec2> points,
                                                 const FixtureDef& def) {
    std::vector<FixtureId> out;
    b2Body* b = impl_->body(body);
    if (!b || !all_fit("add_polygon", def)) return out;
    // Every point is checked before the first fixture is made, so a bad number leaves the body
    // untouched instead of half built.
    for (const Vec2 p : points)
        if (!all_fit("add_polygon", p)) return out;
    for (const std::vector<Vec2>& piece : ConvexSplit::pieces(points)) {
        // The array fits because a piece has at most ConvexSplit::MAX_POINTS corners; raising that
        // above Box2D's limit would overrun it.
        b2Vec2 verts[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < piece.size(); ++i) verts[i] = to_m(piece[i]);
        b2PolygonShape shape;
        shape.Set(verts,
                  static_cast<int>(piece.size()));  // pieces are clean, so no weld degenerates
        out.push_back(impl_->attach(b, shape, def));
    }
    return out;
}

// Box2D chains collide on one side only, so the order of the points decides which side is solid.
// add_edge() makes a segment that is solid on both.
FixtureId PhysicsWorld::add_chain(BodyId body, std::span<const Vec2> points,
                                  const FixtureDef& def) {
    b2Body* b = impl_->body(body);
    if (!b || !all_fit("add_chain", def)) return {};
    std::vector<b2Vec2> verts;
    Vec2 last;
    for (Vec2 p : points) {
        if (!all_fit("add_chain", p)) return {};
        // Compared with the last point kept: x = 0, 0.3, 0.6 keeps 0 and 0.6. Box2D asserts on
        // chain vertices that lie almost on top of each other.
        if (!verts.empty() && (p - last).length() < MIN_CHAIN_STEP) continue;
        verts.push_back(to_m(p));
        last = p;
    }
    if (verts.size() < 2) return {};
    // Ghost vertices continue the end segments straight on, so nothing catches on the ends.
    const b2Vec2 prev = verts[0] + (verts[0] - verts[1]);
    // For vertices (0,0) and (1,0) the ghosts are (-1,0) and (2,0).
    const b2Vec2 next = verts.back() + (verts.back() - verts[verts.size() - 2]);
    b2ChainShape shape;
    shape.CreateChain(verts.data(), static_cast<int>(verts.size()), prev, next);
    return impl_->attach(b, shape, def);
}

FixtureId PhysicsWorld::add_edge(BodyId body, Vec2 a, Vec2 b, const FixtureDef& def) {
    b2Body* bd = impl_->body(body);
    if (!bd || !all_fit("add_edge", a, b, def) || (b - a).length() < MIN_CHAIN_STEP) return {};
    b2EdgeShape shape;
    shape.SetTwoSided(to_m(a), to_m(b));
    return impl_->attach(bd, shape, def);
}

void PhysicsWorld::destroy_fixture(FixtureId fixture) {
    b2Fixture* f = impl_->fixtures.get(fixture);
    if (!f || impl_->world.IsLocked()) return;
    // Taken out of the table first, since the fixture's memory, and the slot index in it, is gone
    // after the next line.
    impl_->fixtures.remove(f);
    f->GetBody()->DestroyFixture(f);
}

BodyId PhysicsWorld::body_of(FixtureId fixture) const {
    b2Fixture* f = impl_->fixtures.get(fixture);
    return f ? impl_->bodies.id_of(f->GetBody()) : BodyId{};
}

// Writes into the live shape without telling the body, so the body's mass stays as it was; a
// caller that wants it to follow the radius must set it.
void PhysicsWorld::set_circle(FixtureId fixture, Vec2 center, double radius) {
    b2Fixture* f = impl_->fixtures.get(fixture);
    if (!f || f->GetType() != b2Shape::e_circle || !(radius > 0.0) ||
        !all_fit("set_circle", center, radius))
        return;
    auto* circle = static_cast<b2CircleShape*>(f->GetShape());
    circle->m_p = to_m(center);
    circle->m_radius = len_m(radius);
}

// A dead id or a fixture that is not a circle gives a default CircleShape.
CircleShape PhysicsWorld::circle(FixtureId fixture) const {
    const b2Fixture* f = impl_->fixtures.get(fixture);
    if (!f || f->GetType() != b2Shape::e_circle) return {};
    const auto* shape = static_cast<const b2CircleShape*>(f->GetShape());
    return {to_px(shape->m_p), shape->m_radius * PPM};
}

void PhysicsWorld::set_friction(FixtureId fixture, double friction) {
    // Box2D mixes friction when a contact is created, so contacts that already exist keep their
    // old value.
    if (b2Fixture* f = impl_->fixtures.get(fixture); f && all_fit("set_friction", friction))
        f->SetFriction(static_cast<float>(friction));
}

void PhysicsWorld::set_filter(FixtureId fixture, std::uint16_t category, std::uint16_t mask) {
    b2Fixture* f = impl_->fixtures.get(fixture);
    if (!f) return;
    // Starts from the current filter so that its group index is kept. SetFilterData() also makes
    // Box2D filter the existing contacts again.
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = category;
    filter.maskBits = mask;
    f->SetFilterData(filter);
}

// Worked out from the fixtures and not from the body's own mass, so it gives the shapes' values
// even after set_mass_data() has replaced them.
MassData PhysicsWorld::shape_mass_data(BodyId body) const {
    const b2Body* b = impl_->body(body);
    if (!b) return {};
    double mass = 0.0, inertia_origin = 0.0;
    b2Vec2 moment{0.0f, 0.0f};
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() <= 0.0f) continue;
        b2MassData md;
        f->GetMassData(&md);
        mass += md.mass;
        moment += md.mass * md.center;
        inertia_origin += md.I;
    }
    // No fixture with density means no mass to divide by, so all values are zero.
    if (mass <= 0.0) return {};
    const b2Vec2 c{static_cast<float>(moment.x / mass), static_cast<float>(moment.y / mass)};
    // The parallel axis theorem moves the inertia from the body origin to the centre of mass. Two
    // point masses of 1 at x = 0 and x = 2 have 4 about the origin; the centre is x = 1, and 4 - 2
    // * 1 leaves 2.
    const double inertia_center = inertia_origin - mass * b2Dot(c, c);
    return {mass, to_px(c), inertia_center * PPM * PPM};
}

MassData PhysicsWorld::mass_data(BodyId body) const {
    const b2Body* b = impl_->body(body);
    if (!b) return {};
    b2MassData md;
    b->GetMassData(&md);
    // Box2D reports inertia about the body origin; the subtraction moves it to the centre of mass,
    // which is what MassData holds here and what set_mass_data() takes back.
    return {md.mass, to_px(md.center), (md.I - md.mass * b2Dot(md.center, md.center)) * PPM * PPM};
}

// Box2D recomputes the mass from the shapes when a fixture with density is added, so call this
// after the last one. It has no effect on bodies that are not dynamic.
void PhysicsWorld::set_mass_data(BodyId body, const MassData& data) {
    b2Body* b = impl_->body(body);
    if (!b || !(data.mass > 0.0) || !(data.inertia >= 0.0) ||
        !all_fit("set_mass_data", data.mass, data.center, data.inertia))
        return;
    b2MassData md;
    md.mass = static_cast<float>(data.mass);
    md.center = to_m(data.center);
    // Box2D wants the inertia about the body origin.
    md.I = torque_m(data.inertia) + md.mass * b2Dot(md.center, md.center);
    b->SetMassData(&md);
}

// Keeps the centre the shapes give, so only the amount changes.
void PhysicsWorld::set_mass(BodyId body, double mass) {
    set_mass(body, mass, shape_mass_data(body).center);
}

void PhysicsWorld::set_mass(BodyId body, double mass, Vec2 center) {
    const MassData shape = shape_mass_data(body);
    const double scale = shape.mass > 0.0 ? mass / shape.mass : 0.0;
    // Scales the shapes' inertia with the mass, then adds the cost of moving the centre. Shapes of
    // mass 2 and inertia 8, set to mass 4 with the centre 3 px away, give 8 * 2 + 4 * 9 = 52.
    // Without shape mass only the second part remains.
    set_mass_data(body, {mass, center,
                         shape.inertia * scale + mass * (center - shape.center).length_squared()});
}

double PhysicsWorld::mass(BodyId body) const {
    const b2Body* b = impl_->body(body);
    return b ? b->GetMass() : 0.0;
}

// The body's own origin, which is not its centre of mass when that is offset; world_center() gives
// the latter. Like the other readings, a dead id gives zero, so use alive() to tell the two apart.
Vec2 PhysicsWorld::position(BodyId body) const {
    const b2Body* b = impl_->body(body);
    return b ? impl_->world_px(b->GetPosition()) : Vec2{};
}
double PhysicsWorld::angle(BodyId body) const {
    const b2Body* b = impl_->body(body);
    return b ? b->GetAngle() : 0.0;
}
Vec2 PhysicsWorld::world_center(BodyId body) const {
    const b2Body* b = impl_->body(body);
    return b ? impl_->world_px(b->GetWorldCenter()) : Vec2{};
}
Vec2 PhysicsWorld::linear_velocity(BodyId body) const {
    const b2Body* b = impl_->body(body);
    return b ? to_px(b->GetLinearVelocity()) : Vec2{};
}
double PhysicsWorld::angular_velocity(BodyId body) const {
    const b2Body* b = impl_->body(body);
    return b ? b->GetAngularVelocity() : 0.0;
}
// Rotates and moves a body-local point into the world, then adds the origin; local_point() is the
// exact reverse path.
Vec2 PhysicsWorld::world_point(BodyId body, Vec2 local) const {
    const b2Body* b = impl_->body(body);
    return b ? impl_->world_px(b->GetWorldPoint(to_m(local))) : Vec2{};
}
Vec2 PhysicsWorld::local_point(BodyId body, Vec2 world) const {
    const b2Body* b = impl_->body(body);
    return b ? to_px(b->GetLocalPoint(impl_->local_m(world))) : Vec2{};
}
// A direction is only rotated: no origin and no pixel scale, so a unit vector stays a unit vector.
Vec2 PhysicsWorld::world_vector(BodyId body, Vec2 local) const {
    const b2Body* b = impl_->body(body);
    if (!b) return {};
    const b2Vec2 v =
        b->GetWorldVector(b2Vec2{static_cast<float>(local.x), static_cast<float>(local.y)});
    return {v.x, v.y};
}

// Places the body at once and leaves its velocity alone; nothing on the way is hit.
void PhysicsWorld::set_transform(BodyId body, Vec2 position, double angle) {
    b2Body* b = impl_->body(body);
    if (b && all_fit("set_transform", position, angle))
        b->SetTransform(impl_->local_m(position), static_cast<float>(angle));
}
// A velocity other than zero wakes the body, and Box2D ignores the call for static bodies.
void PhysicsWorld::set_linear_velocity(BodyId body, Vec2 velocity) {
    if (b2Body* b = impl_->body(body); b && all_fit("set_linear_velocity", velocity))
        b->SetLinearVelocity(to_m(velocity));
}
// Radians per second carry no length, so there is nothing to convert.
void PhysicsWorld::set_angular_velocity(BodyId body, double velocity) {
    if (b2Body* b = impl_->body(body); b && all_fit("set_angular_velocity", velocity))
        b->SetAngularVelocity(static_cast<float>(velocity));
}
// Damping is a rate per second, the same in pixels and metres.
void PhysicsWorld::set_linear_damping(BodyId body, double damping) {
    if (b2Body* b = impl_->body(body); b && all_fit("set_linear_damping", damping))
        b->SetLinearDamping(static_cast<float>(damping));
}
void PhysicsWorld::set_angular_damping(BodyId body, double damping) {
    if (b2Body* b = impl_->body(body); b && all_fit("set_angular_damping", damping))
        b->SetAngularDamping(static_cast<float>(damping));
}
void PhysicsWorld::set_awake(BodyId body, bool awake) {
    // Putting a body to sleep also makes Box2D zero its velocities and the forces gathered so far.
    if (b2Body* b = impl_->body(body)) b->SetAwake(awake);
}

bool PhysicsWorld::awake(BodyId body) const {
    const b2Body* b = impl_->body(body);
    return b && b->IsAwake();
}

// Forces add up until the next step uses them, so a lasting push must be applied before each step.
// The true wakes a sleeping body, which would otherwise ignore the force.
void PhysicsWorld::apply_force(BodyId body, Vec2 force) {
    if (b2Body* b = impl_->body(body); b && all_fit("apply_force", force))
        b->ApplyForceToCenter(to_m(force), true);
}
// The point is in world pixels, so it passes through the origin while the force does not. Away
// from the centre of mass the force also turns the body.
void PhysicsWorld::apply_force_at(BodyId body, Vec2 force, Vec2 world_point) {
    if (b2Body* b = impl_->body(body); b && all_fit("apply_force_at", force, world_point))
        b->ApplyForce(to_m(force), impl_->local_m(world_point), true);
}
void PhysicsWorld::apply_torque(BodyId body, double torque) {
    if (b2Body* b = impl_->body(body); b && all_fit("apply_torque", torque))
        b->ApplyTorque(torque_m(torque), true);
}
// Changes the velocity at once, whatever the time step: an impulse of 10 on a mass of 2 adds 5
// px/s.
void PhysicsWorld::apply_impulse(BodyId body, Vec2 impulse) {
    if (b2Body* b = impl_->body(body); b && all_fit("apply_impulse", impulse))
        b->ApplyLinearImpulseToCenter(to_m(impulse), true);
}
void PhysicsWorld::apply_angular_impulse(BodyId body, double impulse) {
    if (b2Body* b = impl_->body(body); b && all_fit("apply_angular_impulse", impulse))
        b->ApplyAngularImpulse(torque_m(impulse), true);
}

int PhysicsWorld::contact_count(BodyId body) const {
    const b2Body* b = impl_->body(body);
    int n = 0;
    for (const b2ContactEdge* e = b ? b->GetContactList() : nullptr; e; e = e->next) {
        const b2Contact* c = e->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap, so only touching ones
        // count. Sensors are left out. A neighbour touched through two fixtures counts twice.
        if (c->IsTouching() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) ++n;
    }
    return n;
}

// Fixtures have no contact list of their own, so the body's list is searched. Sensors do count
// here, unlike in the count for a whole body.
int PhysicsWorld::contact_count(FixtureId fixture) const {
    const b2Fixture* f = impl_->fixtures.get(fixture);
    int n = 0;
    for (const b2ContactEdge* e = f ? f->GetBody()->GetContactList() : nullptr; e; e = e->next) {
        const b2Contact* c = e->contact;
        if (c->IsTouching() && (c->GetFixtureA() == f || c->GetFixtureB() == f)) ++n;
    }
    return n;
}

JointId PhysicsWorld::create_revolute(const RevoluteJointDef& def) {
    b2Body* a = impl_->body(def.a);
    b2Body* b = impl_->body(def.b);
    // Box2D asserts on a joint between a body and itself.
    if (!a || !b || a == b ||
        !all_fit("create_revolute", def.anchor, def.lower_angle, def.upper_angle, def.motor_speed,
                 def.max_motor_torque))
        return {};
    b2RevoluteJointDef jd;
    // Takes the anchor in world coordinates and the bodies' present angles as the joint's zero, so
    // place both bodies first: the limits count from that pose.
    jd.Initialize(a, b, impl_->local_m(def.anchor));
    jd.collideConnected = def.collide_connected;
    jd.enableLimit = def.enable_limit;
    jd.lowerAngle = static_cast<float>(def.lower_angle);
    jd.upperAngle = static_cast<float>(def.upper_angle);
    jd.enableMotor = def.enable_motor;
    jd.motorSpeed = static_cast<float>(def.motor_speed);
    jd.maxMotorTorque = torque_m(def.max_motor_torque);
    return impl_->make(jd);
}

JointId PhysicsWorld::create_prismatic(const PrismaticJointDef& def) {
    b2Body* a = impl_->body(def.a);
    b2Body* b = impl_->body(def.b);
    if (!a || !b || a == b ||
        !all_fit("create_prismatic", def.anchor, def.axis, def.lower, def.upper, def.motor_speed,
                 def.max_motor_force))
        return {};
    b2PrismaticJointDef jd;
    const Vec2 axis = unit(def.axis);
    // The axis is a bare direction and goes in unscaled, while limits, motor speed and motor force
    // below are lengths or scale like them.
    jd.Initialize(a, b, impl_->local_m(def.anchor),
                  b2Vec2{static_cast<float>(axis.x), static_cast<float>(axis.y)});
    jd.collideConnected = def.collide_connected;
    jd.enableLimit = def.enable_limit;
    jd.lowerTranslation = len_m(def.lower);
    jd.upperTranslation = len_m(def.upper);
    jd.enableMotor = def.enable_motor;
    jd.motorSpeed = len_m(def.motor_speed);
    jd.maxMotorForce = len_m(def.max_motor_force);
    return impl_->make(jd);
}

JointId PhysicsWorld::create_distance(const DistanceJointDef& def) {
    b2Body* a = impl_->body(def.a);
    b2Body* b = impl_->body(def.b);
    if (!a || !b || a == b ||
        !all_fit("create_distance", def.anchor_a, def.anchor_b, def.length, def.min_length,
                 def.max_length, def.stiffness, def.damping))
        return {};
    b2DistanceJointDef jd;
    jd.Initialize(a, b, impl_->local_m(def.anchor_a), impl_->local_m(def.anchor_b));
    // A negative length keeps the distance between the anchors, which Initialize() has just
    // measured.
    if (def.length >= 0.0) jd.length = len_m(def.length);
    // Set after Initialize(), which writes its own minimum and maximum and would overwrite these.
    jd.minLength = len_m(def.min_length);
    jd.maxLength = len_m(def.max_length);
    jd.stiffness = static_cast<float>(def.stiffness);
    jd.damping = static_cast<float>(def.damping);
    jd.collideConnected = def.collide_connected;
    return impl_->make(jd);
}

JointId PhysicsWorld::create_wheel(const WheelJointDef& def) {
    b2Body* a = impl_->body(def.a);
    b2Body* b = impl_->body(def.b);
    if (!a || !b || a == b ||
        !all_fit("create_wheel", def.anchor, def.anchor_b, def.axis, def.lower, def.upper,
                 def.stiffness, def.damping, def.motor_speed, def.max_motor_torque))
        return {};
    b2WheelJointDef jd;
    const Vec2 axis = unit(def.axis);
    jd.Initialize(a, b, impl_->local_m(def.anchor),
                  b2Vec2{static_cast<float>(axis.x), static_cast<float>(axis.y)});
    // Initialize() puts both anchors on the same point. Replacing the one on b lets them differ,
    // and the joint's translation then starts at their offset along the axis.
    jd.localAnchorB = b->GetLocalPoint(impl_->local_m(def.anchor_b));
    jd.enableLimit = def.enable_limit;
    jd.lowerTranslation = len_m(def.lower);
    jd.upperTranslation = len_m(def.upper);
    jd.stiffness = static_cast<float>(def.stiffness);
    jd.damping = static_cast<float>(def.damping);
    jd.enableMotor = def.enable_motor;
    // The wheel motor turns, so its speed is in radians per second; the limits above are along the
    // axis and are lengths.
    jd.motorSpeed = static_cast<float>(def.motor_speed);
    jd.maxMotorTorque = torque_m(def.max_motor_torque);
    jd.collideConnected = def.collide_connected;
    return impl_->make(jd);
}

void PhysicsWorld::destroy_joint(JointId joint) {
    b2Joint* j = impl_->joints.get(joint);
    if (!j || impl_->world.IsLocked()) return;
    // Box2D does not announce a joint destroyed directly, so the id is retired here, while the
    // joint can still be read.
    impl_->joints.remove(j);
    impl_->world.DestroyJoint(j);
}

bool PhysicsWorld::alive(JointId joint) const { return impl_->joints.get(joint) != nullptr; }

// Only distance and wheel joints have a spring; for other kinds the call does nothing. Both values
// pass unscaled.
void PhysicsWorld::set_spring(JointId joint, double stiffness, double damping) {
    b2Joint* j = impl_->joints.get(joint);
    if (!j || !all_fit("set_spring", stiffness, damping)) return;
    if (j->GetType() == e_distanceJoint) {
        auto* d = static_cast<b2DistanceJoint*>(j);
        d->SetStiffness(static_cast<float>(stiffness));
        d->SetDamping(static_cast<float>(damping));
    } else if (j->GetType() == e_wheelJoint) {
        auto* w = static_cast<b2WheelJoint*>(j);
        w->SetStiffness(static_cast<float>(stiffness));
        w->SetDamping(static_cast<float>(damping));
    }
}

// What the numbers mean depends on the joint: revolute and wheel motors take radians per second
// and a torque, a prismatic motor takes px/s and a force. Joints of other kinds are left alone.
void PhysicsWorld::set_motor(JointId joint, bool enabled, double speed, double max_torque) {
    b2Joint* j = impl_->joints.get(joint);
    if (!j || !all_fit("set_motor", speed, max_torque)) return;
    switch (j->GetType()) {
        case e_revoluteJoint: {
            auto* r = static_cast<b2RevoluteJoint*>(j);
            r->EnableMotor(enabled);
            r->SetMotorSpeed(static_cast<float>(speed));
            r->SetMaxMotorTorque(torque_m(max_torque));
            break;
        }
        case e_wheelJoint: {
            auto* w = static_cast<b2WheelJoint*>(j);
            w->EnableMotor(enabled);
            w->SetMotorSpeed(static_cast<float>(speed));
            w->SetMaxMotorTorque(torque_m(max_torque));
            break;
        }
        case e_prismaticJoint: {
            auto* p = static_cast<b2PrismaticJoint*>(j);
            p->EnableMotor(enabled);
            p->SetMotorSpeed(len_m(speed));
            // Here max_torque is a force, so it scales by a length and not by its square.
            p->SetMaxMotorForce(len_m(max_torque));
            break;
        }
        default:
            break;
    }
}

// Only wheel and prismatic joints slide along an axis; other kinds, like a dead id, read 0.
double PhysicsWorld::joint_translation(JointId joint) const {
    const b2Joint* j = impl_->joints.get(joint);
    if (!j) return 0.0;
    if (j->GetType() == e_wheelJoint)
        return static_cast<const b2WheelJoint*>(j)->GetJointTranslation() * PPM;
    if (j->GetType() == e_prismaticJoint)
        return static_cast<const b2PrismaticJoint*>(j)->GetJointTranslation() * PPM;
    return 0.0;
}

// The speed along the axis in px/s, for the same two kinds; a wheel's spin is not part of it.
double PhysicsWorld::joint_speed(JointId joint) const {
    const b2Joint* j = impl_->joints.get(joint);
    if (!j) return 0.0;
    if (j->GetType() == e_wheelJoint)
        return static_cast<const b2WheelJoint*>(j)->GetJointLinearSpeed() * PPM;
    if (j->GetType() == e_prismaticJoint)
        return static_cast<const b2PrismaticJoint*>(j)->GetJointSpeed() * PPM;
    return 0.0;
}

}  // namespace tarvenza
