/*
 * Turns characters into glyph cells on a shared sheet, caching each result. On a miss, the first
 * face that has the character renders it through SDL_ttf, the alpha becomes a coverage mask, and
 * dilate() grows that into a fill and an outline, which are trimmed and packed into one cell. The
 * first face alone decides whether the atlas is valid and sets its ascent and line height. SDL_ttf
 * reads the font data in place, so the face bytes must outlive the atlas.
 */
#include "platform/gfx/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tarvenza {

namespace {

// Grows a coverage mask by `radius` pixels (fractional radii give fractional steps). Each
// edge pixel spreads its coverage over a disc; interior pixels cannot reach further than
// the edge pixels around them, so they are skipped.
std::vector<float> dilate(const std::vector<float>& a, int w, int h, double radius) {
    std::vector<float> out = a;
    if (radius <= 0.0) return out;
    // Coverage is at most 1, so a pixel can affect others only within radius + 1.
    const int reach = static_cast<int>(std::ceil(radius + 1.0));
    // Outside the mask counts as empty, so ink touching the border is still an edge.
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[y * w + x];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float c = a[y * w + x];
            if (c <= 0.0f) continue;
            const bool edge = c < 1.0f || at(x - 1, y) < 1.0f || at(x + 1, y) < 1.0f ||
                              at(x, y - 1) < 1.0f || at(x, y + 1) < 1.0f;
            if (!edge) continue;
            for (int dy = -reach; dy <= reach; ++dy) {
                const int py = y + dy;
                if (py < 0 || py >= h) continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int px = x + dx;
                    if (px < 0 || px >= w) continue;
                    // With c = 1 and radius 1.5, a pixel 2 away gets 0.5 and one 3 away gets
                    // nothing. Keeping the larger value means overlapping discs do not add up and
                    // existing coverage never drops.
                    const double v = c + radius - std::sqrt(double(dx * dx + dy * dy));
                    float& o = out[py * w + px];
                    if (v > o) o = static_cast<float>(std::min(v, 1.0));
                }
            }
        }
    }
    return out;
}

std::uint8_t to_byte(float v) {
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

struct GlyphAtlas::Face {
    explicit Face(std::span<const std::uint8_t> bytes, int size) {
        // SDL_ttf counts its TTF_Init calls, so each face pairs its own with a TTF_Quit and the
        // library stays up until the last face goes.
        if (TTF_Init() != 0) return;
        initialised = true;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 passes ownership of rw to SDL_ttf, which closes it.
        if (rw) font = TTF_OpenFontRW(rw, 1, size);
        if (font) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            TTF_SetFontKerning(font, 1);
        }
    }
    ~Face() {
        // The font has to be closed before TTF_Quit, which may shut the library down.
        if (font) TTF_CloseFont(font);
        if (initialised) TTF_Quit();
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool has(char32_t code_point) const { return font && TTF_GlyphIsProvided32(font, code_point); }

    bool initialised = false;
    TTF_Font* font = nullptr;  // owned; closed above
};

GlyphAtlas::GlyphAtlas(std::span<const std::vector<std::uint8_t>> faces, GlyphSheet& sheet,
                       int pixel_size, double embolden_px, double outline_px)
    : embolden_px_(std::max(embolden_px, 0.0)),
      outline_px_(std::max(outline_px, 0.0)),
      sheet_(sheet) {
    // A fallback that fails to open stays in the list with a null font; has() is then false and
    // the search passes over it.
    for (const auto& bytes : faces)
        faces_.push_back(std::make_unique<Face>(bytes, std::max(pixel_size, 1)));
    if (!valid()) return;
    ascent_ = TTF_FontAscent(faces_.front()->font);
    line_height_ = TTF_FontLineSkip(faces_.front()->font);
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::valid() const { return !faces_.empty() && faces_.front()->font != nullptr; }

const GlyphAtlas::Face* GlyphAtlas::face_for(char32_t code_point) const {
    if (!valid()) return nullptr;
    // List order is priority: a fallback is asked only when the faces before it lack the
    // character.
    for (const auto& face : faces_)
        if (face->has(code_point)) return face.get();
    return nullptr;
}

const Glyph& GlyphAtlas::glyph(char32_t code_point) {
    if (const auto it = glyphs_.find(code_point); it != glyphs_.end()) return it->second;
    // Blank and missing characters are cached too, so they are not tried again at every use.
    return glyphs_.emplace(code_point, rasterise(code_point)).first->second;
}

double GlyphAtlas::kerning(char32_t left, char32_t right) const {
    const Face* face = face_for(left);
    // Kerning data belongs to one font, so pairs split between faces get none.
    if (!face || face != face_for(right)) return 0.0;
    return TTF_GetFontKerningSizeGlyphs32(face->font, left, right);
}

Glyph GlyphAtlas::rasterise(char32_t code_point) {
    const Face* face = face_for(code_point);
    if (!face) return {};
    TTF_Font* font = face->font;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, code_point, &minx, &maxx, &miny, &maxy, &advance);
    // Emboldening widens the advance but the outline does not, so outlined text measures the same
    // as plain.
    const double step = advance + embolden_px_;

    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, code_point, SDL_Color{255, 255, 255, 255});
    if (!raw) return Glyph{0, 0, 0, 0, {}, step};
    // RGBA32 fixes the byte order on every platform, which is why the alpha can be read at byte 3
    // below.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!surface) return Glyph{0, 0, 0, 0, {}, step};

    // The cell gets room around the glyph for the emboldening and the outline to grow into.
    const int pad = static_cast<int>(std::ceil(embolden_px_ + outline_px_)) + 1;
    // The padding equals dilate's reach for the larger radius: emboldening 0.5 with outline 2
    // gives 4 for both, so grown ink is not cut off at the border.
    const int w = surface->w + 2 * pad, h = surface->h + 2 * pad;
    std::vector<float> cover(static_cast<std::size_t>(w) * h, 0.0f);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            cover[(y + pad) * w + x + pad] = row[x * 4 + 3] / 255.0f;
    }
    SDL_FreeSurface(surface);

    // Both masks grow from the same cover, and the outline's larger radius makes it contain the
    // fill, so its bounds can trim both.
    const std::vector<float> fill = dilate(cover, w, h, embolden_px_);
    const std::vector<float> outline =
        outline_px_ > 0.0 ? dilate(cover, w, h, embolden_px_ + outline_px_) : fill;

    // Trim to what is covered, so the atlas holds ink rather than empty line height.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (outline[y * w + x] > 0.0f) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    // No ink, as with a space: no cell is placed, but the advance still moves the pen.
    if (x1 < 0) return Glyph{0, 0, 0, 0, {}, step};
    Image cell(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            auto* p = &cell.pixels()[((y - y0) * cell.width() + (x - x0)) * 4];
            // Red and green carry two separate masks, fill and outline, rather than a colour.
            p[0] = to_byte(fill[y * w + x]);
            p[1] = to_byte(outline[y * w + x]);
            p[3] = 255;
        }
    // SDL_ttf puts the pen at x = max(0, -minx) and the face's own ascent line at the top row,
    // so glyphs of every face sit on one baseline.
    const Vec2 offset{static_cast<double>(x0 - pad - std::max(0, -minx)),
                      static_cast<double>(y0 - pad - TTF_FontAscent(font))};
    const Vec2 at = sheet_.place(cell);
    return Glyph{
        static_cast<int>(at.x), static_cast<int>(at.y), cell.width(), cell.height(), offset, step};
}

}  // namespace tarvenza
