#pragma once
// The ground of one race: dense height samples every 25 px, built into 48-step chunks of
// collision and drawing geometry, decorated with trees, rocks, distance signs and flags.
// A finite map is built whole; an endless map grows at the front through extend() and
// drops chunks far behind the car through recycle().
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "physics/physics_world.h"
#include "platform/base/prng.h"
#include "platform/base/units.h"
#include "platform/base/vec2.h"
#include "platform/io/json_util.h"
#include "world/ground_look.h"
#include "world/scoped_body.h"
#include "world/terrain_chunk.h"

namespace tarvenza {

// Size in px of a picture, or nothing when it cannot be loaded. The terrain needs it only
// for the spacing of vine rows.
using PictureSizeFn = std::function<std::optional<Vec2>(const std::string& path)>;

class Terrain {
public:
    static constexpr double PPM = PIXELS_PER_METRE;
    static constexpr double STEP = 25.0;  // px between samples
    static constexpr int CHUNK = 48;      // steps per chunk
    static constexpr int MIN_TAIL = 8;    // an endless tail shorter than this waits for more points
    static constexpr int RUN_OUT = 120;   // samples of level ground past a finite map's last point
    // Map files come from downloaded packs: lines beyond this are cut, so no file can ask
    // for more samples than memory holds.
    static constexpr double MAX_LENGTH_M = 200000.0;
    // Samples behind the oldest live chunk are dropped in batches this long, so that dropping
    // them, which moves every kept sample, stays rare.
    static constexpr int TRIM_BATCH = 8 * CHUNK;

    explicit Terrain(PhysicsWorld& world, PictureSizeFn picture_size = {});
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // `theme_art` is the art of the map's theme; the map's own `art`, when it has one, is
    // used whole instead.
    void build(const Json& map, const Json& theme_art = Json::object());
    void build_endless(const Json& map, const Json& theme_art = Json::object());
    // Endless only: points [x, height] in metres continuing the stream.
    void extend(std::span<const Vec2> points_m);
    // Frees whole chunks that end before behind_x, always keeping the two newest. Once more
    // than a batch of samples lies before the oldest live chunk, those samples go too.
    void recycle(double behind_x);

    double height_at(double x) const;  // screen y (px) of the ground at world x (px)
    double slope_at(double x) const;   // radians, positive where the ground falls to the right
    Vec2 surface_point(double x_m, double above_m = 0.0) const;
    // An endless checkpoint flag, freed with the newest chunk.
    void add_checkpoint(double px);

    // The kept samples: heights()[k] is sample first_sample() + k, at x = 25·(first_sample() + k).
    std::span<const float> heights() const { return heights_; }
    int first_sample() const { return first_; }
    // Endless points kept for the spline's run-on into the next extend.
    std::size_t stream_points() const { return received_.size(); }
    double length_px() const { return length_px_; }
    bool finite() const { return finite_; }
    double finish_px() const { return finish_px_; }
    const Json& map() const { return map_; }
    const Json& art() const { return art_; }
    const GroundLook& look() const { return look_; }
    const std::deque<TerrainChunk>& chunks() const { return chunks_; }
    // Flags added while no chunk existed yet; they live as long as the terrain.
    const std::vector<TerrainProp>& loose_props() const { return loose_props_; }
    BodyId start_wall() const { return start_wall_.id(); }

private:
    void set_up(const Json& map, const Json& theme_art);
    void build_start_wall();
    void build_chunks(bool endless);
    void build_chunk(int i0, int i1);
    void decorate(TerrainChunk& chunk, double x1);
    void place_decoration(TerrainChunk& chunk, const std::string& kind, Color tint);
    void place_signs(TerrainChunk& chunk, double x1, Color tint);
    void place_finish_props(TerrainChunk& chunk, Color tint);
    int last_sample() const { return first_ + static_cast<int>(heights_.size()) - 1; }
    void trim_samples(int keep_from);

    PhysicsWorld& world_;
    PictureSizeFn picture_size_;

    std::vector<float> heights_;
    int first_ = 0;  // the sample index of heights_[0]: samples behind the car are dropped
    Json map_ = Json::object();
    Json art_ = Json::object();
    GroundLook look_;
    double length_px_ = 0.0;
    bool finite_ = false;
    double finish_px_;

    std::vector<Vec2> received_;  // the last endless points, metres: the next window's start
    int covered_ = 0;             // last sample covered by chunks
    std::deque<TerrainChunk> chunks_;
    std::uint64_t next_chunk_id_ = 1;
    std::vector<TerrainProp> loose_props_;
    ScopedBody start_wall_;

    Prng deco_rng_;
    double next_deco_x_ = 300.0;
    int next_sign_m_ = 100;
};

}  // namespace tarvenza
