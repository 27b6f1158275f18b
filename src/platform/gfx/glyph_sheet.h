#pragma once
// The one picture that every glyph atlas of a typeface packs its cells into, whatever the size,
// emboldening or outline, so that labels of every size on a screen draw from one texture and
// batch together. Cells are packed on shelves; the picture grows taller as they arrive and is
// uploaded lazily, so measuring text needs no GL context.
#include <memory>

#include "platform/base/vec2.h"
#include "platform/gfx/image.h"

namespace tarvenza {

class Texture;

class GlyphSheet {
public:
    GlyphSheet();
    ~GlyphSheet();
    GlyphSheet(const GlyphSheet&) = delete;
    GlyphSheet& operator=(const GlyphSheet&) = delete;

    // Copies the cell in; returns its top-left corner in the sheet.
    Vec2 place(const Image& cell);

    // Red = fill coverage, green = outline coverage (which contains the fill).
    const Image& image() const { return image_; }
    // Needs a current GL context; re-uploads after new cells arrived.
    const Texture& texture();

private:
    Image image_;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
    std::unique_ptr<Texture> texture_;
    bool dirty_ = true;
};

}  // namespace tarvenza
