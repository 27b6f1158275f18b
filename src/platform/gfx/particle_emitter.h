#pragma once
// A particle system: a fixed pool of `amount` particles, born on a schedule that repeats every
// lifetime, moved by their own speed, gravity and damping, and drawn as one batch of quads.
// Slot i of the pool is reborn at the same moment of every cycle, one lifetime after its last
// birth, so the pool never overflows and a steady frame allocates nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/prng.h"
#include "platform/gfx/affine.h"
#include "platform/gfx/emitter_config.h"
#include "platform/gfx/vertex.h"

namespace tarvenza {

class Renderer;
class Texture;

class ParticleEmitter {
public:
    struct Particle {
        // In the emitter's frame for local particles, in its parent space for world ones.
        Vec2 position{};
        Vec2 velocity{};
        double age = 0.0;
        double damping = 0.0;
        double size = 0.0;  // diameter at birth, before the size curve
        bool alive = false;
    };

    // Starts at once (pre-run included) when the config emits.
    explicit ParticleEmitter(EmitterConfig config);
    ~ParticleEmitter();
    ParticleEmitter(ParticleEmitter&&) noexcept;
    ParticleEmitter& operator=(ParticleEmitter&&) noexcept;

    // Where the emitter stands in its parent space, and how far it is turned (radians).
    void set_transform(Vec2 position, double rotation = 0.0);
    Vec2 position() const { return position_; }
    double rotation() const { return rotation_; }

    // Off lets the living particles finish; on resumes the schedule where it stopped.
    void set_emitting(bool on) { emitting_ = on; }
    bool emitting() const { return emitting_; }
    // As newly made: no particles, the first cycle (and the seed) from the start, the pre-run
    // again. Fires a one-shot emitter once more.
    void restart();

    void update(double dt);
    // One batch of quads on `layer`, in the renderer's current space. `view` maps the
    // emitter's parent space onto it (a scaled stage, a moving holder); `tint` multiplies all.
    void draw(Renderer& renderer, int layer, const Affine& view = Affine::identity(),
              Color tint = Color::white()) const;

    const EmitterConfig& config() const { return config_; }
    // The whole pool, dead slots included.
    std::span<const Particle> particles() const { return pool_; }
    int alive_count() const;
    // How a particle looks now, after the size curve and the colour ramp.
    double size_of(const Particle& p) const;
    Color color_of(const Particle& p) const;

private:
    void start(bool emitting);
    double release_time(int slot) const;
    void emit(double dt);
    void spawn(Particle& p, double age);
    void advance(Particle& p, double dt) const;
    void pre_run();
    const Texture& texture() const;

    EmitterConfig config_;
    int burst_ = 0;  // slots released together at the start of a cycle
    std::vector<Particle> pool_;
    Prng rng_;
    Vec2 position_{};
    double rotation_ = 0.0;
    bool emitting_ = false;
    double cycle_time_ = 0.0;
    int next_slot_ = 0;  // the next slot to be born in this cycle

    // Drawing scratch, sized once for the whole pool; the dot is made on the first draw.
    mutable std::vector<Vertex> quads_;
    std::vector<std::uint32_t> indices_;
    mutable std::unique_ptr<Texture> dot_;
};

}  // namespace tarvenza
