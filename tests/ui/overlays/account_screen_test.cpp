// The account screen over a fake service: each form's checks before anything is sent, the
// replies shown at the field they concern, the busy button that keeps a second request from
// going, the profile's sign-out and deletion, Google's wait for the session, replies after
// closing, and the forms fitting every window in the four languages.
#include "ui/overlays/account_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "online/fake_service_client.h"
#include "online/online_services.h"
#include "screen_world.h"
#include "support/fit_check.h"
#include "ui/kit/label.h"
#include "ui/kit/panel.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/overlays/check_row.h"

namespace tarvenza::test {
namespace {

using Mode = AccountScreen::Mode;

// Plays the account screen against a fake service that records each request and is answered by
// hand, so a test can look at the screen before, during and after a request. A test opens a screen
// in some mode, fills its fields, presses buttons through the keyboard and then reads the message
// line, the marked fields, the current mode and the count of closings. The game's settings are
// shared by all screens of one test, so loops that register a player must clear the token before
// the next guest form. Requests have to be answered in the order the screen sends them.
const Json SESSION = {{"token", "tok-1"}, {"player_id", "p-77"}, {"name", "Rita"},
                      {"country", "PT"},  {"email", "r@x.pt"},   {"has_password", true}};

class AccountScreenTest : public ScreenWorld {
protected:
    // As the game plays: the command-line test modes speak to no service.
    AccountScreenTest()
        : ScreenWorld(false),
          online_(http, game(), content(),
                  OnlineSetup{.open_url =
                                  [this](std::string_view url) {
                                      // Keeps the address instead of starting a browser, and
                                      // reports success so that the flow goes on as if one had
                                      // opened.
                                      opened.emplace_back(url);
                                      return true;
                                  },
                              .set_ads_remote = {},
                              .secure_random = {}}) {}
    // The screens go before the service they use.
    ~AccountScreenTest() override { tree.root().clear_children(); }

    // The signal is connected before the first frame runs, so an early close would be counted too.
    // The count is not reset here: it adds up over all the screens one test opens. The reference
    // returned is good only until the tree drops the screen, by clearing the root or at the end of
    // the fade.
    AccountScreen& open(Mode mode, bool allow_guest = true) {
        auto& screen = tree.root().add(
            std::make_unique<AccountScreen>(ui(), tree, online_, mode, allow_guest));
        closed_link_ = screen.closed.connect([this] { ++closed; });
        run(0.1);
        return screen;
    }

    static TextField& field(const AccountScreen& screen, std::string_view name) {
        auto* f = screen.find_as<TextField>(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    // The error mark is on the panel around the field, not on the field itself, so the parent's
    // border colour is what gets compared. A field whose parent is no panel counts as unmarked.
    static bool marked(const AccountScreen& screen, std::string_view name) {
        const auto* frame = dynamic_cast<const Panel*>(field(screen, name).parent());
        return frame && frame->style().border_color == AccountScreen::ERROR_FRAME;
    }
    static const Label& message(const AccountScreen& screen) {
        return *screen.find_as<Label>(AccountScreen::MESSAGE);
    }
    // Looked up anew at each call, so that tests hold no reference across a change of mode, which
    // replaces the form and its button.
    static Button& go(const AccountScreen& screen) {
        return *screen.find_as<Button>(AccountScreen::GO);
    }
    // Through the keyboard, as a press reaches a button scrolled out of sight.
    void activate(Control& c) {
        tree.focus(&c);
        tree.handle(key(UiKey::Accept));
        // The control is not touched after the key: its own press may have switched the form or
        // closed the screen, and these frames may free it.
        run(0.05);
    }
    void fill_signup(AccountScreen& screen, const char* name, const char* email,
                     const char* password, bool accept) {
        field(screen, AccountScreen::NAME).set_text(name);
        field(screen, AccountScreen::EMAIL).set_text(email);
        field(screen, AccountScreen::PASSWORD).set_text(password);
        auto* row = screen.find_as<CheckRow>(AccountScreen::ACCEPT);
        // Activating the row flips it, so it is pressed only when its state differs from the one
        // wanted.
        if (row->checked() != accept) activate(*row);
    }
    std::string tr(std::string_view key) { return game().tr(key); }
    // Writes straight into the settings what a sign-in would have left there. The token decides
    // whether the next screen opens as a profile, so loops that go back to a guest empty it again.
    void register_player(const char* email = "rita@example.org") {
        game().settings()["token"] = "tok-0";
        game().settings()["has_password"] = true;
        game().settings()["email"] = email;
        game().settings()["player_name"] = "Rita";
    }
    OnlineServices& online() { return online_; }

    // Declared ahead of the online services, which are built from it: members are constructed in
    // this order and destroyed in reverse, so the client is there for as long as they are.
    FakeServiceClient http;
    std::vector<std::string> opened;
    int closed = 0;

private:
    OnlineServices online_;
    Connection closed_link_;
};

TEST_F(AccountScreenTest, EmailCheckTakesOneAtAndAPointInsideTheDomain) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"a@b.c", true},    {"ana.silva@mail.example.pt", true},
        {"a@b", false},     {"a@.bc", false},
        {"a@bc.", false},   {"@b.c", false},
        {"a@", false},      {"a b@c.d", false},
        {"a@b@c.d", false}, {"a@b.c ", false},
        {"", false},        {"a@b\t.c", false},
    };
    // The refused addresses cover a domain with no point, a point first or last in it, nothing on
    // either side of the at sign, a second at sign, and a blank or tab. The one with a trailing
    // blank shows that the check itself does not trim; the form does that before asking.
    for (const auto& c : cases)
        EXPECT_EQ(AccountScreen::valid_email(c.text), c.valid) << '"' << c.text << '"';
}

// The rows fix the order of the checks: name, e-mail, password, accept. The first has a bad name
// and a bad address and must report the name; the fourth has a short password and no accept and
// must report the password. The second shows that blanks do not count: six characters typed, two
// left after trimming.
TEST_F(AccountScreenTest, SignUpChecksStopAtTheFirstFaultAndSendNothing) {
    const struct {
        const char* name;
        const char* email;
        const char* password;
        bool accept;
        const char* error;
        std::string_view at;  // "" for the accept row
    } cases[] = {
        {"Ri", "not an address", "secret12", true, "ERR_NICK", AccountScreen::NAME},
        {"  Ri  ", "r@x.pt", "secret12", true, "ERR_NICK", AccountScreen::NAME},
        {"Rita", "r@xpt", "secret12", true, "ERR_EMAIL", AccountScreen::EMAIL},
        {"Rita", "r@x.pt", "secret1", false, "ERR_PASSWORD", AccountScreen::PASSWORD},
        {"Rita", "r@x.pt", "secret12", false, "ERR_ACCEPT", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case gets a new screen, so a mark or message left by the case before cannot pass
        // for this one's.
        tree.root().clear_children();
        AccountScreen& screen = open(Mode::signup);
        fill_signup(screen, c.name, c.email, c.password, c.accept);
        // Cleared after the form is filled, because that may press the accept row. What is
        // recorded from here on belongs to the press of the main button.
        sound.played.clear();
        activate(go(screen));

        EXPECT_TRUE(http.sent.empty());
        EXPECT_EQ(message(screen).text(), tr(c.error));
        EXPECT_EQ(message(screen).color(), AccountScreen::ERROR_TEXT);
        ASSERT_FALSE(sound.played.empty());
        EXPECT_EQ(sound.played.back().path, "audio/crash.wav");
        EXPECT_EQ(sound.played.back().level_db, AccountScreen::ERROR_DB);
        if (c.at.empty()) {
            // The accept row is no text field and has no frame to colour, so it carries an error
            // state of its own.
            EXPECT_TRUE(screen.find_as<CheckRow>(AccountScreen::ACCEPT)->error());
        } else {
            EXPECT_TRUE(marked(screen, c.at));
            // Pressing through the keyboard put the focus on the main button; the failed check has
            // to move it to the field at fault.
            EXPECT_EQ(tree.focused(), &field(screen, c.at));
        }
    }
}

TEST_F(AccountScreenTest, SignUpSendsTheTrimmedFormStaysBusyAndClosesOnceCreated) {
    // The country is not typed in the form: it comes from the settings and has to turn up in the
    // request body.
    game().settings()["country"] = "FR";
    AccountScreen& screen = open(Mode::signup);
    // The password counts its spaces: seven letters and one space are enough.
    fill_signup(screen, "  Rita ", " r@x.pt ", " secret1", true);
    activate(go(screen));

    ASSERT_EQ(http.sent.size(), 1u);
    const Json body = http.last_body();
    EXPECT_EQ(body["name"], "Rita");
    EXPECT_EQ(body["email"], "r@x.pt");
    EXPECT_EQ(body["password"], " secret1");
    EXPECT_EQ(body["country"], "FR");
    EXPECT_EQ(message(screen).text(), tr("MSG_WAIT"));
    EXPECT_EQ(go(screen).text(), tr("ACC_CREATING"));
    EXPECT_TRUE(go(screen).disabled());

    activate(go(screen));  // busy: a second press sends nothing
    EXPECT_EQ(http.sent.size(), 1u);

    // The reply takes effect within this call, so the checks that follow need no frame in between.
    http.answer_json(200, SESSION);
    EXPECT_EQ(go(screen).text(), tr("ACC_CREATE_BTN"));
    EXPECT_FALSE(go(screen).disabled());
    EXPECT_EQ(message(screen).text(), tr("ACC_CREATED"));
    EXPECT_EQ(message(screen).color(), UI::GREEN);
    EXPECT_TRUE(game().is_registered());
    // The screen stays long enough for the good news to be read: still open after 0.5 s, closing
    // by 0.9 s.
    run(0.5);
    EXPECT_EQ(closed, 0);
    run(0.4);
    EXPECT_EQ(closed, 1);
    // The closed signal comes when the fade starts, while the screen is still in the tree. Only
    // after the fade is it removed, with 0.05 s to spare for the frame steps.
    run(AccountScreen::FADE_OUT + 0.05);
    EXPECT_TRUE(tree.root().children().empty());
}

// A conflict marks the field that the reply names, and the name field when it names none. Other
// refusals show on the message line alone, even the weak password, which has a field it could
// point to.
TEST_F(AccountScreenTest, SignUpRepliesShowAtTheFieldTheyConcern) {
    const struct {
        int status;
        Json reply;
        std::string text;
        std::string_view at;  // "" for the message line alone
    } cases[] = {
        {409, {{"error", "email"}}, "ERR_EMAIL_TAKEN", AccountScreen::EMAIL},
        {409, {{"error", "name"}}, "ERR_TAKEN", AccountScreen::NAME},
        {409, Json::object(), "ERR_TAKEN", AccountScreen::NAME},
        {400, {{"error", "weak_password"}}, "ERR_PASSWORD", ""},
        {400, {{"error", "accept_terms"}}, "ERR_ACCEPT", ""},
        {400, {{"error", "banned_word"}}, "ERR_GENERIC|banned_word", ""},
        {429, Json::object(), "ERR_TOO_MANY", ""},
        {0, Json::object(), "ERR_NETWORK", ""},
        {502, Json::object(), "ERR_GENERIC|502", ""},
        // A 200 that holds no session created nothing.
        {200, {{"name", "Rita"}}, "ERR_GENERIC|200", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.status));
        tree.root().clear_children();
        AccountScreen& screen = open(Mode::signup);
        fill_signup(screen, "Rita", "r@x.pt", "secret12", true);
        activate(go(screen));
        http.answer_json(c.status, c.reply);

        // A bar splits the wanted text into a key to translate and a detail shown as it is:
        // "ERR_GENERIC|502" stands for the translated text followed by " (502)". The detail is the
        // service's own word when the reply carries one the screen does not know, otherwise the
        // status.
        const auto bar = c.text.find('|');
        const std::string want = bar == std::string::npos ? tr(c.text)
                                                          : tr(c.text.substr(0, bar)) + " (" +
                                                                c.text.substr(bar + 1) + ")";
        EXPECT_EQ(message(screen).text(), want);
        EXPECT_EQ(message(screen).color(), AccountScreen::ERROR_TEXT);
        // All three fields are compared, so a mark on a wrong field fails as well as a missing
        // one. With no field given in the case, none may be marked.
        for (const std::string_view name :
             {AccountScreen::NAME, AccountScreen::EMAIL, AccountScreen::PASSWORD})
            EXPECT_EQ(marked(screen, name), name == c.at) << name;
        // A failure has to free the button again, or the player could not retry.
        EXPECT_FALSE(go(screen).disabled());
        EXPECT_FALSE(game().is_registered());
        // A success closes within 0.9 s, so a full second shows that no closing was set going.
        run(1.0);
        EXPECT_EQ(closed, 0);
    }
}

TEST_F(AccountScreenTest, SignInChecksItsFieldsAndShowsTheReply) {
    {
        AccountScreen& screen = open(Mode::login);
        // Blanks alone count as an empty login.
        field(screen, AccountScreen::LOGIN).set_text("   ");
        field(screen, AccountScreen::PASSWORD).set_text("x");
        activate(go(screen));
        EXPECT_TRUE(marked(screen, AccountScreen::LOGIN));
        // The same screen is used again with the fault moved to the password: the new check has to
        // take the mark off the login field as well as set the other.
        field(screen, AccountScreen::LOGIN).set_text("rita");
        field(screen, AccountScreen::PASSWORD).set_text("");
        activate(go(screen));
        EXPECT_TRUE(marked(screen, AccountScreen::PASSWORD));
        EXPECT_FALSE(marked(screen, AccountScreen::LOGIN));
        EXPECT_EQ(message(screen).text(), tr("ERR_LOGIN_EMPTY"));
        EXPECT_TRUE(http.sent.empty());
    }
    // A 200 without a session is shown here as a wrong login, while sign-up shows the same reply
    // as a general error with its status. Only these login failures mark the password; a busy
    // service or a lost connection blames no field.
    const struct {
        int status;
        Json reply;
        const char* text;
        bool at_password;
    } cases[] = {
        {401, {{"error", "bad_login"}}, "ERR_LOGIN", true},
        {200, Json::object(), "ERR_LOGIN", true},
        {429, Json::object(), "ERR_TOO_MANY", false},
        {0, Json::object(), "ERR_NETWORK", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        tree.root().clear_children();
        AccountScreen& screen = open(Mode::login);
        field(screen, AccountScreen::LOGIN).set_text(" rita ");
        // Two characters are enough here: sign-in only asks for a password that is not empty, and
        // the length rule belongs to sign-up.
        field(screen, AccountScreen::PASSWORD).set_text("pw");
        activate(go(screen));
        EXPECT_EQ(http.last_body()["login"], "rita");
        EXPECT_EQ(go(screen).text(), tr("ACC_SIGNING_IN"));
        http.answer_json(c.status, c.reply);
        EXPECT_EQ(message(screen).text(), tr(c.text));
        EXPECT_EQ(marked(screen, AccountScreen::PASSWORD), c.at_password);
        run(1.0);
        EXPECT_EQ(closed, 0);
    }
    // The screens cleared so far never emitted closed, so the count still starts at 0 for the one
    // that succeeds.
    tree.root().clear_children();
    AccountScreen& screen = open(Mode::login);
    field(screen, AccountScreen::LOGIN).set_text("rita");
    field(screen, AccountScreen::PASSWORD).set_text("pw");
    activate(go(screen));
    http.answer_json(200, SESSION);
    EXPECT_EQ(message(screen).text(), tr("ACC_WELCOME_BACK"));
    // Sign-in leaves sooner than sign-up: open at 0.5 s, closed by 0.7 s.
    run(0.5);
    EXPECT_EQ(closed, 0);
    run(0.2);
    EXPECT_EQ(closed, 1);
}

TEST_F(AccountScreenTest, PasswordResetChecksTheAddressAndShowsTheReply) {
    {
        AccountScreen& screen = open(Mode::forgot);
        field(screen, AccountScreen::EMAIL).set_text("rita");
        activate(go(screen));
        EXPECT_TRUE(http.sent.empty());
        EXPECT_TRUE(marked(screen, AccountScreen::EMAIL));
        EXPECT_EQ(message(screen).text(), tr("ERR_EMAIL"));
    }
    // Only 503 is told apart, as mail being switched off. A 500 shows the same text as no
    // connection at all, without the status that sign-up would add.
    const struct {
        int status;
        const char* text;
        Color color;
    } cases[] = {{200, "ACC_LINK_SENT", UI::GREEN},
                 {503, "ERR_MAIL_OFF", AccountScreen::ERROR_TEXT},
                 {500, "ERR_NETWORK", AccountScreen::ERROR_TEXT},
                 {0, "ERR_NETWORK", AccountScreen::ERROR_TEXT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tree.root().clear_children();
        AccountScreen& screen = open(Mode::forgot);
        field(screen, AccountScreen::EMAIL).set_text("r@x.pt");
        activate(go(screen));
        // The path is 15 characters long, so this compares the end of the address and leaves the
        // service's base out of the test.
        EXPECT_EQ(http.last().url.substr(http.last().url.size() - 15), "/account/forgot");
        EXPECT_TRUE(go(screen).disabled());
        http.answer_json(c.status, Json::object());
        EXPECT_EQ(message(screen).text(), tr(c.text));
        EXPECT_EQ(message(screen).color(), c.color);
        // The button comes back after a success too, so the link can be asked for again.
        EXPECT_FALSE(go(screen).disabled());
    }
}

TEST_F(AccountScreenTest, ARegisteredPlayerSeesTheProfileExceptForTheReset) {
    register_player("");  // a password without an e-mail still makes an account
    game().settings()["country"] = "";
    const struct {
        Mode asked, shown;
    } cases[] = {
        {Mode::signup, Mode::profile}, {Mode::login, Mode::profile}, {Mode::forgot, Mode::forgot}};
    // The reset is the one mode of these three that a registered player can still open; the other
    // two turn into the profile.
    for (const auto& c : cases) {
        tree.root().clear_children();
        const AccountScreen& screen = open(c.asked);
        EXPECT_EQ(screen.mode(), c.shown);
    }
    tree.root().clear_children();
    const AccountScreen& profile = open(Mode::signup);
    const auto labels = all<Label>(profile);
    // Looks for a label with exactly this text in the list gathered once above, so it holds only
    // while that profile stays open and unchanged.
    const auto shows = [&](const std::string& text) {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const Label* l) { return l->text() == text; });
    };
    EXPECT_TRUE(shows("Rita"));
    // A dash takes the place of the empty e-mail.
    EXPECT_TRUE(shows("\u2014"));
    EXPECT_TRUE(shows("PT"));  // no country kept: the default
}

TEST_F(AccountScreenTest, ModesSwitchByTheirButtonsAndSignOutLeadsToSignIn) {
    register_player();
    AccountScreen& screen = open(Mode::profile);
    // The screen object stays the same through all the changes of mode, so its reference can be
    // kept. The buttons belong to the forms and are looked up again each time by their translated
    // text.
    activate(*button(screen, tr("ACC_LOGOUT")));
    EXPECT_FALSE(game().is_registered());
    EXPECT_EQ(screen.mode(), Mode::login);
    activate(*button(screen, tr("ACC_FORGOT")));
    EXPECT_EQ(screen.mode(), Mode::forgot);
    activate(*button(screen, tr("BTN_BACK")));
    EXPECT_EQ(screen.mode(), Mode::login);
    activate(*button(screen, tr("ACC_NEW_ACCOUNT")));
    EXPECT_EQ(screen.mode(), Mode::signup);
    // Playing as a guest closes at once, within the 0.05 s that a press runs, since there is no
    // message to wait for.
    activate(*button(screen, tr("ACC_GUEST")));
    EXPECT_EQ(closed, 1);

    tree.root().clear_children();
    const AccountScreen& no_guest = open(Mode::signup, false);
    EXPECT_EQ(button(no_guest, tr("ACC_GUEST")), nullptr);
}

TEST_F(AccountScreenTest, DeletingAsksFirstAndOfflineKeepsThePlayerSignedIn) {
    register_player();
    AccountScreen& screen = open(Mode::profile);
    activate(*button(screen, tr("ACC_DELETE")));
    Control* dialog = screen.find(AccountScreen::DIALOG);
    ASSERT_NE(dialog, nullptr);
    // Opening the question must not send anything; the request goes out only with the answer yes.
    EXPECT_TRUE(http.sent.empty());
    activate(*button(*dialog, tr("ACC_DELETE_YES")));
    ASSERT_EQ(http.sent.size(), 1u);
    // Status 0 means that no reply came. The account may still exist, so the player has to stay
    // signed in and on the profile.
    http.answer_last(0);
    EXPECT_TRUE(game().is_registered());
    EXPECT_EQ(screen.mode(), Mode::profile);
    EXPECT_EQ(message(screen).text(), tr("ERR_NETWORK"));

    activate(*button(screen, tr("ACC_DELETE")));
    // The dialog is looked up again, as the earlier pointer belongs to the first question.
    activate(*button(*screen.find(AccountScreen::DIALOG), tr("ACC_DELETE_YES")));
    http.answer_json(200, Json::object());
    run(0.05);  // the old form goes between frames
    EXPECT_FALSE(game().is_registered());
    EXPECT_EQ(screen.mode(), Mode::signup);
    // The message has to survive the change of form: it is set by the deletion and read on the
    // sign-up form that replaces the profile.
    EXPECT_EQ(message(screen).text(), tr("ACC_DELETED"));
    EXPECT_EQ(message(screen).color(), UI::GREEN);
}

TEST_F(AccountScreenTest, GoogleWaitsForTheSessionAndClosesOnlyOnce) {
    // The shop's switch allows it.
    online().shop().fetch_shop_config();
    // Answers the shop's settings, which have to allow Google before the screen is opened, since
    // the next step needs its button.
    http.answer_json(200, {{"google", true}});
    ASSERT_TRUE(online().shop().google_enabled());

    AccountScreen& screen = open(Mode::signup);
    activate(*button(screen, tr("BTN_GOOGLE")));
    EXPECT_EQ(message(screen).text(), tr("GOOGLE_CHECKING"));
    // The press sends a question of its own, and the dialog comes up only with this answer.
    http.answer_json(200, {{"google", true}});
    Control* dialog = screen.find(AccountScreen::DIALOG);
    ASSERT_NE(dialog, nullptr);
    activate(*button(*dialog, tr("BTN_CONTINUE")));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(message(screen).text(), tr("GOOGLE_WAIT"));
    EXPECT_EQ(closed, 0);

    // Stands for the session arriving from outside. The first signal closes the screen; the second
    // comes while it fades and must not close it again.
    game().account_changed.emit();
    game().account_changed.emit();
    EXPECT_EQ(closed, 1);
    run(AccountScreen::FADE_OUT + 0.05);
    // By now the screen is freed, so its handler must be gone from the signal too.
    game().account_changed.emit();
    EXPECT_EQ(closed, 1);
}

TEST_F(AccountScreenTest, GoogleOffOffersTheEmailForm) {
    online().shop().fetch_shop_config();
    http.answer_json(200, {{"google", true}});
    AccountScreen& screen = open(Mode::login);
    activate(*button(screen, tr("BTN_GOOGLE")));
    // The settings fetched earlier said yes, which is why the button is there, but the fresh
    // answer says no. The dialog then leads to the e-mail form instead of the browser.
    http.answer_json(200, {{"google", false}});
    Control* dialog = screen.find(AccountScreen::DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(button(*dialog, tr("BTN_USE_EMAIL")), nullptr);
    activate(*button(*dialog, tr("BTN_USE_EMAIL")));
    EXPECT_EQ(screen.mode(), Mode::signup);
    EXPECT_EQ(screen.find(AccountScreen::DIALOG), nullptr);
    EXPECT_EQ(tree.focused(), &field(screen, AccountScreen::EMAIL));
    EXPECT_TRUE(opened.empty());
    // The switch may be on again by the next press: the button stays.
    EXPECT_NE(button(screen, tr("BTN_GOOGLE")), nullptr);
}

TEST_F(AccountScreenTest, AReplyAfterClosingChangesTheProfileButNotTheScreen) {
    AccountScreen& screen = open(Mode::login);
    field(screen, AccountScreen::LOGIN).set_text("rita");
    field(screen, AccountScreen::PASSWORD).set_text("pw");
    activate(go(screen));
    // Closes with the request still under way, so the reply below arrives when the screen no
    // longer exists.
    screen.back();
    EXPECT_EQ(closed, 1);
    run(AccountScreen::FADE_OUT + 0.05);
    ASSERT_TRUE(tree.root().children().empty());
    http.answer_json(200, SESSION);
    // The service keeps the session by itself; only the part that would have touched the screen is
    // dropped.
    EXPECT_TRUE(game().is_registered());
    EXPECT_EQ(closed, 1);
}

TEST_F(AccountScreenTest, EveryFormFitsEveryWindowInEveryLanguage) {
    online().shop().fetch_shop_config();
    http.answer_json(200, {{"google", true}});
    game().settings()["player_name"] = "WWWWWWWWWWWWWWWW";
    const char* shots = std::getenv("TARVENZA_SHOTS");
    for (const char* language : {"pt", "en", "fr", "es"}) {
        game().set_locale(language);
        // The profile comes last on purpose: once a player is registered, sign-up and sign-in
        // would open as the profile and their forms would go unmeasured.
        for (const Mode mode : {Mode::signup, Mode::login, Mode::forgot, Mode::profile}) {
            if (mode == Mode::profile) register_player("wwwwwwwwwwwwwwwwwwww@example.org");
            for (const Vec2 canvas : window_canvases()) {
                SCOPED_TRACE(std::string(language) + " " + std::to_string(static_cast<int>(mode)) +
                             " " + std::to_string(static_cast<int>(canvas.x)));
                tree.root().clear_children();
                AccountScreen& screen = open(mode);
                // The longest texts the message line shows.
                screen.find_as<Label>(AccountScreen::MESSAGE)->set_text(tr("ACC_DELETE_WARN"));
                // Lays the screen out for this window, replacing the layout from the frames run
                // while opening; the check below measures against the same size.
                tree.update(canvas);
                const FitCheck check(font(), canvas);
                const auto overflows = check.check(tree.root());
                EXPECT_TRUE(overflows.empty()) << FitCheck::report(overflows);
                // Pictures are taken only at the standard canvas, one for each mode and language,
                // and only when the variable is set.
                if (shots && canvas.x == CANVAS.x && canvas.y == CANVAS.y)
                    frame(std::string("account_") + std::to_string(static_cast<int>(mode)) + "_" +
                          language + ".png");
            }
            // Back to a guest. Otherwise the next language would begin with the profile in place
            // of sign-up.
            game().settings()["token"] = "";
        }
    }
}

// The four modes as the player meets them, each with the answer it most often shows.
TEST_F(AccountScreenTest, ScreenshotsOfEveryModeWithItsError) {
    const char* folder = std::getenv("TARVENZA_SHOTS");
    // Skips rather than fails, and leaves the test here, so an ordinary run writes no pictures.
    if (!folder) GTEST_SKIP() << "TARVENZA_SHOTS names no folder";
    const struct {
        const char* png;
        Mode mode;
        int status;
        Json reply;
    } cases[] = {
        {"account_signup_taken", Mode::signup, 409, {{"error", "name"}}},
        {"account_login_wrong", Mode::login, 401, {{"error", "login"}}},
        {"account_forgot_mail_off", Mode::forgot, 503, Json::object()},
        {"account_profile", Mode::profile, 0, Json::object()},
    };
    for (const char* language : {"en", "fr"}) {
        game().set_locale(language);
        for (const auto& c : cases) {
            tree.root().clear_children();
            if (c.mode == Mode::profile) register_player();
            AccountScreen& screen = open(c.mode);
            // The values pass the form's own checks; otherwise nothing would be sent and there
            // would be no request to answer.
            switch (c.mode) {
                case Mode::signup:
                    fill_signup(screen, "Rita", "rita@example.org", "secret12", true);
                    break;
                case Mode::login:
                    field(screen, AccountScreen::LOGIN).set_text("rita");
                    field(screen, AccountScreen::PASSWORD).set_text("secret12");
                    break;
                case Mode::forgot:
                    field(screen, AccountScreen::EMAIL).set_text("rita@example.org");
                    break;
                case Mode::profile:
                    break;
            }
            // The profile sends nothing here, so there is nothing to answer and the status in its
            // row goes unused.
            if (c.mode != Mode::profile) {
                activate(go(screen));
                http.answer_json(c.status, c.reply);
            }
            // None of these answers is a success, so the screen is still open after this time.
            run(0.6);
            // The file is named after the case and language, for example
            // "account_login_wrong_fr.png".
            frame("shot.png")
                .save_png(
                    (std::filesystem::path(folder) / (std::string(c.png) + "_" + language + ".png"))
                        .string());
            // Signs the player out after the profile, so that the second language can open its
            // sign-up form.
            game().settings()["token"] = "";
        }
    }
}

}  // namespace
}  // namespace tarvenza::test
