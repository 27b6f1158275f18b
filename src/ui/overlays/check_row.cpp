/*
 * A checkbox row that acts as one click target, with a box picture and wrapped text inside a
 * frame. A pointer click and the Accept key both end in toggle(), which flips the state, clears
 * the error and tells listeners. The setters change the same two flags silently, and show_box()
 * picks the picture from them.
 */
#include "ui/overlays/check_row.h"

#include <memory>

#include "ui/kit/box_container.h"
#include "ui/kit/label.h"
#include "ui/kit/panel.h"
#include "ui/kit/picture.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_fx.h"

namespace tarvenza {

namespace {

constexpr Color ROW_FILL{0.0f, 0.0f, 0.0f, 0.28f};
constexpr Margins ROW_MARGINS{16.0, 10.0, 16.0, 10.0};

}  // namespace

CheckRow::CheckRow(const UIContext& ui, std::string_view text_key, double width) : ui_(ui) {
    set_mouse_filter(MouseFilter::Stop);
    set_focusable(true);
    set_min_size({width, 0.0});

    auto frame = std::make_unique<Panel>(UI::box(ROW_FILL, 12.0, 2.0, UI::GOLD_B), ROW_MARGINS);
    frame->set_fills_parent(true);
    // The row answers pointers for its whole rectangle, frame and text included.
    frame->set_mouse_filter(MouseFilter::Ignore);
    auto& line = frame->add(std::make_unique<BoxContainer>(Axis::Row, GAP));
    line.set_cross_align(Align::Center);
    line.set_mouse_filter(MouseFilter::Ignore);
    box_ = &line.add(UI::icon(ui, "box_off", BOX_SIZE));
    text_ = &line.add(UI::label(ui, text_key, {.size = TEXT_SIZE, .bold = false}));
    // Margins, box and gap come off first, so the text wraps within the row's width.
    text_->set_wrap_width(width - ROW_MARGINS.total().x - BOX_SIZE - GAP);
    text_->set_expands(true);
    frame_ = &add(std::move(frame));
}

void CheckRow::set_checked(bool checked) {
    // No signal is emitted here, so a `toggled` listener may call this without looping.
    checked_ = checked;
    error_ = false;
    show_box();
}

void CheckRow::set_error(bool error) {
    error_ = error;
    show_box();
}

void CheckRow::set_border(Color color, double width) {
    // Edits a copy of the current style, which keeps the fill and corners.
    BoxStyle style = frame_->style();
    style.border_color = color;
    style.border = width;
    frame_->set_style(style);
}

Color CheckRow::border_color() const { return frame_->style().border_color; }

double CheckRow::border_width() const { return frame_->style().border; }

Control& CheckRow::frame() { return *frame_; }

bool CheckRow::pointer_down(const Pointer& p) {
    if (disabled_in_tree()) return false;
    (void)p;
    held_ = true;
    return true;
}

void CheckRow::pointer_up(const Pointer& p) {
    // Dragging off before release cancels the click.
    const bool click = held_ && p.inside;
    held_ = false;
    if (click) toggle();
}

bool CheckRow::key(const UiEvent& e) {
    if (e.key != UiKey::Accept || disabled_in_tree()) return false;
    toggle();
    return true;
}

void CheckRow::toggle() {
    checked_ = !checked_;
    error_ = false;
    show_box();
    ui_.sfx("click", CLICK_DB);
    UIFx::press(ui_, *box_);
    // Emitted last, so listeners already see the new state.
    toggled.emit(checked_);
}

void CheckRow::show_box() {
    // An error hides the tick but keeps it: checked with error shows box_err, and set_error(false)
    // brings back box_on.
    const char* name = error_ ? "box_err" : checked_ ? "box_on" : "box_off";
    box_->set_texture(UI::tex(ui_, name));
}

}  // namespace tarvenza
