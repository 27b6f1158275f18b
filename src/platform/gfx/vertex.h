#pragma once
// The one vertex layout of the renderer: position, texture coordinate, straight-alpha colour.
#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/vec2.h"

namespace tarvenza {

// Channels packed r in the lowest byte, as GL reads four normalised unsigned bytes.
constexpr std::uint32_t pack_color(Color c) {
    auto byte = [](float v) -> std::uint32_t {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

constexpr Color unpack_color(std::uint32_t p) {
    auto chan = [p](int shift) { return static_cast<float>((p >> shift) & 0xffu) / 255.0f; };
    return {chan(0), chan(8), chan(16), chan(24)};
}

struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint32_t rgba = 0xffffffffu;

    static constexpr Vertex at(Vec2 p, Vec2 uv, Color c) {
        return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(uv.x),
                static_cast<float>(uv.y), pack_color(c)};
    }
    Vec2 position() const { return {x, y}; }
    Color color() const { return unpack_color(rgba); }
};

static_assert(sizeof(Vertex) == 20, "the GPU layout expects a tightly packed 20-byte vertex");

}  // namespace tarvenza
