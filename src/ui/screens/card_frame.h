#pragma once
// The frame of every card of the tracks screen: a tall dark panel with a pale border and a
// shadow. Its content fills it up to the border and shows only inside it, so a picture runs
// to the edges.
#include "ui/kit/panel.h"

namespace tarvenza {

class CardFrame : public Panel {
public:
    static constexpr double BORDER = 3.0;
    static constexpr double RADIUS = 10.0;
    static constexpr double SHADOW = 10.0;

    CardFrame();

    bool clips_children() const override { return true; }

protected:
    void begin_children(Renderer& renderer, const DrawContext& context) const override;
    void end_children(Renderer& renderer) const override;
};

}  // namespace tarvenza
