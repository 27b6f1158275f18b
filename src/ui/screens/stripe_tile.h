#pragma once
// One livery stripe of the garage: the car on show drawn small wearing it, its name at the
// bottom, framed in gold when the car wears it and otherwise thinly in the colour of the
// stripe's rarity; a stripe still to buy shows a padlock and its price at the top left. The
// press is the caller's, sounds included.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "ui/screens/card_button.h"

namespace tarvenza {

class CarPicture;
class Main;

class StripeTile : public CardButton {
public:
    static constexpr Vec2 SIZE{156.0, 118.0};
    static constexpr double CAR_SCALE = 0.52;
    static constexpr std::string_view PRICE = "Price";  // for tests

    struct Look {
        std::string_view car;
        std::string_view stripe;  // its id
        std::string name;
        Color rarity;
        bool selected = false;
        std::string price{};  // shown with a padlock when not empty
    };

    StripeTile(Main& main, const Look& look, std::function<void()> on_press);

protected:
    void arrange() override;

private:
    CarPicture* car_ = nullptr;
    Control* name_ = nullptr;
    Control* price_ = nullptr;
};

}  // namespace tarvenza
