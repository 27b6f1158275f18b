#include "platform/gfx/texture.h"

#include <algorithm>

#include "platform/gfx/gl_object.h"
#include "platform/gfx/image.h"

namespace tarvenza {

struct Texture::Gl {
    GlTexture name{gl_gen(glGenTextures)};
};

namespace {

int level_count(int width, int height) {
    int levels = 1;
    for (; width > 1 || height > 1; ++levels)
        width = std::max(1, width / 2), height = std::max(1, height / 2);
    return levels;
}

void upload_level(int level, const Image& image) {
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, image.width(), image.height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, image.pixels().data());
}

}  // namespace

Texture::Texture() : gl_(std::make_unique<Gl>()) {}
Texture::~Texture() = default;

unsigned Texture::gl_name() const { return gl_->name.get(); }

std::unique_ptr<Texture> Texture::from_image(Image image, TextureOptions options) {
    std::unique_ptr<Texture> t(new Texture());
    t->upload(std::move(image), options);
    return t;
}

std::unique_ptr<Texture> Texture::blank(int width, int height) {
    std::unique_ptr<Texture> t(new Texture());
    t->store(width, height, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

void Texture::upload(const Image& image, TextureOptions options) {
    if (options.mipmaps || options.premultiply) return upload(Image(image), options);
    store(image.width(), image.height(), 1);
    upload_level(0, image);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::upload(Image&& image, TextureOptions options) {
    if (options.premultiply && !image.opaque()) image.premultiply();
    // The smaller levels are filtered here rather than by glGenerateMipmap: a software driver
    // (llvmpipe) compiles and runs a blit shader for every level, which made up most of the
    // game's start-up.
    const int levels = options.mipmaps ? level_count(image.width(), image.height()) : 1;
    store(image.width(), image.height(), levels);
    for (int level = 0; level < levels; ++level) {
        if (level > 0) image.halve();
        upload_level(level, image);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::store(int width, int height, int levels) {
    width_ = width;
    height_ = height;
    // Storage of a fixed size, with every level there from the start, is what a driver keeps
    // best; a new size takes a new texture, which draws recorded since see all the same.
    gl_->name = GlTexture(gl_gen(glGenTextures));
    glBindTexture(GL_TEXTURE_2D, gl_name());
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

}  // namespace tarvenza
