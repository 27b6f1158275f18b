/*
 * Packs glyph cells left to right on shelves in a picture of fixed width, and keeps a GPU copy
 * that lags behind it. Placing a cell touches only memory and marks the sheet dirty; asking for
 * the texture brings the copy up to date.
 */
#include "platform/gfx/glyph_sheet.h"

#include <algorithm>

#include "platform/gfx/texture.h"

namespace tarvenza {

namespace {

constexpr int SHEET_WIDTH = 1024;
constexpr int GLYPH_GAP = 1;  // empty pixels between cells, so filtering never bleeds

}  // namespace

GlyphSheet::GlyphSheet() : image_(SHEET_WIDTH, 64) {}
GlyphSheet::~GlyphSheet() = default;

Vec2 GlyphSheet::place(const Image& cell) {
    // A 20-pixel-wide first cell lands at x = 1 and moves shelf_x_ to 21; the next lands at 22,
    // leaving column 21 empty.
    if (shelf_x_ + cell.width() + GLYPH_GAP > SHEET_WIDTH) {
        shelf_x_ = 0;
        shelf_y_ += shelf_h_ + GLYPH_GAP;
        shelf_h_ = 0;
    }
    while (shelf_y_ + cell.height() + GLYPH_GAP > image_.height()) {
        Image taller(SHEET_WIDTH, image_.height() * 2);
        // The width never changes, so the old pixels are a prefix of the taller picture and cells
        // already placed keep their pixel positions.
        std::copy(image_.pixels().begin(), image_.pixels().end(), taller.pixels().begin());
        image_ = std::move(taller);
    }
    const int x = shelf_x_ + GLYPH_GAP, y = shelf_y_ + GLYPH_GAP;
    for (int row = 0; row < cell.height(); ++row)
        std::copy_n(&cell.pixels()[row * cell.width() * 4], cell.width() * 4,
                    &image_.pixels()[((y + row) * SHEET_WIDTH + x) * 4]);
    shelf_x_ += cell.width() + GLYPH_GAP;
    shelf_h_ = std::max(shelf_h_, cell.height());
    dirty_ = true;
    return {static_cast<double>(x), static_cast<double>(y)};
}

const Texture& GlyphSheet::texture() {
    const TextureOptions options{.mipmaps = false, .premultiply = false};
    if (!texture_) {
        texture_ = Texture::from_image(image_, options);
    } else if (dirty_) {
        texture_->upload(image_, options);
    }
    dirty_ = false;
    return *texture_;
}

}  // namespace tarvenza
