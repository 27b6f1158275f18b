#pragma once
// The look of the whole interface in one place: the named colours, the two text variants,
// pictures by icon name and factories of ready-styled controls. Every factory returns a new
// control that nobody else refers to; the caller places it. Texts handed to the factories are
// translation keys (a text that is not a key shows as itself).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/gfx/text_style.h"
#include "ui/kit/box_style.h"
#include "ui/kit/button.h"
#include "ui/kit/center.h"
#include "ui/kit/label.h"
#include "ui/kit/panel.h"
#include "ui/kit/picture.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class UI {
public:
    using Callback = std::function<void()>;
    using TexturePtr = std::shared_ptr<const Texture>;

    // The names are the game's own, even where they do not describe the hue.
    static constexpr Color NAVY{0.12f, 0.10f, 0.08f, 0.94f};
    static constexpr Color NAVY_L{0.22f, 0.19f, 0.15f, 1.0f};
    static constexpr Color GOLD_B{0.85f, 0.62f, 0.22f, 1.0f};
    static constexpr Color RED{0.843f, 0.133f, 0.169f, 1.0f};
    static constexpr Color RED_D{0.60f, 0.07f, 0.10f, 1.0f};
    static constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color OUTLINE{0.08f, 0.10f, 0.16f, 1.0f};
    static constexpr Color GOLD{1.0f, 0.81f, 0.18f, 1.0f};
    static constexpr Color GREEN{0.18f, 0.70f, 0.29f, 1.0f};

    static constexpr float BOLD_EMBOLDEN = 0.75f;
    static constexpr float REGULAR_EMBOLDEN = 0.3f;
    static constexpr Vec2 LOGO_SIZE{420.0, 353.0};
    static constexpr double DIM_ALPHA = 0.6;
    static constexpr double CLICK_DB = -6.0;

    // Each channel toward 1 by `a` / scaled by 1 - `a`; alpha kept.
    static constexpr Color lightened(Color c, float a) {
        return {c.r + (1 - c.r) * a, c.g + (1 - c.g) * a, c.b + (1 - c.b) * a, c.a};
    }
    static constexpr Color darkened(Color c, float a) {
        return {c.r * (1 - a), c.g * (1 - a), c.b * (1 - a), c.a};
    }

    // The two variants of the game's one typeface, shared by every label (the font keeps one
    // glyph atlas per variant and size).
    static TextStyle font_bold(double size = 28.0, double outline = 0.0);
    static TextStyle font(double size = 28.0, double outline = 0.0);

    // "coin" is the coin painting; any other name the vector icon assets/ui/<name>.svg (a
    // sub-folder is allowed: "flags/pt"). Nothing when the file is missing or the name is
    // not a plain icon name.
    static TexturePtr tex(const UIContext& ui, std::string_view name);
    static std::unique_ptr<Picture> icon(const UIContext& ui, std::string_view name,
                                         double sz = 40.0);
    // Lets every pointer through.
    static std::unique_ptr<Picture> logo(const UIContext& ui, double sc = 1.0);

    static BoxStyle box(Color bg, double radius = 18.0, double border = 0.0, Color bc = OUTLINE,
                        double shadow = 0.0);

    struct LabelStyle {
        double size = 28.0;
        Color col = WHITE;
        bool bold = true;
        double outline = 0.0;
    };
    static std::unique_ptr<Label> label(const UIContext& ui, std::string_view text,
                                        LabelStyle style);
    static std::unique_ptr<Label> label(const UIContext& ui, std::string_view text) {
        return label(ui, text, LabelStyle{});
    }

    struct PanelStyle {
        Color col = NAVY;
        double radius = 14.0;
        double border = 2.0;
        Color bc = GOLD_B;
    };
    static constexpr double PANEL_SHADOW = 8.0;
    static constexpr Margins PANEL_MARGINS{22.0, 18.0, 22.0, 18.0};
    static std::unique_ptr<Panel> panel(PanelStyle style);
    static std::unique_ptr<Panel> panel() { return panel(PanelStyle{}); }

    // Fills its parent and keeps c in the middle.
    static std::unique_ptr<Center> center(std::unique_ptr<Control> c);
    // The dark layer behind a modal panel; fills its parent and keeps pointers from what lies
    // behind.
    static std::unique_ptr<Panel> dim();

    // Every kit button, on each press and in this order: plays the click, bounces, runs cb.
    struct ButtonLook {
        Color col = RED;
        Vec2 size{240.0, 64.0};
        double font_size = 28.0;
        std::string icon{};  // an icon name beside the text; none when empty
    };
    static std::unique_ptr<Button> button(const UIContext& ui, std::string_view text, Callback cb,
                                          ButtonLook look);
    static std::unique_ptr<Button> button(const UIContext& ui, std::string_view text, Callback cb) {
        return button(ui, text, std::move(cb), ButtonLook{});
    }

    struct GoldLook {
        Vec2 size{300.0, 80.0};
        double font_size = 40.0;
    };
    static std::unique_ptr<Button> gold_button(const UIContext& ui, std::string_view text,
                                               Callback cb, GoldLook look);
    static std::unique_ptr<Button> gold_button(const UIContext& ui, std::string_view text,
                                               Callback cb) {
        return gold_button(ui, text, std::move(cb), GoldLook{});
    }

    struct WoodLook {
        Vec2 size{300.0, 56.0};
        double font_size = 26.0;
        std::string icon{};
    };
    static std::unique_ptr<Button> wood_button(const UIContext& ui, std::string_view text,
                                               Callback cb, WoodLook look);
    static std::unique_ptr<Button> wood_button(const UIContext& ui, std::string_view text,
                                               Callback cb) {
        return wood_button(ui, text, std::move(cb), WoodLook{});
    }

    struct RoundLook {
        double d = 72.0;
        Color col = WHITE;
        Color ring = RED;
    };
    static std::unique_ptr<Button> round_button(const UIContext& ui, std::string_view icon,
                                                Callback cb, RoundLook look);
    static std::unique_ptr<Button> round_button(const UIContext& ui, std::string_view icon,
                                                Callback cb) {
        return round_button(ui, icon, std::move(cb), RoundLook{});
    }

    // The coin counter's translucent dark frame, round-ended, around any content.
    static std::unique_ptr<Panel> pill(std::unique_ptr<Control> content);
    // The coin counter; its amount is the label named AMOUNT. The plus button, there only
    // with plus_cb, calls it straight away: no click and no bounce.
    static constexpr std::string_view AMOUNT = "Amount";
    static std::unique_ptr<Panel> coin_pill(const UIContext& ui, std::int64_t amount,
                                            Callback plus_cb = {});

    // The number with thousands grouped in the custom of the interface's language.
    static std::string fmt(const UIContext& ui, std::int64_t n);

private:
    static std::unique_ptr<Button> styled_button(const UIContext& ui, std::string_view text,
                                                 Callback cb, const ButtonStyles& styles,
                                                 Vec2 size);
    static bool plain_icon_name(std::string_view name);
};

}  // namespace tarvenza
