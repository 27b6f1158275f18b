#pragma once
// A typeface: measures and wraps text, and owns one glyph atlas per size, emboldening and
// outline in use, shared by every label drawn in that variant.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/vec2.h"
#include "platform/gfx/text_style.h"

namespace tarvenza {

class GlyphAtlas;

class Font {
public:
    // Null (with one "GFX" line) when the file cannot be read or is not a font.
    static std::unique_ptr<Font> open(const std::string& path);
    static std::unique_ptr<Font> from_bytes(std::vector<std::uint8_t> bytes, std::string_view name);
    ~Font();

    GlyphAtlas& atlas(const TextStyle& style);
    double line_height(const TextStyle& style);
    double ascent(const TextStyle& style);
    // Width of one line (no line breaks inside).
    double line_width(std::string_view line, const TextStyle& style);
    // Width of the widest line and height of all lines.
    Vec2 measure(std::string_view text, const TextStyle& style);
    // Lines no wider than max_width, broken at spaces; a word wider than the width is broken
    // between characters. Line breaks in the text are kept.
    std::vector<std::string> wrap(std::string_view text, const TextStyle& style, double max_width);

    // Pixels per side that an emboldening strength adds at a size.
    static double embolden_pixels(const TextStyle& style);

private:
    explicit Font(std::vector<std::uint8_t> bytes);
    void wrap_paragraph(std::string_view para, const TextStyle& style, double max_width,
                        std::vector<std::string>& out);

    std::vector<std::uint8_t> bytes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace tarvenza
