#include "platform/gfx/shader_library.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/gl_object.h"

namespace tarvenza {

namespace {

constexpr const char* VERTEX = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat3 u_matrix;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec3 p = u_matrix * vec3(a_pos, 1.0);
    gl_Position = vec4(p.xy, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Every fragment program: textures hold premultiplied colour, vertex colours are straight,
// and u_tint (premultiplied) scales the whole draw, which carries the canvas tint.
constexpr const char* FRAGMENT_PRELUDE = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
uniform vec4 u_tint;
uniform vec4 u_params[5];
out vec4 o_color;

vec4 premultiply(vec4 c) { return vec4(c.rgb * c.a, c.a); }
vec3 unpremultiply(vec4 c) { return c.a > 0.0 ? c.rgb / c.a : vec3(0.0); }

vec3 rgb_to_hsv(vec3 c) {
    float mx = max(c.r, max(c.g, c.b));
    float mn = min(c.r, min(c.g, c.b));
    float d = mx - mn;
    float h = 0.0;
    if (d > 1e-6) {
        if (mx == c.r) h = mod((c.g - c.b) / d, 6.0);
        else if (mx == c.g) h = (c.b - c.r) / d + 2.0;
        else h = (c.r - c.g) / d + 4.0;
        h /= 6.0;
    }
    return vec3(fract(h), mx > 0.0 ? d / mx : 0.0, mx);
}

vec3 hsv_to_rgb(vec3 c) {
    vec3 pure = clamp(abs(mod(c.x * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return c.z * ((1.0 - c.y) + c.y * pure);
}

vec4 shade(vec4 color);
void main() { o_color = shade(premultiply(v_color)) * u_tint; }
)";

constexpr const char* PLAIN = R"(
vec4 shade(vec4 color) { return texture(u_texture, v_uv) * color; }
)";

// Red is the glyph's (emboldened) fill, green its outline. Coordinates come in sheet pixels,
// negated on the quads of an outline (cells never touch the sheet's top or left edge), so
// outlines and fills of every colour share one draw.
constexpr const char* TEXT = R"(
vec4 shade(vec4 color) {
    vec2 cover = texture(u_texture, abs(v_uv) / vec2(textureSize(u_texture, 0))).rg;
    return color * (v_uv.x < 0.0 ? cover.g : cover.r);
}
)";

// u_params[0] = target rgb, amount; u_params[1] = base hue, inner and outer hue distance.
constexpr const char* HSV_RECOLOR = R"(
vec4 shade(vec4 color) {
    vec4 t = texture(u_texture, v_uv);
    vec3 rgb = unpremultiply(t);
    vec3 hsv = rgb_to_hsv(rgb);
    float dh = abs(hsv.x - u_params[1].x);
    dh = min(dh, 1.0 - dh);
    float m = u_params[0].w * smoothstep(0.32, 0.5, hsv.y)
            * (1.0 - smoothstep(u_params[1].y, u_params[1].z, dh))
            * smoothstep(0.12, 0.25, hsv.z);
    vec3 target = rgb_to_hsv(u_params[0].rgb);
    vec3 moved;
    if (target.y < 0.15) {
        moved = vec3(hsv.x, hsv.y * 0.08, clamp(hsv.z * (target.z > 0.5 ? 1.9 : 0.42), 0.0, 1.0));
    } else {
        moved = vec3(target.x, max(0.9 * hsv.y, 0.85 * target.y),
                     clamp(hsv.z * (0.55 + 0.6 * target.z), 0.0, 1.0));
    }
    vec3 result = mix(rgb, hsv_to_rgb(moved), m);
    return vec4(result * t.a, t.a) * color;
}
)";

// Two windows, a then b, each weighed on the source pixel; u_params[4].xy are the references.
constexpr const char* PALETTE = R"(
float window_weight(vec3 hsv, vec4 w) {
    return smoothstep(w.x - 0.02, w.x, hsv.x) * (1.0 - smoothstep(w.y, w.y + 0.02, hsv.x))
         * smoothstep(w.z - 0.06, w.z, hsv.y) * (1.0 - smoothstep(w.w, w.w + 0.06, hsv.y))
         * smoothstep(0.08, 0.2, hsv.z + 0.12);
}
vec4 shade(vec4 color) {
    vec4 t = texture(u_texture, v_uv);
    vec3 src = unpremultiply(t);
    vec3 hsv = rgb_to_hsv(src);
    float lum = dot(src, vec3(0.299, 0.587, 0.114));
    vec3 a = clamp(u_params[0].rgb * lum / max(u_params[4].x, 1e-4), 0.0, 1.0);
    vec3 b = clamp(u_params[2].rgb * lum / max(u_params[4].y, 1e-4), 0.0, 1.0);
    vec3 c = mix(src, a, window_weight(hsv, u_params[1]) * u_params[0].w);
    c = mix(c, b, window_weight(hsv, u_params[3]) * u_params[2].w);
    float alpha = t.a * texture(u_mask, v_uv).r;
    return vec4(c * alpha, alpha) * color;
}
)";

// u_params[0] = scroll, tiles, vertical offset. The gradient of the unwrapped coordinate keeps
// the mipmap choice steady across the seam where fract() jumps.
constexpr const char* SCROLL = R"(
vec4 shade(vec4 color) {
    vec2 p = vec2(v_uv.x * u_params[0].y + u_params[0].x, v_uv.y + u_params[0].z);
    if (p.y < 0.0 || p.y > 1.0) return vec4(0.0);
    return textureGrad(u_texture, vec2(fract(p.x), p.y), dFdx(p), dFdy(p)) * color;
}
)";

// u_params[0] = shine rgb, strength; u_params[1] = phase, half-width, slant. Only covered pixels
// shine, so the band follows the picture's shape.
constexpr const char* SWEEP = R"(
vec4 shade(vec4 color) {
    vec4 t = texture(u_texture, v_uv) * color;
    float width = max(u_params[1].y, 1e-4);
    float slant = u_params[1].z;
    float along = v_uv.x + v_uv.y * slant;
    float centre = mix(-width, 1.0 + slant + width, u_params[1].x);
    float k = u_params[0].w * (1.0 - smoothstep(0.0, width, abs(along - centre)));
    return vec4(t.rgb + u_params[0].rgb * (k * t.a), t.a);
}
)";

// u_params[0] = the stripe's corner and size in the body's texture coordinates; u_mask holds the
// body. The draw colour is the stripe's tint: only the stripe picture's alpha shapes it, and the
// body beneath decides where it shows (not over dark or clear parts) and how it is shaded.
constexpr const char* STRIPE = R"(
vec4 shade(vec4 tint) {
    vec4 body = texture(u_mask, u_params[0].xy + v_uv * u_params[0].zw);
    vec3 rgb = unpremultiply(body);
    float weight = body.a * smoothstep(0.2, 0.34, max(rgb.r, max(rgb.g, rgb.b)));
    float lum = dot(rgb, vec3(0.299, 0.587, 0.114));
    float shading = clamp(0.45 + 0.75 * lum / 0.55, 0.3, 1.15);
    return vec4(tint.rgb * shading, tint.a) * (texture(u_texture, v_uv).a * weight);
}
)";

// u_params[0] = centre uv, start angle (radians clockwise from up), progress in turns;
// u_params[1].x = the soft edge in turns. The centre itself counts as the start.
constexpr const char* RADIAL_WIPE = R"(
vec4 shade(vec4 color) {
    vec2 d = v_uv - u_params[0].xy;
    float turn = dot(d, d) > 0.0 ? atan(d.x, -d.y) / 6.28318531 : 0.0;
    float a = fract(turn - u_params[0].z / 6.28318531);
    float progress = u_params[0].w;
    float shown = 1.0 - smoothstep(progress - max(u_params[1].x, 1e-4), progress, a);
    return texture(u_texture, v_uv) * color * shown;
}
)";

const char* effect_source(Effect e) {
    switch (e) {
        case Effect::None:
            return PLAIN;
        case Effect::Text:
            return TEXT;
        case Effect::HsvRecolor:
            return HSV_RECOLOR;
        case Effect::Palette:
            return PALETTE;
        case Effect::Scroll:
            return SCROLL;
        case Effect::Sweep:
            return SWEEP;
        case Effect::Stripe:
            return STRIPE;
        case Effect::RadialWipe:
            return RADIAL_WIPE;
    }
    return PLAIN;
}

const char* effect_name(Effect e) {
    switch (e) {
        case Effect::None:
            return "plain";
        case Effect::Text:
            return "text";
        case Effect::HsvRecolor:
            return "hsv recolour";
        case Effect::Palette:
            return "palette";
        case Effect::Scroll:
            return "scroll";
        case Effect::Sweep:
            return "sweep";
        case Effect::Stripe:
            return "stripe";
        case Effect::RadialWipe:
            return "radial wipe";
    }
    return "?";
}

GlShader compile(GLenum kind, std::initializer_list<const char*> parts, const char* what) {
    GlShader shader(glCreateShader(kind));
    const std::vector<const char*> sources(parts);
    glShaderSource(shader.get(), static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
        std::printf("GFX shader %s does not compile: %s\n", what, log);
        return {};
    }
    return shader;
}

}  // namespace

struct ShaderLibrary::Gl {
    GlShader vertex;
    std::array<GlProgram, EFFECT_COUNT> programs;
};

ShaderLibrary::ShaderLibrary() : gl_(std::make_unique<Gl>()) {
    gl_->vertex = compile(GL_VERTEX_SHADER, {VERTEX}, "vertex");
}

// Each effect is built on its first use: a software driver spends milliseconds on every
// program, and the first frame of a screen needs only one or two of them.
const ShaderLibrary::Program& ShaderLibrary::program(Effect effect) {
    const auto i = static_cast<std::size_t>(effect);
    if (!built_[i]) {
        built_[i] = true;
        programs_[i] = build(effect);
        if (programs_[i].name == 0 && effect != Effect::None) programs_[i] = program(Effect::None);
    }
    return programs_[i];
}

ShaderLibrary::Program ShaderLibrary::build(Effect effect) {
    const GlShader fragment =
        compile(GL_FRAGMENT_SHADER, {FRAGMENT_PRELUDE, effect_source(effect)}, effect_name(effect));
    if (!gl_->vertex || !fragment) return {};
    GlProgram program(glCreateProgram());
    glAttachShader(program.get(), gl_->vertex.get());
    glAttachShader(program.get(), fragment.get());
    glLinkProgram(program.get());
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        std::printf("GFX shader %s does not link\n", effect_name(effect));
        return {};
    }
    Program p;
    p.name = program.get();
    p.matrix = glGetUniformLocation(p.name, "u_matrix");
    p.tint = glGetUniformLocation(p.name, "u_tint");
    p.params = glGetUniformLocation(p.name, "u_params");
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "u_texture"), 0);
    glUniform1i(glGetUniformLocation(p.name, "u_mask"), 1);
    gl_->programs[static_cast<std::size_t>(effect)] = std::move(program);
    return p;
}

ShaderLibrary::~ShaderLibrary() = default;

}  // namespace tarvenza
