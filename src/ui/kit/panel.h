#pragma once
// A framed area: a box behind its content, with inner margins so the content never touches
// the frame. Every child fills the area inside the margins (put a row or a column in it to
// hold several). Panels keep pointers from what lies behind them.
#include "ui/kit/box_mesh.h"
#include "ui/kit/box_style.h"
#include "ui/kit/control.h"
#include "ui/kit/margins.h"

namespace tarvenza {

class Panel : public Control {
public:
    explicit Panel(BoxStyle style = {}, Margins margins = {});

    const BoxStyle& style() const { return style_; }
    void set_style(const BoxStyle& style) { style_ = style; }
    const Margins& margins() const { return margins_; }
    void set_margins(const Margins& m) { margins_ = m; }

    bool places_children() const override { return true; }

protected:
    Vec2 content_minimum() const override;
    void arrange() override;
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    BoxStyle style_;
    Margins margins_;
    mutable BoxMesh mesh_;
};

}  // namespace tarvenza
