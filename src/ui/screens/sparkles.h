#pragma once
// The burst of sparkles in an upgrade's colour that rises from the stage when a level is
// bought: one shot of particles flung upward and falling back, gone after a moment. The
// control stands on the stage point; the particles are drawn in its coordinates.
#include "platform/base/color.h"
#include "platform/gfx/emitter_config.h"
#include "platform/gfx/particle_emitter.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Sparkles : public Control {
public:
    static constexpr int AMOUNT = 60;
    static constexpr double LIFETIME = 0.9;
    static constexpr double REMOVED_AFTER = 1.5;

    Sparkles(const UIContext& ui, Color color);

    static EmitterConfig config(Color color);
    const ParticleEmitter& emitter() const { return emitter_; }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    void advance_to(double t);

    ParticleEmitter emitter_;
    double time_ = 0.0;
};

}  // namespace tarvenza
