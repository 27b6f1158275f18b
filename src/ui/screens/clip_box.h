#pragma once
// A cell that shows its content only inside its own rectangle: a flag, or a country code as
// text, in its board column, however long. It asks for no width of its own (its column gives it
// one); each child keeps its minimum size at the left, centred across.
#include "ui/kit/control.h"

namespace tarvenza {

class ClipBox : public Control {
public:
    ClipBox();

    bool places_children() const override { return true; }
    bool clips_children() const override { return true; }

protected:
    Vec2 content_minimum() const override;
    void arrange() override;
    void begin_children(Renderer& renderer, const DrawContext& context) const override;
    void end_children(Renderer& renderer) const override;
};

}  // namespace tarvenza
