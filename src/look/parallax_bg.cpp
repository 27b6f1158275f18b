/*
 * Draws the backdrop in screen space: a cropped sky, far and mid hills that scroll with the
 * camera, a fan of light rays, and optional motes and snow. The constructor settles from the art
 * record which parts exist, and a picture that cannot be had leaves its part out. After that
 * `update` advances the clock and the particles, and `draw` works out each layer's placement from
 * the canvas size and the stored camera. Everything goes on the same depth, so the order of the
 * calls in `draw` decides what covers what.
 */
#include "look/parallax_bg.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "content/content_paths.h"
#include "look/draw_layer.h"
#include "platform/base/prng.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "world/art_colors.h"

namespace tarvenza {
namespace {

constexpr const char* DEFAULT_SKY = "assets/paint/douro_sky.jpg";

// [height, bottom, factor] of each layer when the art names none.
struct LayerShape {
    // Height and bottom are fractions of the canvas height; factor is how many px the layer
    // scrolls per px the camera moves.
    double height, bottom, factor;
};
// The far hills span 0.34 to 0.86 of the canvas height and the mid ones 0.42 to 1.02, a little
// past the bottom edge. When the camera moves 1000 px they scroll by 35 and 100 px, which gives
// the depth.
constexpr LayerShape FAR_SHAPE{0.52, 0.86, 0.035};
constexpr LayerShape MID_SHAPE{0.6, 1.02, 0.1};
// Sane spans for pack-supplied shapes: a layer a few screens high at most, and a factor that
// keeps the scroll arithmetic finite however far the car drives.
constexpr Range HEIGHT_RANGE{0.0, 4.0};
constexpr Range BOTTOM_RANGE{-4.0, 4.0};
// A negative factor scrolls a layer the other way; wrap01 copes with both signs.
constexpr Range FACTOR_RANGE{-4.0, 4.0};
// The sky's lift and the sun's place, in screen fractions: within a few screens of it.
constexpr Range SCREEN_RANGE{-4.0, 4.0};

// How far each layer drifts with the camera's height, and the most it may.
constexpr double FAR_DRIFT = 0.00004;
constexpr double MID_DRIFT = 0.0001;
// The far layer reaches this limit at a camera height of 2000 px, the mid layer at 800 px.
constexpr double MAX_DRIFT = 0.08;

// The far hills sit in a warm haze: their tint goes a quarter of the way toward it.
constexpr Color HAZE{1.0f, 0.93f, 0.8f, 1.0f};
// A white tint becomes (1, 0.9825, 0.95).
constexpr float HAZE_SHARE = 0.25f;

// The rays come from one fixed seed, so every map shows the same fan.
constexpr std::uint64_t RAY_SEED = 7;
constexpr int LONG_RAYS = 9;
constexpr int SHORT_RAYS = 5;
constexpr std::uint64_t MOTES_SEED = 0x6d6f746573;
constexpr std::uint64_t SNOW_SEED = 0x736e6f77;

constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Only the picture kinds a pack's art is vetted for at load, so no other path reaches the
// file system from a record.
bool picture_path(const std::string& path) {
    const std::string ext = ContentPaths::extension(path);
    return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "webp";
}

// The fallback is for records without the key. A record that sets the key to an empty string gets
// no picture, and the extension check applies to the fallback too.
TextureCache::Handle load_picture(const PictureSource& pictures, const Json& art, const char* key,
                                  const char* fallback) {
    const std::string path = jget(art, key, fallback);
    if (path.empty() || !picture_path(path)) return nullptr;
    return pictures(path);
}

// The three numbers of `far_layer` / `mid_layer`, or the defaults when the list holds fewer.
LayerShape layer_shape(const Json& art, const char* key, LayerShape fallback) {
    const Json list = jarray(art, key);
    // One entry of the wrong type drops the whole list, so such a record gets the complete default
    // shape and not a mix of the two.
    if (list.size() < 3 || !list[0].is_number() || !list[1].is_number() || !list[2].is_number())
        return fallback;
    return {jrange(list[0], HEIGHT_RANGE, fallback.height),
            jrange(list[1], BOTTOM_RANGE, fallback.bottom),
            jrange(list[2], FACTOR_RANGE, fallback.factor)};
}

// As with the layer shapes, both entries have to be numbers or the fallback point is used whole.
Vec2 sun_of(const Json& art, Vec2 fallback) {
    const Json list = jarray(art, "sun");
    if (list.size() < 2 || !list[0].is_number() || !list[1].is_number()) return fallback;
    return {jrange(list[0], SCREEN_RANGE, fallback.x), jrange(list[1], SCREEN_RANGE, fallback.y)};
}

// Always in [0, 1), whichever way the camera has gone.
double wrap01(double v) {
    // Taking the floor away also works for negative values: -0.25 gives 0.75.
    const double f = v - std::floor(v);
    // A tiny negative v can round to exactly 1.0 in the subtraction, which would break the
    // half-open range, so it becomes 0.
    return f < 1.0 ? f : 0.0;
}

}  // namespace

ParallaxBG::ParallaxBG(const PictureSource& pictures, const Json& art) {
    sky_ = load_picture(pictures, art, "sky", DEFAULT_SKY);
    sky_shift_ = jrange(art, "sky_shift", SCREEN_RANGE, 0.0);
    // The member is passed as its own fallback, so its initial value stands when the art names no
    // sun.
    sun_ = sun_of(art, sun_);

    const Color tint = art_color(art, "tint", Color::white());
    // Far has to be added before Mid, since `draw` walks the layers in this order.
    add_layer(pictures, art, LayerKind::Far, tint.lerp(HAZE, HAZE_SHARE));
    add_layer(pictures, art, LayerKind::Mid, tint);

    const bool rays = jget(art, "rays", true);
    // The rays are drawn right after the far layer, so without one they would not appear and there
    // is no need to build them.
    const bool far_shows = std::ranges::any_of(
        layers_, [](const Layer& layer) { return layer.kind == LayerKind::Far; });
    if (rays && far_shows) {
        rays_ = make_rays();
        // Rays share no vertices, so the indices simply count up and are filled once; later frames
        // rewrite the vertices alone.
        ray_vertices_.resize(rays_.size() * 3);
        ray_indices_.resize(rays_.size() * 3);
        for (std::size_t i = 0; i < ray_indices_.size(); ++i)
            ray_indices_[i] = static_cast<std::uint32_t>(i);
    }
    // The default is the art's `rays` setting, not whether rays were built, so a map without far
    // hills can still have motes.
    if (jget(art, "motes", rays)) motes_.emplace(motes_config, motes_origin);
    if (jget(art, "snow", false)) snow_.emplace(snow_config, snow_origin);
}

void ParallaxBG::add_layer(const PictureSource& pictures, const Json& art, LayerKind kind,
                           Color tint) {
    const bool far = kind == LayerKind::Far;
    TextureCache::Handle picture = load_picture(pictures, art, far ? "far" : "mid", "");
    // layer_view divides by the picture's height and by a tile width made from its width, so a
    // picture without size must not get in.
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    const LayerShape shape =
        layer_shape(art, far ? "far_layer" : "mid_layer", far ? FAR_SHAPE : MID_SHAPE);
    layers_.push_back({.kind = kind,
                       .picture = std::move(picture),
                       .height = shape.height,
                       .bottom = shape.bottom,
                       .factor = shape.factor,
                       .drift = far ? FAR_DRIFT : MID_DRIFT,
                       .tint = tint});
}

std::vector<ParallaxBG::Ray> ParallaxBG::make_rays() {
    // Both groups draw from this one generator, three numbers per ray, so changing LONG_RAYS also
    // changes the short rays.
    Prng rng(RAY_SEED);
    std::vector<Ray> rays;
    const auto add = [&](int count, double min_deg, double max_deg, double min_half,
                         double max_half, double length, Color color) {
        for (int i = 0; i < count; ++i) {
            // Drawn in this order so the fan stays the one the seed has always given.
            const double angle = radians(rng.randf_range(min_deg, max_deg));
            // Half of the ray's opening angle: `draw_rays` opens the ray by this much to either
            // side of its middle.
            const double half = radians(rng.randf_range(min_half, max_half));
            const double phase = rng.randf_range(0.0, 2.0 * std::numbers::pi);
            rays.push_back({angle, half, phase, length, color});
        }
    };
    // Screen y grows downward, so the negative angles send the long rays up from the sun and the
    // positive ones send the short, fainter rays down.
    add(LONG_RAYS, -170.0, -10.0, 2.0, 6.0, 1400.0, {1.0f, 0.85f, 0.55f, 0.22f});
    add(SHORT_RAYS, 15.0, 165.0, 1.5, 4.0, 900.0, {1.0f, 0.82f, 0.5f, 0.16f});
    return rays;
}

// The box reaches half a canvas each way from motes_origin, the canvas centre, so together they
// cover the screen exactly. Change the two together.
EmitterConfig ParallaxBG::motes_config(Vec2 canvas) {
    return {.amount = 70,
            .lifetime = 9.0,
            .pre_run = 9.0,
            .box_half_extents = canvas * 0.5,
            .direction = {-1.0, -0.2},
            .spread = 40.0,
            .speed = {8, 26},
            .gravity = {0, -2},
            .size = {1.2, 3.2},
            .color = {1.0f, 0.88f, 0.6f, 1.0f},
            .color_ramp = {{0.0, {1, 1, 1, 0}}, {0.3, {1, 1, 1, 0.55f}}, {1.0, {1, 1, 1, 0}}},
            .blend = Blend::Additive,
            .seed = MOTES_SEED};
}

// Together with snow_origin the box spans -0.1 to 1.3 of the canvas width and lies 10 to 30 px
// above the top edge. On a canvas 1000 px wide that is x from -100 to 1300, with the larger
// surplus on the right, where the wind comes from.
EmitterConfig ParallaxBG::snow_config(Vec2 canvas) {
    return {.amount = 160,
            .lifetime = 7.0,
            .pre_run = 7.0,
            .box_half_extents = {0.7 * canvas.x, 10},
            .direction = {-0.4, 1.0},
            .spread = 20.0,
            .speed = {40, 90},
            .gravity = {0, 6},
            .size = {1.5, 4.0},
            .color = Color::white().with_alpha(0.85f),
            .color_ramp = {{0.0, {1, 1, 1, 0}}, {0.15, {1, 1, 1, 0.9f}}, {1.0, {1, 1, 1, 0.6f}}},
            .seed = SNOW_SEED};
}

Vec2 ParallaxBG::motes_origin(Vec2 canvas) { return canvas * 0.5; }
// Just above the top edge and pushed right, since the flakes fall leftward.
Vec2 ParallaxBG::snow_origin(Vec2 canvas) { return {0.6 * canvas.x, -20.0}; }

void ParallaxBG::update(double dt) {
    time_ += dt;
    if (motes_) motes_->update(dt);
    if (snow_) snow_->update(dt);
}

// A positive shift lifts the sky without resizing it: 0.1 on a canvas 720 px high moves it up by
// 72 px.
Rect ParallaxBG::sky_rect(Vec2 canvas) const {
    return {0.0, -canvas.y * sky_shift_, canvas.x, canvas.y};
}

Vec2 ParallaxBG::sun_origin(Vec2 canvas) const { return {canvas.x * sun_.x, canvas.y * sun_.y}; }

std::optional<ParallaxBG::LayerView> ParallaxBG::layer_view(const Layer& layer, Vec2 canvas) const {
    const double h = canvas.y * layer.height;
    // Written as negated tests so that a NaN size is turned away as well, which `h <= 0.0` would
    // let through.
    if (!(h > 0.0) || !(canvas.x > 0.0)) return std::nullopt;
    const double picture_w = layer.picture->width();
    const double picture_h = layer.picture->height();
    // The width of one copy of the picture when scaled to height h. With h = 360, a 2048 by 512
    // picture gives tiles 1440 px wide, and a canvas of 1280 px shows 0.89 of one.
    const double tile_width = picture_w * (h / picture_h);
    // The scroll counts in tiles and is wrapped while still a double, so the float keeps its
    // precision far down the track. At camera x 7200, factor 0.1 and 1440 px tiles it is 0.5.
    return LayerView{
        .kind = layer.kind,
        .rect = {0.0, canvas.y * layer.bottom - h, canvas.x, h},
        .scroll = static_cast<float>(wrap01(camera_.x * layer.factor / tile_width)),
        .tiles = static_cast<float>(canvas.x / tile_width),
        .offset = static_cast<float>(std::clamp(camera_.y * layer.drift, -MAX_DRIFT, MAX_DRIFT)),
    };
}

// Goes through the same layer_view as `draw`, so the views returned here match what is drawn for
// that canvas.
std::vector<ParallaxBG::LayerView> ParallaxBG::layer_views(Vec2 canvas) const {
    std::vector<LayerView> views;
    for (const Layer& layer : layers_)
        if (const auto view = layer_view(layer, canvas)) views.push_back(*view);
    return views;
}

void ParallaxBG::draw(Renderer& r) const {
    const Vec2 canvas = r.canvas_size();
    if (!(canvas.x > 0.0) || !(canvas.y > 0.0)) return;
    r.set_space(Space::Screen);
    draw_sky(r, canvas);
    for (const Layer& layer : layers_) {
        if (const auto view = layer_view(layer, canvas)) draw_layer(r, *view, layer);
        // Drawn between the two layers so that the mid hills cover the rays. The test stands apart
        // from the view, so a far layer of zero height still brings its rays.
        if (layer.kind == LayerKind::Far && has_rays()) draw_rays(r, canvas);
    }
    if (motes_) motes_->draw(r, canvas);
    if (snow_) snow_->draw(r, canvas);
}

void ParallaxBG::draw_sky(Renderer& r, Vec2 canvas) const {
    if (!sky_) return;
    // Cover the rectangle with the picture's middle, cropped to the rectangle's aspect.
    const Rect rect = sky_rect(canvas);
    const Vec2 picture = sky_->size();
    // The larger ratio fills both directions and the surplus is cropped. A 2000 by 1000 picture in
    // a 1280 by 720 rectangle has ratios 0.64 and 0.72; 0.72 shows about 1778 by 1000 of it,
    // starting about 111 px in.
    const double scale = std::max(rect.w / picture.x, rect.h / picture.y);
    const Vec2 shown = Vec2{rect.w, rect.h} / scale;
    r.draw_sprite(
        {.texture = sky_.get(),
         .position = rect.position(),
         .anchor = {0, 0},
         .region = {(picture.x - shown.x) * 0.5, (picture.y - shown.y) * 0.5, shown.x, shown.y},
         .size = rect.size()},
        {.layer = draw_layer::BACKDROP});
}

// One rectangle per layer is enough, because the scroll material repeats the picture across it.
void ParallaxBG::draw_layer(Renderer& r, const LayerView& view, const Layer& layer) const {
    r.draw_rect(view.rect, layer.tint,
                {.layer = draw_layer::BACKDROP,
                 .material = Material::scroll(view.scroll, view.tiles, view.offset)},
                layer.picture.get());
}

void ParallaxBG::draw_rays(Renderer& r, Vec2 canvas) const {
    const Vec2 origin = sun_origin(canvas);
    for (std::size_t i = 0; i < rays_.size(); ++i) {
        const Ray& ray = rays_[i];
        // The opacity swings between 0.1 and 1 about every 18 s and the sway by 0.03 radians about
        // every 126 s. The phase keeps the rays from pulsing in step.
        const auto opacity = static_cast<float>(0.55 + 0.45 * std::sin(0.35 * time_ + ray.phase));
        const double sway = 0.03 * std::sin(0.05 * time_ + ray.phase);
        const double a = ray.angle + sway;
        const Color core = ray.color.with_alpha(ray.color.a * opacity);
        // The tip keeps the ray's colour at zero alpha, so the ray fades out along its length
        // without changing hue.
        const Color tip = ray.color.with_alpha(0.0f);
        const auto edge = [&](double side) {
            return origin + Vec2{std::cos(a + side), std::sin(a + side)} * ray.length;
        };
        // Writes into the buffer sized in the constructor, three slots per ray, so drawing the
        // rays does not grow it.
        ray_vertices_[i * 3 + 0] = Vertex::at(origin, {}, core);
        ray_vertices_[i * 3 + 1] = Vertex::at(edge(-ray.half_width), {}, tip);
        ray_vertices_[i * 3 + 2] = Vertex::at(edge(ray.half_width), {}, tip);
    }
    r.draw_triangles(ray_vertices_, ray_indices_, nullptr,
                     {.layer = draw_layer::BACKDROP, .blend = Blend::Additive});
}

// Has no effect before the first draw, since the emitter is made there.
void ParallaxBG::ScreenParticles::update(double dt) {
    if (emitter_) emitter_->update(dt);
}

void ParallaxBG::ScreenParticles::draw(Renderer& r, Vec2 canvas) const {
    // The configuration depends on the canvas size, which is first known when drawing. A changed
    // size builds a new emitter, so the field starts over and its earlier progress is lost.
    if (!emitter_ || canvas != canvas_) {
        emitter_.emplace(config_for_(canvas));
        canvas_ = canvas;
    }
    emitter_->draw(r, draw_layer::BACKDROP, Affine::translation(origin_for_(canvas)));
}

}  // namespace tarvenza
