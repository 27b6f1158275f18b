#pragma once
// The garage's stage: the car on show standing on a ground line near the stage's bottom,
// over a soft shadow nearly as wide as the stage, on a holder that bobs gently (the front
// end moves it each frame about the resting height the stage gives it). Upgrade sparkles
// rise from the middle of the ground line.
#include <memory>

#include "platform/base/color.h"
#include "ui/kit/control.h"

namespace tarvenza {

class CarPicture;
class Main;

class GarageStage : public Control {
public:
    // The point the car stands and bobs on, as wide as the car's box.
    static constexpr std::string_view HOLDER = "CarHolder";

    static constexpr double GROUND_INSET = 30.0;  // from the stage's bottom
    static constexpr double SHADOW_SHARE = 0.9;   // of the stage's width
    static constexpr double SHADOW_HEIGHT = 36.0;

    explicit GarageStage(Main& main);

    // The car now on show, in place of the one before.
    CarPicture& show(std::unique_ptr<CarPicture> car);
    CarPicture* car() const { return car_; }
    Control& holder() const { return *holder_; }
    // The middle of the ground line.
    Vec2 stage_point() const { return {size().x * 0.5, ground()}; }
    void sparkle(Color color);

protected:
    void arrange() override;

private:
    double ground() const { return size().y - GROUND_INSET; }

    Main& main_;
    Control* shadow_ = nullptr;
    Control* holder_ = nullptr;
    CarPicture* car_ = nullptr;
    double rest_y_ = -1.0;
};

}  // namespace tarvenza
