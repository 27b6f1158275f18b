#pragma once
// Whether a laid-out tree of controls fits: every visible label's lines within the box it was
// given (and within its wrap width), every button's text and icon inside the button with a
// little room to spare, every child that a container places inside that container, and every
// visible control on the canvas. What a scroll box holds may run past the box along the axis
// it scrolls (it is reached by scrolling) but must stay within the box across it. A backdrop,
// which covers the whole canvas (or the whole box it is clipped to), may run past it.
//
// Each overflow is one line naming the control by its path through the tree, with the text it
// shows and the sizes that do not fit, so a failure says what overflowed and by how much.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/vec2.h"
#include "platform/gfx/canvas_fit.h"

namespace tarvenza {
class Button;
class Control;
class Font;
class Label;
}  // namespace tarvenza

namespace tarvenza::test {

struct Overflow {
    std::string path;     // "Main/Control:ScreenArea/MenuScreen/BoxContainer:Buttons/Button[2]"
    std::string text;     // what the control shows, when it shows text
    std::string problem;  // what does not fit into what, with the sizes
};

// The canvases that real windows give (the canvas is never smaller than 1280 x 720: it grows
// along the window's longer side): 16:9, a netbook's 1024 x 600, 4:3 and an ultra-wide screen.
inline std::array<Vec2, 4> window_canvases() {
    return {CanvasFit::expand(1280, 720).size, CanvasFit::expand(1024, 600).size,
            CanvasFit::expand(1024, 768).size, CanvasFit::expand(2560, 1080).size};
}

class FitCheck {
public:
    // Room kept free on each side of a button's text and icon, so that none touches the frame.
    static constexpr double BUTTON_INSET = 6.0;
    // Layout rounding, and the half pixel of emboldening, that is no overflow.
    static constexpr double SLACK = 0.5;

    // The font is the one every label and button of the tree measures its text with.
    FitCheck(Font& font, Vec2 canvas) : font_(font), canvas_(canvas) {}

    // Art drawn to be cut by the window's edge (a car larger than the space left for it):
    // it may run past the canvas, and what it holds with it.
    void let_bleed(std::function<bool(const Control&)> art) { bleeds_ = std::move(art); }

    // Every overflow in the visible part of the tree below `root` (root included).
    std::vector<Overflow> check(const Control& root) const;

    // One overflow per line, for a test's failure message.
    static std::string report(const std::vector<Overflow>& overflows);

private:
    // The canvas span a control must lie in along one axis; free along a scroll box's axis.
    struct Span {
        double from = 0.0, to = 0.0;
        bool free = false;
    };
    struct Room {
        Span x, y;
        bool clipped = false;  // inside a control that clips its children
        bool checked = true;   // false below a control already told to be out of it
    };

    void visit(const Control& c, const std::string& path, const Room& room,
               std::vector<Overflow>& out) const;
    void check_in_room(const Control& c, const Room& room, const std::string& path,
                       std::vector<Overflow>& out) const;
    void check_in_parent(const Control& c, const std::string& path,
                         std::vector<Overflow>& out) const;
    void check_label(const Label& label, const std::string& path, std::vector<Overflow>& out) const;
    void check_button(const Button& button, const std::string& path,
                      std::vector<Overflow>& out) const;
    // The room of the children of `c`: narrowed to c's box where c clips them.
    static Room room_inside(const Control& c, const Room& room);

    Font& font_;
    Vec2 canvas_;
    std::function<bool(const Control&)> bleeds_;
};

}  // namespace tarvenza::test
