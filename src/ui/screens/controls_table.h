#pragma once
// The race's controls as a small table: each action with the keys and the gamepad controls
// bound to it, read from the very table the race binds, so the two never disagree.
#include "ui/kit/grid.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class ControlsTable : public Grid {
public:
    static constexpr double TEXT_SIZE = 20.0;

    explicit ControlsTable(const UIContext& ui);
};

}  // namespace tarvenza
