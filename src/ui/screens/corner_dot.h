#pragma once
// The small red dot with a white rim that marks a button with news, over the button's
// top-right corner and overhanging it. It covers the button it is added to and places the dot
// at each layout, so the dot stays on the corner whatever size the button is given, the first
// layout included. It lets every pointer through.
#include <string_view>

#include "ui/kit/control.h"

namespace tarvenza {

class CornerDot : public Control {
public:
    static constexpr std::string_view DOT = "Dot";

    explicit CornerDot(double size);

protected:
    void arrange() override;

private:
    double size_;
    Control* dot_ = nullptr;
};

}  // namespace tarvenza
