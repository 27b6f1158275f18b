#pragma once
// The soft ellipse under the garage's car: darkest in the middle, fading out to its rim.
#include "ui/kit/control.h"
#include "ui/kit/shape_mesh.h"

namespace tarvenza {

class StageShadow : public Control {
public:
    static constexpr int SEGMENTS = 40;
    static constexpr float DARKNESS = 0.5f;

    StageShadow();

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    mutable ShapeMesh mesh_;
    mutable Vec2 built_for_{-1.0, -1.0};
};

}  // namespace tarvenza
