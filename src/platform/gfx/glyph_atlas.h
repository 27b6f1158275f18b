#pragma once
// The glyphs of a typeface at one size, emboldening and outline, with cells in the typeface's
// glyph sheet. Each character comes from the first face that has it, so a display face without
// symbols borrows them from a fuller one and a label still draws from one texture.
// Glyphs are rasterised the first time they are asked for.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/base/vec2.h"
#include "platform/gfx/glyph_sheet.h"

namespace tarvenza {

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // cell in the atlas, pixels
    Vec2 offset{};                   // cell's top-left from the pen on the baseline
    double advance = 0.0;
};

class GlyphAtlas {
public:
    // `faces` (font files, the main face first, then its fallbacks) must outlive the atlas; the
    // main face sets the line metrics. Emboldening and outline are in pixels per side. The
    // sheet, which takes the cells, must outlive the atlas too.
    GlyphAtlas(std::span<const std::vector<std::uint8_t>> faces, GlyphSheet& sheet, int pixel_size,
               double embolden_px, double outline_px);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Whether the main face opened.
    bool valid() const;
    // A character that no face has is an empty glyph: no ink and no advance.
    const Glyph& glyph(char32_t code_point);
    // Kerning exists only between two glyphs of the same face.
    double kerning(char32_t left, char32_t right) const;
    double ascent() const { return ascent_; }
    double line_height() const { return line_height_; }

    // Red = fill coverage, green = outline coverage (which contains the fill).
    const Image& image() const { return sheet_.image(); }
    // Needs a current GL context; re-uploads after new glyphs arrived.
    const Texture& texture() { return sheet_.texture(); }

private:
    Glyph rasterise(char32_t code_point);

    struct Face;
    const Face* face_for(char32_t code_point) const;

    std::vector<std::unique_ptr<Face>> faces_;  // the main face first, opened or not
    double embolden_px_;
    double outline_px_;
    double ascent_ = 0.0;
    double line_height_ = 0.0;
    GlyphSheet& sheet_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace tarvenza
