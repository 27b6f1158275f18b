#include "platform/gfx/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/gfx/vertex.h"
#include "platform/io/atomic_file.h"

namespace tarvenza {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct RwClose {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwClose>;

}  // namespace

Image::Image(int width, int height, Color fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4) {
    const std::uint32_t packed = pack_color(fill);
    if (packed == 0) return;  // the vector starts zeroed
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &packed, 4);
}

Image Image::decode(std::span<const std::uint8_t> bytes, SizeHint hint, std::string& error) {
    if (bytes.empty()) {
        error = "no data";
        return {};
    }
    RwPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) {
        error = SDL_GetError();
        return {};
    }
    // Vector pictures are rasterised at the size they will be shown at, so they stay sharp.
    SurfacePtr loaded(IMG_isSVG(rw.get()) ? IMG_LoadSizedSVG_RW(rw.get(), hint.width, hint.height)
                                          : IMG_Load_RW(rw.get(), 0));
    if (!loaded) {
        error = IMG_GetError();
        return {};
    }
    // Plain pixels convert straight into the image; a palette or a colour key needs SDL's
    // whole surface conversion, which turns the key into alpha.
    SurfacePtr converted;
    SDL_Surface* source = loaded.get();
    if (SDL_ISPIXELFORMAT_INDEXED(source->format->format) || SDL_HasColorKey(source)) {
        converted.reset(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
        source = converted.get();
    }
    if (!source || source->w <= 0 || source->h <= 0) {
        error = source ? "empty picture" : SDL_GetError();
        return {};
    }
    Image out(source->w, source->h);
    if (SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels,
                          source->pitch, SDL_PIXELFORMAT_RGBA32, out.pixels_.data(),
                          source->w * 4) != 0) {
        error = SDL_GetError();
        return {};
    }
    return out;
}

Image Image::load(const std::string& path, SizeHint hint, std::string& error) {
    const auto bytes = read_file(path);
    if (!bytes) {
        error = "cannot read the file";
        return {};
    }
    return decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, hint,
                  error);
}

bool Image::save_png(const std::string& path) const {
    if (empty()) return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()),
                                                          width_, height_, 32, width_ * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

Color Image::pixel(int x, int y) const {
    std::uint32_t packed = 0;
    std::memcpy(&packed, &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4], 4);
    return unpack_color(packed);
}

void Image::set_pixel(int x, int y, Color c) {
    const std::uint32_t packed = pack_color(c);
    std::memcpy(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4], &packed, 4);
}

void Image::flip_vertically() {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + top * row, pixels_.begin() + (top + 1) * row,
                         pixels_.begin() + bottom * row);
}

bool Image::opaque() const {
    for (std::size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) return false;
    return true;
}

void Image::premultiply() {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const unsigned a = pixels_[i + 3];
        for (int c = 0; c < 3; ++c)
            pixels_[i + c] = static_cast<std::uint8_t>((pixels_[i + c] * a + 127) / 255);
    }
}

void Image::halve() {
    const int w = std::max(1, width_ / 2), h = std::max(1, height_ / 2);
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    // The source rows or columns a new pixel covers: two, or three at an odd last edge (and
    // the one there is when that side is a single pixel).
    const auto span_of = [](int i, int out_size, int in_size) {
        return std::pair{std::min(2 * i, in_size - 1), i + 1 == out_size ? in_size - 1 : 2 * i + 1};
    };
    // The mean of a block of any size; the edges take this way.
    const auto block_mean = [&](int x0, int x1, int y0, int y1, std::uint8_t* out) {
        unsigned sum[4] = {0, 0, 0, 0};
        for (int sy = y0; sy <= y1; ++sy)
            for (int sx = x0; sx <= x1; ++sx)
                for (int c = 0; c < 4; ++c) sum[c] += pixels_[sy * stride + sx * 4 + c];
        const unsigned n = static_cast<unsigned>((y1 - y0 + 1) * (x1 - x0 + 1));
        for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    };
    // In place is safe in this order: a pixel is written at or before the first one it reads,
    // and every later pixel reads only from further on.
    for (int y = 0; y < h; ++y) {
        const auto [y0, y1] = span_of(y, h, height_);
        std::uint8_t* out = &pixels_[static_cast<std::size_t>(y) * w * 4];
        int x = 0;
        if (y1 == y0 + 1) {
            // Plain 2x2 blocks, all but the last column.
            const std::uint8_t* top = &pixels_[y0 * stride];
            const std::uint8_t* bottom = top + stride;
            for (; x + 1 < w; ++x, top += 8, bottom += 8, out += 4)
                for (int c = 0; c < 4; ++c)
                    out[c] = static_cast<std::uint8_t>(
                        (top[c] + top[c + 4] + bottom[c] + bottom[c + 4] + 2) / 4);
        }
        for (; x < w; ++x, out += 4) {
            const auto [x0, x1] = span_of(x, w, width_);
            block_mean(x0, x1, y0, y1, out);
        }
    }
    width_ = w;
    height_ = h;
    pixels_.resize(static_cast<std::size_t>(w) * h * 4);
}

}  // namespace tarvenza
