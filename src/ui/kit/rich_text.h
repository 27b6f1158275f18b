#pragma once
// A long text of styled lines (the legal texts), wrapped to the control's width: body lines in
// the regular variant, headings bold in gold, titles bold and larger. Put it in a ScrollBox to
// read more than fits.
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/gfx/text_style.h"
#include "ui/kit/control.h"
#include "ui/kit/markdown.h"

namespace tarvenza {

class Font;

struct RichTextLook {
    double body_size = 20.0;
    double bold_size = 22.0;
    double title_size = 28.0;
    Color body{1.0f, 1.0f, 1.0f, 1.0f};
    Color heading{1.0f, 0.812f, 0.180f, 1.0f};  // #ffcf2e
    double line_gap = 4.0;
};

class RichText : public Control {
public:
    RichText(Font& font, std::vector<RichLine> lines, RichTextLook look = {});
    // The text read as Markdown.
    RichText(Font& font, std::string_view markdown, RichTextLook look = {});

    const std::vector<RichLine>& lines() const { return lines_; }
    void set_lines(std::vector<RichLine> lines);

protected:
    Vec2 content_minimum() const override;
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    struct Row {
        TextStyle style;
        Color color;
        std::string text;
        double y = 0.0;
    };
    TextStyle style_of(RichStyle style) const;
    // Wrapped at the current width; rebuilt when the width or the lines change.
    const std::vector<Row>& rows() const;

    Font& font_;
    std::vector<RichLine> lines_;
    RichTextLook look_;
    mutable std::vector<Row> rows_;
    mutable double rows_width_ = -1.0;
    mutable double height_ = 0.0;
};

}  // namespace tarvenza
