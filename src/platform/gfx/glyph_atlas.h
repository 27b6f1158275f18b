#pragma once
// The glyphs of one face at one size, emboldening and outline, packed into one texture.
// Glyphs are rasterised the first time they are asked for; the texture is uploaded lazily,
// so measuring text needs no GL context.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "platform/base/vec2.h"
#include "platform/gfx/image.h"

namespace tarvenza {

class Texture;

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // cell in the atlas, pixels
    Vec2 offset{};                   // cell's top-left from the pen on the baseline
    double advance = 0.0;
};

class GlyphAtlas {
public:
    // `font_bytes` must outlive the atlas. Emboldening and outline are in pixels per side.
    GlyphAtlas(std::span<const std::uint8_t> font_bytes, int pixel_size, double embolden_px,
               double outline_px);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool valid() const;
    const Glyph& glyph(char32_t code_point);
    double kerning(char32_t left, char32_t right) const;
    double ascent() const { return ascent_; }
    double line_height() const { return line_height_; }

    // Red = fill coverage, green = outline coverage (which contains the fill).
    const Image& image() const { return image_; }
    // Needs a current GL context; re-uploads after new glyphs arrived.
    const Texture& texture();

private:
    Glyph rasterise(char32_t code_point);
    Glyph place(const Image& cell, Vec2 offset, double advance);

    struct Face;
    std::unique_ptr<Face> face_;
    double embolden_px_;
    double outline_px_;
    double ascent_ = 0.0;
    double line_height_ = 0.0;
    Image image_;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unique_ptr<Texture> texture_;
    bool dirty_ = true;
};

}  // namespace tarvenza
