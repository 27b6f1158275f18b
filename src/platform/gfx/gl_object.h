/*
 * Holds a GL name in a move-only handle whose delete call is part of its type, so a buffer handle
 * cannot be assigned to a texture handle. Zero means empty: a moved-from handle holds it, and it
 * is never passed to the delete call. Handles must be reset or destroyed while their GL context is
 * current.
 */
#pragma once
// Internal to the renderer: RAII ownership of one GL object name. Never included by game code.
#include <epoxy/gl.h>

#include <utility>

namespace tarvenza {

template <void (*Delete)(GLuint)>
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GLuint name) : name_(name) {}
    GlObject(GlObject&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
    GlObject& operator=(GlObject&& o) noexcept {
        // Without this check a self-move would delete the object it should keep.
        if (this != &o) {
            reset();
            name_ = std::exchange(o.name_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { reset(); }

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset() {
        if (name_ != 0) Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace gl_delete {
// These adapters give every delete call the one-name signature the template needs; epoxy's own
// entry points are function pointer variables, which cannot be template arguments.
inline void texture(GLuint n) { glDeleteTextures(1, &n); }
inline void buffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void vertex_array(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void framebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void sampler(GLuint n) { glDeleteSamplers(1, &n); }
inline void program(GLuint n) { glDeleteProgram(n); }
inline void shader(GLuint n) { glDeleteShader(n); }
}  // namespace gl_delete

using GlTexture = GlObject<gl_delete::texture>;
using GlBuffer = GlObject<gl_delete::buffer>;
using GlVertexArray = GlObject<gl_delete::vertex_array>;
using GlFramebuffer = GlObject<gl_delete::framebuffer>;
using GlSampler = GlObject<gl_delete::sampler>;
using GlProgram = GlObject<gl_delete::program>;
using GlShader = GlObject<gl_delete::shader>;

inline GLuint gl_gen(void (*gen)(GLsizei, GLuint*)) {
    GLuint n = 0;
    gen(1, &n);
    return n;
}

}  // namespace tarvenza
