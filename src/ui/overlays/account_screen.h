#pragma once
// The player's account on the game's service, over everything: create one, sign in, ask for a
// new password, sign in with Google, or, once registered, see it and sign out or delete it.
// The form sits in a panel that scrolls when the window is too short for it; each change of
// mode builds the form anew (typed text goes with it). Outcomes show on the message line, an
// error at the field it concerns, which turns red and shakes.
//
// The owner adds it over the front end, sends its tree's back signal to back() and hears
// `closed` once, as the screen starts to fade out. Replies that come after that change the
// profile as they always do but touch the screen no more.
#include <optional>
#include <string>
#include <string_view>

#include "online/service_message.h"
#include "platform/base/color.h"
#include "platform/base/signal.h"
#include "ui/kit/button.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class BoxContainer;
class CheckRow;
class ControlTree;
class Label;
class OnlineServices;
class Panel;
class ScrollBox;
class TextField;

class AccountScreen : public Control {
public:
    enum class Mode { signup, login, forgot, profile };
    // "signup", "login", "forgot" or "profile"; sign-up for any other word.
    static Mode mode_named(std::string_view word);

    static constexpr double WIDTH = 620.0;
    static constexpr double WINDOW_MARGIN = 24.0;
    static constexpr double TITLE_SIZE = 40.0;
    static constexpr double TEXT_SIZE = 22.0;
    static constexpr double SPACING = 10.0;
    static constexpr double FIELD_HEIGHT = 56.0;
    static constexpr double FIELD_FRAME = 3.0;
    static constexpr double DIALOG_WRAP = 480.0;
    static constexpr double CREATED_CLOSE = 0.8;
    static constexpr double WELCOME_CLOSE = 0.6;
    static constexpr double FADE_OUT = 0.2;
    static constexpr double SHAKE_DISTANCE = 10.0;
    static constexpr double SHAKE_STEP = 0.05;
    static constexpr double BUSY_BRIGHTNESS = 0.8;
    static constexpr double ERROR_DB = -14.0;
    static constexpr double BEEP_DB = -8.0;
    static constexpr std::size_t NAME_LIMIT = 16;
    static constexpr std::size_t TEXT_LIMIT = 64;
    static constexpr std::size_t MIN_NAME = 3;
    static constexpr std::size_t MIN_PASSWORD = 8;
    static constexpr std::string_view DEFAULT_COUNTRY = "PT";

    static constexpr Color ERROR_TEXT{1.0f, 0.45f, 0.42f, 1.0f};
    static constexpr Color ERROR_FRAME{0.93f, 0.22f, 0.22f, 1.0f};
    static constexpr Color GOOGLE_LIGHT{0.96f, 0.96f, 0.96f, 1.0f};
    static constexpr Color GOOGLE_TEXT{0.16f, 0.16f, 0.18f, 1.0f};

    // The form's parts by name, for the tests and the keyboard.
    static constexpr std::string_view NAME = "name";
    static constexpr std::string_view EMAIL = "email";
    static constexpr std::string_view PASSWORD = "password";
    static constexpr std::string_view LOGIN = "login";
    static constexpr std::string_view ACCEPT = "accept";
    static constexpr std::string_view GO = "go";
    static constexpr std::string_view MESSAGE = "Message";
    static constexpr std::string_view DIALOG = "Dialog";
    static constexpr std::string_view FORM = "Form";

    // `tree` and `online` must outlive the screen. A registered player asking for anything
    // but the password reset sees the profile.
    AccountScreen(const UIContext& ui, ControlTree& tree, OnlineServices& online, Mode mode,
                  bool allow_guest = true);
    ~AccountScreen() override;

    Mode mode() const { return mode_; }
    // Whether the text is one e-mail address: a name, "@" and a domain with a point inside.
    static bool valid_email(std::string_view text);

    // Escape or gamepad B: an open dialog goes, else the screen closes.
    void back();
    // Emits `closed`, fades out and removes the screen; once.
    void close();
    bool closing() const { return closing_; }

    Signal<> closed;

protected:
    void arrange() override;

private:
    void switch_to(Mode mode);
    void build_form();
    void build_signup(BoxContainer& column);
    void build_login(BoxContainer& column);
    void build_forgot(BoxContainer& column);
    void build_profile(BoxContainer& column);
    void add_title(BoxContainer& column, std::string_view key, Color color);
    void add_google(BoxContainer& column);
    TextField& add_field(BoxContainer& column, std::string_view name, std::string_view placeholder,
                         std::size_t limit, bool secret = false);
    void add_country(BoxContainer& column);
    void add_legal_links(BoxContainer& column);
    void add_message(BoxContainer& column);
    Button& add_go(BoxContainer& column, std::string_view key, void (AccountScreen::*action)());
    void add_wrapped(BoxContainer& column, std::string_view text, double size, Color color,
                     bool plain = false);

    void sign_up();
    void sign_in();
    void send_link();
    void google_pressed();
    void google_consented();
    void delete_confirmed();
    void sign_out();

    void show_message(std::string_view key, Color color, std::string_view detail = "");
    void show_result(const ServiceMessage& message);
    void show_error(std::string_view key, FormField at, std::string_view detail = "");
    void clear_marks();
    void shake(Control& control);
    void set_busy(std::string_view key);
    void leave_busy();
    void close_after(double seconds);

    void open_dialog(std::string_view icon, std::string_view title, Color title_color,
                     std::string_view text, std::string_view cancel_key, std::string_view yes_key,
                     Color yes_color, void (AccountScreen::*yes)());
    void close_dialog();
    void show_unavailable(std::string_view text);
    void use_email();

    std::string country() const;

    UIContext ui_;
    ControlTree& tree_;
    OnlineServices& online_;
    Mode mode_;
    bool allow_guest_;
    // A reply reads this only once its lifetime check found the screen still there: nothing of
    // a freed screen is touched, not even through a member function.
    bool closing_ = false;

    ScrollBox* scroll_ = nullptr;
    Panel* form_ = nullptr;
    Control* dialog_ = nullptr;
    TextField* name_ = nullptr;
    TextField* email_ = nullptr;
    TextField* password_ = nullptr;
    TextField* login_ = nullptr;
    CheckRow* accept_ = nullptr;
    Label* message_ = nullptr;
    Button* go_ = nullptr;
    std::optional<std::string> go_text_;  // while busy: the main button's own text
    ButtonStyles go_styles_;
    Connection accept_toggled_;
    Connection google_wait_;
};

}  // namespace tarvenza
