#include "ui/kit/button.h"

#include <algorithm>

#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

Button::Button(Font& font, std::string text, ButtonStyles styles)
    : font_(font), text_(std::move(text)), styles_(std::move(styles)) {
    set_mouse_filter(MouseFilter::Stop);
    set_focusable(true);
}

void Button::set_icon(TexturePtr icon, double icon_share) {
    icon_ = std::move(icon);
    icon_share_ = icon_share;
}

ButtonState Button::state() const {
    if (disabled_in_tree()) return ButtonState::Disabled;
    if (held_ && inside_) return ButtonState::Pressed;
    if (hovered()) return ButtonState::Hover;
    if (has_focus()) return ButtonState::Focused;
    return ButtonState::Normal;
}

const ButtonStyle& Button::current_style() const {
    switch (state()) {
        case ButtonState::Hover:
            return styles_.hover;
        case ButtonState::Pressed:
            return styles_.pressed;
        case ButtonState::Disabled:
            return styles_.disabled;
        case ButtonState::Focused:
            return styles_.focused;
        case ButtonState::Normal:
            break;
    }
    return styles_.normal;
}

void Button::press() {
    if (disabled_in_tree() || !on_press_) return;
    // The callback may rebuild the screen this button is on: it runs from a copy, and the
    // button is not touched after it.
    const std::function<void()> fn = on_press_;
    fn();
}

bool Button::pointer_down(const Pointer& p) {
    if (disabled_in_tree()) return false;
    held_ = true;
    inside_ = p.inside;
    return true;
}

void Button::pointer_drag(const Pointer& p) { inside_ = p.inside; }

void Button::pointer_up(const Pointer& p) {
    const bool click = held_ && p.inside;
    held_ = false;
    inside_ = false;
    if (click) press();
}

bool Button::key(const UiEvent& e) {
    if (e.key != UiKey::Accept || disabled_in_tree()) return false;
    press();
    return true;
}

double Button::icon_width(double height) const {
    if (!icon_ || icon_->height() <= 0) return 0.0;
    const double most = height * icon_share_;
    return std::min(most, most * icon_->width() / icon_->height());
}

Vec2 Button::content_minimum() const {
    // The icon grows with the button, so only the size asked for sets its room here: taken
    // from the laid-out size, each layout would make the button a little larger than the last.
    const TextStyle& style = styles_.normal.text;
    const Vec2 text = text_.empty() ? Vec2{} : font_.measure(text_, style);
    const double icon = icon_width(min_size().y);
    const double gap = icon > 0.0 && !text_.empty() ? ICON_GAP : 0.0;
    // An icon-only button is as large as it was asked to be.
    if (text_.empty()) return {icon, 0.0};
    return {text.x + icon + gap + 2 * PADDING_X, text.y + 2 * PADDING_Y};
}

void Button::draw_self(Renderer& renderer, const DrawContext& context) const {
    const ButtonStyle& style = current_style();
    mesh_.draw(renderer, context, style.box, size());

    // Icon and text side by side, the pair centred.
    const double icon = icon_width(size().y);
    const Vec2 text = text_.empty() ? Vec2{} : font_.measure(text_, style.text);
    const double gap = icon > 0.0 && !text_.empty() ? ICON_GAP : 0.0;
    const double k = style.content_scale;
    const double width = (icon + gap + text.x) * k;
    const Vec2 mid = size() * 0.5;
    double pen = mid.x - width * 0.5;
    const double m = context.magnification();
    if (icon > 0.0) {
        const double h = icon * icon_->height() / std::max(icon_->width(), 1);
        Sprite sprite;
        sprite.texture = icon_.get();
        sprite.position = context.point({pen + icon * k * 0.5, mid.y});
        sprite.rotation = context.angle();
        sprite.size = Vec2{icon, h} * (k * m);
        sprite.tint = context.fade(Color::white().with_alpha(style.text_color.a));
        renderer.draw_sprite(sprite, {.layer = context.layer});
        pen += (icon + gap) * k;
    }
    if (text_.empty()) return;
    TextStyle drawn = style.text;
    drawn.size = static_cast<float>(style.text.size * k * m);
    drawn.outline = static_cast<float>(style.text.outline * k * m);
    // A faded text (a disabled button) fades its outline with it.
    drawn.outline_color.a *= style.text_color.a;
    if (drawn.size < 1.0f) return;
    renderer.draw_text(font_, text_, context.point({pen, mid.y}), drawn, style.text_color,
                       {0.0, 0.5}, context.state());
}

}  // namespace tarvenza
