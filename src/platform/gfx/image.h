#pragma once
// A picture in memory: 8-bit RGBA rows, top row first, straight (not premultiplied) alpha.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"

namespace tarvenza {

// The size to rasterise a vector picture at; zero takes the picture's own size. Raster
// pictures ignore it.
struct SizeHint {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const SizeHint&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    // PNG, JPEG, WebP or SVG (recognised by content). Empty with `error` set on failure.
    static Image decode(std::span<const std::uint8_t> bytes, SizeHint hint, std::string& error);
    static Image load(const std::string& path, SizeHint hint, std::string& error);
    bool save_png(const std::string& path) const;

    bool empty() const { return width_ == 0 || height_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::span<std::uint8_t> pixels() { return pixels_; }
    std::span<const std::uint8_t> pixels() const { return pixels_; }

    Color pixel(int x, int y) const;
    void set_pixel(int x, int y, Color c);
    void flip_vertically();
    // Every pixel fully covering (alpha 255), as any JPEG is.
    bool opaque() const;
    // Colours multiplied by their alpha, for filtering without dark fringes.
    void premultiply();
    // Becomes the next smaller mipmap level, in place: half the size (rounded down, at least 1)
    // with each pixel the mean of the 2x2 block it covers; an odd last row or column folds into
    // its neighbours' block, so no source pixel is dropped. Right for premultiplied pixels.
    void halve();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace tarvenza
