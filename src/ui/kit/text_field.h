#pragma once
// A one-line text entry (player name, e-mail, password, friend code). While it has focus it
// asks the device for typed text (on phones, the keyboard). Editing works on whole UTF-8
// characters: the caret, Backspace and Delete never split one. A length limit counts
// characters, not bytes; a filter decides which characters may be typed; a secret field shows
// dots instead of its text. Accept submits it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/tweens.h"
#include "platform/gfx/text_style.h"
#include "ui/kit/box_mesh.h"
#include "ui/kit/box_style.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

struct TextFieldLook {
    TextStyle text{.size = 26.0f, .embolden = 0.3f};
    Color text_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color placeholder_color{1.0f, 1.0f, 1.0f, 0.4f};
    BoxStyle box{.bg = {0.0f, 0.0f, 0.0f, 0.45f},
                 .radius = 12.0,
                 .border = 2.0,
                 .border_color = {0.45f, 0.38f, 0.30f, 1.0f}};
    Color focus_border{1.0f, 0.81f, 0.18f, 1.0f};
    double padding = 14.0;
};

class TextField : public Control {
public:
    static constexpr std::string_view MASK = "\u2022";
    static constexpr double BLINK = 1.0;

    // The placeholder is a translation key, shown while the field is empty and unfocused.
    explicit TextField(const UIContext& ui, std::string_view placeholder = "",
                       TextFieldLook look = {});
    ~TextField() override;

    const std::string& text() const { return text_; }
    // Kept to the filter and the limit, as if typed; the caret goes to the end.
    void set_text(std::string_view text);
    // Characters, not bytes; 0 for no limit.
    void set_max_length(std::size_t chars) { max_length_ = chars; }
    void set_filter(std::function<bool(char32_t)> allow) { allow_ = std::move(allow); }
    void set_secret(bool secret);
    void set_on_change(std::function<void(const std::string&)> fn) { on_change_ = std::move(fn); }
    void set_on_submit(std::function<void(const std::string&)> fn) { on_submit_ = std::move(fn); }

    // The caret as a byte offset into text(), always on a character boundary.
    std::size_t caret() const { return caret_; }
    std::size_t length() const;  // in characters
    // What the field shows: the text, or as many dots as it has characters.
    const std::string& shown() const { return shown_; }

    bool pointer_down(const Pointer& p) override;
    bool key(const UiEvent& e) override;
    void text(std::string_view typed) override;

protected:
    Vec2 content_minimum() const override;
    void draw_self(Renderer& renderer, const DrawContext& context) const override;
    void focus_changed() override;

private:
    // Inserts what may be typed of `typed` at the caret; true when anything went in.
    bool insert(std::string_view typed);
    void changed();
    void refresh_shown();
    void restart_blink();
    // The caret's byte offset into shown().
    std::size_t shown_caret() const;

    const UIContext& ui_;
    std::string placeholder_;
    TextFieldLook look_;
    std::string text_;
    std::string shown_;
    std::size_t caret_ = 0;
    std::size_t max_length_ = 0;
    std::function<bool(char32_t)> allow_;
    bool secret_ = false;
    std::function<void(const std::string&)> on_change_;
    std::function<void(const std::string&)> on_submit_;
    double blink_ = 0.0;
    TweenId blink_tween_ = NO_TWEEN;
    mutable double scroll_ = 0.0;
    mutable BoxMesh mesh_;
    mutable BoxMesh caret_mesh_;
};

}  // namespace tarvenza
