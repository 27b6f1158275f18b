/*
 * Ties a framebuffer to a blank texture of the given size, its only attachment, so that what is
 * drawn into the one can be sampled from the other.
 */
#include "platform/gfx/render_target.h"

#include "platform/gfx/gl_object.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

struct RenderTarget::Gl {
    GlFramebuffer fbo{gl_gen(glGenFramebuffers)};
};

RenderTarget::RenderTarget(int width, int height)
    : gl_(std::make_unique<Gl>()), texture_(Texture::blank(width, height)) {
    // The draw framebuffer in use is put back at the end, so making a target does not divert later
    // drawing.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->gl_name(),
                           0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

RenderTarget::RenderTarget(RenderTarget&&) noexcept = default;
RenderTarget& RenderTarget::operator=(RenderTarget&&) noexcept = default;
RenderTarget::~RenderTarget() = default;

int RenderTarget::width() const { return texture_->width(); }
int RenderTarget::height() const { return texture_->height(); }
unsigned RenderTarget::framebuffer() const { return gl_->fbo.get(); }

}  // namespace tarvenza
