#pragma once
// Short, fire-and-forget animations of controls. Each runs on the control it animates and
// ends with it; none is ever cancelled by the kit, so a second press on a button still
// bouncing bounces on top of the first.
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class UIFx {
public:
    static constexpr double PRESS_SCALE = 0.92;
    static constexpr double PRESS_IN = 0.06;
    static constexpr double PRESS_OUT = 0.18;

    // The press bounce: down to 0.92 about the centre, then back to 1 with a little overshoot.
    static void press(const UIContext& ui, Control& c);
};

}  // namespace tarvenza
