/*
 * Puts the terms of use in front of the player as a modal panel with three tick rows and a
 * continue button. The constructor builds the widgets, then show_terms_state() paints them to
 * match the terms row, and each toggle of that row paints them again. A press on the button either
 * stores the consent record and fades the screen out, or marks what is still to be ticked and
 * stores nothing. The two optional rows have no effect on the look or on the press; they are read
 * once, when the record is made.
 */
#include "ui/overlays/consent_screen.h"

#include <memory>

#include "platform/base/tween.h"
#include "ui/kit/box_container.h"
#include "ui/kit/label.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_fx.h"
#include "ui/overlays/check_row.h"
#include "ui/overlays/legal_screen.h"

namespace tarvenza {

namespace {

// Each prefix ends in two spaces, which part the symbol from the translated text appended to it.
constexpr std::string_view HINT_PROMPT = "\u2610 \u279c \u2611  ";
constexpr std::string_view HINT_READY = "\u2611  ";
constexpr std::string_view HINT_ERROR = "\u26a0  ";

constexpr Color HINT_ERROR_COLOR{1.0f, 0.38f, 0.33f, 1.0f};

// Every state of the button as its disabled look, while it stays pressable: it tells the
// player the terms are still to accept, and a press explains why.
ButtonStyles greyed(const ButtonStyles& lit) {
    return {lit.disabled, lit.disabled, lit.disabled, lit.disabled, lit.disabled};
}

// A centred label as wide as the panel's inside. The minimum width equals the wrap width, so even
// a short line is centred across the whole column; the zero height sets no floor of its own.
std::unique_ptr<Label> wrapped(const UIContext& ui, std::string_view key, UI::LabelStyle style,
                               double width) {
    auto label = UI::label(ui, key, style);
    label->set_wrap_width(width);
    label->set_align(TextAlign::Center);
    label->set_min_size({width, 0.0});
    return label;
}

}  // namespace

ConsentScreen::ConsentScreen(const UIContext& ui) : ui_(ui) {
    set_fills_parent(true);
    set_on_top(true);
    set_mouse_filter(MouseFilter::Stop);
    set_modal(true);
    build();
    show_terms_state();
}

// Terms and privacy are constants because accept() is reached only with the terms ticked; the
// optional choices are stored as they stand, a refusal included.
OrderedJson ConsentScreen::record(bool analytics, bool ads_personalised, const std::string& at) {
    return {{"terms", true},
            {"privacy", true},
            {"analytics", analytics},
            {"ads_personalised", ads_personalised},
            {"version", Game::LEGAL_VERSION},
            {"at", at}};
}

void ConsentScreen::build() {
    add(UI::dim());
    const double inner = WIDTH - UI::PANEL_MARGINS.total().x;

    auto column = std::make_unique<BoxContainer>(Axis::Column, SPACING);
    column->set_cross_align(Align::Center);
    column->add(wrapped(ui_, "CONSENT_TITLE", {.size = TITLE_SIZE, .col = UI::GOLD}, inner));
    column->add(wrapped(ui_, "CONSENT_INTRO", {.size = INTRO_SIZE, .bold = false}, inner));

    auto links = std::make_unique<BoxContainer>(Axis::Row, 16.0);
    links->add(UI::wood_button(ui_, "LEGAL_TERMS",
                               [this] { LegalScreen::open(*this, ui_, LegalDocument::Terms); }));
    links->add(UI::wood_button(ui_, "LEGAL_PRIVACY",
                               [this] { LegalScreen::open(*this, ui_, LegalDocument::Privacy); }));
    column->add(std::move(links));

    // Built without text: show_terms_state() fills it in, which is why the constructor calls that
    // after build().
    hint_ = &column->add(wrapped(ui_, "", {.size = HINT_SIZE}, inner));
    hint_->set_name(std::string(HINT));

    const auto row = [&](std::string_view key) -> CheckRow& {
        return column->add(std::make_unique<CheckRow>(ui_, key, inner));
    };
    terms_ = &row("CONSENT_TERMS");
    analytics_ = &row("CONSENT_ANALYTICS");
    ads_ = &row("CONSENT_ADS");
    // Kept in a member so that the connection can last as long as the screen. The handler ignores
    // the new state and reads it from the row, so the constructor can share the same method.
    terms_changed_ = terms_->toggled.connect([this](bool) { show_terms_state(); });

    column->add(wrapped(ui_, "CONSENT_NOTE",
                        {.size = NOTE_SIZE,
                         .col = UI::WHITE.with_alpha(static_cast<float>(NOTE_ALPHA)),
                         .bold = false},
                        inner));

    auto next = UI::button(ui_, "BTN_CONTINUE", [this] { continue_pressed(); },
                           {.col = UI::GREEN, .size = {300.0, 64.0}});
    // The normal styles have to be copied before show_terms_state() first runs, since it
    // overwrites the button's own with the greyed set and later restores them from here.
    lit_ = next->styles();
    continue_ = &column->add(std::move(next));

    auto panel = UI::panel();
    panel->add(std::move(column));
    add(UI::center(std::move(panel)));
}

// Sets the whole look from the tick alone, so it also undoes everything refuse() leaves behind:
// the red border, the error box and the warning text.
void ConsentScreen::show_terms_state() {
    const bool ready = terms_->checked();
    continue_->set_styles(ready ? lit_ : greyed(lit_));
    hint_->set_color(ready ? UI::GREEN : UI::GOLD);
    hint_->set_text(std::string(ready ? HINT_READY : HINT_PROMPT) +
                    ui_.tr(ready ? "CONSENT_READY" : "CONSENT_HINT"));
    terms_->set_border(ready ? UI::GREEN : UI::GOLD, TERMS_BORDER);
    terms_->set_error(false);
}

void ConsentScreen::continue_pressed() {
    // The button still exists during the fade, so a second press must not store the record or emit
    // `accepted` again.
    if (done_) return;
    if (terms_->checked()) {
        accept();
    } else {
        refuse();
    }
}

// Leaves done_ false, so the player may press again at once. The red marks stay until the terms
// row is next toggled.
void ConsentScreen::refuse() {
    ui_.sfx("beep", BEEP_DB);
    terms_->set_border(RED_BORDER, ERROR_BORDER);
    terms_->set_error(true);
    hint_->set_color(HINT_ERROR_COLOR);
    hint_->set_text(std::string(HINT_ERROR) + ui_.tr("CONSENT_HINT_ERR"));
    shake_terms();
    tilt_continue();
}

// Swings the frame to +14, -14, +14 and so on for six steps, then a seventh brings it to 0: 7 x
// 0.05 = 0.35 seconds. The last target is a fixed 0 and not the x found at the start, so a press
// in mid-shake still ends in place.
void ConsentScreen::shake_terms() {
    Control& frame = terms_->frame();
    const auto get = [&frame] { return frame.position().x; };
    const auto set = [&frame](const double& x) { frame.set_position({x, frame.position().y}); };
    Tween t(frame.lifetime());
    for (int i = 0; i < SHAKES; ++i)
        t.to<double>(get, set, i % 2 == 0 ? SHAKE_DISTANCE : -SHAKE_DISTANCE, SHAKE_STEP);
    t.to<double>(get, set, 0.0, SHAKE_STEP);
    ui_.play(std::move(t));
}

void ConsentScreen::tilt_continue() {
    Button& button = *continue_;
    button.center_pivot();
    const auto get = [&button] { return button.rotation(); };
    const auto set = [&button](const double& v) { button.set_rotation(v); };
    ui_.play(Tween(button.lifetime())
                 .to<double>(get, set, TILT, TILT_OUT)
                 .to<double>(get, set, -TILT, TILT_SWING)
                 .to<double>(get, set, 0.0, TILT_BACK));
}

// The record is saved before `accepted` is emitted, so a listener already finds it in the
// settings. The screen is removed only after the fade, and done_ and the disabled state cover that
// time.
void ConsentScreen::accept() {
    done_ = true;
    set_disabled(true);
    Game& game = ui_.game;
    game.settings()["consent"] = record(analytics_->checked(), ads_->checked(), game.now_utc());
    game.save_settings();
    accepted.emit();
    ui_.play(Tween(lifetime())
                 .to<double>([this] { return opacity(); },
                             [this](const double& v) { set_opacity(v); }, 0.0, FADE_OUT)
                 .call([this] { queue_free(); }));
}

}  // namespace tarvenza
