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
#include "platform/gfx/font.h"
#include "platform/gfx/texture_cache.h"
#include "platform/io/vfs.h"
#include "support/core_avatar.h"
#include "support/offscreen_canvas.h"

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

}  // namespace tarvenza::test
