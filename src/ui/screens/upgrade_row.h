#pragma once
// One upgrade category of the garage: its name and level over a gold level bar, and at the
// right the price of the next level (green when it can be bought now) or, at the top level,
// a disabled MAXED. The price stays pressable in both colours: the purchase itself says why
// it cannot happen.
#include <functional>
#include <string_view>

#include "platform/base/color.h"
#include "ui/kit/box_container.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Button;
class ProgressBar;

class UpgradeRow : public BoxContainer {
public:
    static constexpr Color BAR_FILL{1.0f, 0.74f, 0.16f, 1.0f};
    static constexpr Color AFFORDABLE{0.3f, 0.62f, 0.16f, 1.0f};
    static constexpr Color UNAFFORDABLE{0.42f, 0.35f, 0.28f, 1.0f};
    static constexpr Vec2 BUTTON_SIZE{176.0, 58.0};
    // Names of the parts that tests look for.
    static constexpr std::string_view LEVEL = "Level";
    static constexpr std::string_view BUY = "Buy";

    struct State {
        std::string_view category;  // its translation key
        int level = 1;
        int price = 0;            // of the next level
        bool affordable = false;  // the car is owned and the balance covers the price
    };

    UpgradeRow(const UIContext& ui, const State& state, std::function<void()> on_buy);

    const ProgressBar& bar() const { return *bar_; }
    const Button& button() const { return *button_; }

private:
    ProgressBar* bar_ = nullptr;
    Button* button_ = nullptr;
};

}  // namespace tarvenza
