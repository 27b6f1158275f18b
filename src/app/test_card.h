#pragma once
// The renderer's test card: one frame that exercises every kind of drawing the game needs
// (tiled ground fill, antialiased bands, parallax scroll, additive light, sprites mirrored,
// rotated and recoloured, vector icons, shine, panels and outlined accented text).
// `tarvenza --headless --scene=testcard --screenshot=FILE` writes it to a picture.
#include <memory>
#include <vector>

#include "platform/gfx/draw_types.h"
#include "platform/gfx/texture_cache.h"
#include "ui/kit/scene.h"

namespace tarvenza {

class Mesh;
class Texture;

class TestCard : public Scene {
public:
    explicit TestCard(SceneContext& context);
    ~TestCard() override;

    void update(const FrameTime& frame) override;
    void draw(Renderer& renderer, double alpha) override;
    Color clear_color() const override { return {0.5f, 0.7f, 0.9f, 1.0f}; }

private:
    void build_ground();
    void build_screen_pieces();
    void draw_backdrop(Renderer& r);
    void draw_world(Renderer& r);
    void draw_hud(Renderer& r);

    SceneContext& context_;
    double time_ = 0.0;
    FrameStats shown_stats_{};
    std::unique_ptr<Texture> dirt_;
    std::unique_ptr<Texture> far_hills_;
    TextureCache::Handle car_;
    TextureCache::Handle star_;
    std::unique_ptr<Mesh> fill_;
    std::unique_ptr<Mesh> shade_bands_;
    std::unique_ptr<Mesh> top_bands_;
    std::unique_ptr<Mesh> glow_;
    std::unique_ptr<Mesh> panel_;
    std::unique_ptr<Mesh> button_;
    std::vector<Vec2> surface_;
};

}  // namespace tarvenza
