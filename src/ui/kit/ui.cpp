/*
 * Builds ready-styled controls and hands each to the caller as a unique_ptr. The text buttons and
 * the round button each derive their state styles from one normal style and pass them to
 * styled_button, which adds the translated caption, the click sound and the press effect. Icons
 * named by callers are resolved by tex, which checks the name before making a path of it. Button
 * callbacks made by styled_button keep a reference to the UIContext, so it must outlive those
 * buttons.
 */
#include "ui/kit/ui.h"

#include "content/content.h"
#include "core/game.h"
#include "platform/gfx/texture_cache.h"
#include "ui/kit/box_container.h"
#include "ui/kit/ui_fx.h"

namespace tarvenza {

namespace {

constexpr std::string_view COIN_PICTURE = "assets/paint/coin.webp";
constexpr std::string_view LOGO_PICTURE = "assets/paint/logo.webp";
// Vector icons are rasterised once at this width, sharp at every size the game shows them.
constexpr int ICON_RASTER = 128;

constexpr double BUTTON_BORDER = 3.0;
constexpr double BUTTON_SHADOW = 6.0;
constexpr double BUTTON_PRESSED_SHADOW = 2.0;
constexpr double BUTTON_TEXT_OUTLINE = 3.0;

constexpr Color GOLD_FILL{1.0f, 0.76f, 0.16f, 1.0f};
constexpr Color GOLD_EDGE{1.0f, 0.92f, 0.62f, 1.0f};
constexpr Color GOLD_GLOW{1.0f, 0.78f, 0.2f, 0.45f};
constexpr double GOLD_GLOW_SIZE = 16.0;
constexpr Color GOLD_TEXT{0.29f, 0.16f, 0.05f, 1.0f};

constexpr Color WOOD_FILL{0.30f, 0.20f, 0.12f, 0.85f};
constexpr Color WOOD_EDGE{0.76f, 0.60f, 0.40f, 1.0f};
constexpr double WOOD_BORDER = 1.5;

constexpr double ROUND_RING = 4.0;

constexpr Color PILL_FILL{0.0f, 0.0f, 0.0f, 0.45f};
constexpr double PILL_HEIGHT = 52.0;
constexpr double PILL_COIN = 40.0;
constexpr double PILL_TEXT = 30.0;

// Takes the style by value, so the caller's normal style stays as it was. Only the text fades; the
// box is darkened separately by each button.
ButtonStyle with_text_alpha(ButtonStyle style, float a) {
    style.text_color.a *= a;
    return style;
}

}  // namespace

TextStyle UI::font_bold(double size, double outline) {
    return {.size = static_cast<float>(size),
            .embolden = BOLD_EMBOLDEN,
            .outline = static_cast<float>(outline),
            .outline_color = OUTLINE};
}

TextStyle UI::font(double size, double outline) {
    return {.size = static_cast<float>(size),
            .embolden = REGULAR_EMBOLDEN,
            .outline = static_cast<float>(outline),
            .outline_color = OUTLINE};
}

bool UI::plain_icon_name(std::string_view name) {
    // Names come from screens and from service data (country codes): they may pick an icon,
    // never leave the icon folder.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
        if (!ok) return false;
    }
    // The alphabet has no dot, so "../x" fails in the loop, and a doubled slash such as "a//b"
    // fails here, while a single inner slash for a subfolder passes.
    return name.find("//") == std::string_view::npos;
}

UI::TexturePtr UI::tex(const UIContext& ui, std::string_view name) {
    // The coin is a painted picture from the content, not a vector icon, so it is picked out
    // before the icon path is built.
    if (name == "coin") return ui.content.tex(COIN_PICTURE);
    // A refused name gives a null texture, which the callers pass on as it is.
    if (!plain_icon_name(name)) return nullptr;
    const std::string path = "assets/ui/" + std::string(name) + ".svg";
    return ui.textures.load_texture(path, SizeHint{ICON_RASTER, 0});
}

std::unique_ptr<Picture> UI::icon(const UIContext& ui, std::string_view name, double sz) {
    auto picture = std::make_unique<Picture>(tex(ui, name));
    // The minimum size is square whatever the texture's own proportions.
    picture->set_min_size({sz, sz});
    return picture;
}

std::unique_ptr<Picture> UI::logo(const UIContext& ui, double sc) {
    auto picture = std::make_unique<Picture>(ui.content.tex(LOGO_PICTURE));
    picture->set_min_size(LOGO_SIZE * sc);
    picture->set_mouse_filter(MouseFilter::Ignore);
    return picture;
}

BoxStyle UI::box(Color bg, double radius, double border, Color bc, double shadow) {
    return {.bg = bg, .radius = radius, .border = border, .border_color = bc, .shadow = shadow};
}

std::unique_ptr<Label> UI::label(const UIContext& ui, std::string_view text, LabelStyle style) {
    // Both styles share the outline colour and differ in how much they embolden the font.
    const TextStyle look =
        style.bold ? font_bold(style.size, style.outline) : font(style.size, style.outline);
    return std::make_unique<Label>(ui.font, ui.tr(text), look, style.col);
}

std::unique_ptr<Panel> UI::panel(PanelStyle style) {
    return std::make_unique<Panel>(
        box(style.col, style.radius, style.border, style.bc, PANEL_SHADOW), PANEL_MARGINS);
}

std::unique_ptr<Center> UI::center(std::unique_ptr<Control> c) {
    // The wrapper fills its parent, which gives the child an area to be centred in.
    auto centre = std::make_unique<Center>();
    centre->set_fills_parent(true);
    centre->add(std::move(c));
    return centre;
}

std::unique_ptr<Panel> UI::dim() {
    auto layer = std::make_unique<Panel>(box(Color{0, 0, 0, static_cast<float>(DIM_ALPHA)}, 0.0));
    // Fills the parent, so the darkening covers all of it at any size.
    layer->set_fills_parent(true);
    return layer;
}

std::unique_ptr<Button> UI::styled_button(const UIContext& ui, std::string_view text, Callback cb,
                                          const ButtonStyles& styles, Vec2 size) {
    auto button = std::make_unique<Button>(ui.font, ui.tr(text), styles);
    button->set_min_size(size);
    // The button owns this callback, so a plain pointer back to it stays valid for as long as the
    // callback can be called through it; a shared pointer would make a cycle.
    Button* self = button.get();
    button->set_on_press([&ui, self, cb = std::move(cb)] {
        ui.sfx("click", CLICK_DB);
        UIFx::press(ui, *self);
        // The caller's code runs last because it may close the screen and take the button with it;
        // nothing after it touches self.
        if (cb) cb();
    });
    return button;
}

std::unique_ptr<Button> UI::button(const UIContext& ui, std::string_view text, Callback cb,
                                   ButtonLook look) {
    ButtonStyle normal;
    normal.box = box(look.col, 18.0, BUTTON_BORDER, OUTLINE, BUTTON_SHADOW);
    normal.text = font_bold(look.font_size, BUTTON_TEXT_OUTLINE);
    normal.text.outline_color = OUTLINE.with_alpha(0.7f);
    // The five states begin as copies of normal, so the lines below give only the differences, and
    // a later change to normal reaches whatever they don't override.
    ButtonStyles styles{normal, normal, normal, normal, normal};
    styles.hover.box.bg = lightened(look.col, 0.1f);
    styles.pressed.box.bg = darkened(look.col, 0.15f);
    // A shorter shadow makes the pressed button look pushed down towards the page.
    styles.pressed.box.shadow = BUTTON_PRESSED_SHADOW;
    // Assigned whole from normal before its box is adjusted; the other way round, the copy would
    // wipe out the box changes.
    styles.disabled = with_text_alpha(normal, 0.5f);
    styles.disabled.box.bg = darkened(look.col, 0.45f);
    styles.disabled.box.shadow = 0.0;
    auto b = styled_button(ui, text, std::move(cb), styles, look.size);
    // Without an icon name the button is left with its text alone.
    if (!look.icon.empty()) b->set_icon(tex(ui, look.icon));
    return b;
}

std::unique_ptr<Button> UI::gold_button(const UIContext& ui, std::string_view text, Callback cb,
                                        GoldLook look) {
    ButtonStyle normal;
    normal.box = box(GOLD_FILL, 20.0, BUTTON_BORDER, GOLD_EDGE);
    // The gold button has a glow where the plain one has a drop shadow, so its pressed and
    // disabled states shrink the glow instead.
    normal.box.glow = GOLD_GLOW_SIZE;
    normal.box.glow_color = GOLD_GLOW;
    normal.text = font_bold(look.font_size);
    normal.text_color = GOLD_TEXT;
    ButtonStyles styles{normal, normal, normal, normal, normal};
    styles.hover.box.bg = lightened(GOLD_FILL, 0.2f);
    styles.pressed.box.bg = darkened(GOLD_FILL, 0.12f);
    styles.pressed.box.glow = GOLD_GLOW_SIZE * 0.5;
    styles.disabled = with_text_alpha(normal, 0.5f);
    styles.disabled.box.bg = darkened(GOLD_FILL, 0.45f);
    styles.disabled.box.glow = 0.0;
    return styled_button(ui, text, std::move(cb), styles, look.size);
}

std::unique_ptr<Button> UI::wood_button(const UIContext& ui, std::string_view text, Callback cb,
                                        WoodLook look) {
    ButtonStyle normal;
    normal.box = box(WOOD_FILL, 14.0, WOOD_BORDER, WOOD_EDGE);
    normal.text = font_bold(look.font_size);
    ButtonStyles styles{normal, normal, normal, normal, normal};
    styles.hover.box.bg = lightened(WOOD_FILL, 0.12f);
    // Pressed goes lighter than hover here, while the other buttons darken when pressed.
    styles.pressed.box.bg = lightened(WOOD_FILL, 0.2f);
    styles.disabled = with_text_alpha(normal, 0.5f);
    styles.disabled.box.bg = darkened(WOOD_FILL, 0.45f);
    auto b = styled_button(ui, text, std::move(cb), styles, look.size);
    if (!look.icon.empty()) b->set_icon(tex(ui, look.icon));
    return b;
}

std::unique_ptr<Button> UI::round_button(const UIContext& ui, std::string_view icon, Callback cb,
                                         RoundLook look) {
    ButtonStyle normal;
    // A radius of half the diameter turns the square box into a circle. A ring colour with zero
    // alpha means no ring, so the border width goes to 0 as well.
    normal.box = box(look.col, look.d * 0.5, look.ring.a > 0.0f ? ROUND_RING : 0.0, look.ring);
    ButtonStyles styles{normal, normal, normal, normal, normal};
    styles.hover.box.bg = darkened(look.col, 0.08f);
    styles.pressed.box.bg = darkened(look.col, 0.2f);
    styles.disabled = with_text_alpha(normal, 0.5f);
    styles.disabled.box.bg = darkened(look.col, 0.45f);
    // Passes no caption, and uses the diameter for both sides to keep the button round.
    auto b = styled_button(ui, "", std::move(cb), styles, {look.d, look.d});
    b->set_icon(tex(ui, icon), 0.5);
    return b;
}

std::unique_ptr<Panel> UI::pill(std::unique_ptr<Control> content) {
    // The radius is half the minimum height, 26 of 52, which makes the ends full half circles at
    // that height. The wider right margin leaves room past the last item.
    auto pill =
        std::make_unique<Panel>(box(PILL_FILL, PILL_HEIGHT * 0.5), Margins{8.0, 6.0, 18.0, 6.0});
    pill->set_min_size({0.0, PILL_HEIGHT});
    pill->add(std::move(content));
    return pill;
}

std::unique_ptr<Panel> UI::coin_pill(const UIContext& ui, std::int64_t amount, Callback plus_cb) {
    auto content = std::make_unique<BoxContainer>(Axis::Row, 10.0);
    // Taken before the move: moving the unique_ptr changes the owner but not the object's address,
    // so the row can still be filled once the pill holds it.
    auto& row = *content;
    auto pill = UI::pill(std::move(content));
    row.set_cross_align(Align::Center);
    row.add(icon(ui, "coin", PILL_COIN));
    auto& count = row.add(std::make_unique<Label>(ui.font, fmt(ui, amount), font_bold(PILL_TEXT)));
    // The caller gets only the Panel, so the fixed name is what identifies the amount's label
    // inside it.
    count.set_name(std::string(AMOUNT));
    // Without a callback the pill shows just the coin and the amount.
    if (plus_cb) {
        ButtonStyle flat;
        flat.box = box(Color{0, 0, 0, 0});
        // Built directly instead of through styled_button, so this button adds no click sound or
        // press effect of its own and calls plus_cb alone. Its five states share one transparent
        // box, leaving only the icon visible.
        auto plus =
            std::make_unique<Button>(ui.font, "", ButtonStyles{flat, flat, flat, flat, flat});
        plus->set_min_size({PILL_COIN, PILL_COIN});
        plus->set_icon(tex(ui, "plus"), 0.8);
        plus->set_on_press(std::move(plus_cb));
        row.add(std::move(plus));
    }
    return pill;
}

// Number formatting is left to the game's translations, the same route coin_pill uses for its
// amount.
std::string UI::fmt(const UIContext& ui, std::int64_t n) { return ui.game.translations().fmt(n); }

}  // namespace tarvenza
