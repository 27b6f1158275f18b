#pragma once
// One line of a form the player ticks: a check box picture beside a wrapped text, in a framed
// row that takes the whole row's press (and Accept when focused). The frame is a child the row
// lays over itself, so its owner may shake it sideways while the row keeps its place.
#include <string_view>

#include "platform/base/signal.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Label;
class Panel;
class Picture;

class CheckRow : public Control {
public:
    static constexpr double BOX_SIZE = 40.0;
    static constexpr double TEXT_SIZE = 22.0;
    static constexpr double GAP = 14.0;
    static constexpr double CLICK_DB = -8.0;

    // `ui` must outlive the row (the overlay that builds it keeps it).
    CheckRow(const UIContext& ui, std::string_view text_key, double width);

    bool checked() const { return checked_; }
    // Without the click, the press effect or `toggled`: for a row that starts ticked.
    void set_checked(bool checked);
    // Shows the error box until the box is next set or toggled.
    void set_error(bool error);
    bool error() const { return error_; }
    void set_border(Color color, double width);
    Color border_color() const;
    double border_width() const;
    // The framed part, which an owner's effect may move about the row.
    Control& frame();

    // After every toggle by the player, with the new state.
    Signal<bool> toggled;

    bool pointer_down(const Pointer& p) override;
    void pointer_up(const Pointer& p) override;
    void pointer_cancel() override { held_ = false; }
    bool key(const UiEvent& e) override;

protected:
    Vec2 content_minimum() const override { return children_minimum(); }

private:
    void toggle();
    void show_box();

    const UIContext& ui_;
    Panel* frame_ = nullptr;
    Picture* box_ = nullptr;
    Label* text_ = nullptr;
    bool checked_ = false;
    bool error_ = false;
    bool held_ = false;
};

}  // namespace tarvenza
