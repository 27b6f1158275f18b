#pragma once
// How a text is set: size in canvas pixels, synthetic emboldening and an optional outline.
#include "platform/base/color.h"

namespace tarvenza {

struct TextStyle {
    float size = 28.0f;
    // 0 is the face as drawn; the interface's bold variant uses 0.75, the regular one 0.3.
    float embolden = 0.75f;
    float outline = 0.0f;  // width in pixels around the (emboldened) glyphs
    Color outline_color{0.08f, 0.10f, 0.16f, 1.0f};
};

}  // namespace tarvenza
