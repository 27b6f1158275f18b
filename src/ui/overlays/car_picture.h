#pragma once
// A still car of the menus (the main menu's, the garage's stage, its chips and stripe tiles):
// drawn once into a picture of its own between frames and then shown as that picture, tinted
// when it stands for a car not owned. The control is the car's box at its scale; the rear
// wheel's lowest point at rest is where it stands.
#include <optional>
#include <string_view>

#include "look/car_visual.h"
#include "platform/base/color.h"
#include "platform/gfx/render_target.h"
#include "platform/io/json_util.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class CarPicture : public Control {
public:
    struct Look {
        std::string_view car;
        UpgradeLevels levels{};
        int paint = 0;
        Json livery = Json::object();
    };

    CarPicture(const UIContext& ui, const Look& look, double scale);

    // Where the rear wheel touches the ground at rest, in the control's coordinates.
    Vec2 stand_point() const;
    // Midway between the wheels at rest, on the ground: where the car looks centred (its box
    // also holds the longest flames behind it).
    Vec2 middle_point() const;
    double car_scale() const { return scale_; }
    // Multiplies the picture; channels above 1 brighten it.
    void set_tint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

    // Between frames: makes the picture when it is due.
    void render_pending(Renderer& renderer);
    bool due() const { return stale_; }

    // Draws the car, with its wheels at rest and no flames, into `picture` at `scale` times
    // its size (and the canvas's pixel density), its box filling the picture.
    static void bake(Renderer& renderer, CarVisual& visual, double scale,
                     std::optional<RenderTarget>& picture);

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    CarVisual visual_;
    double scale_;
    Color tint_ = Color::white();
    std::optional<RenderTarget> picture_;
    bool stale_ = true;
};

}  // namespace tarvenza
