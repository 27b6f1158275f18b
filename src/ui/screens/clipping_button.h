#pragma once
// A button whose content shows only inside its own rectangle (a car drawn on a chip or a
// tile that is a little too long for it).
#include "ui/kit/button.h"

namespace tarvenza {

class ClippingButton : public Button {
public:
    using Button::Button;

    bool clips_children() const override { return true; }

protected:
    void begin_children(Renderer& renderer, const DrawContext& context) const override;
    void end_children(Renderer& renderer) const override;
};

}  // namespace tarvenza
