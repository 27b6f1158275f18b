#pragma once
// An offscreen picture to draw into; afterwards its texture can be drawn like any other.
#include <memory>

namespace tarvenza {

class Texture;

class RenderTarget {
public:
    // Needs a current GL context.
    RenderTarget(int width, int height);
    RenderTarget(RenderTarget&&) noexcept;
    RenderTarget& operator=(RenderTarget&&) noexcept;
    ~RenderTarget();

    int width() const;
    int height() const;
    // Premultiplied colours, top row first like every other texture.
    const Texture& texture() const { return *texture_; }
    unsigned framebuffer() const;

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    std::unique_ptr<Texture> texture_;
};

}  // namespace tarvenza
