#pragma once
// The owner of the player's state for the whole process: the profile (`settings`), the
// career records, the daily bests and the lifetime totals with their files; the rules of the
// coin economy and of career progress; and the small services every screen needs (language,
// sound buses and effects, the race's key actions, vibration, time and date texts).
//
// Every change of persistent state is written through before the operation returns; nothing
// is saved at exit. Everything runs on the main thread. Game needs no device: without a
// SoundOut it is silent, without a KeyBinder it binds no keys, and in test mode it reads and
// writes no file, so every test builds its own Game over a folder of its own.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/career_rules.h"
#include "core/defs.h"
#include "core/key_binder.h"
#include "core/race_mode.h"
#include "core/rewarded_ads.h"
#include "core/run_result.h"
#include "core/run_stats.h"
#include "core/save_files.h"
#include "core/sound_out.h"
#include "core/translations.h"
#include "platform/base/signal.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Content;

// The profile keeps its keys in the order they were first added.
using OrderedJson = nlohmann::ordered_json;

// What the application hands Game when it makes it.
struct GameSetup {
    std::filesystem::path data_dir;    // the per-user data directory
    std::filesystem::path locale_dir;  // the translation files, <lang>.txt
    // The command-line test modes: nothing is loaded at start and no file is ever written.
    bool test_mode = false;
    SoundOut* sound = nullptr;  // none: silent
    KeyBinder* keys = nullptr;  // none: no key actions
    std::string system_locale;  // such as "pt_BR" or "en-US"; "" counts as English
    // The device's vibrator; unset on desktops, where vibration does nothing.
    std::function<void(int ms)> vibrator;
    // Unix time in whole seconds; unset: the system clock.
    std::function<std::int64_t()> clock;
    // A random 32-bit value; unset: the system's random device.
    std::function<std::uint32_t()> random;
    // Test seam of every file write (see write_file_atomic); unset in the game.
    BeforeReplace before_replace;
    // The web service's address for this run, in place of the setting "service_url"; "" runs
    // without the service.
    std::optional<std::string> service_url;
};

class Game {
public:
    static constexpr int VERSION_CODE = 9;
    static constexpr std::string_view VERSION_NAME = TARVENZA_VERSION;  // the project version
    static constexpr std::int64_t WELCOME_COINS = 500;
    // The legal texts the stored consent must have accepted.
    static constexpr std::string_view LEGAL_VERSION = "2026-11-22";
    // The maker's web service: the API, the web versions of the legal texts, the releases.
    static constexpr std::string_view SERVICE_URL = TARVENZA_SERVICE_URL;
    // Its address without a trailing "/": the run's when given, else the setting
    // "service_url", else the build's; "" when the run goes without it.
    std::string service_url() const;
    // The maker's web address: the setting "site_url" when given, else the build's.
    static constexpr std::string_view SITE_URL = TARVENZA_SITE_URL;
    std::string site_url() const;

    static constexpr std::array<std::string_view, 4> LOCALES = {"pt", "en", "fr", "es"};
    static constexpr std::string_view BUS_MUSIC = "Music";
    static constexpr std::string_view BUS_SFX = "SFX";
    static constexpr double ACTION_DEAD_ZONE = 0.2;
    static constexpr double MUSIC_LEVEL_DB = -8.0;

    Game(const Content& content, GameSetup setup);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Once, before any screen: binds the key actions, makes the audio buses, loads the saved
    // state, makes the player's id and name and grants the welcome coins on a first launch,
    // applies language and volumes and fills in the country.
    void start();
    bool test_mode() const { return setup_.test_mode; }

    // ---- Saved state ------------------------------------------------------------------
    // Whoever changes a record directly saves it afterwards (save_settings, save_career).
    OrderedJson& settings() { return settings_; }
    const OrderedJson& settings() const { return settings_; }
    // The profile value at key, or fallback when it is absent or of another type. Screens read
    // it every frame: a number, a flag or a std::string_view (valid until the profile changes)
    // is read without touching the heap.
    template <typename T>
    T setting(std::string_view key, const T& fallback) const;
    std::string setting(std::string_view key, const char* fallback) const {
        return setting<std::string>(key, fallback);
    }

    Json& career() { return career_; }  // map id to CareerEntry
    const Json& career() const { return career_; }
    Json& daily_best() { return daily_best_; }  // UTC date to DailyBest
    const Json& daily_best() const { return daily_best_; }
    Json& totals() { return totals_; }
    const Json& totals() const { return totals_; }

    void load_all();
    void save_settings();
    // Always all three career files.
    void save_career();

    // ---- The run in hand (never saved) ------------------------------------------------
    const Json& current() const { return current_; }  // the map record the next race plays
    void set_current(Json map) { current_ = std::move(map); }
    RaceMode mode() const { return mode_; }
    void set_mode(RaceMode mode) { mode_ = mode; }
    // The front-end screen to open after a race ("menu", "garage"); "" for a fresh start.
    const std::string& menu_screen() const { return menu_screen_; }
    void set_menu_screen(std::string screen) { menu_screen_ = std::move(screen); }
    // The look the character creator shows while it is open; every avatar drawn meanwhile, in
    // the menus and at the wheel, wears it. Empty while the creator is closed.
    const Json& preview() const { return preview_; }
    void set_preview(Json config) { preview_ = std::move(config); }
    // The avatar in force: the preview, else the saved `character`, else the catalogue's default.
    Json avatar() const;

    // ---- Coins and purchases ----------------------------------------------------------
    std::int64_t coins() const;
    void add_coins(std::int64_t amount);
    // False, changing nothing, when the balance is short (or the amount negative).
    bool spend(std::int64_t amount);

    std::string car() const;
    bool owns_car(std::string_view car_id) const;
    bool buy_car(std::string_view car_id);

    UpgradeLevels levels() const { return levels(car()); }
    UpgradeLevels levels(std::string_view car_id) const;
    bool buy_upgrade(std::string_view car_id, std::string_view category);

    bool owns_item(std::string_view key) const;
    bool buy_item(std::string_view key, std::int64_t price);

    int paint_of() const { return paint_of(car()); }
    int paint_of(std::string_view car_id) const;
    bool owns_paint(std::string_view car_id, int index) const;
    bool buy_paint(std::string_view car_id, int index);

    // {"number", "stripe", "stripe_col"} completed with the defaults; a copy.
    Json livery_of() const { return livery_of(car()); }
    Json livery_of(std::string_view car_id) const;
    void set_livery(std::string_view car_id, const Json& livery);

    bool owns_stripe(std::string_view stripe_id) const;
    bool buy_stripe(std::string_view stripe_id);

    // ---- Career -----------------------------------------------------------------------
    Stars stars_of(std::string_view map_id) const;
    int total_stars() const;
    int unlock_stars(std::string_view map_id) const;
    bool map_unlocked(std::string_view map_id) const;
    // The map's CareerEntry, or an empty object.
    Json best_of(std::string_view map_id) const;

    RunResult submit_run(std::string_view map_id, bool finished, double dist, double time,
                         int coins_run, bool trick_ok, const Json& objectives);
    void submit_daily(const std::string& date, double dist, double time, bool finished);
    // `counted`: what earlier ends of this same run added (see CareerRules::add_totals).
    void add_totals(const RunStats& run, const std::optional<RunStats>& counted = std::nullopt);

    bool needs_consent() const;
    bool needs_onboarding() const;
    // A session token with a password or a known e-mail; a bare token does not count.
    bool is_registered() const;

    // ---- Language ---------------------------------------------------------------------
    void apply_locale();
    void set_locale(std::string_view code);  // "" for the device's language
    std::string locale() const;              // the active language, two letters
    std::string tr(std::string_view key) const { return translations_.tr(key); }
    const Translations& translations() const { return translations_; }

    // ---- Sound and vibration ----------------------------------------------------------
    void apply_volumes();
    // Plays audio/<name>.wav once on the "SFX" bus; nothing when there is no such sound.
    void sfx(std::string_view name, double level_db = 0.0, double pitch = 1.0);
    void music(bool on);
    void vibrate(int ms);
    // The level a linear volume 0..1 gives its bus: 0 is -80 dB, not a mute.
    static double volume_db(double volume);

    // ---- Rewarded ads for the race ---------------------------------------------------
    // The ads object, once the application has made it; none: no offers.
    void set_ads(RewardedAds* ads) { ads_ = ads; }
    bool ads_available() const { return ads_ != nullptr && ads_->available(); }
    // `done` gets whether the reward was earned; false at once without ads.
    void show_rewarded(std::string_view placement, std::function<void(bool)> done);

    // ---- Texts of time, date and place ------------------------------------------------
    // "m:ss.cc", minutes not wrapped at 60; "--:--.--" for no time.
    static std::string fmt_time(double seconds);
    // Today's UTC date, "YYYY-MM-DD".
    std::string today() const;
    // The UTC date and time now, "YYYY-MM-DDTHH:MM:SS".
    std::string now_utc() const;
    // A two-letter country code, upper case, from a system locale such as "pt_BR".
    static std::string detect_country(std::string_view system_locale);

    // ---- Signals ----------------------------------------------------------------------
    Signal<> coins_changed;
    Signal<> account_changed;   // emitted by the account session
    Signal<> update_available;  // emitted by the release check
    // The service added owned items bought elsewhere (on the web, on another device).
    Signal<> items_arrived;
    // Requests for the service client, which sends them without waiting:
    Signal<> items_to_upload;     // a coin purchase changed the owned items; a session exists
    Signal<> liveries_to_upload;  // a registered player changed a livery
    // A daily result that beat the day's best: date, distance, time, finished.
    Signal<std::string, double, double, bool> daily_to_post;

private:
    static OrderedJson default_settings();
    void bind_actions();
    // The first launch's player id and name, the welcome coins and the country.
    void make_player();
    void grant_welcome();
    void lay_out_career_files();
    void fill_country();
    std::uint32_t random_u32() const;
    std::int64_t now() const;

    // {"endless", "stars"} of a registered endless map, else an empty object.
    Json star_rules(std::string_view map_id) const;
    bool map_endless(std::string_view map_id) const;
    // The profile dictionary at key, made a dictionary when it is anything else.
    OrderedJson& dictionary(std::string_view key);
    OrderedJson& list(std::string_view key);

    const Content& content_;
    GameSetup setup_;
    SaveFiles files_;
    Translations translations_;

    OrderedJson settings_ = default_settings();
    Json career_ = Json::object();
    Json daily_best_ = Json::object();
    Json totals_ = CareerRules::initial_totals();

    Json current_ = Json::object();
    RaceMode mode_ = RaceMode::career;
    std::string menu_screen_;
    RewardedAds* ads_ = nullptr;
    Json preview_ = Json::object();

    SoundOut::Voice music_voice_ = SoundOut::NO_VOICE;
};

template <typename T>
T Game::setting(std::string_view key, const T& fallback) const {
    const auto it = settings_.find(key);
    if (it == settings_.end()) return fallback;
    const OrderedJson& v = *it;
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return v.is_string() ? T(v.template get_ref<const std::string&>()) : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean() ? v.template get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // A lone number converts between the two JSON kinds in place.
        return v.is_number() ? jnumber<T>(Json(v), fallback) : fallback;
    } else {
        return jget<T>(Json::object({{std::string(key), Json(v)}}), key, fallback);
    }
}

}  // namespace tarvenza
