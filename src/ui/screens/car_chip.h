#pragma once
// One car of the garage's strip: the car drawn small with its own upgrades and paint, in a
// frame that is gold when it is the car on show. A car not owned is a dark silhouette with a
// padlock; the player's current car carries a green tick. A press shows that car, with its
// own soft click and no bounce.
#include <functional>
#include <string_view>

#include "platform/base/color.h"
#include "ui/screens/card_button.h"

namespace tarvenza {

class CarPicture;
class Main;

class CarChip : public CardButton {
public:
    static constexpr Vec2 SIZE{136.0, 76.0};
    static constexpr double CAR_SCALE = 0.48;
    static constexpr double CLICK_DB = -8.0;
    static constexpr Color SILHOUETTE{0.1f, 0.09f, 0.09f, 0.95f};
    // Names of the parts that tests look for.
    static constexpr std::string_view LOCK = "Lock";
    static constexpr std::string_view CHECK = "Check";

    CarChip(Main& main, std::string_view car, bool selected, std::function<void()> on_select);

protected:
    void arrange() override;

private:
    CarPicture* car_ = nullptr;
    Control* lock_ = nullptr;
    Control* check_ = nullptr;
};

}  // namespace tarvenza
