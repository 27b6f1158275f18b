#pragma once
// Where the parts of a car sit in car space (px, origin at the chassis body's origin, x forward,
// y down), worked out from its definition alone, so that the physics rig, the drawing and the
// driver's head agree on every point.
#include <optional>
#include <string_view>

#include "core/defs.h"
#include "platform/base/vec2.h"
#include "platform/io/json_util.h"

namespace tarvenza {

// How a picture car's body picture lies in car space: scaled so that its wheel spacing matches
// the car's, with its rear wheel centre on the rear wheel's rest point.
struct PictureLayout {
    double scale = 1.0;
    Vec2 position;  // the picture's top-left corner
    Vec2 to_car(Vec2 picture_px) const { return position + picture_px * scale; }
};

class CarGeometry {
public:
    static constexpr int REAR = 0;
    static constexpr int FRONT = 1;
    static constexpr double REST_SHARE = 0.35;  // of the travel, where a wheel sits at rest
    static constexpr double SPRING_TOP = 24.0;  // px from the mount up to a drawn spring's top
    static constexpr Vec2 HELMET_FALLBACK{0.0, -40.0};

    // A point [x, y] of a record, or the fallback when it is missing or not two finite numbers.
    static Vec2 point(const Json& record, std::string_view key, Vec2 fallback);
    // The wheel mount point of the definition ("wheel_rear" or "wheel_front").
    static Vec2 wheel_anchor(const Json& def, int wheel);
    static Vec2 rest_wheel_pos(const Json& def, const CarParams& params, int wheel);
    // The top end of the drawn spring.
    static Vec2 mount_pos(const Json& def, int wheel);
    // Picture cars only (a definition with `sprite`).
    static std::optional<PictureLayout> picture_layout(const Json& def, const CarParams& params);
};

}  // namespace tarvenza
