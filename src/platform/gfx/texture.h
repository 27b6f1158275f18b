#pragma once
// A picture on the GPU. Colours are stored premultiplied by alpha, so filtering and mipmaps
// never bleed dark fringes around transparent edges.
#include <memory>

#include "platform/base/vec2.h"

namespace tarvenza {

class Image;

struct TextureOptions {
    bool mipmaps = true;
    bool premultiply =
        true;  // false for data textures (glyph atlases) and already-premultiplied pixels
};

class Texture {
public:
    // Needs a current GL context.
    // The picture is taken, so its pixels become the smaller levels without a copy.
    static std::unique_ptr<Texture> from_image(Image image, TextureOptions options = {});
    static std::unique_ptr<Texture> blank(int width, int height);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // Replaces the pixels (and the size) in place; draws already recorded this frame see the new
    // ones. A picture that needs neither premultiplying nor smaller levels is not copied.
    void upload(const Image& image, TextureOptions options);
    void upload(Image&& image, TextureOptions options);

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<double>(width_), static_cast<double>(height_)}; }
    unsigned gl_name() const;

private:
    Texture();
    // Fresh storage for the size with that many levels, left bound.
    void store(int width, int height, int levels);
    struct Gl;
    std::unique_ptr<Gl> gl_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tarvenza
