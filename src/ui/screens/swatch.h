#pragma once
// A round colour to pick (a paint, a stripe colour): ringed thick in gold when it is the one
// in use, thin and white otherwise. One still to buy carries a padlock over its price. The
// press is the caller's, sounds included.
#include <functional>
#include <string>

#include "platform/base/color.h"
#include "ui/kit/button.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Swatch : public Button {
public:
    static constexpr double THICK = 5.0;
    static constexpr double THIN = 2.0;
    // The name of the price label, for tests.
    static constexpr std::string_view PRICE = "Price";

    struct Look {
        Color color;
        bool selected = false;
        double diameter = 64.0;
        std::string price{};  // shown with a padlock when not empty
    };

    Swatch(const UIContext& ui, const Look& look, std::function<void()> on_press);

    bool selected() const { return selected_; }

private:
    static ButtonStyles ring(const Look& look);

    bool selected_;
};

}  // namespace tarvenza
