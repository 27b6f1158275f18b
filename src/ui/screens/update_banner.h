#pragma once
// The notice of a newer release, over every screen of the menus until they are left: the
// version that came out and a button that opens its download in the browser. It fills the
// window and keeps its panel at the bottom centre.
#include <string>

#include "platform/io/json_util.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class UpdateBanner : public Control {
public:
    static constexpr double BOTTOM_MARGIN = 16.0;
    static constexpr Color FILL{0.45f, 0.07f, 0.07f, 0.95f};

    // `address` is what the button opens; `release` is the ReleaseInfo the service named.
    UpdateBanner(const UIContext& ui, const Json& release, std::string address);

    bool places_children() const override { return true; }

protected:
    void arrange() override;
};

}  // namespace tarvenza
