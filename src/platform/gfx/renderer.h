#pragma once
// The 2D renderer. Draws are recorded during a frame and drawn at end_frame(), ordered by
// layer (stable within a layer) and merged into as few GL draw calls as their state allows.
// Streamed geometry (sprites, text, per-frame lines) is batched; static meshes are drawn
// from their own buffers with a transform. A steady frame allocates nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/gfx/affine.h"
#include "platform/gfx/canvas_fit.h"
#include "platform/gfx/draw_types.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/text_style.h"
#include "platform/gfx/vertex.h"

namespace tarvenza {

class Font;
class Mesh;
class RenderTarget;
class Texture;

class Renderer {
public:
    // Needs a current GL 3.3 core context (a Window makes one).
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A frame into the window's drawable, with the canvas fitted to it; or into a target,
    // whose canvas is its own pixel size.
    void begin_frame(int drawable_width, int drawable_height, Color clear);
    void begin_frame(RenderTarget& target, Color clear);
    void end_frame();

    // The canvas of the current frame (screen-space coordinates run 0..size).
    Vec2 canvas_size() const { return fit_.size; }
    const CanvasFit& canvas_fit() const { return fit_; }

    // Following draws go through this camera (and into world space).
    void set_camera(const Camera2D& camera);
    const Camera2D& camera() const;
    // The world rectangle the current camera shows on the canvas, for skipping what lies off
    // it.
    Rect world_view() const;
    // Which space following draws are in; the camera stays as last set.
    void set_space(Space space);
    // Multiplies every world-space draw from here on (night maps); screen space is untouched.
    void set_canvas_tint(Color tint);

    // Following draws show only inside `rect`, given in the current space (canvas pixels on
    // screen, world pixels under the camera) and fixed in window pixels when pushed, so that a
    // scroll panel or a portrait keeps its content in its box. A clip pushed inside another
    // shows only where both overlap. Every push needs its pop within the frame; a frame starts
    // unclipped.
    void push_clip(const Rect& rect);
    void pop_clip();

    void draw_sprite(const Sprite& sprite, const DrawState& state = {});
    void draw_rect(const Rect& rect, Color color, const DrawState& state = {},
                   const Texture* texture = nullptr);
    void draw_triangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                        const Texture* texture, const DrawState& state = {});
    void draw_mesh(const Mesh& mesh, const Affine& transform, const Texture* texture,
                   const DrawState& state = {});
    void draw_mesh(const Mesh& mesh, const Transform& transform, const Texture* texture,
                   const DrawState& state = {});
    // Tessellated into the frame's stream; for lines that change every frame (springs, ropes).
    void draw_polyline(std::span<const Vec2> points, const PolylineStyle& style,
                       const DrawState& state = {});
    void draw_polygon(std::span<const Vec2> outline, Color color, const DrawState& state = {},
                      const Texture* texture = nullptr, UvMap uv = {}, double feather = 0.0);
    // `align` is the point of the text's box that lands on `position`: (0, 0) top-left,
    // (0.5, 0.5) centre; lines are aligned the same way within the box.
    void draw_text(Font& font, std::string_view text, Vec2 position, const TextStyle& style,
                   Color color, Vec2 align = {0, 0}, const DrawState& state = {});
    // The same text laid out about the origin and carried by `place` into the current space, so
    // that a number painted on a car turns and scales with it. Placed text is not snapped to
    // pixels.
    void draw_text_placed(Font& font, std::string_view text, const Affine& place,
                          const TextStyle& style, Color color, Vec2 align = {0, 0},
                          const DrawState& state = {});

    // The frame just ended, top row first. Window frames come back opaque; a target's pixels
    // come back as stored (premultiplied).
    Image capture() const;

    FrameStats last_frame_stats() const { return stats_; }
    const Texture& white() const;

private:
    void lay_out_text(Font& font, std::string_view text, Vec2 position, const Affine* place,
                      const TextStyle& style, Color color, Vec2 align, const DrawState& state);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    CanvasFit fit_{};
    FrameStats stats_{};
};

}  // namespace tarvenza
