/*
 * Keeps a shadow and a holder as lasting children and swaps only the car inside the holder. show()
 * sizes the holder and marks the resting height as stale; the next arrange() places everything and
 * hands that height to Main, whose tick() then moves the holder.
 */
#include "ui/screens/garage_stage.h"

#include "ui/overlays/car_picture.h"
#include "ui/screens/main.h"
#include "ui/screens/sparkles.h"
#include "ui/screens/stage_shadow.h"

namespace tarvenza {

GarageStage::GarageStage(Main& main) : main_(main) {
    set_mouse_filter(MouseFilter::Ignore);
    shadow_ = &add(std::make_unique<StageShadow>());
    auto holder = std::make_unique<Control>();
    holder->set_mouse_filter(MouseFilter::Ignore);
    holder->set_name(std::string(HOLDER));
    holder_ = &add(std::move(holder));
}

CarPicture& GarageStage::show(std::unique_ptr<CarPicture> car) {
    holder_->clear_children();
    car_ = &main_.adopt_car_picture(holder_->add(std::move(car)));
    holder_->set_size(car_->size());
    rest_y_ = -1.0;  // the new car rests at its own height
    return *car_;
}

void GarageStage::sparkle(Color color) {
    auto& burst = add(std::make_unique<Sparkles>(main_.ui(), color));
    burst.set_position(stage_point());
}

void GarageStage::arrange() {
    Control::arrange();
    const double shadow_w = size().x * SHADOW_SHARE;
    shadow_->set_rect(
        {(size().x - shadow_w) * 0.5, ground() - SHADOW_HEIGHT * 0.5, shadow_w, SHADOW_HEIGHT});
    if (!car_) return;
    holder_->set_size(car_->size());
    const double rest = ground() - car_->stand_point().y;
    // Only x changes here, since y belongs to the bobbing.
    holder_->set_position({size().x * 0.5 - car_->middle_point().x, holder_->position().y});
    // On a stage 400 tall the ground is at 370, so a car standing 120 below its top rests at 250.
    if (rest != rest_y_) {
        rest_y_ = rest;
        holder_->set_position({holder_->position().x, rest});
        main_.set_bobbing(holder_, rest);
    }
}

}  // namespace tarvenza
