#pragma once
// A row wider than the window, scrolled sideways: the track cards and the ranking's track
// tabs. A plain mouse wheel scrolls it as well as a sideways one, and when the keys or a
// gamepad move the focus to a control outside the view, the row scrolls it into view.
#include "ui/kit/scroll_box.h"

namespace tarvenza {

class ScrollRow : public ScrollBox {
public:
    static constexpr double FOCUS_MARGIN = 24.0;

    ScrollRow();

    bool wheel(Vec2 delta) override;

protected:
    void arrange() override;

private:
    // The focused control below this one, or null.
    const Control* focused_inside(const Control& c) const;
    // Scrolls so that the control's box lies in view, when it does not.
    void bring_into_view(const Control& c);

    const Control* followed_ = nullptr;
};

}  // namespace tarvenza
