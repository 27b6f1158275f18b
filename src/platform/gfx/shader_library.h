#pragma once
// Internal to the renderer: one program per effect, compiled on its first use and shared by
// every draw (and every car, avatar and panel) that uses that effect.
#include <array>
#include <memory>

#include "platform/gfx/material.h"

namespace tarvenza {

class ShaderLibrary {
public:
    struct Program {
        unsigned name = 0;
        int matrix = -1;
        int tint = -1;
        int params = -1;
    };

    // Needs a current GL context, as does program(). Failures to compile are reported as
    // "GFX" lines; the effect then falls back to the plain program so drawing goes on.
    ShaderLibrary();
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // The effect's program, built the first time it is asked for.
    const Program& program(Effect effect);

private:
    struct Gl;
    Program build(Effect effect);

    std::unique_ptr<Gl> gl_;
    std::array<Program, EFFECT_COUNT> programs_{};
    std::array<bool, EFFECT_COUNT> built_{};
};

}  // namespace tarvenza
