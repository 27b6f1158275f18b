#pragma once
// The notice of a newer release, over every screen of the menus until they are left: the
// version that came out and a button that opens its download in the browser. It fills the
// window and keeps its panel at the bottom centre.
#include <string>
#include <string_view>

#include "platform/io/json_util.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class UpdateBanner : public Control {
public:
    static constexpr double BOTTOM_MARGIN = 16.0;
    static constexpr Color FILL{0.45f, 0.07f, 0.07f, 0.95f};
    // Narrow enough that the panel keeps clear of the menu's column of buttons in every
    // language: a long announcement takes two lines instead.
    static constexpr double TEXT_WIDTH = 300.0;
    static constexpr Vec2 BUTTON_SIZE{180.0, 50.0};
    // The part that tests look for.
    static constexpr std::string_view PANEL = "Panel";

    // `address` is what the button opens; `release` is the ReleaseInfo the service named.
    UpdateBanner(const UIContext& ui, const Json& release, std::string address);

    bool places_children() const override { return true; }

protected:
    void arrange() override;
};

}  // namespace tarvenza
