#pragma once
// The root of the front end: everything the player sees between races. It owns a background
// picture and one screen area, and builds every menu screen into that area by name, from
// scratch, from the state of Game and Content; only one screen exists at a time. Overlays that
// outlive a switch (the intro, the consent screen, the creator, the legal viewer) sit on top
// of the area as children of the root.
//
// A new Main is made each time the game comes back from a race and goes when a race starts, so
// everything it holds lives for one stay in the menus. The race says which screen to open
// through Game's `menu_screen`.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/race_mode.h"
#include "look/portrait_cache.h"
#include "platform/base/color.h"
#include "platform/base/signal.h"
#include "platform/io/json_util.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Boards;
class Button;
class OnlineServices;
class RemoteContent;
class CarPicture;
class CharacterCreator;
class ControlTree;
class Label;
class Panel;
class Picture;
class ProgressBar;
class Renderer;

// What the front end asks of the program around it.
struct FrontEndLinks {
    // Leaves the menus for the race Game has in hand (`current`, `mode`).
    std::function<void()> start_race{};
    // Starts the ad system (it refuses until the terms are accepted).
    std::function<void()> start_ads{};
    // The window's fullscreen state, for the settings.
    std::function<bool()> fullscreen{};
    std::function<void(bool)> set_fullscreen{};
    // The leaderboards; none offline.
    Boards* boards = nullptr;
    // The web service's client (accounts, the shop, the release check) and the packs the
    // manifest offers; none in the tests that run without them.
    OnlineServices* online = nullptr;
    RemoteContent* remote = nullptr;
    // A phone build, whose update banner may open the installable package itself.
    bool phone = false;
};

class Main : public Control {
public:
    // The pictures of the first frames (the menu and the studio splash), which the game
    // starts decoding before its window opens.
    static constexpr std::array<std::string_view, 5> PICTURES = {
        "assets/paint/menu_bg.jpg", "assets/paint/logo.webp", "assets/paint/coin.webp",
        "assets/brand/studio_mark.png", "assets/brand/studio_wordmark.png"};

    // Router names beside the screens' own.
    static constexpr std::string_view MENU = "menu";
    static constexpr std::string_view MAPS = "maps";
    static constexpr std::string_view GARAGE = "garage";
    static constexpr std::string_view CARS = "cars";
    static constexpr std::string_view RANKING = "ranking";
    static constexpr std::string_view FRIENDS = "friends";
    static constexpr std::string_view DAILY = "daily";
    static constexpr std::string_view PROFILE = "profile";
    static constexpr std::string_view SETTINGS = "settings";

    // The shared blocks' measures.
    static constexpr double TOP_BAR_HEIGHT = 96.0;
    static constexpr Color TOP_BAR_SHADE{0.0f, 0.0f, 0.0f, 0.45f};
    static constexpr double TITLE_SIZE = 44.0;
    static constexpr double FLAG_HEIGHT = 30.0;
    static constexpr double DOT_SIZE = 20.0;
    static constexpr double TOAST_SIZE = 40.0;
    static constexpr double TOAST_HEIGHT_SHARE = 0.42;  // of the screen area, from the top
    static constexpr double TOAST_HOLD = 0.9;
    static constexpr double TOAST_FADE = 0.4;
    static constexpr double CONFIRM_WRAP = 560.0;
    static constexpr double CONFIRM_POP_FROM = 0.85;
    static constexpr double CONFIRM_POP = 0.2;
    static constexpr double SHAKE_DISTANCE = 10.0;
    static constexpr double SHAKE_STEP = 0.04;
    // Every invitation to make an account.
    static constexpr Color GUEST_BLUE{0.15f, 0.4f, 0.75f, 1.0f};

    // Names of the parts that tests and the screens look for.
    static constexpr std::string_view SCREEN_AREA = "ScreenArea";
    static constexpr std::string_view BACKGROUND = "Background";
    static constexpr std::string_view TOAST = "Toast";
    static constexpr std::string_view CONFIRM = "Confirm";
    static constexpr std::string_view BACK_BUTTON = "Back";
    static constexpr std::string_view INTRO = "Intro";
    static constexpr std::string_view CONSENT = "Consent";
    static constexpr std::string_view CREATOR = "Creator";
    static constexpr std::string_view LEGAL = "Legal";
    static constexpr std::string_view UPDATE_BANNER = "UpdateBanner";
    static constexpr std::string_view ACCOUNT = "Account";

    Main(const UIContext& ui, ControlTree& tree, FrontEndLinks links);
    ~Main() override;

    // The start-up of one stay in the menus: music, the hand-off from the race, then either
    // the screen the race named or, on a fresh start, the menu under the intro and the
    // onboarding after it.
    void start();

    // ---- The router ------------------------------------------------------------------------
    // Builds the screen of that name (the menu for a name it does not know) in place of the
    // one shown; `current_screen` keeps the name exactly as given.
    void show_screen(std::string_view name);
    // Builds the shown screen again from the state of Game and Content, its scroll boxes
    // where the player had scrolled them.
    void rebuild();
    // Switches the game's language ("" for the device's) and says everything shown in it.
    void change_language(std::string_view code);
    const std::string& current_screen() const { return current_screen_; }
    // Where a screen's back button and Escape lead: the ranking from the friends screen,
    // which is reached from it, and the menu from every other.
    static std::string_view parent_screen(std::string_view name);

    // ---- Races -------------------------------------------------------------------------------
    // Starts a race on the map record in that mode; a null record does nothing.
    void play(const Json& map, RaceMode mode);
    // A career race on the last track played, or the latest unlocked one.
    void play_last();
    // The career track play_last() would start; "" when the career has no track.
    std::string last_track() const;

    // ---- Overlays ------------------------------------------------------------------------------
    // The creator over everything; `after` runs when it closes, else the screen is rebuilt.
    // Its paid items go to the web shop's checkout (none without the online services).
    void open_creator(bool first = false, std::function<void()> after = {});
    // The account screen over everything, in that mode ("signup", "login", "forgot",
    // "profile"); `after` runs when it closes, else the screen is rebuilt. Without the
    // service the offer is passed over as for a player who declines, and `after` runs at once.
    void open_account(std::string_view mode = "signup", std::function<void()> after = {});
    void open_legal(bool privacy);
    // The terms to accept; the first-run chain goes on once they are.
    void open_consent();
    // The first-run chain, resumed at the first step not done: consent, avatar, account offer.
    void onboarding();
    // Escape or gamepad B: the top overlay or question goes, else a screen goes back to its
    // parent screen.
    void back();
    // The notice of the newer release the service named, at most once per stay in the menus.
    void show_update_banner();

    // ---- Shared blocks ---------------------------------------------------------------------
    // The picture behind the screens, covering the window, darkened by `dim` (0.3 shows 70 %).
    void set_background(std::string_view path, double dim = 0.0);
    // The band across the top of every screen but the menu; its back button leads to the
    // screen's parent screen.
    void add_top_bar(Control& screen, std::string_view title = "", bool back = true,
                     bool title_left = false);
    // A coin counter of the balance; the last one made is the one kept up to date.
    std::unique_ptr<Control> coin_pill();
    std::unique_ptr<Panel> pill(std::unique_ptr<Control> content) const;
    std::unique_ptr<Control> stars_pill() const;
    // The flag picture of a two-letter code, h high and 1.5 h wide; the code as gold text when
    // there is no such picture (or the code is not two letters A-Z).
    std::unique_ptr<Control> flag_icon(std::string_view code, double h = FLAG_HEIGHT) const;
    // A small red dot over the button's top-right corner.
    void with_dot(Control& button, bool on) const;
    // A short message over the middle of the screen area; fades after a moment.
    void toast(std::string_view text, Color col = Color::white());
    // A modal question over the screen; `yes` runs after it closes. A screen switch drops it.
    void confirm(std::string_view text, std::function<void()> yes,
                 std::string_view yes_label = "BTN_BUY");
    // The blue invitation to make an account, opening the sign-up; none for a registered
    // player or without the service.
    std::unique_ptr<Button> guest_button();
    // The refusal shake, about the control's current place.
    void shake(Control& control) const;
    static std::unique_ptr<Control> centred(std::unique_ptr<Control> control);

    // A car drawing made into a picture before the next frame (menus draw many still cars).
    CarPicture& adopt_car_picture(CarPicture& picture);
    // The portraits of the menus' screens (the creator keeps its own).
    PortraitCache& portraits() { return portraits_; }
    // Between frames: the still cars, the portraits and the creator's pictures that are due.
    void render_pending(Renderer& renderer);

    // Every frame, in real time.
    void tick(double seconds);
    double clock() const { return clock_; }

    // ---- State of one stay in the menus (screens read and set these) ------------------------
    std::string view_car;
    std::string garage_tab = "upgrade";
    double garage_scale = 2.0;
    std::string rank_kind = "overall";
    std::string rank_scope = "country";
    std::string rank_map;
    // The control the garage's car bobs on, and the height it rests at.
    void set_bobbing(Control* holder, double rest_y);
    // The percentage and the bar of a pack's running download, kept up to date every frame
    // until the next switch.
    void watch_download(std::string pack_id, Label& label, ProgressBar& bar);

    const UIContext& ui() const { return ui_; }
    ControlTree& tree() { return tree_; }
    const FrontEndLinks& links() const { return links_; }
    Control& screen_area() { return *area_; }

private:
    struct Watched {
        Control* control = nullptr;
        LifetimeRef alive;
        Control* get() const { return control && alive.alive() ? control : nullptr; }
    };

    struct DownloadLabel {
        Watched label;
        Watched bar;
        int percent = -1;  // as the label shows it
    };

    void build_screen(std::string_view name);
    void refresh_coins();
    void refresh_downloads();
    void connect_online();
    // The manifest changed: the screens that offer packs are built again, once no overlay is
    // open over them (the manifest of a launch arrives under the intro).
    void on_remote_changed();
    void on_pack_done(bool ok);
    bool shows_packs() const;
    Control* top_overlay() const;
    void focus_first();

    UIContext ui_;
    ControlTree& tree_;
    FrontEndLinks links_;
    Picture* background_ = nullptr;
    Control* area_ = nullptr;
    std::string current_screen_;
    double clock_ = 0.0;
    Watched coin_amount_;
    Watched bob_holder_;
    double bob_rest_ = 0.0;
    std::map<std::string, DownloadLabel, std::less<>> download_labels_;
    Watched creator_;
    bool update_banner_shown_ = false;
    bool stale_packs_ = false;  // the manifest changed under an overlay
    PortraitCache portraits_;
    std::vector<Watched> car_pictures_;
    std::vector<Connection> connections_;
};

}  // namespace tarvenza
