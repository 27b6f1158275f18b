#include "platform/gfx/texture.h"

#include <vector>

#include "platform/gfx/gl_object.h"
#include "platform/gfx/image.h"

namespace tarvenza {

struct Texture::Gl {
    GlTexture name{gl_gen(glGenTextures)};
};

Texture::Texture() : gl_(std::make_unique<Gl>()) {}
Texture::~Texture() = default;

unsigned Texture::gl_name() const { return gl_->name.get(); }

std::unique_ptr<Texture> Texture::from_image(const Image& image, TextureOptions options) {
    std::unique_ptr<Texture> t(new Texture());
    t->upload(image, options);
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
    width_ = image.width();
    height_ = image.height();
    const std::uint8_t* data = image.pixels().data();
    std::vector<std::uint8_t> premultiplied;
    if (options.premultiply) {
        premultiplied.assign(image.pixels().begin(), image.pixels().end());
        for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
            const unsigned a = premultiplied[i + 3];
            for (int c = 0; c < 3; ++c)
                premultiplied[i + c] = static_cast<std::uint8_t>((premultiplied[i + c] * a + 127) / 255);
        }
        data = premultiplied.data();
    }
    glBindTexture(GL_TEXTURE_2D, gl_name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    // Without mipmaps the texture must say so, or a mipmapping sampler finds it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, options.mipmaps ? 1000 : 0);
    if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace tarvenza
