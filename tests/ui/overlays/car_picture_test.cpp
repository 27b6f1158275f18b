// The still cars of the menus: a tint above 1 brightens the picture, and the point between the
// wheels is where the car looks centred.
#include "ui/overlays/car_picture.h"

#include <gtest/gtest.h>

#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "screen_world.h"

namespace tarvenza {
namespace {

using test::ScreenWorld;

class StillCar : public ScreenWorld {
protected:
    // The summed channels of the car drawn alone on black with that tint.
    double brightness(Color tint) {
        CarPicture car(ui(), {.car = "rally"}, 1.0);
        car.set_tint(tint);
        const Vec2 size = car.size();
        car.render_pending(renderer_);
        RenderTarget target(static_cast<int>(size.x), static_cast<int>(size.y));
        renderer_.begin_frame(target, Color{0.0f, 0.0f, 0.0f, 1.0f});
        renderer_.set_space(Space::Screen);
        car.draw(renderer_, DrawContext{});
        renderer_.end_frame();
        const Image image = renderer_.capture();
        double sum = 0.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const Color c = image.pixel(x, y);
                sum += c.r + c.g + c.b;
            }
        return sum;
    }

    Renderer renderer_;
};

TEST_F(StillCar, ATintAboveOneBrightensThePicture) {
    const double plain = brightness(Color::white());
    ASSERT_GT(plain, 0.0);
    EXPECT_GT(brightness({2.0f, 2.0f, 2.0f, 1.0f}), plain * 1.3);
    EXPECT_LT(brightness({0.5f, 0.5f, 0.5f, 1.0f}), plain * 0.7) << "below 1 it still darkens";
}

TEST_F(StillCar, TheMiddleLiesBetweenTheWheelsOnTheGround) {
    for (const double scale : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const CarPicture car(ui(), {.car = "rally"}, scale);
        const Vec2 stand = car.stand_point();
        const Vec2 middle = car.middle_point();
        EXPECT_GT(middle.x, stand.x) << "ahead of the rear wheel";
        EXPECT_LT(middle.x, car.size().x);
        EXPECT_NEAR(middle.y, stand.y, 1e-6) << "level wheels stand on one ground";
    }
}

}  // namespace
}  // namespace tarvenza
