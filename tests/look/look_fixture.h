#pragma once
// The looks drawn headless: a GL canvas to read back, and a content registry over an
// application folder (the source tree, or a small fixture tree) whose pictures load through the
// same texture cache the game uses.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "content/content.h"
#include "look/car_visual.h"
#include "look/figure.h"
#include "platform/gfx/font.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/texture_cache.h"
#include "platform/io/vfs.h"
#include "support/offscreen_canvas.h"
#include "vehicle/driver_head.h"

namespace tarvenza::test {

inline const std::filesystem::path SOURCE_TREE = TARVENZA_SOURCE_DIR;

inline Color premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// Premultiplied `top` laid over premultiplied `below`.
inline Color over(Color top, Color below) {
    const float k = 1 - top.a;
    return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

inline ::testing::AssertionResult near(Color got, Color want, float tolerance = 0.02f) {
    const auto close = [=](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) &&
        close(got.a, want.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << "), wanted ("
           << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

class LookTest : public OffscreenCanvasTest {
protected:
    // A canvas of that size and the registry of the application folder `app`.
    void open_look(int width, int height, const std::filesystem::path& app = SOURCE_TREE) {
        ASSERT_NO_FATAL_FAILURE(open(width, height));
        textures_ = std::make_unique<TextureCache>(app.string());
        vfs_ = Vfs::open(app);
        ASSERT_TRUE(vfs_);
        ContentSetup setup;
        setup.load_texture = [this](const AssetFile& file) {
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                  file.bytes.size());
            return textures_->load_texture_from_memory(bytes, file.path);
        };
        content_.emplace(*vfs_, std::move(setup));
        content_->start();
        font_ = Font::open((SOURCE_TREE / "assets/fonts/Fredoka.ttf").string());
        ASSERT_NE(font_, nullptr);
    }

    void TearDown() override {
        content_.reset();
        vfs_.reset();
    }

    std::unique_ptr<TextureCache> textures_;
    std::optional<Vfs> vfs_;
    std::optional<Content> content_;
    std::unique_ptr<Font> font_;
};

// The core pack's avatar put together by hand, as the character builder would: the head canvas
// with its neck point at the origin, the torso with its anchor there.
inline Figure core_avatar_head(const Content& content) {
    constexpr double CANVAS = 384.0;
    constexpr Vec2 NECK{180.0, 300.0};
    const Vec2 centre = Vec2{CANVAS, CANVAS} * 0.5 - NECK;
    const Material skin = Material::palette({.target = {0.93f, 0.72f, 0.56f},
                                             .hue_min = 0.025f,
                                             .hue_max = 0.12f,
                                             .sat_min = 0.48f,
                                             .reference = 0.62f,
                                             .amount = 1.0f});
    const Material hair = Material::palette({.target = {0.25f, 0.15f, 0.08f},
                                             .hue_min = -0.1f,
                                             .hue_max = 1.1f,
                                             .sat_max = 1.01f,
                                             .reference = 0.12f,
                                             .amount = 1.0f});
    Figure head;
    const auto add = [&](const char* file, const Material& material) {
        if (auto tex = content.tex(std::string("content/core/avatar/") + file))
            head.add(
                {.texture = tex, .center = centre, .size = {CANVAS, CANVAS}, .material = material});
    };
    add("base_m.webp", skin);
    add("beard_stubble.webp", hair);
    add("hair_short_hat.webp", hair);
    add("hat_cap.webp", Material{});
    return head;
}

inline Figure core_avatar_body(const Content& content) {
    constexpr Vec2 ANCHOR{47.5, 5.0};
    Figure body;
    if (auto tex = content.tex("content/core/avatar/body.webp")) {
        const Material torso = Material::palette({.target = {0.93f, 0.72f, 0.56f},
                                                  .hue_min = 0.025f,
                                                  .hue_max = 0.12f,
                                                  .sat_min = 0.48f,
                                                  .reference = 0.62f,
                                                  .amount = 1.0f},
                                                 {.target = {0.2f, 0.45f, 0.85f},
                                                  .hue_min = 0.06f,
                                                  .hue_max = 0.16f,
                                                  .sat_min = 0.12f,
                                                  .sat_max = 0.47f,
                                                  .reference = 0.62f,
                                                  .amount = 1.0f});
        body.add({.texture = tex,
                  .center = tex->size() * 0.5 - ANCHOR,
                  .size = tex->size(),
                  .material = torso});
    }
    return body;
}

// The avatar seated in a picture car, or nothing for a car without a seat.
inline std::optional<DriverFigures> core_driver(const Content& content, std::string_view car_id,
                                                const UpgradeLevels& levels = {}) {
    const Json& def = content.car_def(car_id);
    auto model = DriverHead::of_car(def, Defs::params_for(def, levels), HeadGeom{});
    if (!model) return std::nullopt;
    return DriverFigures{core_avatar_head(content), core_avatar_body(content), *model};
}

}  // namespace tarvenza::test
