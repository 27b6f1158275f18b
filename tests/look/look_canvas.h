#pragma once
// The drawers' pixel fixture: an offscreen canvas looking at the world through a camera, the
// game's pictures and its interface font.
#include <cmath>
#include <memory>

#include "platform/gfx/font.h"
#include "platform/gfx/texture_cache.h"
#include "support/offscreen_canvas.h"

namespace tarvenza {

class LookCanvasTest : public OffscreenCanvasTest {
protected:
    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 400;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open(WIDTH, HEIGHT));
        textures = std::make_unique<TextureCache>();
        font = Font::open("assets/fonts/Fredoka.ttf");
        ASSERT_NE(font, nullptr);
    }

    // One frame through a camera centred on `centre` at zoom 1.
    Image render_at(Vec2 centre, const std::function<void(Renderer&)>& draw) {
        camera = {centre, 1.0};
        return render([&](Renderer& r) {
            r.set_camera(camera);
            draw(r);
        });
    }

    // The canvas pixel showing world point p under the last camera; clear off the canvas.
    Color at(const Image& image, Vec2 p) const {
        const Vec2 c = (p - camera.center) * camera.zoom + Vec2{WIDTH / 2.0, HEIGHT / 2.0};
        const int x = static_cast<int>(std::floor(c.x)), y = static_cast<int>(std::floor(c.y));
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {0, 0, 0, 0};
        return image.pixel(x, y);
    }

    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<Font> font;
    Camera2D camera;
};

inline bool near_color(Color a, Color b, float tolerance = 3.0f / 255.0f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace tarvenza
