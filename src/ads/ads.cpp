/*
 * Loads and shows ads through a chain of callbacks: start() asks for consent, the answer leads to
 * start_library(), and its ready callback makes the first load requests. From then on request() is
 * the single way to a load, and a Slot goes from empty to loading to held and back to empty once
 * its ad is used. Plugin callbacks that use this object carry a LifetimeRef and check it before
 * touching a member, because an answer can come after the object is gone.
 */
#include "ads/ads.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

namespace tarvenza {

namespace {

const char* yes_no(bool v) { return v ? "true" : "false"; }

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

TimerOptions real_time(const Lifetime& lifetime) {
    return {.time = {.mode = TimeMode::Real}, .owner = lifetime.ref()};
}

}  // namespace

Ads::Ads(AdsSetup setup, Timers& timers) : setup_(std::move(setup)), timers_(timers) {
    std::printf("ADS native=%s test=%s\n", yes_no(native()), yes_no(test_mode()));
}

const char* Ads::name(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

std::string Ads::unit(AdKind kind) const {
    const bool inter = kind == AdKind::Interstitial;
    if (test_mode()) return std::string(inter ? TEST_INTERSTITIAL : TEST_REWARDED);
    return inter ? setup_.units.interstitial : setup_.units.rewarded;
}

void Ads::start() {
    if (started_ || !native() || setup_.test_modes) return;
    // Refused terms leave started_ false, so start() can be called again once they are accepted.
    // With no terms_accepted function set, the terms count as accepted.
    if (setup_.terms_accepted && !setup_.terms_accepted()) return;
    started_ = true;
    status_ = "consent";
    ConsentRequest request;
    if (test_mode()) {
        request.debug_eea = true;
        request.test_device = test_device();
    }
    const LifetimeRef alive = lifetime_.ref();
    setup_.plugin->update_consent(request, [this, alive](bool ok) {
        if (alive.alive()) after_consent_update(ok);
    });
}

void Ads::after_consent_update(bool ok) {
    AdPlugin& plugin = *setup_.plugin;
    std::printf("ADS consent status=%s\n", ok ? plugin.consent_status().c_str() : "unknown");
    // The form is a detour: a failed update, no consent needed or no form to show all lead
    // straight to the library, and so does a form that fails to load below.
    if (!ok || !plugin.consent_required() || !plugin.consent_form_available()) {
        start_library();
        return;
    }
    const LifetimeRef alive = lifetime_.ref();
    plugin.load_consent_form([this, alive](bool loaded) {
        if (!alive.alive()) return;
        if (!loaded) {
            start_library();
            return;
        }
        setup_.plugin->show_consent_form([this, alive] {
            if (alive.alive()) start_library();
        });
    });
}

void Ads::start_library() {
    if (library_started_) return;
    library_started_ = true;
    status_ = "init";
    const LifetimeRef alive = lifetime_.ref();
    setup_.plugin->initialise(MAX_RATING, [this, alive] {
        if (!alive.alive()) return;
        sdk_ready_ = true;
        if (remote_on_) status_ = "ready";
        std::printf("ADS sdk ready\n");
        request(AdKind::Interstitial);
        request(AdKind::Rewarded);
        state_changed.emit();
    });
}

void Ads::set_remote(bool on) {
    remote_on_ = on;
    // Switching on rewrites the status only when it was "disabled", so a call during start-up
    // keeps "consent" or "init". An ad already held stays in its slot while the switch is off.
    if (!on)
        status_ = "disabled";
    else if (status_ == "disabled")
        status_ = sdk_ready_ ? "ready" : (started_ ? "init" : "off");
    if (on) {
        request(AdKind::Interstitial);
        request(AdKind::Rewarded);
    }
    state_changed.emit();
}

void Ads::request(AdKind kind) {
    Slot& s = slot(kind);
    // One load at a time and one held ad per kind: this check lets callers ask whenever they like,
    // and a surplus call does nothing.
    if (!enabled() || !sdk_ready_ || s.loading || s.held) return;
    // Set before load(), because a plugin that answers from inside the call clears it again; set
    // afterwards it would stay true and block this kind's later loads.
    s.loading = true;
    const AdRequest request{.non_personalised = !(setup_.personalised && setup_.personalised())};
    const LifetimeRef alive = lifetime_.ref();
    setup_.plugin->load(
        kind, unit(kind), request,
        [this, alive, kind](AdHandle ad) {
            if (alive.alive()) loaded(kind, ad);
        },
        [this, alive, kind](const std::string& message) {
            if (alive.alive()) load_failed(kind, message);
        });
}

void Ads::loaded(AdKind kind, AdHandle ad) {
    Slot& s = slot(kind);
    s.loading = false;
    s.retries = 0;
    s.held = ad;
    std::printf("ADS %s loaded\n", name(kind));
    if (kind == AdKind::Rewarded) state_changed.emit();
}

void Ads::load_failed(AdKind kind, const std::string& message) {
    Slot& s = slot(kind);
    s.loading = false;
    ++s.retries;
    std::printf("ADS %s failed to load: %s\n", name(kind), message.c_str());
    // The wait is 20 s after the first failure, 40 s after the second and stays at 300 s from the
    // fifteenth on; loaded() resets the count.
    const double wait = std::min(RETRY_MAX_S, RETRY_STEP_S * s.retries);
    timers_.after(
        wait, [this, kind] { request(kind); }, real_time(lifetime_));
}

bool Ads::run_ended() {
    ++runs_;
    if (!enabled()) return false;
    // The start value of last_interstitial_ms_ puts the first gap far over the limit: at 60,000 ms
    // it is (60,000 + 10,000,000) / 1000 = 10,060 s, so the first ad waits only for the run count.
    const double gap_s = (setup_.now_ms() - last_interstitial_ms_) / 1000.0;
    // Both limits must be met. With 3 runs but a 100 s gap runs_ is kept, so the next run to end
    // after 150 s can show the ad.
    if (!fast_marker() && (runs_ < EVERY_RUNS || gap_s < MIN_GAP_S)) {
        request(AdKind::Interstitial);
        return false;
    }
    if (!interstitial_.held) {
        request(AdKind::Interstitial);
        return false;
    }
    runs_ = 0;
    last_interstitial_ms_ = setup_.now_ms();
    show_interstitial();
    return true;
}

// Needs a held ad. It stays in the slot while on screen, which keeps request() from loading
// another until interstitial_over().
void Ads::show_interstitial() {
    const AdHandle ad = *interstitial_.held;
    const LifetimeRef alive = lifetime_.ref();
    AdShowCallbacks callbacks;
    callbacks.shown = [] { std::printf("ADS interstitial showed\n"); };
    callbacks.dismissed = [this, alive] {
        if (!alive.alive()) return;
        std::printf("ADS interstitial dismissed\n");
        interstitial_over();
    };
    callbacks.failed = [this, alive](const std::string& message) {
        if (!alive.alive()) return;
        std::printf("ADS interstitial failed to show: %s\n", message.c_str());
        interstitial_over();
    };
    setup_.plugin->show(ad, std::move(callbacks));
}

void Ads::interstitial_over() {
    if (interstitial_.held) setup_.plugin->destroy(*interstitial_.held);
    interstitial_.held.reset();
    request(AdKind::Interstitial);
}

bool Ads::rewarded_ready() const { return enabled() && rewarded_.held.has_value(); }

void Ads::show_rewarded(std::string_view placement, std::function<void(bool earned)> done) {
    if (!enabled() || !rewarded_.held) {
        request(AdKind::Rewarded);
        if (done) done(false);
        return;
    }
    const AdHandle ad = *rewarded_.held;
    // Emptied before the show, so rewarded_ready() is false at once and this ad cannot be shown
    // twice; finish keeps the handle to destroy it.
    rewarded_.held.reset();
    // The player may dismiss, fail and be rewarded in any order; the callback runs once.
    struct Showing {
        bool earned = false;
        bool finished = false;
        std::string placement;
        std::function<void(bool)> done;
    };
    auto showing = std::make_shared<Showing>();
    showing->placement = std::string(placement);
    showing->done = std::move(done);
    const LifetimeRef alive = lifetime_.ref();
    auto finish = [this, alive, ad, showing] {
        if (showing->finished || !alive.alive()) return;
        showing->finished = true;
        setup_.plugin->destroy(ad);
        request(AdKind::Rewarded);
        state_changed.emit();
        std::printf("ADS rewarded %s granted=%s\n", showing->placement.c_str(),
                    yes_no(showing->earned));
        if (showing->done) showing->done(showing->earned);
    };
    AdShowCallbacks callbacks;
    callbacks.shown = [showing] {
        std::printf("ADS rewarded showed %s\n", showing->placement.c_str());
    };
    callbacks.rewarded = [showing](int amount) {
        std::printf("ADS reward earned %d\n", amount);
        showing->earned = true;
    };
    callbacks.dismissed = [this, alive, finish] {
        // A reward may follow the dismissal, so the answer waits 0.5 s: dismissed at 0 s and
        // rewarded at 0.2 s still ends in done(true).
        if (alive.alive()) timers_.after(REWARD_SETTLE_S, finish, real_time(lifetime_));
    };
    callbacks.failed = [finish](const std::string& message) {
        std::printf("ADS rewarded failed to show: %s\n", message.c_str());
        finish();
    };
    setup_.plugin->show(ad, std::move(callbacks));
}

bool Ads::privacy_options_required() const {
    return native() && setup_.plugin->privacy_options_required();
}

void Ads::show_privacy_options() {
    if (native()) setup_.plugin->show_privacy_options();
}

bool Ads::fast_marker() const {
    return test_mode() && !setup_.data_dir.empty() &&
           std::filesystem::exists(setup_.data_dir / "ads_fast.txt");
}

std::string Ads::test_device() const {
    if (setup_.data_dir.empty()) return {};
    std::ifstream in(setup_.data_dir / "ads_test_device.txt");
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return trimmed(text.str());
}

}  // namespace tarvenza
