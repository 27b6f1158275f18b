/*
 * Builds a leaderboard's rows in a column. wait() and message() clear the list first, while
 * add_line() and add_message() append to whatever is there, the waiting mark included. add_line()
 * hands back a Line whose chained calls each add one cell, so the order of calls is the order of
 * the columns. pop_in() animates the children present when it is called, so it belongs after the
 * last line.
 */
#include "ui/screens/board_list.h"

#include <vector>

#include "ui/kit/label.h"
#include "ui/kit/margin.h"
#include "ui/kit/picture.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_fx.h"
#include "ui/screens/clip_box.h"
#include "ui/screens/name_cell.h"

namespace tarvenza {

namespace {

constexpr std::size_t OWN_TAG_CHARS = 8;
constexpr double LINE_GAP = 2.0;
constexpr double CELL_GAP = 10.0;
constexpr double BAR_ROOM = 3 * ScrollBox::BAR_WIDTH;

// Shows the text exactly as given. Callers with a key translate it first, as add_message() does;
// names and values go in untouched.
std::unique_ptr<Label> plain(const UIContext& ui, std::string text, Color col) {
    auto label =
        std::make_unique<Label>(ui.font, std::move(text), UI::font_bold(BoardList::TEXT_SIZE), col);
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

}  // namespace

BoardList::BoardList(const UIContext& ui, double width)
    : BoxContainer(Axis::Column, LINE_GAP), ui_(ui), width_(width) {
    set_mouse_filter(MouseFilter::Ignore);
    wait();
}

BoardList& BoardList::add_scrolling(BoxContainer& parent, const UIContext& ui, double width) {
    auto& scroll = parent.add(std::make_unique<ScrollBox>());
    scroll.set_expands(true);
    // The last column keeps clear of the scroll bar.
    auto& inset = scroll.add(std::make_unique<Margin>(Margins{0.0, 0.0, BAR_ROOM, 0.0}));
    inset.set_mouse_filter(MouseFilter::Ignore);
    // The bar's room comes off the wrapping width as well, so a wrapped message ends where the
    // inset does: a width of 600 with a bar of 8 would leave 576.
    return inset.add(std::make_unique<BoardList>(ui, width - BAR_ROOM));
}

void BoardList::wait() {
    clear_children();
    auto label = plain(ui_, std::string(WAITING), UI::WHITE);
    label->set_align(TextAlign::Center);
    add(std::move(label));
}

void BoardList::message(std::string_view key) {
    clear_children();
    add_message(key);
}

void BoardList::add_message(std::string_view key) {
    auto label = plain(ui_, ui_.tr(key), UI::WHITE);
    label->set_align(TextAlign::Center);
    label->set_wrap_width(width_);
    add(std::move(label));
}

// The Line returned refers to a row the list owns, so it must not be used once wait() or message()
// has cleared the list.
BoardList::Line BoardList::add_line(bool own) {
    auto row = std::make_unique<BoxContainer>(Axis::Row, CELL_GAP);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    row->set_min_size({0.0, LINE_HEIGHT});
    return Line(ui_, add(std::move(row)), own ? UI::GOLD : UI::WHITE);
}

void BoardList::pop_in() {
    std::vector<Control*> lines;
    // Takes every child, so a message added among the lines pops in too.
    for (const auto& c : children()) lines.push_back(c.get());
    UIFx::stagger(ui_, lines, 0.0);
}

std::string BoardList::own_tag(std::string_view player_id) {
    // An id shorter than eight characters comes back whole.
    return std::string(player_id.substr(0, OWN_TAG_CHARS));
}

BoardList::Line& BoardList::Line::rank(long long rank) {
    return value(std::to_string(rank) + ".", RANK_WIDTH);
}

BoardList::Line& BoardList::Line::name(std::string_view name) {
    auto cell = std::make_unique<NameCell>(ui_.font, name.empty() ? "?" : std::string(name),
                                           UI::font_bold(TEXT_SIZE), col_);
    // The name is the one cell told to expand; the others ask for fixed widths, which is what
    // keeps the columns aligned from line to line.
    cell->set_expands(true);
    row_.add(std::move(cell));
    return *this;
}

BoardList::Line& BoardList::Line::cell(std::unique_ptr<Control> control, double width) {
    auto clip = std::make_unique<ClipBox>();
    // The width is set on the wrapping box rather than on the control, so controls of different
    // sizes can share a column.
    clip->set_min_size({width, 0.0});
    clip->add(std::move(control));
    row_.add(std::move(clip));
    return *this;
}

BoardList::Line& BoardList::Line::value(std::string text, double width, Color col) {
    auto label = plain(ui_, std::move(text), col);
    label->set_align(TextAlign::Right);
    label->set_min_size({width, 0.0});
    row_.add(std::move(label));
    return *this;
}

BoardList::Line& BoardList::Line::mark(bool verified) {
    // An unverified result gets a blank Picture, given the same minimum size below, instead of no
    // cell at all; leaving it out would shift any cells added after it.
    auto icon = verified ? UI::icon(ui_, MARK_ICON, MARK_SIZE) : std::make_unique<Picture>();
    icon->set_modulate(UI::GREEN);
    icon->set_min_size({MARK_SIZE, MARK_SIZE});
    icon->set_mouse_filter(MouseFilter::Ignore);
    return cell(std::move(icon), MARK_WIDTH);
}

}  // namespace tarvenza
