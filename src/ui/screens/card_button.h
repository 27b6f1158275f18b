#pragma once
// A card of the garage (a car chip, a stripe tile): a button framed thick in gold on a
// lighter fill when it is the one chosen and thinly in its own edge colour otherwise, the same
// in every state, whose content shows only inside it (a car a little too long for it).
#include "platform/base/color.h"
#include "ui/kit/button.h"

namespace tarvenza {

class CardButton : public Button {
public:
    static constexpr Color FILL{0.07f, 0.055f, 0.04f, 0.85f};
    static constexpr Color CHOSEN_FILL{0.26f, 0.21f, 0.14f, 0.96f};
    static constexpr double RADIUS = 12.0;
    static constexpr double CHOSEN_BORDER = 4.0;

    struct Frame {
        bool chosen = false;
        Color edge;
        double border = 1.5;
    };

    CardButton(Font& font, const Frame& frame);

    bool clips_children() const override { return true; }

protected:
    void begin_children(Renderer& renderer, const DrawContext& context) const override;
    void end_children(Renderer& renderer) const override;

private:
    static ButtonStyles styles(const Frame& frame);
};

}  // namespace tarvenza
