/*
 * Shows a single burst of particles that removes itself when done. The constructor hands a tween
 * to the UI context; as it runs it moves time_ forward, each step advances the emitter by the
 * difference, and its end frees the control.
 */
#include "ui/screens/sparkles.h"

#include "platform/base/tween.h"
#include "ui/kit/ui.h"

namespace tarvenza {

Sparkles::Sparkles(const UIContext& ui, Color color) : emitter_(config(color)) {
    set_mouse_filter(MouseFilter::Ignore);
    set_on_top(true);
    // The burst's own clock, as a tweened value from 0 to its end in real seconds.
    Tween clock(lifetime());
    // End value and duration are the same number, so the value grows by one per second.
    clock
        .to<double>([this] { return time_; }, [this](const double& t) { advance_to(t); },
                    REMOVED_AFTER, REMOVED_AFTER)
        .call([this] { queue_free(); });
    ui.play(std::move(clock));
}

EmitterConfig Sparkles::config(Color color) {
    // Speed and gravity work against each other: at 420, a particle shot straight along the
    // direction turns back after 420 / 600 = 0.7 seconds.
    return {.amount = AMOUNT,
            .lifetime = LIFETIME,
            .one_shot = true,
            .explosiveness = 0.95,
            .box_center = {0.0, -80.0},
            .box_half_extents = {220.0, 40.0},
            .direction = {0.0, -1.0},
            .spread = 70.0,
            .speed = {180.0, 420.0},
            .gravity = {0.0, 600.0},
            .size = {4.0, 9.0},
            .color = Color::white(),
            .color_ramp = {{0.0, UI::lightened(color, 0.5f)}, {1.0, color.with_alpha(0.0f)}}};
}

void Sparkles::advance_to(double t) {
    // A value that has not grown gives no step, so the emitter never gets a zero or negative time.
    if (t > time_) emitter_.update(t - time_);
    time_ = t;
}

void Sparkles::draw_self(Renderer& renderer, const DrawContext& context) const {
    emitter_.draw(renderer, context.layer, context.transform,
                  Color::white().with_alpha(static_cast<float>(context.opacity)));
}

}  // namespace tarvenza
