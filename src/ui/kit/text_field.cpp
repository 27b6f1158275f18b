/*
 * Edits a UTF-8 string at a byte caret and draws it in one line that slides to keep the caret
 * visible. Typed text passes through insert, which filters it; edits then call changed, which
 * rebuilds the shown string, wakes the caret and reports the text. Moving the caret skips changed,
 * since the text stays the same. The shown string differs from the text in a secret field, so
 * caret positions are converted between the two by counting characters.
 */
#include "ui/kit/text_field.h"

#include <algorithm>
#include <cmath>

#include "platform/base/tween.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/utf8.h"

namespace tarvenza {

namespace {

constexpr double CARET_WIDTH = 2.5;

// Bytes of the form 10xxxxxx continue a character; skipping them is how the helpers below find
// boundaries.
bool continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

std::size_t previous_boundary(std::string_view s, std::size_t i) {
    if (i == 0) return 0;
    do --i;
    while (i > 0 && continuation(static_cast<unsigned char>(s[i])));
    return i;
}

std::size_t next_boundary(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    do ++i;
    while (i < s.size() && continuation(static_cast<unsigned char>(s[i])));
    return i;
}

std::size_t count_chars(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return !continuation(static_cast<unsigned char>(c)); }));
}

// The lead byte carries the top bits and each following byte six more: U+00E9 becomes C3 A9.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

}  // namespace

TextField::TextField(const UIContext& ui, std::string_view placeholder, TextFieldLook look)
    : ui_(ui), placeholder_(placeholder.empty() ? "" : ui.tr(placeholder)), look_(look) {
    set_mouse_filter(MouseFilter::Stop);
    set_focusable(true);
}

TextField::~TextField() {
    // A field destroyed while focused still has to switch the device's text input off.
    if (has_focus() && ui_.text_input) ui_.text_input(false);
}

std::size_t TextField::length() const { return count_chars(text_); }

void TextField::set_secret(bool secret) {
    secret_ = secret;
    refresh_shown();
}

void TextField::refresh_shown() {
    if (!secret_) {
        shown_ = text_;
        return;
    }
    shown_.clear();
    for (std::size_t i = length(); i > 0; --i) shown_ += MASK;
}

std::size_t TextField::shown_caret() const {
    // In a secret field each character before the caret stands as one dot of MASK.size() bytes:
    // after two characters the shown offset is 6, whatever their size in the text.
    return secret_ ? count_chars(std::string_view(text_).substr(0, caret_)) * MASK.size() : caret_;
}

// Replaces everything, and reports through on_change even when the new text equals the old.
void TextField::set_text(std::string_view text) {
    text_.clear();
    caret_ = 0;
    insert(text);
    changed();
}

bool TextField::insert(std::string_view typed) {
    std::string accepted;
    // The inner min stops the unsigned subtraction from wrapping when the limit was lowered below
    // the current length. With no limit the byte count is enough, as a character takes at least
    // one byte.
    std::size_t room =
        max_length_ > 0 ? max_length_ - std::min(max_length_, length()) : typed.size();
    for (std::size_t pos = 0; pos < typed.size() && room > 0;) {
        // Malformed bytes come out as U+FFFD, so a broken sequence never enters the text.
        const char32_t cp = next_code_point(typed, pos);
        if (cp < 0x20 || cp == 0x7f) continue;  // control characters
        if (allow_ && !allow_(cp)) continue;
        append_utf8(accepted, cp);
        --room;
    }
    if (accepted.empty()) return false;
    // The accepted characters go in as one piece and the caret lands after them, still on a
    // boundary.
    text_.insert(caret_, accepted);
    caret_ += accepted.size();
    return true;
}

void TextField::changed() {
    // The shown string is refreshed before the callback runs, so a callback that reads shown()
    // sees the new state.
    refresh_shown();
    restart_blink();
    if (on_change_) on_change_(text_);
}

void TextField::text(std::string_view typed) {
    if (insert(typed)) changed();
}

bool TextField::key(const UiEvent& e) {
    switch (e.key) {
        case UiKey::Backspace:
            // At the start there is nothing to remove, but the key still counts as handled.
            if (caret_ > 0) {
                const std::size_t from = previous_boundary(text_, caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
                changed();
            }
            return true;
        case UiKey::Delete:
            if (caret_ < text_.size()) {
                text_.erase(caret_, next_boundary(text_, caret_) - caret_);
                changed();
            }
            return true;
        case UiKey::Left:
            caret_ = previous_boundary(text_, caret_);
            restart_blink();
            return true;
        case UiKey::Right:
            caret_ = next_boundary(text_, caret_);
            restart_blink();
            return true;
        case UiKey::Home:
            caret_ = 0;
            restart_blink();
            return true;
        case UiKey::End:
            caret_ = text_.size();
            restart_blink();
            return true;
        case UiKey::Accept:
            // Space types a space through the text that comes with it; only Enter submits.
            if (!e.from_space && on_submit_) on_submit_(text_);
            return true;
        default:
            return false;
    }
}

bool TextField::pointer_down(const Pointer& p) {
    // The caret goes to the character boundary nearest the press; counting characters, the
    // same boundary holds in the text and in its dots.
    const std::string& s = shown_;
    // Adding the scroll turns the press into a distance from the start of the whole text, not of
    // its visible part.
    const double x = p.local.x - look_.padding + scroll_;
    std::size_t at = 0, chars = 0, best_chars = 0;
    // The boundary before the first character is the first candidate, so an empty field leaves the
    // caret at 0.
    double best_distance = std::abs(x);
    while (at < s.size()) {
        at = next_boundary(s, at);
        ++chars;
        // Each prefix is measured whole, in the unscaled style that draw_self also uses to place
        // the caret.
        const double width = ui_.font.line_width(std::string_view(s).substr(0, at), look_.text);
        if (std::abs(width - x) < best_distance) {
            best_distance = std::abs(width - x);
            best_chars = chars;
        }
    }
    caret_ = 0;
    // The chosen count is walked again in text_, where characters may have other byte lengths than
    // the dots.
    for (std::size_t i = 0; i < best_chars; ++i) caret_ = next_boundary(text_, caret_);
    restart_blink();
    return true;
}

void TextField::focus_changed() {
    if (ui_.text_input) ui_.text_input(has_focus());
    if (has_focus()) {
        restart_blink();
    } else {
        // An unfocused field shows no caret, so its tween is stopped and the id cleared for the
        // next focus.
        ui_.tweens.kill(blink_tween_);
        blink_tween_ = NO_TWEEN;
    }
}

void TextField::restart_blink() {
    blink_ = 0.0;
    // A tween that is already running is kept, so two never write to blink_ at once.
    if (!has_focus() || ui_.tweens.running(blink_tween_)) return;
    blink_tween_ = ui_.play(
        Tween(lifetime()).to<double>(&blink_, 1.0, BLINK).to<double>(&blink_, 0.0, 0.0).loops(0));
}

Vec2 TextField::content_minimum() const {
    return {look_.padding * 2 + look_.text.size * 4,
            ui_.font.line_height(look_.text) + look_.padding * 1.2};
}

void TextField::draw_self(Renderer& renderer, const DrawContext& context) const {
    BoxStyle box = look_.box;
    if (has_focus()) box.border_color = look_.focus_border;
    mesh_.draw(renderer, context, box, size());

    const Rect inner{look_.padding, 0, std::max(size().x - 2 * look_.padding, 0.0), size().y};
    const std::string& s = shown_;
    // With 100 of room and the caret at 130, the scroll becomes at least 30; if the caret then
    // goes back to 10, the scroll drops to 10. The lower bound can't pass the upper, as the inner
    // width is never negative.
    const double caret_x =
        ui_.font.line_width(std::string_view(s).substr(0, shown_caret()), look_.text);
    // Keep the caret in view: the text slides left under a narrow field.
    scroll_ = std::clamp(scroll_, std::max(caret_x - inner.w, 0.0), caret_x);

    renderer.push_clip(context.bounds(inner));
    TextStyle drawn = look_.text;
    const double m = context.magnification();
    // The position is already converted to the canvas, so the font size has to be scaled to match;
    // measuring stays in the control's own units.
    drawn.size = static_cast<float>(look_.text.size * m);
    const Vec2 origin{inner.x - scroll_, size().y * 0.5};
    if (s.empty() && !placeholder_.empty() && !has_focus()) {
        renderer.draw_text(ui_.font, placeholder_, context.point(origin), drawn,
                           look_.placeholder_color, {0.0, 0.5}, context.state());
    } else if (!s.empty()) {
        renderer.draw_text(ui_.font, s, context.point(origin), drawn, look_.text_color, {0.0, 0.5},
                           context.state());
    }
    // The caret shows while blink_ is below 0.55, so the reset to 0 in restart_blink makes it
    // visible.
    if (has_focus() && blink_ < 0.55) {
        const double h = ui_.font.line_height(look_.text) * 0.8;
        const BoxStyle caret{.bg = look_.text_color, .radius = CARET_WIDTH * 0.5};
        caret_mesh_.draw(renderer, context, caret, {CARET_WIDTH, h},
                         {inner.x - scroll_ + caret_x, (size().y - h) * 0.5});
    }
    // Pairs with the push above; the text and the caret are both drawn inside the clip.
    renderer.pop_clip();
}

}  // namespace tarvenza
