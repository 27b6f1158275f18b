#pragma once
// A player's name in a board's column: shown whole when it fits, otherwise cut at a letter
// and ended with "…", so a long name never runs into the next column nor stops mid-glyph.
// It asks for no width of its own (its column gives it one) and is centred across.
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/gfx/text_style.h"
#include "ui/kit/control.h"

namespace tarvenza {

class Font;
class Label;

class NameCell : public Control {
public:
    static constexpr std::string_view ELLIPSIS = "\u2026";

    NameCell(Font& font, std::string name, TextStyle style, Color col);

    const std::string& name_text() const { return name_; }
    // What the cell shows now.
    const std::string& shown() const;

    // The name as it fits that width: whole, or its longest beginning that fits with "…".
    static std::string fitted(Font& font, std::string_view name, const TextStyle& style,
                              double width);

protected:
    Vec2 content_minimum() const override;
    void arrange() override;

private:
    Font& font_;
    std::string name_;
    Label* label_ = nullptr;
    double fitted_to_ = -1.0;  // the width the label's text was cut for
};

}  // namespace tarvenza
