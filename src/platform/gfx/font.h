#pragma once
// A typeface: measures and wraps text, and owns one glyph atlas per size, emboldening and
// outline in use, shared by every label drawn in that variant; all of them pack into the one
// glyph sheet of the typeface, so text of every variant draws from one texture. A typeface is a
// main face and the fallback faces that supply, glyph by glyph, the characters it lacks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/vec2.h"
#include "platform/gfx/glyph_sheet.h"
#include "platform/gfx/text_style.h"

namespace tarvenza {

class GlyphAtlas;

class Font {
public:
    // Null (with one "GFX" line) when the file cannot be read or is not a font.
    static std::unique_ptr<Font> open(const std::string& path);
    static std::unique_ptr<Font> from_bytes(std::vector<std::uint8_t> bytes, std::string_view name);
    ~Font();

    // Adds a face behind the ones already there: text takes from it only the characters they
    // lack, measured, wrapped, emboldened and outlined as the rest. False (with one "GFX" line,
    // the typeface unchanged) when the file cannot be read or is not a font. Atlases made before
    // are dropped, so add fallbacks before drawing.
    bool add_fallback(const std::string& path);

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
    static std::optional<std::vector<std::uint8_t>> read(const std::string& path);
    static bool usable(const std::vector<std::uint8_t>& bytes, std::string_view name);
    void wrap_paragraph(std::string_view para, const TextStyle& style, double max_width,
                        std::vector<std::string>& out);

    std::vector<std::vector<std::uint8_t>> faces_;  // the main face first
    std::unique_ptr<GlyphSheet> sheet_ = std::make_unique<GlyphSheet>();
    std::unordered_map<std::uint64_t, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace tarvenza
