#pragma once
// The creator's large still car with the avatar at the wheel, drawn 2.3 times its size so the
// driver shows large. The car is made into a picture of its own between frames whenever the
// avatar changes, so it sits among the interface's layers like any picture (its wheels stay
// under the dialogs) and a steady frame draws one picture. Each change squashes it a little
// on its wheels and springs it back.
#include <optional>

#include "look/car_visual.h"
#include "platform/gfx/render_target.h"
#include "platform/io/json_util.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class PreviewCar : public Control {
public:
    static constexpr double SCALE = 2.3;
    static constexpr std::string_view CAR = "jeep";
    static constexpr Vec2 SQUASH{1.03, 0.97};
    static constexpr double SPRING_BACK = 0.25;
    // The car stands at clamp(STAND_SHARE * width, ...) and STAND_ABOVE over the bottom.
    static constexpr double STAND_SHARE = 0.25;
    static constexpr double STAND_MIN_X = 260.0;
    static constexpr double STAND_MAX_X = 420.0;
    static constexpr double STAND_ABOVE = 165.0;

    explicit PreviewCar(const UIContext& ui);

    // The car anew with the driver wearing `look`; its picture is made at the next
    // render_pending.
    void rebuild(const Json& look);
    // Places the car for a screen of that size.
    void stand(Vec2 screen);
    // Between frames: makes the car's picture when it is due.
    void render_pending(Renderer& renderer);
    bool pending() const { return stale_; }
    // The car shown: the jeep when the content has it, else the player's car.
    const std::string& car_id() const { return car_id_; }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    const UIContext& ui_;
    std::string car_id_;
    CarVisual visual_;
    std::optional<RenderTarget> picture_;
    bool stale_ = false;
};

}  // namespace tarvenza
