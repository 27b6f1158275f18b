/*
 * Measures and wraps text from glyph advances and kerning, and makes glyph atlases on demand.
 * Measurements go through atlas(), which packs the style into a rounded key, so styles that round
 * alike share one atlas; measuring a new character also rasterises it. Font bytes must pass a
 * trial load before a Font is made or a fallback added. Atlases depend on the faces and the sheet
 * held here, so a new face discards them all.
 */
#include "platform/gfx/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx/glyph_atlas.h"
#include "platform/gfx/utf8.h"
#include "platform/io/atomic_file.h"

namespace tarvenza {

namespace {

int pixel_size(const TextStyle& style) {
    // Rounds to whole pixels and never below 1: 15.5 gives 16, 0.2 gives 1.
    return std::max(1, static_cast<int>(std::lround(style.size)));
}

std::uint64_t variant_key(const TextStyle& style) {
    const auto hundredths = [](float v) {
        // 1.5 becomes 150 and negatives become 0; the mask keeps a large value from spilling into
        // the neighbouring field of the key.
        return static_cast<std::uint64_t>(std::lround(std::max(v, 0.0f) * 100.0f)) & 0xffffu;
    };
    // Size sits from bit 32 up, emboldening in bits 16 to 31, outline in the low 16.
    return (static_cast<std::uint64_t>(pixel_size(style)) << 32) |
           (hundredths(style.embolden) << 16) | hundredths(style.outline);
}

}  // namespace

Font::Font(std::vector<std::uint8_t> bytes) { faces_.push_back(std::move(bytes)); }
Font::~Font() = default;

std::optional<std::vector<std::uint8_t>> Font::read(const std::string& path) {
    const auto data = read_file(path);
    if (!data) {
        std::printf("GFX cannot read font %s\n", path.c_str());
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(data->begin(), data->end());
}

bool Font::usable(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    // The sheet serves only this trial atlas; no glyph is rasterised into it.
    GlyphSheet sheet;
    if (GlyphAtlas(std::span(&bytes, 1), sheet, pixel_size(TextStyle{}), 0.0, 0.0).valid())
        return true;
    std::printf("GFX %.*s is not a usable font\n", static_cast<int>(name.size()), name.data());
    return false;
}

std::unique_ptr<Font> Font::open(const std::string& path) {
    auto bytes = read(path);
    return bytes ? from_bytes(std::move(*bytes), path) : nullptr;
}

std::unique_ptr<Font> Font::from_bytes(std::vector<std::uint8_t> bytes, std::string_view name) {
    if (!usable(bytes, name)) return nullptr;
    return std::unique_ptr<Font>(new Font(std::move(bytes)));
}

bool Font::add_fallback(const std::string& path) {
    auto bytes = read(path);
    if (!bytes || !usable(*bytes, path)) return false;
    faces_.push_back(std::move(*bytes));
    // Cached glyphs have to go because a character the old faces lacked is cached as an empty
    // glyph, which would hide the new face. References obtained from atlas() end here.
    atlases_.clear();
    sheet_ = std::make_unique<GlyphSheet>();
    return true;
}

double Font::embolden_pixels(const TextStyle& style) {
    // The strength is in pixels at size 32 and scales with the size: strength 2 at size 16 adds 1
    // pixel.
    return std::max(style.embolden, 0.0f) * pixel_size(style) / 32.0;
}

GlyphAtlas& Font::atlas(const TextStyle& style) {
    // The map holds pointers, so an atlas stays put when later variants make the map grow.
    auto& slot = atlases_[variant_key(style)];
    if (!slot)
        slot = std::make_unique<GlyphAtlas>(faces_, *sheet_, pixel_size(style),
                                            embolden_pixels(style), std::max(style.outline, 0.0f));
    return *slot;
}

double Font::line_height(const TextStyle& style) { return atlas(style).line_height(); }
double Font::ascent(const TextStyle& style) { return atlas(style).ascent(); }

double Font::line_width(std::string_view line, const TextStyle& style) {
    GlyphAtlas& a = atlas(style);
    double width = 0.0;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        const char32_t cp = next_code_point(line, pos);
        // Zero marks the start of the line, where there is no left neighbour to kern against.
        if (previous) width += a.kerning(previous, cp);
        width += a.glyph(cp).advance;
        previous = cp;
    }
    return width;
}

Vec2 Font::measure(std::string_view text, const TextStyle& style) {
    double widest = 0.0;
    int lines = 0;
    for (std::size_t start = 0;;) {
        // On the last line end is npos, and substr clamps the oversized length to what remains.
        // Empty text counts as one line, and a trailing line break adds an empty one.
        const std::size_t end = text.find('\n', start);
        widest = std::max(widest, line_width(text.substr(start, end - start), style));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {widest, lines * line_height(style)};
}

std::vector<std::string> Font::wrap(std::string_view text, const TextStyle& style,
                                    double max_width) {
    std::vector<std::string> out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        wrap_paragraph(text.substr(start, end - start), style, max_width, out);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

void Font::wrap_paragraph(std::string_view para, const TextStyle& style, double max_width,
                          std::vector<std::string>& out) {
    std::string line;
    auto fits = [&](std::string_view s) { return line_width(s, style) <= max_width; };
    std::size_t pos = 0;
    bool any = false;
    while (pos < para.size()) {
        while (pos < para.size() && para[pos] == ' ') ++pos;
        if (pos >= para.size()) break;
        std::size_t end = para.find(' ', pos);
        if (end == std::string_view::npos) end = para.size();
        std::string_view word = para.substr(pos, end - pos);
        pos = end;
        // Runs of spaces shrink to one and leading spaces are dropped. The whole candidate line is
        // measured again, so the space and the kerning around it count.
        const std::string joined =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty()) {
            out.push_back(line);
            any = true;
            line.clear();
        }
        // A word too long for a line of its own is cut between characters.
        while (!fits(word)) {
            // Grows the cut one code point at a time while the prefix fits. The cut > 0 test lets
            // the first character through even when it is too wide, so the loop always advances.
            // With characters 10 wide and a width of 25, "abcde" gives "ab" and "cd", and "e"
            // stays in hand.
            std::size_t cut = 0, next = 0;
            while (next < word.size()) {
                std::size_t probe = next;
                next_code_point(word, probe);
                if (!fits(word.substr(0, probe)) && cut > 0) break;
                cut = next = probe;
            }
            // Reached only by a single character wider than the line; it is kept whole.
            if (cut >= word.size()) break;
            out.emplace_back(word.substr(0, cut));
            any = true;
            word.remove_prefix(cut);
        }
        // The tail stays open, so following words can still join it.
        line = std::string(word);
    }
    // An empty or all-space paragraph still yields one empty line, which keeps blank lines in the
    // text.
    if (!line.empty() || !any) out.push_back(line);
}

}  // namespace tarvenza
