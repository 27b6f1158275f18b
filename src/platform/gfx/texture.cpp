#include "platform/gfx/texture.h"

#include "platform/gfx/gl_object.h"
#include "platform/gfx/image.h"

namespace tarvenza {

struct Texture::Gl {
    GlTexture name{gl_gen(glGenTextures)};
};

namespace {

void upload_level(int level, const Image& image) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels().data());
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
    t->width_ = width;
    t->height_ = height;
    glBindTexture(GL_TEXTURE_2D, t->gl_name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

void Texture::upload(const Image& image, TextureOptions options) {
    if (options.mipmaps || options.premultiply) return upload(Image(image), options);
    width_ = image.width();
    height_ = image.height();
    glBindTexture(GL_TEXTURE_2D, gl_name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    upload_level(0, image);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::upload(Image&& image, TextureOptions options) {
    width_ = image.width();
    height_ = image.height();
    if (options.premultiply && !image.opaque()) image.premultiply();
    glBindTexture(GL_TEXTURE_2D, gl_name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    upload_level(0, image);
    // The smaller levels are filtered here rather than by glGenerateMipmap: a software driver
    // (llvmpipe) compiles and runs a blit shader for every level, which made up most of the
    // game's start-up.
    int top = 0;
    while (options.mipmaps && (image.width() > 1 || image.height() > 1)) {
        image.halve();
        upload_level(++top, image);
    }
    // The texture must say where its levels end, or a mipmapping sampler finds it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, top);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace tarvenza
