/*
 * Walks a laid-out tree of controls from the top down and collects a line for whatever does not
 * fit. Each visit carries the room left by the canvas and the clipping boxes above, checks the
 * control against that room and against its parent, then measures its text if it is a label or
 * button. The room is narrowed on the way down, and the path grows by one step per level. Sizes
 * are only read, so layout must be done before the check.
 */
#include "support/fit_check.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/gfx/draw_types.h"
#include "platform/gfx/font.h"
#include "ui/kit/button.h"
#include "ui/kit/control.h"
#include "ui/kit/label.h"
#include "ui/kit/scroll_box.h"

namespace tarvenza::test {

namespace {

// Below this a control is faded out and shows nothing.
constexpr double SEEN_OPACITY = 0.01;

// The demangled name is a malloc'd buffer, hence the free deleter; if demangling fails, the raw
// name is used.
std::string type_name(const Control& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // The last part of the qualified name: "tarvenza::(anonymous namespace)::Shade" is a Shade.
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// One step of a path: the type, then the name or, for a control without one, its place among
// its parent's children.
std::string step(const Control& c, std::size_t index) {
    if (!c.name().empty()) return type_name(c) + ":" + c.name();
    return type_name(c) + "[" + std::to_string(index) + "]";
}

std::string size_text(Vec2 v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f x %.1f", v.x, v.y);
    return buffer;
}

std::string number_text(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

std::string rect_text(const Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f) %.1f x %.1f", r.x, r.y, r.w, r.h);
    return buffer;
}

// A text that is a translation key left untranslated: upper-case words joined by underscores.
bool looks_like_key(const std::string& text) {
    // The underscore is required so that short capitals pass: "MENU_2" is taken for a key, "GO"
    // and "720" are not.
    if (text.find('_') == std::string::npos) return false;
    return std::all_of(text.begin(), text.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    });
}

bool within(double from, double to, double lo, double hi) {
    return from >= lo - FitCheck::SLACK && to <= hi + FitCheck::SLACK;
}

// Looks at the control's own state only; hidden ancestors are covered because visit stops at the
// first control not seen.
bool seen(const Control& c) {
    return c.visible() && !c.queued_for_free() && c.opacity() >= SEEN_OPACITY;
}

}  // namespace

std::vector<Overflow> FitCheck::check(const Control& root) const {
    std::vector<Overflow> out;
    const Room canvas{{0.0, canvas_.x}, {0.0, canvas_.y}};
    // Invisible ancestors hide the whole subtree.
    if (root.visible_in_tree()) visit(root, step(root, 0), canvas, out);
    return out;
}

void FitCheck::visit(const Control& c, const std::string& path, const Room& room,
                     std::vector<Overflow>& out) const {
    if (!seen(c)) return;
    // If the count grows by the next two checks, this control is out of its room or its parent.
    const std::size_t before = out.size();
    const bool bleeds = bleeds_ && bleeds_(c);
    if (room.checked && !bleeds) check_in_room(c, room, path, out);
    check_in_parent(c, path, out);
    // What lies in a control that is out of its room is out with it: it is told once.
    const bool out_of_room = bleeds || out.size() > before;
    if (const auto* label = dynamic_cast<const Label*>(&c)) check_label(*label, path, out);
    if (const auto* button = dynamic_cast<const Button*>(&c)) check_button(*button, path, out);
    Room inside = room_inside(c, room);
    // Only the room check stops below here; placement in the parent and text sizes are still
    // checked for the children.
    if (out_of_room) inside.checked = false;
    // The index counts hidden children too, so a step such as "Button[2]" gives the true place in
    // the parent.
    for (std::size_t i = 0; i < c.children().size(); ++i) {
        const Control& child = *c.children()[i];
        visit(child, path + "/" + step(child, i), inside, out);
    }
}

FitCheck::Room FitCheck::room_inside(const Control& c, const Room& room) {
    if (!c.clips_children()) return room;
    const Rect box = c.global_bounds();
    const auto narrowed = [](const Span& outer, double from, double to) {
        // A free span sets no limit, so the clipping box alone gives the new one. Otherwise the
        // two are intersected: a canvas of 0..1280 and a box of 100..1400 leave 100..1280.
        if (outer.free) return Span{from, to};
        return Span{std::max(outer.from, from), std::min(outer.to, to)};
    };
    Room inside{narrowed(room.x, box.x, box.x + box.w), narrowed(room.y, box.y, box.y + box.h),
                true, room.checked};
    // Along its axis a scroll box's content is reached by scrolling.
    if (const auto* scroll = dynamic_cast<const ScrollBox*>(&c)) {
        // Only the scrolled axis is freed; across it the narrowed span still holds.
        if (scroll->vertical())
            inside.y.free = true;
        else
            inside.x.free = true;
    }
    return inside;
}

void FitCheck::check_in_room(const Control& c, const Room& room, const std::string& path,
                             std::vector<Overflow>& out) const {
    // A control of no area draws nothing.
    if (c.size().x <= 0.0 || c.size().y <= 0.0) return;
    const Rect b = c.global_bounds();
    // A backdrop covers the whole room and is cut to it (what scrolls is never a backdrop).
    const auto covers = [](const Span& s, double from, double to) {
        return !s.free && from <= s.from && to >= s.to;
    };
    // On a 1280 x 720 canvas, a control spanning -40..1320 by -10..730 covers both axes and
    // passes. One spanning 0..1400 by 100..200 covers only x, so it is reported.
    if (covers(room.x, b.x, b.x + b.w) && covers(room.y, b.y, b.y + b.h)) return;
    const bool x_ok = room.x.free || within(b.x, b.x + b.w, room.x.from, room.x.to);
    const bool y_ok = room.y.free || within(b.y, b.y + b.h, room.y.from, room.y.to);
    if (x_ok && y_ok) return;
    const auto span_text = [](const Span& s) {
        return s.free ? std::string("any") : number_text(s.from) + ".." + number_text(s.to);
    };
    out.push_back({path, "",
                   "lies at " + rect_text(b) + ", outside " +
                       (room.clipped ? "what its clipping box shows" : "the canvas") + " (x " +
                       span_text(room.x) + ", y " + span_text(room.y) + ")"});
}

void FitCheck::check_in_parent(const Control& c, const std::string& path,
                               std::vector<Overflow>& out) const {
    const Control* parent = c.parent();
    // Where the parent does not place its children, running past its box is allowed, and only the
    // room limits them.
    if (!parent || !parent->places_children()) return;
    if (c.size().x <= 0.0 || c.size().y <= 0.0) return;
    // This rectangle is relative to the parent, so it is compared with 0 to the parent's size, not
    // with canvas positions.
    const Rect r = c.rect();
    const Vec2 room = parent->size();
    const auto* scroll = dynamic_cast<const ScrollBox*>(parent);
    const bool x_ok = (scroll && !scroll->vertical()) || within(r.x, r.x + r.w, 0.0, room.x);
    const bool y_ok = (scroll && scroll->vertical()) || within(r.y, r.y + r.h, 0.0, room.y);
    if (x_ok && y_ok) return;
    // The parent's minimum size is given to show whether the parent itself got less space than it
    // needs.
    out.push_back({path, "",
                   "placed at " + rect_text(r) + ", outside its " + type_name(*parent) + " of " +
                       size_text(room) + " (it needs " + size_text(parent->minimum_size()) + ")"});
}

void FitCheck::check_label(const Label& label, const std::string& path,
                           std::vector<Overflow>& out) const {
    if (label.text().empty()) return;
    if (looks_like_key(label.text()))
        out.push_back({path, label.text(), "shows a translation key, not a text"});
    const std::vector<std::string>& lines = label.lines();
    double widest = 0.0;
    for (const std::string& line : lines)
        widest = std::max(widest, font_.line_width(line, label.style()));
    // The lines are joined as the label broke them, so the height is that of the text as it is
    // shown.
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i > 0 ? "\n" : "") + lines[i];
    const double tall = font_.measure(joined, label.style()).y;
    const Vec2 box = label.size();
    if (widest > box.x + SLACK || tall > box.y + SLACK)
        out.push_back(
            {path, label.text(),
             "text of " + size_text({widest, tall}) + " in a label of " + size_text(box)});
    // Separate from the box check, since a box wider than the wrap width can hide a line that is
    // too long. A wrap width of 0 or less skips this.
    if (label.wrap_width() > 0.0 && widest > label.wrap_width() + SLACK)
        out.push_back({path, label.text(),
                       "a line of " + number_text(widest) + " is wider than the wrap width " +
                           number_text(label.wrap_width())});
}

void FitCheck::check_button(const Button& button, const std::string& path,
                            std::vector<Overflow>& out) const {
    const std::string& text = button.text();
    if (looks_like_key(text)) out.push_back({path, text, "shows a translation key, not a text"});
    const Vec2 box = button.size();
    // The icon's width follows from the button's height, so it has to be asked for with the actual
    // box.
    const double icon = button.icon_width(box.y);
    const Vec2 words = text.empty() ? Vec2{} : font_.measure(text, button.styles().normal.text);
    // The gap counts only between an icon and a text; either one alone has none.
    const double gap = icon > 0.0 && !text.empty() ? Button::ICON_GAP : 0.0;
    const double wide = icon + gap + words.x;
    if (wide <= 0.0) return;
    // The insets count in the width only. A text 80 wide without an icon needs 80 + 12 = 92, so
    // with the slack a button of 91.5 passes and one of 91 is reported.
    if (wide + 2 * BUTTON_INSET > box.x + SLACK || words.y > box.y + SLACK) {
        std::string parts = "text " + size_text(words);
        if (icon > 0.0) parts += " and icon " + number_text(icon);
        out.push_back({path, text,
                       parts + " (with the insets " +
                           size_text({wide + 2 * BUTTON_INSET, words.y}) + ") in a button of " +
                           size_text(box)});
    }
}

// No overflows give an empty string.
std::string FitCheck::report(const std::vector<Overflow>& overflows) {
    std::string lines;
    for (const Overflow& o : overflows) {
        lines += "  " + o.path;
        if (!o.text.empty()) lines += " \"" + o.text + "\"";
        lines += ": " + o.problem + "\n";
    }
    return lines;
}

}  // namespace tarvenza::test
