/*
 * Turns a car's definition into points in car space. The wheel anchors are the base: rest
 * positions, spring tops and the placing of the body picture are all offsets from them, so a
 * change to an anchor moves them together.
 */
#include "vehicle/car_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvenza {

namespace {

constexpr std::array<std::string_view, 2> WHEEL_KEYS = {"wheel_rear", "wheel_front"};
constexpr std::array<Vec2, 2> WHEEL_FALLBACK = {Vec2{-60.0, 20.0}, Vec2{60.0, 20.0}};
constexpr std::array<std::string_view, 2> PICTURE_WHEEL_KEYS = {"wheel_rear_px", "wheel_front_px"};

}  // namespace

Vec2 CarGeometry::point(const Json& record, std::string_view key, Vec2 fallback) {
    const Json v = jget<Json>(record, key, Json());
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return fallback;
    const Vec2 p{v[0].get<double>(), v[1].get<double>()};
    return std::isfinite(p.x) && std::isfinite(p.y) ? p : fallback;
}

Vec2 CarGeometry::wheel_anchor(const Json& def, int wheel) {
    // Any value other than FRONT counts as REAR, which keeps the index within the two-entry
    // tables.
    const auto i = static_cast<std::size_t>(wheel == FRONT ? FRONT : REAR);
    return point(def, WHEEL_KEYS[i], WHEEL_FALLBACK[i]);
}

Vec2 CarGeometry::rest_wheel_pos(const Json& def, const CarParams& params, int wheel) {
    // y grows downward, so the wheel hangs below its anchor: a lift of 5 and a travel of 40 put it
    // 5 + 0.35 * 40 = 19 lower.
    return wheel_anchor(def, wheel) + Vec2{0.0, params.lift + REST_SHARE * params.travel};
}

Vec2 CarGeometry::mount_pos(const Json& def, int wheel) {
    return wheel_anchor(def, wheel) + Vec2{0.0, -SPRING_TOP};
}

std::optional<PictureLayout> CarGeometry::picture_layout(const Json& def, const CarParams& params) {
    const Json sprite = jobject(def, "sprite");
    if (sprite.empty()) return std::nullopt;
    const Vec2 rp = point(sprite, PICTURE_WHEEL_KEYS[REAR], {0.0, 0.0});
    const Vec2 fp = point(sprite, PICTURE_WHEEL_KEYS[FRONT], {1.0, 0.0});
    const Vec2 wr = wheel_anchor(def, REAR), wf = wheel_anchor(def, FRONT);
    PictureLayout layout;
    // Anchors at x -60 and 60 with picture wheels at 100 and 500 give 120 / 400 = 0.3. The floor
    // of 1 keeps the divisor positive when the picture's points coincide or are swapped.
    layout.scale = (wf.x - wr.x) / std::max(fp.x - rp.x, 1.0);
    layout.position = rest_wheel_pos(def, params, REAR) - rp * layout.scale;
    return layout;
}

}  // namespace tarvenza
