#pragma once
// The full-screen ads of the phone build: an interstitial between runs at a limited cadence and
// a rewarded ad the player may choose to watch. Everything goes through the advertising plugin,
// which only the phone build has; everywhere else the ads are off and nothing here runs.
//
// Start-up runs the network's consent step, starts its library and keeps one ad of each kind
// loaded, retrying failed loads after a growing delay.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ad_plugin.h"
#include "platform/base/lifetime.h"
#include "platform/base/signal.h"
#include "platform/base/timers.h"

namespace tarvenza {

// The ad network's application and unit ids: build settings of the release build.
struct AdUnits {
    std::string app_id;
    std::string interstitial;
    std::string rewarded;
};

struct AdsSetup {
    AdPlugin* plugin = nullptr;      // none: the ads are off
    bool debug_build = false;        // the network's test units, the marker files
    bool test_modes = false;         // the command-line test modes: never an ad
    std::filesystem::path data_dir;  // where the debug marker files are read
    AdUnits units;
    // Whether the player's consent allows personalised ads; read at every request.
    std::function<bool()> personalised;
    // Whether the player has accepted the game's own terms; before that nothing starts.
    std::function<bool()> terms_accepted;
    std::function<double()> now_ms;  // milliseconds since the game started
};

class Ads {
public:
    static constexpr int EVERY_RUNS = 3;
    static constexpr double MIN_GAP_S = 150.0;
    static constexpr double RETRY_STEP_S = 20.0;
    static constexpr double RETRY_MAX_S = 300.0;
    static constexpr double REWARD_SETTLE_S = 0.5;  // after a rewarded ad is dismissed
    static constexpr std::string_view MAX_RATING = "PG";
    // The network's published test units, used by every debug build.
    static constexpr std::string_view TEST_INTERSTITIAL = "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view TEST_REWARDED = "ca-app-pub-3940256099942544/5224354917";

    Ads(AdsSetup setup, Timers& timers);
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    bool native() const { return setup_.plugin != nullptr; }
    bool test_mode() const { return setup_.debug_build; }
    bool enabled() const { return native() && remote_on_ && !setup_.test_modes; }
    std::string unit(AdKind kind) const;
    const std::string& status() const { return status_; }
    bool sdk_ready() const { return sdk_ready_; }
    bool started() const { return started_; }

    // The consent step, then the library; once per process, and only once the terms are
    // accepted.
    void start();
    // The shop's switch: off stops every load and show until it is switched on again.
    void set_remote(bool on);
    // Counts a run; true when an interstitial was shown.
    bool run_ended();
    bool rewarded_ready() const;
    void show_rewarded(std::string_view placement, std::function<void(bool earned)> done);
    bool privacy_options_required() const;
    void show_privacy_options();

    Signal<> state_changed;

private:
    struct Slot {
        std::optional<AdHandle> held;
        bool loading = false;
        int retries = 0;
    };

    Slot& slot(AdKind kind) { return kind == AdKind::Interstitial ? interstitial_ : rewarded_; }
    static const char* name(AdKind kind);
    void after_consent_update(bool ok);
    void start_library();
    void request(AdKind kind);
    void loaded(AdKind kind, AdHandle ad);
    void load_failed(AdKind kind, const std::string& message);
    void show_interstitial();
    void interstitial_over();
    bool fast_marker() const;
    std::string test_device() const;

    AdsSetup setup_;
    Timers& timers_;
    bool started_ = false;
    bool library_started_ = false;
    bool sdk_ready_ = false;
    bool remote_on_ = true;
    std::string status_ = "off";
    Slot interstitial_;
    Slot rewarded_;
    int runs_ = 0;
    double last_interstitial_ms_ = -10'000'000.0;
    Lifetime lifetime_;
};

}  // namespace tarvenza
