#include "world/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "world/art_colors.h"
#include "world/deco_def.h"
#include "world/map_gen.h"
#include "world/map_ranges.h"

namespace tarvenza {

namespace {

constexpr double START_WALL_X = -40.0;
constexpr double START_WALL_ABOVE = 3000.0;
constexpr double START_WALL_BELOW = 200.0;
constexpr double FIRST_DECO_X = 300.0;
constexpr double FINISH_DECO_MARGIN = 600.0;
constexpr double SIGN_FINISH_MARGIN = 20.0;
constexpr double MAX_HEIGHT_M = 100000.0;
// Every decoration moves the next one on by at least this much, so a pack's art with a zero
// gap cannot stall the scatter.
constexpr double MIN_DECO_ADVANCE = 20.0;
// The window of an extend reaches back this many points, so the spline's tangents run on
// across the join.
constexpr std::size_t WINDOW_BACK = 3;
constexpr const char* VINES = "vines";
constexpr const char* VINES_PICTURE = "assets/paint/vines.webp";
constexpr const char* SIGN_PICTURE = "assets/items/sign.svg";
constexpr const char* CHECKPOINT_PICTURE = "assets/items/checkpoint.svg";
constexpr const char* FINISH_PICTURE = "assets/items/finish.svg";
constexpr Color NIGHT_DECO_TINT{0.75f, 0.8f, 1.0f, 1.0f};

// A terrain line is a function of x: points that do not move forward, lie beyond max_x or
// are not finite are dropped, and heights are held within reach.
void append_clean(std::vector<Vec2>& line, std::span<const Vec2> points, double max_x) {
    for (Vec2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (std::abs(p.x) > max_x) continue;
        if (!line.empty() && p.x <= line.back().x) continue;
        p.y = std::clamp(p.y, -MAX_HEIGHT_M, MAX_HEIGHT_M);
        line.push_back(p);
    }
}

}  // namespace

Terrain::Terrain(PhysicsWorld& world, PictureSizeFn picture_size)
    : world_(world),
      picture_size_(std::move(picture_size)),
      finish_px_(std::numeric_limits<double>::infinity()) {}

void Terrain::set_up(const Json& map, const Json& theme_art) {
    chunks_.clear();
    loose_props_.clear();
    start_wall_.reset();
    heights_.clear();
    first_ = 0;
    received_.clear();
    covered_ = 0;
    length_px_ = 0.0;
    finish_px_ = std::numeric_limits<double>::infinity();
    next_deco_x_ = FIRST_DECO_X;
    next_sign_m_ = 100;

    map_ = map.is_object() ? map : Json::object();
    const Json own_art = jobject(map_, "art");
    art_ = map_.contains("art") && map_["art"].is_object()
               ? own_art
               : (theme_art.is_object() ? theme_art : Json::object());
    look_ = GroundLook::from_art(art_);
    deco_rng_.seed(hash32(jget(map_, "id", "x")));
}

void Terrain::build(const Json& map, const Json& theme_art) {
    set_up(map, theme_art);
    finite_ = true;
    std::vector<Vec2> line;
    append_clean(line, MapGen::points_from_json(jget<Json>(map_, "points", Json::array())),
                 MAX_LENGTH_M);
    heights_ = MapGen::densify(line, STEP);
    const float last = heights_.empty() ? 0.0f : heights_.back();
    heights_.insert(heights_.end(), RUN_OUT, last);
    length_px_ = last_sample() * STEP;
    finish_px_ = PPM * jrange(map_, "finish", MapRanges::DISTANCE_M, 1000.0);
    build_start_wall();
    build_chunks(false);
}

void Terrain::build_endless(const Json& map, const Json& theme_art) {
    set_up(map, theme_art);
    finite_ = false;
}

void Terrain::extend(std::span<const Vec2> points_m) {
    if (finite_) return;
    const std::size_t first_new = received_.size();
    // The stream has no end: its samples are dropped behind the car, so no length limit.
    append_clean(received_, points_m, std::numeric_limits<double>::infinity());
    if (received_.size() == first_new) return;

    const std::size_t w0 = first_new >= WINDOW_BACK ? first_new - WINDOW_BACK : 0;
    const double x0 = received_[w0].x;
    std::vector<Vec2> window(received_.begin() + static_cast<std::ptrdiff_t>(w0), received_.end());
    for (Vec2& p : window) p.x -= x0;
    const std::vector<float> samples = MapGen::densify(window, STEP);
    const auto base = static_cast<int64_t>(std::llround(x0 * PPM / STEP));
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (base + static_cast<int64_t>(k) == last_sample() + 1) heights_.push_back(samples[k]);
    }
    // Only the points the next window starts from are needed from now on.
    if (received_.size() > WINDOW_BACK)
        received_.erase(received_.begin(),
                        received_.end() - static_cast<std::ptrdiff_t>(WINDOW_BACK));
    if (heights_.empty()) return;
    length_px_ = last_sample() * STEP;
    if (!start_wall_) build_start_wall();
    build_chunks(true);
}

void Terrain::recycle(double behind_x) {
    while (chunks_.size() > 2 && STEP * chunks_.front().i1 < behind_x) chunks_.pop_front();
    if (!chunks_.empty() && chunks_.front().i0 - first_ > TRIM_BATCH)
        trim_samples(chunks_.front().i0);
}

// Drops the samples before keep_from. Nothing behind the oldest live chunk asks for its
// ground: the race frees the items, flags and bridges there too.
void Terrain::trim_samples(int keep_from) {
    heights_.erase(heights_.begin(), heights_.begin() + (keep_from - first_));
    first_ = keep_from;
}

double Terrain::height_at(double x) const {
    if (heights_.empty()) return 0.0;
    if (heights_.size() == 1) return heights_[0];
    const double first = first_;
    // A position no number can name (NaN) reads the first sample rather than any index.
    const Range kept{first, first + static_cast<double>(heights_.size()) - 1.001};
    const double f = kept.hold(x / STEP, first);
    const auto i = static_cast<std::size_t>(f - first);
    const double frac = f - first - static_cast<double>(i);
    return heights_[i] + (static_cast<double>(heights_[i + 1]) - heights_[i]) * frac;
}

double Terrain::slope_at(double x) const {
    return std::atan2(height_at(x + 10.0) - height_at(x - 10.0), 20.0);
}

Vec2 Terrain::surface_point(double x_m, double above_m) const {
    const double x = PPM * MapRanges::DISTANCE_M.hold(x_m, 0.0);
    return {x, height_at(x) - PPM * MapRanges::ABOVE_M.hold(above_m, 0.0)};
}

void Terrain::add_checkpoint(double px) {
    TerrainProp flag = TerrainProp::make(PropKind::Checkpoint, CHECKPOINT_PICTURE,
                                         {px, height_at(px) - 22.0}, 0.6, Color::white());
    if (chunks_.empty()) {
        loose_props_.push_back(std::move(flag));
    } else {
        chunks_.back().props.push_back(std::move(flag));
    }
}

void Terrain::build_start_wall() {
    BodyDef def;
    def.type = BodyType::Static;
    start_wall_ = ScopedBody(world_, world_.create_body(def));
    FixtureDef fd;
    fd.friction = look_.friction;
    fd.category = layer::WORLD;
    fd.mask = layer::NONE;
    const double h0 = heights_.empty() ? 0.0 : heights_.front();
    world_.add_edge(start_wall_.id(), {START_WALL_X, h0 - START_WALL_ABOVE},
                    {START_WALL_X, h0 + START_WALL_BELOW}, fd);
}

void Terrain::build_chunks(bool endless) {
    while (covered_ < last_sample()) {
        const int i0 = covered_;
        const int i1 = std::min(i0 + CHUNK, last_sample());
        if (endless && i1 - i0 < MIN_TAIL) break;
        build_chunk(i0, i1);
    }
}

void Terrain::build_chunk(int i0, int i1) {
    TerrainChunk chunk = TerrainChunk::shape(heights_, first_, i0, i1, STEP);
    chunk.id = next_chunk_id_++;
    BodyDef def;
    def.type = BodyType::Static;
    // The body sits at the chunk's start, its chain relative to it: far down an endless
    // track the physics keeps small numbers for the ground too.
    def.position = chunk.surface.front();
    chunk.body = ScopedBody(world_, world_.create_body(def));
    FixtureDef fd;
    fd.friction = look_.friction;
    fd.restitution = 0.0;
    fd.category = layer::WORLD;
    fd.mask = layer::NONE;  // the ground detects nothing itself
    std::vector<Vec2> local(chunk.collision);
    for (Vec2& p : local) p -= def.position;
    world_.add_chain(chunk.body.id(), local, fd);
    covered_ = i1;
    decorate(chunk, STEP * i1);
    chunks_.push_back(std::move(chunk));
}

// Decoration runs on from where the previous chunk left it, up to the chunk's end x1.
void Terrain::decorate(TerrainChunk& chunk, double x1) {
    const Json kinds = jarray(art_, "deco");
    const Color tint = jget<bool>(art_, "night", false) ? NIGHT_DECO_TINT : Color::white();
    if (kinds.empty()) {
        next_deco_x_ = x1;
    } else {
        const double limit =
            finite_ ? finish_px_ + FINISH_DECO_MARGIN : std::numeric_limits<double>::infinity();
        while (next_deco_x_ < x1 && next_deco_x_ < limit) {
            const Json& kind = kinds[deco_rng_.next_u32() % kinds.size()];
            place_decoration(chunk, kind.is_string() ? kind.get<std::string>() : std::string(),
                             tint);
        }
    }
    place_signs(chunk, x1, tint);
    if (finite_ && x1 >= length_px_ - 1.0) place_finish_props(chunk, tint);
}

void Terrain::place_decoration(TerrainChunk& chunk, const std::string& kind, Color tint) {
    const double x = next_deco_x_;
    double advance = 0.0;
    const std::optional<Vec2> vines_size =
        kind == VINES && picture_size_ ? picture_size_(VINES_PICTURE) : std::optional<Vec2>();
    if (vines_size) {
        // Rows of vines nearly touch: the gap follows the picture's width.
        TerrainProp p = TerrainProp::make(PropKind::Decoration, VINES_PICTURE, {}, 1.0, tint);
        p.scale = deco_rng_.randf_range(0.42, 0.5);
        p.pos = {x, std::min(height_at(x - 150.0), height_at(x + 150.0)) + 18.0};
        p.tint = darkened(tint, 0.05);
        p.mirrored = deco_rng_.randf() < 0.5;
        advance = vines_size->x * p.scale * 0.95 + deco_rng_.randf_range(0.0, 380.0);
        chunk.props.push_back(std::move(p));
    } else if (const std::optional<DecoDef> def =
                   kind == VINES ? std::nullopt : DecoDef::find(kind, art_)) {
        TerrainProp p = TerrainProp::make(PropKind::Decoration, def->path, {}, 1.0, tint);
        p.scale = deco_rng_.randf_range(def->scale_min, def->scale_max);
        p.pos = {x, std::min(height_at(x - 60.0), height_at(x + 60.0)) + def->sink};
        p.tint = def->lit ? Color::white() : tint;
        p.mirrored = def->flip && deco_rng_.randf() < 0.5;
        advance = deco_rng_.randf_range(def->gap_min, def->gap_max);
        chunk.props.push_back(std::move(p));
    } else {
        // Unknown kinds, and vines without their picture, leave a plain gap.
        advance = deco_rng_.randf_range(260.0, 620.0);
    }
    next_deco_x_ += std::max(advance, MIN_DECO_ADVANCE);
}

void Terrain::place_signs(TerrainChunk& chunk, double x1, Color tint) {
    for (;;) {
        const double px = PPM * next_sign_m_;
        if (px >= x1 || (finite_ && px >= finish_px_ - SIGN_FINISH_MARGIN)) break;
        TerrainProp sign =
            TerrainProp::make(PropKind::Sign, SIGN_PICTURE, {px, height_at(px) - 36.0}, 0.55, tint);
        sign.text = std::to_string(next_sign_m_) + " m";
        chunk.props.push_back(std::move(sign));
        next_sign_m_ += 100;
    }
}

void Terrain::place_finish_props(TerrainChunk& chunk, Color tint) {
    for (const Json& c : jarray(map_, "checkpoints")) {
        if (!c.is_number()) continue;
        const double px = PPM * jrange(c, MapRanges::DISTANCE_M, 0.0);
        chunk.props.push_back(TerrainProp::make(PropKind::Checkpoint, CHECKPOINT_PICTURE,
                                                {px, height_at(px) - 22.0}, 0.6, tint));
    }
    chunk.props.push_back(TerrainProp::make(
        PropKind::Finish, FINISH_PICTURE, {finish_px_, height_at(finish_px_) - 28.0}, 0.75, tint));
}

}  // namespace tarvenza
