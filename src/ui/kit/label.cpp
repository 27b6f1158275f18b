/*
 * Draws its text as one block, measured lazily: changes to text, style or wrap width only mark it
 * stale, and refresh() splits, joins and measures it at the next read. Every reader of the cached
 * lines or size calls refresh() first. Colour and alignment leave the cache alone, since they do
 * not alter the measurement.
 */
#include "ui/kit/label.h"

#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {

Label::Label(Font& font, std::string text, TextStyle style, Color color)
    : font_(font), text_(std::move(text)), style_(style), color_(color) {
    set_mouse_filter(MouseFilter::Ignore);
}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    stale_ = true;
}

void Label::set_style(const TextStyle& style) {
    style_ = style;
    stale_ = true;
}

void Label::set_wrap_width(double width) {
    wrap_width_ = width;
    stale_ = true;
}

void Label::refresh() const {
    if (!stale_) return;
    stale_ = false;
    lines_.clear();
    if (wrap_width_ > 0.0) {
        lines_ = font_.wrap(text_, style_, wrap_width_);
    } else {
        for (std::size_t start = 0;;) {
            const std::size_t end = text_.find('\n', start);
            // On the last line `end` is npos and substr cuts the oversized count to what remains.
            // "a\n" gives "a" and an empty line; empty text gives one empty line.
            lines_.push_back(text_.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    joined_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) joined_ += '\n';
        joined_ += lines_[i];
    }
    measured_ = font_.measure(joined_, style_);
    // Empty text keeps the height of one line, so clearing a label does not collapse its row.
    if (joined_.empty()) measured_ = {0.0, font_.line_height(style_)};
}

const std::vector<std::string>& Label::lines() const {
    refresh();
    return lines_;
}

Vec2 Label::content_minimum() const {
    refresh();
    return measured_;
}

void Label::draw_self(Renderer& renderer, const DrawContext& context) const {
    refresh();
    if (joined_.empty()) return;
    // The same fraction places the anchor in the rectangle and goes to draw_text: centred in a
    // width of 200, the anchor is at x = 100.
    const double k = align_ == TextAlign::Left ? 0.0 : align_ == TextAlign::Center ? 0.5 : 1.0;
    const Vec2 anchor{size().x * k, size().y * 0.5};
    // Text is set upright: a turned label turns its place, not its glyphs.
    TextStyle drawn = style_;
    const double m = context.magnification();
    drawn.size = static_cast<float>(style_.size * m);
    drawn.outline = static_cast<float>(style_.outline * m);
    if (drawn.size < 1.0f) return;
    renderer.draw_text(font_, joined_, context.point(anchor), drawn, color_, {k, 0.5},
                       context.state());
}

}  // namespace tarvenza
