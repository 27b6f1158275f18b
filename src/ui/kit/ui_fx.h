#pragma once
// Short, fire-and-forget animations of controls. Each runs on the control it animates and
// ends with it; none is ever cancelled by the kit, so a second press on a button still
// bouncing bounces on top of the first. Pivots are set to the control's centre on the first
// animation tick, once layout has given it its size.
#include <functional>
#include <span>
#include <string_view>

#include "platform/base/color.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class UIFx {
public:
    static constexpr double PRESS_SCALE = 0.92;
    static constexpr double PRESS_IN = 0.06;
    static constexpr double PRESS_OUT = 0.18;

    static constexpr double SCREEN_FADE = 0.22;
    static constexpr double SCREEN_POP = 0.3;
    static constexpr double SCREEN_POP_FROM = 0.94;
    static constexpr double SCREEN_SLIDE = 0.32;
    static constexpr double SCREEN_DROP = 26.0;

    static constexpr double STAGGER_DELAY = 0.05;
    static constexpr double STAGGER_FROM = 0.6;
    static constexpr double STAGGER_FADE = 0.12;
    static constexpr double STAGGER_POP = 0.35;

    static constexpr int COINS = 12;
    static constexpr double COIN_SIZE = 44.0;
    static constexpr double COIN_GAP = 0.05;
    static constexpr double COIN_OUT = 0.28;
    static constexpr double COIN_IN = 0.42;
    static constexpr double COIN_LANDED_SCALE = 0.6;

    static constexpr double STAR_TURN = -0.8;
    static constexpr double STAR_OVERSHOOT = 1.5;
    static constexpr double STAR_GROW = 0.22;
    static constexpr double STAR_UNTURN = 0.3;
    static constexpr double STAR_SETTLE = 0.18;

    static constexpr Color UNLOCK_COLOR{1.0f, 0.8f, 0.2f, 1.0f};
    static constexpr int RAYS = 12;
    static constexpr double RAY_LENGTH = 900.0;
    static constexpr double RAY_HALF_ANGLE = 0.12;
    static constexpr double UNLOCK_RUN = 2.2;
    static constexpr double UNLOCK_HOLD = 0.9;
    static constexpr double UNLOCK_FADE = 0.35;
    static constexpr double UNLOCK_TOTAL = UNLOCK_RUN + UNLOCK_HOLD + UNLOCK_FADE;

    // The entrance of a screen or a panel. Placed by a container (a centred overlay panel), it
    // fades in and grows from 0.94 with a little overshoot; placed freely (the front end's
    // screen area), it fades in and rises 26 pixels to where it rests. The resting place is
    // kept on the control the first time, so an entrance started while another still runs
    // ends at the same place.
    static void screen_in(const UIContext& ui, Control& root);
    // Pops the controls in one after another, `delay` apart. Null entries are skipped and do
    // not count.
    static void stagger(const UIContext& ui, std::span<Control* const> nodes,
                        double delay = STAGGER_DELAY);
    // The press bounce: down to 0.92 about the centre, then back to 1 with a little overshoot.
    static void press(const UIContext& ui, Control& c);
    // `n` coins fly from `from` out to a random turning point and on to `to` (points in the
    // parent's coordinates; the parent must place its children freely). `on_each` runs as each
    // coin lands, just before the coin goes.
    static void coin_burst(const UIContext& ui, Control& parent, Vec2 from, Vec2 to, int n = COINS,
                           std::function<void()> on_each = {});
    // A star (or anything) popping in with a spin after `delay`, with the trick sound at the
    // end.
    static void star_pop(const UIContext& ui, Control& c, double delay = 0.0);
    // The full-screen celebration: light rays and a title with its text over a dark layer,
    // gone after UNLOCK_TOTAL seconds or at the first tap. It swallows pointers meanwhile.
    static Control& unlock(const UIContext& ui, Control& parent, std::string_view title,
                           std::string_view text, Color col = UNLOCK_COLOR);
};

}  // namespace tarvenza
