/*
 * Builds two figures from the pack's images, recolours them through palette materials and joins
 * them to the head model of a given car. Both figures are shifted so that their joint lies at the
 * origin, which lets the seat place them without knowing the image sizes. A layer whose image is
 * not found is left out, so a figure can come back empty.
 */
#pragma once
// The core pack's avatar put together by hand, as the character builder would, for the tests and
// benchmarks of the car's looks: the head canvas with its neck point at the origin, the torso
// with its anchor there, seated in a picture car.
#include <optional>
#include <string>
#include <string_view>

#include "content/content.h"
#include "look/car_visual.h"
#include "look/figure.h"
#include "platform/gfx/texture.h"
#include "vehicle/driver_head.h"

namespace tarvenza::test {

inline Figure core_avatar_head(const Content& content) {
    constexpr double CANVAS = 384.0;
    constexpr Vec2 NECK{180.0, 300.0};
    // The canvas centre as seen from the neck: 192 - 180 = 12 and 192 - 300 = -108. Every layer is
    // drawn on the same full canvas, so this one offset lines them all up.
    const Vec2 centre = Vec2{CANVAS, CANVAS} * 0.5 - NECK;
    const Material skin = Material::palette({.target = {0.93f, 0.72f, 0.56f},
                                             .hue_min = 0.025f,
                                             .hue_max = 0.12f,
                                             .sat_min = 0.48f,
                                             .reference = 0.62f,
                                             .amount = 1.0f});
    // The hue range runs past both ends of 0 to 1 and the saturation limit past 1, so no hue or
    // full colour is left out.
    const Material hair = Material::palette({.target = {0.25f, 0.15f, 0.08f},
                                             .hue_min = -0.1f,
                                             .hue_max = 1.1f,
                                             .sat_max = 1.01f,
                                             .reference = 0.12f,
                                             .amount = 1.0f});
    Figure head;
    const auto add = [&](const char* file, const Material& material) {
        if (auto tex = content.tex(std::string("content/core/avatar/") + file))
            head.add(
                {.texture = tex, .center = centre, .size = {CANVAS, CANVAS}, .material = material});
    };
    add("base_m.webp", skin);
    add("beard_stubble.webp", hair);
    add("hair_short_hat.webp", hair);
    add("hat_cap.webp", Material{});
    return head;
}

inline Figure core_avatar_body(const Content& content) {
    constexpr Vec2 ANCHOR{47.5, 5.0};
    Figure body;
    if (auto tex = content.tex("content/core/avatar/body.webp")) {
        // Two palettes share one image, skin first and shirt second. Their hues overlap between
        // 0.06 and 0.12, so saturation parts them: at hue 0.1, a saturation of 0.6 is skin and 0.3
        // is shirt. Keep the limits 0.48 and 0.47 from crossing.
        const Material torso = Material::palette({.target = {0.93f, 0.72f, 0.56f},
                                                  .hue_min = 0.025f,
                                                  .hue_max = 0.12f,
                                                  .sat_min = 0.48f,
                                                  .reference = 0.62f,
                                                  .amount = 1.0f},
                                                 {.target = {0.2f, 0.45f, 0.85f},
                                                  .hue_min = 0.06f,
                                                  .hue_max = 0.16f,
                                                  .sat_min = 0.12f,
                                                  .sat_max = 0.47f,
                                                  .reference = 0.62f,
                                                  .amount = 1.0f});
        body.add({.texture = tex,
                  .center = tex->size() * 0.5 - ANCHOR,
                  .size = tex->size(),
                  .material = torso});
    }
    return body;
}

// The avatar seated in a picture car, or nothing for a car without a seat.
inline std::optional<DriverFigures> core_driver(const Content& content, std::string_view car_id,
                                                const UpgradeLevels& levels = {}) {
    const Json& def = content.car_def(car_id);
    // The model is made from the parameters at the given upgrade levels, and before the figures,
    // so a car without a seat loads no images.
    auto model = DriverHead::of_car(def, Defs::params_for(def, levels), HeadGeom{});
    if (!model) return std::nullopt;
    return DriverFigures{core_avatar_head(content), core_avatar_body(content), *model};
}

}  // namespace tarvenza::test
