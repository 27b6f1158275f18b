#pragma once
// A bar filled from the left to show how far something has got (a download, the stars toward
// the next track): a dark rounded track and a green fill.
#include "platform/base/color.h"
#include "ui/kit/control.h"
#include "ui/kit/shape_mesh.h"

namespace tarvenza {

struct ProgressLook {
    Color track{0.0f, 0.0f, 0.0f, 0.45f};
    Color fill{0.18f, 0.70f, 0.29f, 1.0f};
    double height = 18.0;
};

class ProgressBar : public Control {
public:
    explicit ProgressBar(double ratio = 0.0, ProgressLook look = {});

    double ratio() const { return ratio_; }
    // Clamped to 0..1; a value that is not a number shows an empty bar.
    void set_ratio(double ratio);

protected:
    Vec2 content_minimum() const override { return {look_.height * 2, look_.height}; }
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    double ratio_ = 0.0;
    ProgressLook look_;
    mutable ShapeMesh mesh_;
};

}  // namespace tarvenza
