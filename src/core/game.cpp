/*
 * Keeps the player's settings, career, daily bests and lifetime totals as JSON records in memory
 * and applies the game's rules to them. start() loads the records, fills in what a new player
 * lacks and saves; later calls that change a record save it at once and then emit a signal where
 * others must react. Purchases share one path: check first, pay through spend(), record what was
 * bought, save. Runs are judged by CareerRules, while sound, keys, clock and vibration are
 * optional parts of the setup and are skipped or replaced when unset.
 */
#include "core/game.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <system_error>

#include "content/content.h"
#include "core/race_actions.h"
#include "platform/base/saturating.h"

namespace tarvenza {

namespace {

constexpr std::string_view LIVERY_NO_STRIPE = "none";
constexpr std::string_view STRIPE_ITEM = "stripe:";

bool is_locale(std::string_view code) {
    return std::find(Game::LOCALES.begin(), Game::LOCALES.end(), code) != Game::LOCALES.end();
}

// Effect names come from code, but a name only ever picks a file inside audio/.
bool valid_sound_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The lists come from a save file and may hold anything: entries that are not text are passed
// over, and a value that is no list contains nothing.
template <class List>
bool contains_text(const List& list, std::string_view text) {
    return list.is_array() && std::any_of(list.begin(), list.end(), [&](const auto& v) {
               return v.is_string() && v.template get_ref<const std::string&>() == text;
           });
}

// Saved lists of indices may come back as reals.
template <class List>
bool contains_index(const List& list, int index) {
    return list.is_array() && std::any_of(list.begin(), list.end(), [&](const auto& v) {
               return v.is_number() && v.template get<double>() == index;
           });
}

// A car's race number becomes its default livery number only when it is a whole number.
std::string default_number(const Json& car_def) {
    const Json number = jget<Json>(car_def, "number", Json());
    if (number.is_number_integer()) return std::to_string(number.get<std::int64_t>());
    if (!number.is_string()) return "";
    const std::string& text = number.get_ref<const std::string&>();
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text is kept as written, so "07" stays "07"; "7a" leaves a rest and gives an empty
    // number.
    return ec == std::errc{} && end == text.data() + text.size() ? text : "";
}

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Two letters A-Z: the only form of country the profile and the service know.
bool valid_country(std::string_view code) {
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

Game::Game(const Content& content, GameSetup setup)
    : content_(content),
      setup_(std::move(setup)),
      files_(setup_.data_dir, !setup_.test_mode, setup_.before_replace, setup_.clock),
      translations_(setup_.locale_dir) {}

// "character" has no entry here, and its absence counts: needs_onboarding() looks for the key
// itself.
OrderedJson Game::default_settings() {
    OrderedJson s = OrderedJson::object();
    s["locale"] = "";
    s["music"] = 0.5;
    s["sfx"] = 0.9;
    s["coins"] = 0;
    s["welcome"] = false;
    s["car"] = "rally";
    s["owned_cars"] = OrderedJson::array({"rally"});
    s["paint"] = OrderedJson::object();
    s["owned_paints"] = OrderedJson::object();
    s["upgrades"] = OrderedJson::object();
    s["player_name"] = "";
    s["player_id"] = "";
    s["vibrate"] = true;
    s["token"] = "";
    s["country"] = "";
    s["account"] = false;
    s["has_password"] = false;
    s["owned_items"] = OrderedJson::array();
    s["consent"] = OrderedJson::object();
    s["onboarded"] = false;
    s["email"] = "";
    return s;
}

// ---- Start and files ------------------------------------------------------------------

void Game::start() {
    // The order matters. Loading comes before every step that reads a setting, or a returning
    // player would get a new id and a second welcome gift. make_player() only changes memory; on a
    // first launch the save in grant_welcome() stores its id and name.
    bind_actions();
    if (!setup_.test_mode) load_all();
    make_player();
    apply_locale();
    apply_volumes();
    grant_welcome();
    fill_country();
    lay_out_career_files();
}

void Game::bind_actions() {
    if (!setup_.keys) return;
    for (const RaceAction& a : RACE_ACTIONS) {
        setup_.keys->add_action(a.action, ACTION_DEAD_ZONE);
        for (const std::string_view key : a.keys)
            if (!key.empty()) setup_.keys->bind_key(a.action, key);
        for (const std::string_view control : a.pad)
            if (!control.empty()) setup_.keys->bind_pad(a.action, control);
    }
}

void Game::make_player() {
    if (!setting("player_id", "").empty()) return;
    const auto id = random_u32() ^ static_cast<std::uint32_t>(now());
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(id));
    settings_["player_id"] = text;
    std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(random_u32() % 10000));
    settings_["player_name"] = std::string("Piloto ") + text;
}

// A first launch writes the career files too, at their starting values, so the player's folder
// holds every save file from the start. Records that loaded are written back unchanged.
void Game::lay_out_career_files() {
    if (setup_.test_mode) return;
    std::error_code ec;
    for (const std::string_view name : {SaveFiles::CAREER, SaveFiles::DAILY, SaveFiles::STATS}) {
        // One missing file is enough, since save_career() writes all three. With ec, exists()
        // reports an error as false instead of throwing, so a path that cannot be checked also
        // leads to a save.
        if (!std::filesystem::exists(files_.path(name), ec)) {
            save_career();
            return;
        }
    }
}

void Game::grant_welcome() {
    if (setting<bool>("welcome", false)) return;
    // Added to the coins already held and stored in the same save as the flag, so the gift is not
    // given again.
    settings_["coins"] = add_sat<std::int64_t>(coins(), WELCOME_COINS);
    settings_["welcome"] = true;
    save_settings();
}

// Saved at once, so the country of the first launch is the one every later launch keeps. A
// stored country of any other form than two letters is no country, and is found again.
void Game::fill_country() {
    if (valid_country(setting("country", ""))) return;
    settings_["country"] = detect_country(setup_.system_locale);
    save_settings();
}

std::uint32_t Game::random_u32() const {
    if (setup_.random) return setup_.random();
    std::random_device device;
    return device();
}

// Seconds since 1970 in UTC. New ids, today() and now_utc() all take the time from here, so a
// clock in the setup controls them together.
std::int64_t Game::now() const {
    if (setup_.clock) return setup_.clock();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void Game::load_all() {
    if (const auto stored = files_.load_profile()) {
        // Two passes: settings already known take their stored value in place, then keys found
        // only in the file are added, so they are kept at the next save. Types are not checked
        // here; dictionary() and list() replace a wrongly typed value when it is about to be
        // written.
        for (auto& [key, value] : settings_.items())
            if (const auto it = stored->find(key); it != stored->end()) value = *it;
        for (const auto& [key, value] : stored->items())
            if (!settings_.contains(key)) settings_[key] = value;
    }
    for (const auto& [name, record] :
         {std::pair{SaveFiles::CAREER, &career_}, std::pair{SaveFiles::DAILY, &daily_best_},
          std::pair{SaveFiles::STATS, &totals_}})
        if (auto loaded = files_.load_object(name)) *record = std::move(*loaded);
}

void Game::save_settings() { files_.save_profile(Json(settings_)); }

void Game::save_career() {
    files_.save_object(SaveFiles::CAREER, career_);
    files_.save_object(SaveFiles::DAILY, daily_best_);
    files_.save_object(SaveFiles::STATS, totals_);
}

// Gives a place in settings_ to write to, first turning a missing or wrongly typed value into an
// empty object, so adding a key cannot fail on it. Use the reference before anything adds a key to
// settings_, since that may move its values.
OrderedJson& Game::dictionary(std::string_view key) {
    OrderedJson& value = settings_[std::string(key)];
    if (!value.is_object()) value = OrderedJson::object();
    return value;
}

OrderedJson& Game::list(std::string_view key) {
    OrderedJson& value = settings_[std::string(key)];
    if (!value.is_array()) value = OrderedJson::array();
    return value;
}

// ---- Coins and purchases --------------------------------------------------------------

std::int64_t Game::coins() const { return setting<std::int64_t>("coins", 0); }

void Game::add_coins(std::int64_t amount) {
    settings_["coins"] = add_sat(coins(), amount);
    save_settings();
    coins_changed.emit();
}

bool Game::spend(std::int64_t amount) {
    // A negative amount would raise the balance, so it is refused. The exact balance may be spent,
    // leaving 0. On false nothing has changed, which lets the buy methods return at once.
    if (amount < 0 || coins() < amount) return false;
    settings_["coins"] = coins() - amount;
    save_settings();
    coins_changed.emit();
    return true;
}

Json Game::avatar() const {
    return content_.characters().current(preview_, setting<Json>("character", Json::object()));
}

// An address in the setup wins even when it is empty; only without one does an empty setting give
// way to SERVICE_URL. Trailing slashes are cut, so "host//" and "host" give the same result.
std::string Game::service_url() const {
    std::string url = setup_.service_url.value_or(setting("service_url", ""));
    if (url.empty() && !setup_.service_url) url = SERVICE_URL;
    while (url.ends_with('/')) url.pop_back();
    return url;
}

std::string Game::site_url() const {
    const std::string url = setting("site_url", "");
    return url.empty() ? std::string(SITE_URL) : url;
}

std::string Game::car() const { return setting("car", "rally"); }

bool Game::owns_car(std::string_view car_id) const {
    const auto it = settings_.find("owned_cars");
    return it != settings_.end() && contains_text(*it, car_id);
}

bool Game::buy_car(std::string_view car_id) {
    // Owning the car already is a success that costs nothing and leaves the chosen car as it is.
    if (owns_car(car_id)) return true;
    // Only a registered car with a price can be bought: the registry's fallback car would
    // otherwise be charged for an id that names nothing.
    const Json* def = content_.cars().find(car_id);
    if (!def || !jget<Json>(*def, "price", Json()).is_number()) return false;
    if (!spend(jget<std::int64_t>(*def, "price", 0))) return false;
    list("owned_cars").push_back(std::string(car_id));
    settings_["car"] = std::string(car_id);
    save_settings();
    return true;
}

UpgradeLevels Game::levels(std::string_view car_id) const {
    const Json upgrades = setting<Json>("upgrades", Json::object());
    return UpgradeLevels::from_json(jobject(upgrades, car_id));
}

bool Game::buy_upgrade(std::string_view car_id, std::string_view category) {
    // The name is checked first because of() answers 1 for an unknown category, which would then
    // be charged and stored as a real one.
    if (std::find(Defs::CATS.begin(), Defs::CATS.end(), category) == Defs::CATS.end()) return false;
    const UpgradeLevels now = levels(car_id);
    const int level = now.of(category);
    if (level >= Defs::MAX_LEVEL) return false;
    if (!spend(Defs::upgrade_cost(content_, car_id, level))) return false;
    Json raised = now.to_json();
    raised[std::string(category)] = level + 1;
    dictionary("upgrades")[std::string(car_id)] = raised;
    save_settings();
    return true;
}

bool Game::owns_item(std::string_view key) const {
    const auto it = settings_.find("owned_items");
    return it != settings_.end() && contains_text(*it, key);
}

bool Game::buy_item(std::string_view key, std::int64_t price) {
    if (owns_item(key)) return true;
    if (!spend(price)) return false;
    list("owned_items").push_back(std::string(key));
    save_settings();
    // Sent once the item is in the saved list, so a listener finds it there; without a token
    // nothing is sent.
    if (!setting("token", "").empty()) items_to_upload.emit();
    return true;
}

int Game::paint_of(std::string_view car_id) const {
    return jget<int>(setting<Json>("paint", Json::object()), car_id, 0);
}

bool Game::owns_paint(std::string_view car_id, int index) const {
    if (index == 0) return true;
    const Json owned = setting<Json>("owned_paints", Json::object());
    return contains_index(jarray(owned, car_id), index);
}

// Buys and chooses in one call. Paint 2 costs 800 on a car that lacks it; calling again with an
// owned paint skips the payment and only changes the choice. Owned paints are kept per car, so
// another car pays again.
bool Game::buy_paint(std::string_view car_id, int index) {
    if (index < 0 || index >= static_cast<int>(Defs::PAINT_PRICE.size())) return false;
    if (!owns_paint(car_id, index)) {
        if (!spend(Defs::PAINT_PRICE[static_cast<std::size_t>(index)])) return false;
        OrderedJson& owned = dictionary("owned_paints")[std::string(car_id)];
        if (!owned.is_array()) owned = OrderedJson::array();
        owned.push_back(index);
    }
    dictionary("paint")[std::string(car_id)] = index;
    save_settings();
    return true;
}

Json Game::livery_of(std::string_view car_id) const {
    Json livery = jobject(setting<Json>("livery", Json::object()), car_id);
    // Only absent keys are filled: a number the player has emptied stays empty and does not return
    // to the car's own.
    if (!livery.contains("number")) livery["number"] = default_number(content_.car_def(car_id));
    if (!livery.contains("stripe")) livery["stripe"] = LIVERY_NO_STRIPE;
    if (!livery.contains("stripe_col")) livery["stripe_col"] = 0;
    return livery;
}

void Game::set_livery(std::string_view car_id, const Json& livery) {
    dictionary("livery")[std::string(car_id)] = livery;
    save_settings();
    if (is_registered()) liveries_to_upload.emit();
}

bool Game::owns_stripe(std::string_view stripe_id) const {
    const Json& stripe = content_.stripe(stripe_id);
    // A stripe without a price is free and needs no entry in owned_items.
    if (!stripe.contains("price")) return true;
    return owns_item(std::string(STRIPE_ITEM) + std::string(stripe_id));
}

bool Game::buy_stripe(std::string_view stripe_id) {
    if (owns_stripe(stripe_id)) return true;
    const Json price = jget<Json>(content_.stripe(stripe_id), "price", Json());
    if (!price.is_object() || !price.contains("coins")) return false;
    return buy_item(std::string(STRIPE_ITEM) + std::string(stripe_id),
                    jget<std::int64_t>(price, "coins", 0));
}

// ---- Career ---------------------------------------------------------------------------

bool Game::map_endless(std::string_view map_id) const {
    const MapEntry* row = content_.maps().find(map_id);
    return row && row->endless;
}

Json Game::star_rules(std::string_view map_id) const {
    // Empty for finite and unregistered maps: their stars are the flags stored in the entry. An
    // endless map gives its distances, from which the stars follow anew each time.
    if (!map_endless(map_id)) return Json::object();
    return {{"endless", true}, {"stars", jarray(content_.map_data(map_id), "stars")}};
}

Stars Game::stars_of(std::string_view map_id) const {
    return CareerRules::stars(jobject(career_, map_id), star_rules(map_id));
}

int Game::total_stars() const {
    // Goes through the stored entries, not the registered maps, so stars earned on a finite map
    // still count after its pack is gone.
    int total = 0;
    for (const auto& [map_id, entry] : career_.items())
        total += CareerRules::count(CareerRules::stars(entry, star_rules(map_id)));
    return total;
}

int Game::unlock_stars(std::string_view map_id) const {
    return jget<int>(content_.map_data(map_id), "unlock_stars", 0);
}

bool Game::map_unlocked(std::string_view map_id) const {
    return total_stars() >= unlock_stars(map_id);
}

Json Game::best_of(std::string_view map_id) const { return jobject(career_, map_id); }

RunResult Game::submit_run(std::string_view map_id, bool finished, double dist, double time,
                           int coins_run, bool trick_ok, const Json& objectives) {
    // A copy, empty for a first run. The rules compare the run with the old values in it and write
    // the new ones, and the result goes back under the map's id below.
    Json entry = jobject(career_, map_id);
    const RunResult result =
        map_endless(map_id) ? CareerRules::submit_endless(entry, star_rules(map_id), dist)
                            : CareerRules::submit_finite(
                                  entry, objectives, {finished, dist, time, coins_run, trick_ok});
    career_[std::string(map_id)] = std::move(entry);
    save_career();
    return result;
}

void Game::submit_daily(const std::string& date, double dist, double time, bool finished) {
    if (!CareerRules::beats_daily(jobject(daily_best_, date), dist, time, finished)) return;
    daily_best_[date] = CareerRules::daily_entry(dist, time, finished);
    save_career();
    // Emitted after the save; a test mode keeps the result in memory and posts nothing.
    if (!setup_.test_mode) daily_to_post.emit(date, dist, time, finished);
}

void Game::add_totals(const RunStats& run, const std::optional<RunStats>& counted) {
    CareerRules::add_totals(totals_, run, counted);
    save_career();
}

bool Game::needs_consent() const {
    const Json consent = setting<Json>("consent", Json());
    if (!consent.is_object() || !jget<bool>(consent, "terms", false)) return true;
    const Json version = jget<Json>(consent, "version", Json());
    // A version saved as a number is compared by its JSON text, so 3 equals "3"; a missing one
    // becomes "null". Any text but LEGAL_VERSION asks for consent again, even when the terms were
    // accepted before.
    const std::string text = version.is_string() ? version.get<std::string>() : version.dump();
    return text != LEGAL_VERSION;
}

bool Game::needs_onboarding() const {
    if (setup_.test_mode) return false;
    return needs_consent() || !settings_.contains("character") ||
           !setting<bool>("onboarded", false);
}

bool Game::is_registered() const {
    if (setting("token", "").empty()) return false;
    return setting<bool>("has_password", false) || !setting("email", "").empty();
}

// ---- Language -------------------------------------------------------------------------

void Game::apply_locale() {
    std::string code = setting("locale", "");
    // Empty means follow the system. The language found is not written to the setting, so a change
    // of system language shows at the next start.
    if (code.empty()) {
        const std::string system = lower(setup_.system_locale.substr(0, 2));
        code = is_locale(system) ? system : std::string(Translations::FALLBACK);
    }
    translations_.set_locale(code);
}

void Game::set_locale(std::string_view code) {
    settings_["locale"] = std::string(code);
    apply_locale();
    save_settings();
}

std::string Game::locale() const { return translations_.language(); }

// ---- Sound and vibration --------------------------------------------------------------

double Game::volume_db(double volume) { return 20.0 * std::log10(std::max(volume, 0.0001)); }

// Setting the volumes also makes the two buses on the first call.
void Game::apply_volumes() {
    if (!setup_.sound) return;
    // On a scale of 20 * log10, 0.5 is about -6 dB. Volume 0 is raised to 0.0001 and gives -80 dB,
    // since the logarithm of 0 is minus infinity.
    setup_.sound->set_bus_volume_db(BUS_MUSIC, volume_db(setting<double>("music", 0.5)));
    setup_.sound->set_bus_volume_db(BUS_SFX, volume_db(setting<double>("sfx", 0.9)));
}

void Game::sfx(std::string_view name, double level_db, double pitch) {
    if (!setup_.sound || !valid_sound_name(name)) return;
    setup_.sound->play("audio/" + std::string(name) + ".wav", BUS_SFX, level_db, pitch, false);
}

void Game::music(bool on) {
    if (!setup_.sound) return;
    if (!on) {
        setup_.sound->stop(music_voice_);
        music_voice_ = SoundOut::NO_VOICE;
        return;
    }
    // One voice at a time: calling again while the music plays starts no second copy.
    if (setup_.sound->playing(music_voice_)) return;
    music_voice_ = setup_.sound->play("audio/music_menu.wav", BUS_MUSIC, MUSIC_LEVEL_DB, 1.0, true);
}

void Game::show_rewarded(std::string_view placement, std::function<void(bool)> done) {
    // With no ads the answer false comes at once, before this returns, so a caller waiting for it
    // is not left hanging.
    if (ads_)
        ads_->show_rewarded(placement, std::move(done));
    else if (done)
        done(false);
}

void Game::vibrate(int ms) {
    if (setup_.vibrator && setting<bool>("vibrate", true)) setup_.vibrator(ms);
}

// ---- Texts of time, date and place ----------------------------------------------------

std::string Game::fmt_time(double seconds) {
    // Longer than a lifetime is no race time either (and would overflow the count).
    constexpr double LONGEST = 1e9;
    // Written as a negation so that NaN, for which each comparison here is false, gives the dashes
    // too.
    if (!(seconds > 0.0) || seconds > LONGEST) return "--:--.--";
    // Rounding once to whole hundredths lets it carry: 59.996 s is 6000 and prints 1:00.00, not
    // 0:60.00, and 83.456 s is 8346 and prints 1:23.46.
    const long long cs = std::llround(seconds * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", cs / 6000, (cs / 100) % 60, cs % 100);
    return text;
}

std::string Game::today() const {
    using namespace std::chrono;
    // The day in UTC, not local time. floor rounds down, so second 86399 is still 1970-01-01 and
    // 86400 is 1970-01-02.
    const year_month_day date{floor<days>(sys_seconds(seconds(now())))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string Game::now_utc() const {
    using namespace std::chrono;
    const sys_seconds at{seconds(now())};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    // What is left after midnight: 90061 seconds are one day and 01:01:01, giving
    // 1970-01-02T01:01:01.
    const hh_mm_ss time{at - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::string Game::detect_country(std::string_view system_locale) {
    // A POSIX locale may carry an encoding or a modifier ("fr_BE.UTF-8", "ca_ES@valencia").
    std::string text(system_locale.substr(0, system_locale.find_first_of(".@")));
    std::replace(text.begin(), text.end(), '-', '_');
    const std::size_t cut = text.find('_');
    const std::string language = text.substr(0, cut);
    if (cut != std::string::npos) {
        // For "en_US_POSIX" cut is 2 and the next underscore is at 5, so 5 - 2 - 1 = 2 letters,
        // "US". With no second underscore find() gives npos and the count is huge, which substr()
        // cuts at the end of the text.
        const std::string region = text.substr(cut + 1, text.find('_', cut + 1) - cut - 1);
        if (region.size() == 2 && ascii_letter(region[0]) && ascii_letter(region[1])) {
            std::string code = region;
            // valid_country() accepts capitals only; "pt_br" stored as "br" would be searched for
            // again at each launch.
            std::transform(code.begin(), code.end(), code.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            return code;
        }
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> BY_LANGUAGE = {
        {{"pt", "PT"}, {"fr", "FR"}, {"en", "GB"}, {"es", "ES"}, {"de", "DE"}, {"it", "IT"}}};
    for (const auto& [lang, country] : BY_LANGUAGE)
        if (language == lang) return std::string(country);
    // Each way out of here gives two capitals, so fill_country() stores a country it will accept
    // next time, even for an empty locale.
    return "PT";
}

}  // namespace tarvenza
