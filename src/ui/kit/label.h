#pragma once
// A line or a paragraph of text in one style: size, bold or regular (the emboldening), colour,
// an optional outline, alignment within its rectangle and an optional wrap width. Labels let
// pointers through to whatever they lie on.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/gfx/text_style.h"
#include "ui/kit/control.h"

namespace tarvenza {

class Font;

enum class TextAlign { Left, Center, Right };

class Label : public Control {
public:
    Label(Font& font, std::string text, TextStyle style, Color color = Color::white());

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    const TextStyle& style() const { return style_; }
    void set_style(const TextStyle& style);
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    TextAlign align() const { return align_; }
    void set_align(TextAlign a) { align_ = a; }
    // Lines break at spaces to stay within the width; 0 keeps every line whole.
    double wrap_width() const { return wrap_width_; }
    void set_wrap_width(double width);

    // The lines as drawn.
    const std::vector<std::string>& lines() const;

protected:
    Vec2 content_minimum() const override;
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    void refresh() const;

    Font& font_;
    std::string text_;
    TextStyle style_;
    Color color_;
    TextAlign align_ = TextAlign::Left;
    double wrap_width_ = 0.0;

    // Measured once per change of text, style or width.
    mutable bool stale_ = true;
    mutable std::vector<std::string> lines_;
    mutable std::string joined_;
    mutable Vec2 measured_{};
};

}  // namespace tarvenza
