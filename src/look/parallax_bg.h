#pragma once
// The backdrop behind a race: a fixed sky, a far and a middle landscape layer that slide by at
// a small fraction of the camera's speed, sun rays fanning from behind the far hills, and
// drifting motes or falling snow. Everything is laid out from the canvas at each draw, so a
// window resize re-lays the whole backdrop on the next frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "look/picture_source.h"
#include "platform/gfx/draw_types.h"
#include "platform/gfx/particle_emitter.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/vertex.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Renderer;

class ParallaxBG {
public:
    enum class LayerKind { Far, Mid };

    // Where one landscape layer stands on the canvas and what its scroll shader is given.
    struct LayerView {
        LayerKind kind = LayerKind::Far;
        Rect rect{};
        float scroll = 0.0f;  // 0..1, the picture's horizontal shift in tiles
        float tiles = 1.0f;   // repeats of the picture across the canvas width
        float offset = 0.0f;  // the picture's vertical shift in layer heights
    };

    // `art` is the theme art in force for the map being raced.
    ParallaxBG(const PictureSource& pictures, const Json& art);

    // The camera's centre in world pixels, once a frame.
    void follow(Vec2 camera_center) { camera_ = camera_center; }
    void update(double dt);
    // In screen space on the backdrop layer; leaves the renderer in screen space.
    void draw(Renderer& r) const;

    // The landscape layers that show on a canvas of this size, far first.
    std::vector<LayerView> layer_views(Vec2 canvas) const;
    // The sky's rectangle; the picture covers it, cropped to keep its aspect.
    Rect sky_rect(Vec2 canvas) const;
    Vec2 sun_origin(Vec2 canvas) const;

    bool has_sky() const { return sky_ != nullptr; }
    bool has_rays() const { return !rays_.empty(); }
    bool has_motes() const { return motes_.has_value(); }
    bool has_snow() const { return snow_.has_value(); }
    // The snow as last drawn; null without snow or before the first draw.
    const ParticleEmitter* snow() const { return snow_ ? snow_->emitter() : nullptr; }

private:
    struct Layer {
        LayerKind kind;
        TextureCache::Handle picture;
        double height;  // fractions of the canvas height
        double bottom;
        double factor;  // share of the camera's horizontal travel the layer follows
        double drift;   // share of its height the layer moves per world pixel of camera height
        Color tint;
    };
    struct Ray {
        double angle;  // radians, screen y down: negative points up
        double half_width;
        double phase;
        double length;
        Color color;  // at the origin; the far end fades to nothing
    };
    // A screen-filling emitter whose spawn box depends on the canvas: made for the canvas of
    // the first draw and made again, freshly pre-run, whenever the canvas size changes.
    class ScreenParticles {
    public:
        using ConfigFor = EmitterConfig (*)(Vec2 canvas);
        using OriginFor = Vec2 (*)(Vec2 canvas);
        ScreenParticles(ConfigFor config_for, OriginFor origin_for)
            : config_for_(config_for), origin_for_(origin_for) {}

        void update(double dt);
        // Fitting is a cache of the layout, so a const draw may refresh it.
        void draw(Renderer& r, Vec2 canvas) const;
        // Null before the first draw.
        const ParticleEmitter* emitter() const { return emitter_ ? &*emitter_ : nullptr; }

    private:
        ConfigFor config_for_;
        OriginFor origin_for_;
        mutable Vec2 canvas_{};
        mutable std::optional<ParticleEmitter> emitter_;
    };

    void add_layer(const PictureSource& pictures, const Json& art, LayerKind kind, Color tint);
    std::optional<LayerView> layer_view(const Layer& layer, Vec2 canvas) const;
    void draw_sky(Renderer& r, Vec2 canvas) const;
    void draw_layer(Renderer& r, const LayerView& view, const Layer& layer) const;
    void draw_rays(Renderer& r, Vec2 canvas) const;

    static std::vector<Ray> make_rays();
    static EmitterConfig motes_config(Vec2 canvas);
    static EmitterConfig snow_config(Vec2 canvas);
    static Vec2 motes_origin(Vec2 canvas);
    static Vec2 snow_origin(Vec2 canvas);

    TextureCache::Handle sky_;
    double sky_shift_ = 0.0;
    std::vector<Layer> layers_;  // those whose picture loaded, far before mid
    std::vector<Ray> rays_;
    Vec2 sun_{0.49, 0.62};
    std::optional<ScreenParticles> motes_;
    std::optional<ScreenParticles> snow_;
    mutable std::vector<Vertex> ray_vertices_;  // drawing scratch, sized once for all rays
    std::vector<std::uint32_t> ray_indices_;
    Vec2 camera_{};
    double time_ = 0.0;
};

}  // namespace tarvenza
