/*
 * Runs the birth schedule and turns the pool into quads. An update moves the living particles
 * first, then walks a cycle clock from one birth to the next and fills the slots in order.
 * Construction and restart both go through start, which empties the pool, reseeds the random
 * stream and replays the pre-run, so equal settings and equal steps give equal particles. Drawing
 * moves nothing: it packs the living into scratch sized by the constructor and hands the renderer
 * one batch.
 */
#include "platform/gfx/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/gfx/image.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

namespace {

// The spread is set in degrees, while headings and the emitter's rotation are in radians.
constexpr double DEGREES = std::numbers::pi / 180.0;
// Pre-run in steps as short as a frame, so it comes out as the same effect played live.
constexpr double PRE_RUN_STEP = 1.0 / 60.0;
// Ages are divided by the lifetime, and with a zero lifetime the loop in emit would use up no time
// and never end.
constexpr double MIN_LIFETIME = 1e-3;
// A slot's old particle dies at the very instant it is reborn; rounding of the two clocks must
// not open a gap between them, or a full pool would flicker one short.
constexpr double DEATH_SLACK = 1e-9;
constexpr int DOT_PIXELS = 32;

Color modulate(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Opaque in the middle and fading smoothly to nothing at the rim.
Image soft_dot_image() {
    Image img(DOT_PIXELS, DOT_PIXELS);
    const double radius = DOT_PIXELS * 0.5;
    for (int y = 0; y < DOT_PIXELS; ++y)
        for (int x = 0; x < DOT_PIXELS; ++x) {
            const double r = std::hypot(x + 0.5 - radius, y + 0.5 - radius) / radius;
            // Full up to r = 0.2, then down to zero at the rim; at r = 0.6, t is 0.5 and the alpha
            // 0.25 · 2 = 0.5.
            const double t = std::clamp((1.0 - r) / 0.8, 0.0, 1.0);
            img.set_pixel(x, y, Color::white().with_alpha(static_cast<float>(t * t * (3 - 2 * t))));
        }
    return img;
}

Vertex corner(Vec2 p, float u, float v, std::uint32_t rgba) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), u, v, rgba};
}

}  // namespace

// config_ is declared before pool_, so the pool may read the moved-in config. A negative amount
// makes an empty pool.
ParticleEmitter::ParticleEmitter(EmitterConfig config)
    : config_(std::move(config)), pool_(static_cast<std::size_t>(std::max(config_.amount, 0))) {
    config_.lifetime = std::max(config_.lifetime, MIN_LIFETIME);
    const auto n = static_cast<int>(pool_.size());
    // An explosiveness of 0.5 with 10 particles releases 5 at once.
    burst_ = std::clamp(static_cast<int>(std::lround(config_.explosiveness * n)), 0, n);
    quads_.resize(pool_.size() * 4);
    indices_.reserve(pool_.size() * 6);
    // The index pattern never changes, so a draw of any number of quads takes a prefix of it.
    for (std::uint32_t q = 0; q < pool_.size(); ++q)
        for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(q * 4 + i);
    // Last, because the pre-run needs the floored lifetime, the burst and the pool.
    start(config_.emitting);
}

// Defaulted here, where Texture is a complete type, as the unique_ptr to it needs.
ParticleEmitter::~ParticleEmitter() = default;
ParticleEmitter::ParticleEmitter(ParticleEmitter&&) noexcept = default;
ParticleEmitter& ParticleEmitter::operator=(ParticleEmitter&&) noexcept = default;

// Local particles follow at the next draw. World ones already born stay where they are; only later
// births use the new place.
void ParticleEmitter::set_transform(Vec2 position, double rotation) {
    position_ = position;
    rotation_ = rotation;
}

void ParticleEmitter::restart() { start(true); }

void ParticleEmitter::start(bool emitting) {
    std::ranges::fill(pool_, Particle{});
    rng_.seed(config_.seed);
    cycle_time_ = 0.0;
    next_slot_ = 0;
    emitting_ = emitting;
    if (emitting_) pre_run();
}

void ParticleEmitter::pre_run() {
    if (config_.pre_run <= 0.0) return;
    // Rounded up so that no step is longer than a frame: 0.04 s gives 3 steps of about 0.0133 s.
    const int steps = static_cast<int>(std::ceil(config_.pre_run / PRE_RUN_STEP));
    for (int i = 0; i < steps; ++i) update(config_.pre_run / steps);
}

void ParticleEmitter::update(double dt) {
    if (dt <= 0.0) return;
    // The living move before the births; a newborn gets its share of the step in spawn and would
    // otherwise move twice.
    for (Particle& p : pool_)
        if (p.alive) advance(p, dt);
    emit(dt);
}

// The burst (at least one slot) at the start of the cycle, the rest evenly after it.
double ParticleEmitter::release_time(int slot) const {
    const int head = std::max(burst_, 1);
    if (slot < head) return 0.0;
    const auto n = static_cast<int>(pool_.size());
    // With 10 slots, no burst and a lifetime of 1 s, slot 1 comes at 0.1 and slot 9 at 0.9. The +1
    // below the line leaves the same gap before slot 0 comes round again.
    return config_.lifetime * (slot - head + 1) / (n - head + 1);
}

void ParticleEmitter::emit(double dt) {
    const auto n = static_cast<int>(pool_.size());
    double left = dt;
    while (emitting_) {
        // Once every slot is born, the next event is the end of the cycle.
        const double due = next_slot_ < n ? release_time(next_slot_) : config_.lifetime;
        // With the clock at 0.05 and a birth due at 0.1, a step of 0.1 spawns it at age 0.05. If
        // the next is due at 0.2, the clock then stops at 0.15.
        if (due - cycle_time_ > left) {
            cycle_time_ += left;
            return;
        }
        left -= due - cycle_time_;
        cycle_time_ = due;
        if (next_slot_ < n) {
            // Born part-way through the step: it has already lived the rest of it.
            spawn(pool_[static_cast<std::size_t>(next_slot_++)], left);
            continue;
        }
        // A one-shot stops with its clock wound back, so switching emission on again plays a whole
        // new cycle.
        cycle_time_ = 0.0;
        next_slot_ = 0;
        if (config_.one_shot) emitting_ = false;
    }
}

void ParticleEmitter::spawn(Particle& p, double age) {
    // The order of the random draws is part of the effect: moving one changes what every seed
    // produces.
    const EmitterConfig& c = config_;
    Vec2 at = c.box_center + Vec2{rng_.randf_range(-c.box_half_extents.x, c.box_half_extents.x),
                                  rng_.randf_range(-c.box_half_extents.y, c.box_half_extents.y)};
    const double heading = c.direction.angle() + rng_.randf_range(-c.spread, c.spread) * DEGREES;
    Vec2 velocity =
        Vec2{std::cos(heading), std::sin(heading)} * rng_.randf_range(c.speed.min, c.speed.max);
    const double damping = rng_.randf_range(c.damping.min, c.damping.max);
    const double size = rng_.randf_range(c.size.min, c.size.max);
    // A world particle takes the emitter's transform once, at birth; a local one takes it at each
    // draw.
    if (c.space == ParticleSpace::World) {
        at = position_ + at.rotated(rotation_);
        velocity = velocity.rotated(rotation_);
    }
    p = {at, velocity, 0.0, damping, size, true};
    advance(p, age);
}

void ParticleEmitter::advance(Particle& p, double dt) const {
    p.age += dt;
    if (p.age > config_.lifetime * (1.0 + DEATH_SLACK)) {
        p.alive = false;
        return;
    }
    // Gravity acts in the particle's own space, so for local particles it turns with the emitter.
    p.velocity += config_.gravity * dt;
    if (p.damping > 0.0) {
        const double speed = p.velocity.length();
        // Damping takes off a fixed speed per second: 100 with damping 50 over 0.1 s leaves 95.
        // The floor at zero keeps it from reversing the motion.
        if (speed > 0.0) p.velocity *= std::max(speed - p.damping * dt, 0.0) / speed;
    }
    p.position += p.velocity * dt;
}

int ParticleEmitter::alive_count() const {
    return static_cast<int>(std::ranges::count_if(pool_, &Particle::alive));
}

double ParticleEmitter::size_of(const Particle& p) const {
    return p.size * config_.size_curve.at(p.age / config_.lifetime);
}

Color ParticleEmitter::color_of(const Particle& p) const {
    return modulate(config_.color, config_.color_ramp.at(p.age / config_.lifetime));
}

void ParticleEmitter::draw(Renderer& renderer, int layer, const Affine& view, Color tint) const {
    const Affine to_view = config_.space == ParticleSpace::Local
                               ? view * Affine::place(position_, rotation_, {1.0, 1.0})
                               : view;
    // The axes carry turn and scale but no shift, so they serve every quad.
    const Vec2 across = to_view.apply_vector({1.0, 0.0});
    const Vec2 down = to_view.apply_vector({0.0, 1.0});
    std::size_t quads = 0;
    for (const Particle& p : pool_) {
        if (!p.alive) continue;
        const double half = 0.5 * size_of(p);
        const Vec2 centre = to_view.apply(p.position);
        const Vec2 dx = across * half, dy = down * half;
        const std::uint32_t rgba = pack_color(color_of(p));
        // Living particles are packed without gaps, so the counts below cover exactly the quads
        // written.
        Vertex* q = &quads_[quads++ * 4];
        q[0] = corner(centre - dx - dy, 0.0f, 0.0f, rgba);
        q[1] = corner(centre + dx - dy, 1.0f, 0.0f, rgba);
        q[2] = corner(centre + dx + dy, 1.0f, 1.0f, rgba);
        q[3] = corner(centre - dx + dy, 0.0f, 1.0f, rgba);
    }
    if (quads == 0) return;
    renderer.draw_triangles(std::span(quads_).first(quads * 4),
                            std::span(indices_).first(quads * 6), &texture(),
                            {.layer = layer, .blend = config_.blend, .tint = tint});
}

const Texture& ParticleEmitter::texture() const {
    if (config_.texture) return *config_.texture;
    if (!dot_) dot_ = Texture::from_image(soft_dot_image());
    return *dot_;
}

}  // namespace tarvenza
