/*
 * Wraps styled lines into rows, each with its own height offset, and draws them one by one.
 * Measuring and drawing share the rows through rows(), which wraps again only when the control's
 * width differs from the one they were built for.
 */
#include "ui/kit/rich_text.h"

#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {

namespace {
constexpr float BOLD = 0.75f;
constexpr float REGULAR = 0.3f;
}  // namespace

RichText::RichText(Font& font, std::vector<RichLine> lines, RichTextLook look)
    : font_(font), lines_(std::move(lines)), look_(look) {
    set_mouse_filter(MouseFilter::Ignore);
}

RichText::RichText(Font& font, std::string_view markdown, RichTextLook look)
    : RichText(font, Markdown::parse(markdown), look) {}

void RichText::set_lines(std::vector<RichLine> lines) {
    lines_ = std::move(lines);
    // Drops the cached width, so the next rows() wraps the new lines even if the control keeps its
    // size.
    rows_width_ = -1.0;
}

TextStyle RichText::style_of(RichStyle style) const {
    switch (style) {
        case RichStyle::Heading:
            return {.size = static_cast<float>(look_.bold_size), .embolden = BOLD};
        case RichStyle::Title:
            return {.size = static_cast<float>(look_.title_size), .embolden = BOLD};
        case RichStyle::Body:
            break;
    }
    return {.size = static_cast<float>(look_.body_size), .embolden = REGULAR};
}

const std::vector<RichText::Row>& RichText::rows() const {
    const double width = size().x;
    if (width == rows_width_) return rows_;
    rows_width_ = width;
    rows_.clear();
    double y = 0.0;
    for (const RichLine& line : lines_) {
        const TextStyle style = style_of(line.style);
        // Titles take the body colour; only headings have their own.
        const Color color = line.style == RichStyle::Heading ? look_.heading : look_.body;
        const double step = font_.line_height(style) + look_.line_gap;
        if (line.text.empty()) {
            // An empty line makes no row but still moves the next one down by a full step.
            y += step;
            continue;
        }
        // Before the control has a width, the huge limit keeps lines from wrapping, so the height
        // reported then can be smaller than after layout.
        for (std::string& piece : font_.wrap(line.text, style, width > 0.0 ? width : 1e9)) {
            rows_.push_back({style, color, std::move(piece), y});
            y += step;
        }
    }
    height_ = y;
    return rows_;
}

Vec2 RichText::content_minimum() const {
    // Called for its effect on height_. The zero width below means long lines never force a
    // container wider.
    rows();
    return {0.0, height_};
}

void RichText::draw_self(Renderer& renderer, const DrawContext& context) const {
    const double m = context.magnification();
    for (const Row& row : rows()) {
        TextStyle drawn = row.style;
        drawn.size = static_cast<float>(row.style.size * m);
        renderer.draw_text(font_, row.text, context.point({0.0, row.y}), drawn, row.color, {0, 0},
                           context.state());
    }
}

}  // namespace tarvenza
