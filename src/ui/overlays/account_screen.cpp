/*
 * Shows the player's account: sign-up, login, password link and profile, one at a time in a
 * scrolling panel. A change of mode discards the old form and builds a new one, so the pointers to
 * fields, button and message belong to the current form. A form's main action checks the input,
 * marks the button busy and sends the request; the reply's callback first makes sure the screen
 * still lives and is not closing. Google sign-in runs through a configuration check, a consent
 * dialog and the browser, and ends when the account changes.
 */
#include "ui/overlays/account_screen.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/game.h"
#include "online/online_services.h"
#include "online/service_fields.h"
#include "platform/base/tween.h"
#include "ui/kit/box_container.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/label.h"
#include "ui/kit/panel.h"
#include "ui/kit/picture.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/shake_slot.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"
#include "ui/overlays/check_row.h"
#include "ui/overlays/creator_draft.h"
#include "ui/overlays/legal_screen.h"

namespace tarvenza {

namespace {

constexpr int OK = 200;
// The width left inside the panel's margins. Rows, fields and buttons are sized from it, so a
// change of panel width carries through the forms.
constexpr double INNER = AccountScreen::WIDTH - UI::PANEL_MARGINS.total().x;
constexpr double FLAG_HEIGHT = 30.0;
constexpr Vec2 BACK_AT{16.0, 16.0};
constexpr Vec2 GO_SIZE{INNER, 64.0};
constexpr Vec2 LINK_SIZE{INNER, 52.0};
constexpr double LINK_FONT = 22.0;
constexpr double LEGAL_FONT = 19.0;
// Fully transparent: a frame in this colour keeps its width but does not show, so marking an error
// changes a colour and not the layout.
constexpr Color NO_FRAME{0.0f, 0.0f, 0.0f, 0.0f};

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Blanks inside the text stay; a text of nothing but blanks comes back empty, which the length and
// emptiness checks then refuse.
std::string trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Characters, not bytes: a name of three accented letters is three long.
std::size_t chars(std::string_view text) {
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, so only the other bytes
    // count: "Zé" is three bytes, 5A C3 A9, and A9 is skipped, giving 2.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Works on its own copy, so the caller's styles stay as they were and can be put back later. A
// brightness of 0.7 gives a = 0.3, and darkened() then multiplies each channel by 0.7. The
// disabled style is dimmed too, because the busy button is disabled.
ButtonStyles dimmed(ButtonStyles styles, double brightness) {
    const auto a = static_cast<float>(1.0 - brightness);
    for (ButtonStyle* s :
         {&styles.normal, &styles.hover, &styles.pressed, &styles.disabled, &styles.focused}) {
        s->box.bg = UI::darkened(s->box.bg, a);
        s->text_color = UI::darkened(s->text_color, a);
    }
    return styles;
}

// Light, with dark text, as the sign-in buttons of that service look everywhere.
ButtonStyles google_look(ButtonStyles styles) {
    for (ButtonStyle* s :
         {&styles.normal, &styles.hover, &styles.pressed, &styles.disabled, &styles.focused}) {
        s->box.bg = AccountScreen::GOOGLE_LIGHT;
        s->text_color = AccountScreen::GOOGLE_TEXT;
        s->text.outline = 0.0f;
    }
    // These two must follow the loop, which has just given all five states the same light fill.
    styles.hover.box.bg = UI::darkened(AccountScreen::GOOGLE_LIGHT, 0.06f);
    styles.pressed.box.bg = UI::darkened(AccountScreen::GOOGLE_LIGHT, 0.12f);
    return styles;
}

// Takes finished text, not a key: callers translate first where it is needed, while names,
// addresses and country codes go in as they are. Pointers pass through the label.
std::unique_ptr<Label> plain(const UIContext& ui, std::string text, double size, Color color) {
    auto label = std::make_unique<Label>(ui.font, std::move(text), UI::font(size), color);
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

// The service's error word is outside text: logged only when it is a plain word.
void log_reply(std::string_view what, int status, const Json& reply) {
    const std::string error = jget(reply, "error", "");
    // The view need not end in a zero byte, so its length goes along as the precision. Neither the
    // address nor the password is printed.
    std::printf("ACCOUNT %.*s -> %d %s\n", static_cast<int>(what.size()), what.data(), status,
                ServiceFields::is_key(error) ? error.c_str() : "");
}

}  // namespace

// An unknown or empty word opens the sign-up form.
AccountScreen::Mode AccountScreen::mode_named(std::string_view word) {
    if (word == "login") return Mode::login;
    if (word == "forgot") return Mode::forgot;
    if (word == "profile") return Mode::profile;
    return Mode::signup;
}

AccountScreen::AccountScreen(const UIContext& ui, ControlTree& tree, OnlineServices& online,
                             Mode mode, bool allow_guest)
    : ui_(ui), tree_(tree), online_(online), mode_(mode), allow_guest_(allow_guest) {
    set_fills_parent(true);
    set_on_top(true);
    set_mouse_filter(MouseFilter::Stop);
    set_modal(true);
    // A registered player asking for sign-up or login gets the profile instead; only the password
    // form stays reachable while registered.
    if (ui_.game.is_registered() && mode_ != Mode::forgot) mode_ = Mode::profile;

    add(UI::dim());
    scroll_ = &add(std::make_unique<ScrollBox>(true));
    auto& back_button = add(UI::round_button(ui_, "back_w", [this] { close(); }));
    back_button.set_position(BACK_AT);
    // Last, because the form is placed inside scroll_, which has to exist by then.
    build_form();
}

AccountScreen::~AccountScreen() = default;

// The panel keeps its natural height up to the window's, less a margin; past that it scrolls.
void AccountScreen::arrange() {
    Control::arrange();
    // A layout pass may come before the first form is built.
    if (!form_) return;
    const Vec2 want = form_->minimum_size();
    // Only the height is limited, and never below zero in a very low window. Were the margin 40, a
    // form 900 high in a window of 720 would get a box of 680 and scroll the rest; one of 500
    // would keep its 500.
    const Vec2 box{want.x, std::min(want.y, std::max(0.0, size().y - WINDOW_MARGIN))};
    scroll_->set_size(box);
    scroll_->set_position((size() - box) * 0.5);
}

// A check of shape only; whether the address exists is for the service to find out. Expects text
// already trimmed, since one blank anywhere refuses it.
bool AccountScreen::valid_email(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), blank)) return false;
    if (std::count(text.begin(), text.end(), '@') != 1) return false;
    const auto at = text.find('@');
    const std::string_view domain = text.substr(at + 1);
    // A point inside the domain, with something on either side of it.
    const auto point = domain.find('.', 1);
    return at > 0 && point != std::string_view::npos && point + 1 < domain.size();
}

// ---- Building ----------------------------------------------------------------------------

void AccountScreen::switch_to(Mode mode) {
    // What was typed is lost with the old form; only the nickname is filled in again, from the
    // settings.
    mode_ = mode;
    build_form();
}

void AccountScreen::build_form() {
    // The old form may hold the very button being pressed: it goes between frames.
    if (form_) form_->queue_free();
    close_dialog();
    // These point into the form just given up. Whatever the new form does not create stays null,
    // and the code that marks errors relies on that to know which fields exist.
    name_ = email_ = password_ = login_ = nullptr;
    accept_ = nullptr;
    go_ = nullptr;
    // An empty go_text_ means no request is running. A reply to the old form's request then leaves
    // the new form's idle button alone.
    go_text_.reset();
    // Cuts the old check row's connection, whose handler works through accept_, now null.
    accept_toggled_ = {};

    auto column = std::make_unique<BoxContainer>(Axis::Column, SPACING);
    column->set_cross_align(Align::Center);
    switch (mode_) {
        case Mode::signup:
            build_signup(*column);
            break;
        case Mode::login:
            build_login(*column);
            break;
        case Mode::forgot:
            build_forgot(*column);
            break;
        case Mode::profile:
            build_profile(*column);
            break;
    }
    auto panel = UI::panel();
    panel->set_name(std::string(FORM));
    panel->add(std::move(column));
    form_ = &scroll_->add(std::move(panel));
    // The scroll box outlives the forms, so a new form would otherwise open at the old one's
    // scroll position.
    scroll_->set_offset(0.0);
    // The focus may still be on a field of the form that is going away.
    tree_.focus(nullptr);
}

void AccountScreen::build_signup(BoxContainer& column) {
    Game& game = ui_.game;
    add_title(column, "ACC_CREATE", UI::GOLD);
    add_google(column);
    name_ = &add_field(column, NAME, "ACC_NICK", NAME_LIMIT);
    name_->set_text(game.setting("player_name", ""));
    email_ = &add_field(column, EMAIL, "ACC_EMAIL", TEXT_LIMIT);
    password_ =
        &add_field(column, PASSWORD, ui_.tr("ACC_PASSWORD") + " (" + ui_.tr("ACC_PW_MIN") + ")",
                   TEXT_LIMIT, true);
    add_country(column);

    accept_ = &column.add(std::make_unique<CheckRow>(ui_, "ACC_ACCEPT", INNER));
    accept_->set_name(std::string(ACCEPT));
    // Starts ticked when the game no longer needs the player's consent; otherwise the player has
    // to tick it before sign_up() goes on.
    accept_->set_checked(!game.needs_consent());
    const auto show_accept = [this](bool on) {
        accept_->set_border(on ? UI::GREEN : UI::GOLD, 2.0);
    };
    // The tick was set before the handler is connected, so the starting frame colour is applied by
    // hand.
    show_accept(accept_->checked());
    accept_toggled_ = accept_->toggled.connect(show_accept);

    add_legal_links(column);
    add_message(column);
    add_go(column, "ACC_CREATE_BTN", &AccountScreen::sign_up);
    column.add(UI::wood_button(ui_, "ACC_HAVE_ACCOUNT", [this] { switch_to(Mode::login); },
                               {.size = LINK_SIZE, .font_size = LINK_FONT}));
    // Without allow_guest the form has no guest button, but the back button above still closes the
    // screen.
    if (allow_guest_)
        column.add(UI::wood_button(ui_, "ACC_GUEST", [this] { close(); },
                                   {.size = LINK_SIZE, .font_size = LINK_FONT}));
}

void AccountScreen::build_login(BoxContainer& column) {
    add_title(column, "ACC_LOGIN", UI::GOLD);
    add_google(column);
    // Takes an address or a nickname, so sign_in() cannot check its shape and asks only that it is
    // not empty.
    login_ = &add_field(column, LOGIN, "ACC_EMAIL_OR_NICK", TEXT_LIMIT);
    password_ = &add_field(column, PASSWORD, "ACC_PASSWORD", TEXT_LIMIT, true);
    add_message(column);
    add_go(column, "ACC_LOGIN_BTN", &AccountScreen::sign_in);
    column.add(UI::wood_button(ui_, "ACC_NEW_ACCOUNT", [this] { switch_to(Mode::signup); },
                               {.size = LINK_SIZE, .font_size = LINK_FONT}));
    column.add(UI::wood_button(ui_, "ACC_FORGOT", [this] { switch_to(Mode::forgot); },
                               {.size = LINK_SIZE, .font_size = LINK_FONT}));
}

void AccountScreen::build_forgot(BoxContainer& column) {
    add_title(column, "ACC_FORGOT", UI::GOLD);
    add_wrapped(column, "ACC_FORGOT_SUB", TEXT_SIZE, UI::WHITE);
    email_ = &add_field(column, EMAIL, "ACC_EMAIL", TEXT_LIMIT);
    add_message(column);
    add_go(column, "ACC_SEND_LINK", &AccountScreen::send_link);
    column.add(UI::wood_button(ui_, "BTN_BACK", [this] { switch_to(Mode::login); },
                               {.size = LINK_SIZE, .font_size = LINK_FONT}));
}

// Has no fields and no main button, so name_, email_, password_, login_ and go_ stay null here; an
// error can only show in the message line.
void AccountScreen::build_profile(BoxContainer& column) {
    Game& game = ui_.game;
    add_title(column, "ACC_MY_ACCOUNT", UI::GOLD);
    const std::string email = game.setting("email", "");
    const std::pair<std::string_view, std::string> rows[] = {
        {"ACC_NICK", game.setting("player_name", "")},
        {"ACC_EMAIL", email.empty() ? "\u2014" : email},
        {"ACC_COUNTRY", country()}};
    for (const auto& [key, value] : rows) {
        auto& row = column.add(std::make_unique<BoxContainer>(Axis::Row, SPACING));
        row.set_cross_align(Align::Center);
        row.set_min_size({INNER, 0.0});
        // The key is translated here because plain() does not do it.
        row.add(plain(ui_, ui_.tr(key) + ":", TEXT_SIZE, UI::GOLD));
        auto& shown = row.add(plain(ui_, value, TEXT_SIZE, UI::WHITE));
        shown.set_expands(true);
    }
    column.add(UI::wood_button(ui_, "ACC_LOGOUT", [this] { sign_out(); },
                               {.size = GO_SIZE, .font_size = 26.0}));
    column.add(UI::button(ui_, "ACC_DELETE",
                          [this] {
                              // The first press only asks. The account is deleted from
                              // delete_confirmed(), reached through the dialog's second button;
                              // the empty icon name leaves the picture out.
                              open_dialog("", "ACC_DELETE", UI::RED, "ACC_DELETE_WARN",
                                          "BTN_CANCEL", "ACC_DELETE_YES", UI::RED,
                                          &AccountScreen::delete_confirmed);
                          },
                          {.col = UI::RED, .size = GO_SIZE}));
    add_legal_links(column);
    add_message(column);
}

void AccountScreen::add_title(BoxContainer& column, std::string_view key, Color color) {
    add_wrapped(column, key, TITLE_SIZE, color);
}

// The text is a translation key unless as_is is set, which is for text already put together from
// translations.
void AccountScreen::add_wrapped(BoxContainer& column, std::string_view text, double size,
                                Color color, bool as_is) {
    auto label = as_is ? plain(ui_, std::string(text), size, color)
                       : UI::label(ui_, text, {.size = size, .col = color});
    label->set_wrap_width(INNER);
    label->set_align(TextAlign::Center);
    // Keeps the label as wide as the wrap width, so a short line is centred in the panel and not
    // just within itself.
    label->set_min_size({INNER, 0.0});
    column.add(std::move(label));
}

// Always offered: pressing it asks the service afresh, and says so when sign-in is off.
void AccountScreen::add_google(BoxContainer& column) {
    auto button = UI::button(ui_, "BTN_GOOGLE", [this] { google_pressed(); },
                             {.size = GO_SIZE, .icon = "ic_google"});
    // Starts from the button's own styles, so only colours and the text outline change and the
    // rest of the kit's look remains.
    button->set_styles(google_look(button->styles()));
    column.add(std::move(button));
    add_wrapped(column, "\u2014 " + ui_.tr("OR") + " \u2014", TEXT_SIZE, UI::WHITE.with_alpha(0.7f),
                true);
}

// Nests the field in a frame and the frame in a shake slot, and returns the field. The frame must
// stay the field's direct parent: show_error() and clear_marks() cast parent() to Panel without a
// check.
TextField& AccountScreen::add_field(BoxContainer& column, std::string_view name,
                                    std::string_view placeholder, std::size_t limit, bool secret) {
    auto field = std::make_unique<TextField>(ui_, placeholder);
    field->set_name(std::string(name));
    field->set_max_length(limit);
    field->set_secret(secret);
    // The frame adds FIELD_FRAME on both sides, which brings the whole back to INNER.
    field->set_min_size({INNER - 2.0 * FIELD_FRAME, FIELD_HEIGHT});
    field->set_on_submit([this](const std::string&) {
        // Submitting a field does the same as pressing the main button. go_ is created after the
        // fields and is therefore read at the time of the submit; the disabled check stops a
        // second request while one is running.
        if (go_ && !go_->disabled()) go_->press();
    });
    auto frame =
        std::make_unique<Panel>(UI::box(NO_FRAME, 15.0, FIELD_FRAME, NO_FRAME),
                                Margins{FIELD_FRAME, FIELD_FRAME, FIELD_FRAME, FIELD_FRAME});
    // The reference stays good while the frame is moved into the slot and the column: only the
    // owning pointers move, not the controls.
    TextField& placed = frame->add(std::move(field));
    auto slot = std::make_unique<ShakeSlot>();
    slot->hold(std::move(frame));
    column.add(std::move(slot));
    return placed;
}

void AccountScreen::add_country(BoxContainer& column) {
    const std::string code = country();
    auto& row = column.add(std::make_unique<BoxContainer>(Axis::Row, SPACING));
    row.set_cross_align(Align::Center);
    const std::string icon = CreatorDraft::flag_icon(code);
    // A country without an icon name, or whose picture cannot be had, is shown by its code
    // instead.
    if (auto texture = icon.empty() ? nullptr : UI::tex(ui_, icon)) {
        auto& flag = row.add(std::make_unique<Picture>(std::move(texture)));
        flag.set_mouse_filter(MouseFilter::Ignore);
        flag.set_min_size({1.5 * FLAG_HEIGHT, FLAG_HEIGHT});
    } else {
        row.add(plain(ui_, code, TEXT_SIZE, UI::GOLD));
    }
    auto& text = row.add(
        plain(ui_, UIText::filled(ui_.tr("ACC_COUNTRY_AUTO"), {code}), TEXT_SIZE, UI::WHITE));
    // Leaves room for the flag, 1.5 * 30 = 45 wide, and for the gap beside it.
    text.set_wrap_width(INNER - 1.5 * FLAG_HEIGHT - SPACING);
}

void AccountScreen::add_legal_links(BoxContainer& column) {
    auto& links = column.add(std::make_unique<BoxContainer>(Axis::Row, SPACING));
    // Two buttons and one gap fill the row: 2 * (INNER - SPACING) / 2 + SPACING = INNER.
    const Vec2 size{(INNER - SPACING) / 2.0, 44.0};
    links.add(UI::wood_button(ui_, "LEGAL_TERMS",
                              [this] { LegalScreen::open(*this, ui_, LegalDocument::Terms); },
                              {.size = size, .font_size = LEGAL_FONT}));
    links.add(UI::wood_button(ui_, "LEGAL_PRIVACY",
                              [this] { LegalScreen::open(*this, ui_, LegalDocument::Privacy); },
                              {.size = size, .font_size = LEGAL_FONT}));
}

// Each of the four forms calls this once, which is what moves message_ from the old form's label
// to the new one's. The label starts empty.
void AccountScreen::add_message(BoxContainer& column) {
    auto label = plain(ui_, "", TEXT_SIZE, UI::WHITE);
    label->set_name(std::string(MESSAGE));
    label->set_wrap_width(INNER);
    label->set_align(TextAlign::Center);
    label->set_min_size({INNER, 0.0});
    auto slot = std::make_unique<ShakeSlot>();
    message_ = &slot->hold(std::move(label));
    column.add(std::move(slot));
}

// Takes the action as a member function, so each form names its own while fields and busy state
// deal with the one go_.
Button& AccountScreen::add_go(BoxContainer& column, std::string_view key,
                              void (AccountScreen::*action)()) {
    auto button = UI::gold_button(ui_, key, [this, action] { (this->*action)(); },
                                  {.size = GO_SIZE, .font_size = 32.0});
    button->set_name(std::string(GO));
    go_ = &column.add(std::move(button));
    return *go_;
}

// Never empty as long as DEFAULT_COUNTRY is not; the same code is shown on the form and sent at
// sign-up.
std::string AccountScreen::country() const {
    const std::string code = ui_.game.setting("country", "");
    return code.empty() ? std::string(DEFAULT_COUNTRY) : code;
}

// ---- The forms' actions ------------------------------------------------------------------

void AccountScreen::sign_up() {
    // A saved caption means a request is still on its way.
    if (go_text_) return;
    clear_marks();
    const std::string name = trimmed(name_->text());
    const std::string email = trimmed(email_->text());
    // Not trimmed: blanks in a password are part of it and count toward its length.
    const std::string password = password_->text();
    // The checks run in the form's order from top to bottom and stop at the first failure, so one
    // error is shown at a time.
    if (chars(name) < MIN_NAME) return show_error("ERR_NICK", FormField::name);
    if (!valid_email(email)) return show_error("ERR_EMAIL", FormField::email);
    if (chars(password) < MIN_PASSWORD) return show_error("ERR_PASSWORD", FormField::password);
    if (!accept_->checked()) return show_error("ERR_ACCEPT", FormField::accept);

    show_message("MSG_WAIT", UI::WHITE);
    set_busy("ACC_CREATING");
    std::printf("ACCOUNT signup request\n");
    online_.account().account_signup(name, email, password, country(),
                                     [this, alive = lifetime()](const AccountResult& result) {
                                         // Logged before the check because log_reply() does not
                                         // touch the screen; from the next line on, this may be
                                         // used only if the screen still lives.
                                         log_reply("signup", result.status, result.reply);
                                         if (!alive.alive() || closing_) return;
                                         leave_busy();
                                         show_result(result.message);
                                         // The delay leaves the success message on show before the
                                         // screen goes.
                                         if (result.message.ok) close_after(CREATED_CLOSE);
                                     });
}

void AccountScreen::sign_in() {
    if (go_text_) return;
    clear_marks();
    const std::string login = trimmed(login_->text());
    const std::string password = password_->text();
    // Both cases share one message; the marked field tells the player which of the two is empty.
    if (login.empty()) return show_error("ERR_LOGIN_EMPTY", FormField::login);
    if (password.empty()) return show_error("ERR_LOGIN_EMPTY", FormField::password);

    show_message("MSG_WAIT", UI::WHITE);
    set_busy("ACC_SIGNING_IN");
    std::printf("ACCOUNT login request\n");
    online_.account().account_signin(login, password,
                                     [this, alive = lifetime()](const AccountResult& result) {
                                         log_reply("login", result.status, result.reply);
                                         if (!alive.alive() || closing_) return;
                                         leave_busy();
                                         show_result(result.message);
                                         if (result.message.ok) close_after(WELCOME_CLOSE);
                                     });
}

void AccountScreen::send_link() {
    if (go_text_) return;
    clear_marks();
    const std::string email = trimmed(email_->text());
    if (!valid_email(email)) return show_error("ERR_EMAIL", FormField::email);
    show_message("MSG_WAIT", UI::WHITE);
    set_busy("MSG_WAIT");
    online_.account().account_forgot(email,
                                     [this, alive = lifetime()](const AccountResult& result) {
                                         if (!alive.alive() || closing_) return;
                                         leave_busy();
                                         // The screen stays open after success too, so that the
                                         // player can read what to do next.
                                         show_result(result.message);
                                     });
}

void AccountScreen::sign_out() {
    online_.account().account_logout();
    // Does not wait for an answer: the login form replaces the profile at once.
    switch_to(Mode::login);
}

void AccountScreen::delete_confirmed() {
    close_dialog();
    online_.account().account_delete([this, alive = lifetime()](const AccountResult& result) {
        if (!alive.alive() || closing_) return;
        // The switch comes first because it replaces the message line; a result shown before it
        // would vanish with the old form. On failure the profile stays and shows the error.
        if (result.message.ok) switch_to(Mode::signup);
        show_result(result.message);
    });
}

// ---- Google ------------------------------------------------------------------------------

void AccountScreen::google_pressed() {
    show_message("GOOGLE_CHECKING", UI::WHITE);
    online_.shop().fetch_shop_config([this, alive = lifetime()](bool ok) {
        if (!alive.alive() || closing_) return;
        // Removes the checking text before either dialog opens, whatever the outcome.
        show_message("", UI::WHITE);
        // A failed fetch says nothing about whether sign-in is offered, so it has its own text,
        // and google_enabled() is asked only after a successful one.
        if (!ok) return show_unavailable("ERR_NETWORK");
        if (!online_.shop().google_enabled()) return show_unavailable("GOOGLE_OFF");
        open_dialog("ic_google", "GOOGLE_CONSENT_T", UI::GOLD, "GOOGLE_CONSENT", "BTN_CANCEL",
                    "BTN_CONTINUE", UI::GOLD, &AccountScreen::google_consented);
    });
}

void AccountScreen::google_consented() {
    close_dialog();
    online_.account().google_start([this, alive = lifetime()](std::string_view word) {
        if (!alive.alive() || closing_) return;
        if (word == AccountSession::GOOGLE_DISABLED) return show_unavailable("GOOGLE_OFF");
        show_message("GOOGLE_WAIT", UI::WHITE);
        // The session arrives when the player comes back from the browser.
        google_wait_ = ui_.game.account_changed.connect([this] {
            google_wait_ = {};
            close();
        });
    });
}

void AccountScreen::show_unavailable(std::string_view text) {
    ui_.sfx("beep", BEEP_DB);
    open_dialog("ic_google", "GOOGLE_OFF_T", UI::GOLD, text, "BTN_CLOSE", "BTN_USE_EMAIL", UI::GOLD,
                &AccountScreen::use_email);
}

void AccountScreen::use_email() {
    close_dialog();
    // A sign-up form already open is kept, along with what was typed in it.
    if (mode_ != Mode::signup) switch_to(Mode::signup);
    // After the switch, since building a form clears the focus and creates a new email_.
    tree_.focus(email_);
}

// ---- Dialogs -------------------------------------------------------------------------------

void AccountScreen::open_dialog(std::string_view icon, std::string_view title, Color title_color,
                                std::string_view text, std::string_view cancel_key,
                                std::string_view yes_key, Color yes_color,
                                void (AccountScreen::*yes)()) {
    // At most one dialog is open; a new one replaces the old.
    close_dialog();
    auto layer = std::make_unique<Control>();
    layer->set_name(std::string(DIALOG));
    layer->set_fills_parent(true);
    // The layer covers the whole screen, so presses beside the panel do not reach the form behind.
    layer->set_mouse_filter(MouseFilter::Stop);
    layer->set_modal(true);
    layer->add(UI::dim());

    auto column = std::make_unique<BoxContainer>(Axis::Column, SPACING * 1.5);
    column->set_cross_align(Align::Center);
    if (!icon.empty()) column->add(UI::icon(ui_, icon, 56.0));
    // Adds to column by reference, so it can be used only until column is moved into the panel
    // below.
    const auto wrapped = [&](std::string_view key, double size, Color color) {
        auto label = UI::label(ui_, key, {.size = size, .col = color});
        label->set_wrap_width(DIALOG_WRAP);
        label->set_align(TextAlign::Center);
        label->set_min_size({DIALOG_WRAP, 0.0});
        column->add(std::move(label));
    };
    wrapped(title, 34.0, title_color);
    wrapped(text, TEXT_SIZE, UI::WHITE);
    auto& buttons = column->add(std::make_unique<BoxContainer>(Axis::Row, SPACING * 2.0));
    const Vec2 size{(DIALOG_WRAP - SPACING * 2.0) / 2.0, 60.0};
    buttons.add(UI::wood_button(ui_, cancel_key, [this] { close_dialog(); }, {.size = size}));
    // Does not close the dialog itself; the action passed as yes has to call close_dialog(), as
    // the three used here do.
    const auto on_yes = [this, yes] { (this->*yes)(); };
    if (yes_color == UI::GOLD)
        buttons.add(UI::gold_button(ui_, yes_key, on_yes, {.size = size, .font_size = 26.0}));
    else
        buttons.add(UI::button(ui_, yes_key, on_yes, {.col = yes_color, .size = size}));

    auto panel = UI::panel();
    panel->add(std::move(column));
    layer->add(UI::center(std::move(panel)));
    dialog_ = &add(std::move(layer));
    // Otherwise typing would still go to a field behind the dialog.
    tree_.focus(nullptr);
}

void AccountScreen::close_dialog() {
    if (!dialog_) return;
    // Called from the dialog's own buttons, so the layer may not be destroyed on the spot. The
    // pointer is cleared at once, and from then on the dialog counts as closed.
    dialog_->queue_free();
    dialog_ = nullptr;
}

// ---- Messages, errors and the busy state ---------------------------------------------------

void AccountScreen::show_message(std::string_view key, Color color, std::string_view detail) {
    if (!message_) return;
    // An empty key clears the line and ignores the detail, which is otherwise appended
    // untranslated.
    message_->set_text(key.empty() ? std::string() : ui_.tr(key) + std::string(detail));
    message_->set_color(color);
}

void AccountScreen::show_result(const ServiceMessage& message) {
    if (message.ok) return show_message(message.key, UI::GREEN, message.detail);
    show_error(message.key, message.field, message.detail);
}

// Shows the text, plays the sound and marks the place at fault. If the current form lacks that
// field, or none is named, the message line shakes instead.
void AccountScreen::show_error(std::string_view key, FormField at, std::string_view detail) {
    show_message(key, ERROR_TEXT, detail);
    ui_.sfx("crash", ERROR_DB);
    TextField* field = nullptr;
    switch (at) {
        case FormField::name:
            field = name_;
            break;
        case FormField::email:
            field = email_;
            break;
        case FormField::password:
            field = password_;
            break;
        case FormField::login:
            field = login_;
            break;
        case FormField::accept:
            if (accept_) {
                accept_->set_border(ERROR_FRAME, 3.0);
                accept_->set_error(true);
                // The check row brings its own frame and takes no focus, so it leaves before the
                // part for text fields.
                return shake(accept_->frame());
            }
            break;
        case FormField::none:
            break;
    }
    if (!field) return shake(*message_);
    // Holds because add_field() puts each field straight into a Panel.
    auto* frame = static_cast<Panel*>(field->parent());
    BoxStyle style = frame->style();
    style.border_color = ERROR_FRAME;
    frame->set_style(style);
    tree_.focus(field);
    shake(*frame);
}

void AccountScreen::clear_marks() {
    // Called before each new check, so marks from the last attempt do not stay on fields that are
    // now right. Fields the form does not have are null and skipped.
    for (TextField* field : {name_, email_, password_, login_}) {
        if (!field) continue;
        auto* frame = static_cast<Panel*>(field->parent());
        BoxStyle style = frame->style();
        style.border_color = NO_FRAME;
        frame->set_style(style);
    }
    if (accept_) {
        accept_->set_error(false);
        // Back to the colour that goes with the tick, undoing the wider error frame as well.
        accept_->set_border(accept_->checked() ? UI::GREEN : UI::GOLD, 2.0);
    }
}

// Swings the control sideways four times and ends at x = 0, its resting place in its slot. That
// fixed end brings it home even if a second shake starts during the first. y is read at each step,
// so a layout change meanwhile is kept.
void AccountScreen::shake(Control& control) {
    Control* c = &control;
    // Bound to the control's lifetime, which is what lets the steps hold a bare pointer.
    Tween t(c->lifetime());
    for (const double x : {SHAKE_DISTANCE, -SHAKE_DISTANCE, SHAKE_DISTANCE, -SHAKE_DISTANCE, 0.0})
        t.to<double>([c] { return c->position().x; },
                     [c](const double& v) {
                         c->set_position({v, c->position().y});
                     },
                     x, SHAKE_STEP);
    ui_.play(std::move(t));
}

void AccountScreen::set_busy(std::string_view key) {
    // A second call must not save the busy caption and dimmed styles as the originals.
    if (!go_ || go_text_) return;
    go_text_ = go_->text();
    go_styles_ = go_->styles();
    go_->set_text(ui_.tr(key));
    go_->set_styles(dimmed(go_styles_, BUSY_BRIGHTNESS));
    go_->set_disabled(true);
}

void AccountScreen::leave_busy() {
    // Does nothing when the form was rebuilt in the meantime or has no main button.
    if (!go_ || !go_text_) return;
    go_->set_text(*go_text_);
    go_->set_styles(go_styles_);
    go_->set_disabled(false);
    // Last, as the caption is read above; emptying it lets the actions run again.
    go_text_.reset();
}

// ---- Closing -------------------------------------------------------------------------------

void AccountScreen::close_after(double seconds) {
    Tween t(lifetime());
    // If the player closes the screen earlier, this call finds closing_ set and does nothing.
    t.wait(seconds).call([this] { close(); });
    ui_.play(std::move(t));
}

void AccountScreen::back() {
    // Undoes one layer per call: first the dialog, then an open legal text, and only then the
    // screen.
    if (dialog_) return close_dialog();
    // A legal screen already waiting to be freed is passed over, or it would use up a step back
    // without visible effect.
    for (const auto& child : children())
        if (auto* legal = dynamic_cast<LegalScreen*>(child.get());
            legal && !legal->queued_for_free())
            return legal->close();
    close();
}

void AccountScreen::close() {
    if (closing_) return;
    // Set before anything else, so that replies arriving during the fade are dropped and a
    // repeated close() cannot emit closed twice.
    closing_ = true;
    google_wait_ = {};
    set_disabled(true);
    // Listeners hear of the closing before the fade; the screen itself remains until the tween's
    // last step queues it for freeing.
    closed.emit();
    Tween t(lifetime());
    t.to<double>([this] { return opacity(); }, [this](const double& v) { set_opacity(v); }, 0.0,
                 FADE_OUT)
        .call([this] { queue_free(); });
    ui_.play(std::move(t));
}

}  // namespace tarvenza
