#pragma once
// A pressable frame with a text and an optional icon beside it. Its look comes from one style
// per state (normal, hover, pressed, disabled, focused). A press runs the callback when the
// pointer is released over the button; one that slides off first does nothing. Accept (Enter,
// Space, gamepad A) presses a focused button. A disabled button does not react at all.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/color.h"
#include "platform/gfx/text_style.h"
#include "ui/kit/box_mesh.h"
#include "ui/kit/box_style.h"
#include "ui/kit/control.h"

namespace tarvenza {

class Font;
class Texture;

struct ButtonStyle {
    BoxStyle box;
    Color text_color = Color::white();
    TextStyle text{};
    // Shrinks the whole content a little (a pushed-in look) when below 1.
    double content_scale = 1.0;
    bool operator==(const ButtonStyle&) const = default;
};

struct ButtonStyles {
    ButtonStyle normal, hover, pressed, disabled, focused;
};

enum class ButtonState { Normal, Hover, Pressed, Disabled, Focused };

class Button : public Control {
public:
    using TexturePtr = std::shared_ptr<const Texture>;
    static constexpr double PADDING_X = 20.0;
    static constexpr double PADDING_Y = 8.0;
    static constexpr double ICON_GAP = 10.0;
    // The icon is at most this share of the button's height wide.
    static constexpr double ICON_SHARE = 0.62;

    Button(Font& font, std::string text, ButtonStyles styles);

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    void set_icon(TexturePtr icon, double icon_share = ICON_SHARE);
    const ButtonStyles& styles() const { return styles_; }
    void set_styles(const ButtonStyles& styles) { styles_ = styles; }
    // Called on every press, before anything else the button does.
    void set_on_press(std::function<void()> fn) { on_press_ = std::move(fn); }

    ButtonState state() const;
    const ButtonStyle& current_style() const;
    // The icon's drawn width in a button of that height; 0 without an icon.
    double icon_width(double height) const;
    // Presses the button as a click would; nothing when disabled.
    void press();

    bool pointer_down(const Pointer& p) override;
    void pointer_drag(const Pointer& p) override;
    void pointer_up(const Pointer& p) override;
    void pointer_cancel() override { held_ = false; }
    bool key(const UiEvent& e) override;

protected:
    Vec2 content_minimum() const override;
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    Font& font_;
    std::string text_;
    ButtonStyles styles_;
    TexturePtr icon_;
    double icon_share_ = ICON_SHARE;
    std::function<void()> on_press_;
    bool held_ = false;    // a press began here and is not released yet
    bool inside_ = false;  // the pressing pointer is over the button
    mutable BoxMesh mesh_;
};

}  // namespace tarvenza
