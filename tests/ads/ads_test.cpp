// The ads' cadence, consent, retries and rewarded flow against a scripted plugin, and the race's
// offers with and without one.
#include "ads/ads.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/race_ads.h"

namespace tarvenza {
namespace {

// A plugin whose consent and library answer at once and whose ads load when the test says.
class ScriptedPlugin : public AdPlugin {
public:
    // One load request held back with both of its callbacks, so that a test decides when it ends
    // and how.
    struct Load {
        AdKind kind;
        std::string unit;
        AdRequest request;
        std::function<void(AdHandle)> loaded;
        std::function<void(const std::string&)> failed;
    };

    // Answers inside the call, as initialise does, so a start() that gets through has its loads
    // waiting in the plugin by the time it returns.
    void update_consent(const ConsentRequest& r, std::function<void(bool)> done) override {
        consent_requests.push_back(r);
        done(true);
    }
    std::string consent_status() const override { return "obtained"; }
    bool consent_required() const override { return false; }
    bool consent_form_available() const override { return false; }
    void load_consent_form(std::function<void(bool)> loaded) override { loaded(false); }
    void show_consent_form(std::function<void()> dismissed) override { dismissed(); }
    bool privacy_options_required() const override { return false; }
    void show_privacy_options() override {}
    void initialise(std::string_view rating, std::function<void()> done) override {
        this->rating = std::string(rating);
        done();
    }
    void load(AdKind kind, std::string_view unit, const AdRequest& request,
              std::function<void(AdHandle)> loaded,
              std::function<void(const std::string&)> failed) override {
        loads.push_back({kind, std::string(unit), request, std::move(loaded), std::move(failed)});
    }
    // Reports the ad as shown at once but keeps the callbacks in showing; the test then plays the
    // reward, the dismissal or the failure itself through them.
    void show(AdHandle ad, AdShowCallbacks callbacks) override {
        shown.push_back(ad);
        showing = std::move(callbacks);
        if (showing.shown) showing.shown();
    }
    void destroy(AdHandle ad) override { destroyed.push_back(ad); }

    // Delivers the oldest pending load of a kind.
    bool deliver(AdKind kind, bool ok = true) {
        for (auto it = loads.begin(); it != loads.end(); ++it) {
            if (it->kind != kind) continue;
            // Moved out and erased before the callback runs: a callback that asks for another ad
            // calls load(), whose push_back could invalidate the iterator and the entry it points
            // to.
            Load load = std::move(*it);
            loads.erase(it);
            if (ok)
                load.loaded(next_handle++);
            else
                load.failed("no fill");
            return true;
        }
        return false;
    }
    // Counts the loads still unanswered; a delivered or failed one has already left the list.
    int pending(AdKind kind) const {
        int n = 0;
        for (const Load& l : loads) n += l.kind == kind;
        return n;
    }

    std::vector<ConsentRequest> consent_requests;
    std::string rating;
    std::vector<Load> loads;
    std::vector<AdHandle> shown;
    std::vector<AdHandle> destroyed;
    AdShowCallbacks showing;
    AdHandle next_handle = 1;
};

class AdsTest : public ::testing::Test {
protected:
    // Replaces the Ads object in place, so a reference from an earlier call is dead after the next
    // one. The setup's lambdas read the fixture's members when they are called, which lets a test
    // change consent, terms or the clock after construction.
    Ads& make(bool with_plugin = true, bool debug = false) {
        AdsSetup setup;
        setup.plugin = with_plugin ? &plugin : nullptr;
        setup.debug_build = debug;
        setup.units = {"app", "unit-inter", "unit-reward"};
        setup.personalised = [this] { return personalised; };
        setup.terms_accepted = [this] { return terms; };
        setup.now_ms = [this] { return now_s * 1000.0; };
        ads.emplace(std::move(setup), timers);
        return *ads;
    }
    // Real time passing, for the retry and settle timers.
    void pass(double seconds) {
        // The clock moves before the timers run, so a callback fired by this step already reads
        // the new time.
        now_s += seconds;
        timers.update({.real = seconds, .game = seconds});
    }
    // Ads as most tests need them: started, with one interstitial and one rewarded ad loaded. Both
    // loads exist by then because the plugin answers consent and initialisation at once.
    Ads& ready() {
        Ads& a = make();
        a.start();
        plugin.deliver(AdKind::Interstitial);
        plugin.deliver(AdKind::Rewarded);
        return a;
    }

    // Declared before ads, like the timers, and so destroyed after it: the Ads object holds a
    // pointer to the plugin.
    ScriptedPlugin plugin;
    Timers timers;
    std::optional<Ads> ads;
    bool personalised = false;
    bool terms = true;
    double now_s = 0.0;
};

TEST_F(AdsTest, NothingStartsBeforeTheTermsAreAccepted) {
    terms = false;
    Ads& a = make();
    a.start();
    EXPECT_FALSE(a.started());
    EXPECT_TRUE(plugin.consent_requests.empty());
    terms = true;
    // The refused start must leave nothing behind that blocks this second one.
    a.start();
    EXPECT_TRUE(a.sdk_ready());
    EXPECT_EQ(a.status(), "ready");
    EXPECT_EQ(plugin.rating, "PG");
    EXPECT_EQ(plugin.pending(AdKind::Interstitial), 1);
    EXPECT_EQ(plugin.pending(AdKind::Rewarded), 1);
}

TEST_F(AdsTest, TheFirstInterstitialComesOnTheThirdRunThenEveryThreeRunsAndTwoAndAHalfMinutes) {
    Ads& a = ready();
    EXPECT_FALSE(a.run_ended());
    EXPECT_FALSE(a.run_ended());
    EXPECT_TRUE(a.run_ended());  // the first gap counts as long
    plugin.showing.dismissed();
    EXPECT_EQ(plugin.destroyed.size(), 1u);
    ASSERT_TRUE(plugin.deliver(AdKind::Interstitial));  // the next one was asked for at once

    // Both conditions have to hold. Five runs after 10 s are enough runs but too short a gap; 141
    // s more make 151 s, just over the 150 s limit, and the next run shows the ad.
    pass(10.0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(a.run_ended()) << "run " << i;  // gap too short
    pass(141.0);
    EXPECT_TRUE(a.run_ended());  // many runs, and now 151 s
    plugin.showing.dismissed();
    plugin.deliver(AdKind::Interstitial);
    // The reverse case: the gap is long enough from the start, and the run count, which began
    // again with the last ad, holds the ad back until the third run.
    pass(200.0);
    EXPECT_FALSE(a.run_ended());  // a long gap, but only one run
    EXPECT_FALSE(a.run_ended());
    EXPECT_TRUE(a.run_ended());
}

TEST_F(AdsTest, ARunWithoutALoadedInterstitialAsksForOneAndTheNextRunShowsIt) {
    Ads& a = make();
    a.start();  // the interstitial's load is still in flight
    a.run_ended();
    a.run_ended();
    // The third run is due but has nothing to show. It must not use up the turn, so the fourth run
    // shows the ad as soon as one is loaded, without waiting for three more.
    EXPECT_FALSE(a.run_ended());
    EXPECT_EQ(plugin.pending(AdKind::Interstitial), 1);  // no second load while one flies
    plugin.deliver(AdKind::Interstitial);
    EXPECT_TRUE(a.run_ended());
}

TEST_F(AdsTest, TheShopSwitchTurnsEverythingOff) {
    Ads& a = ready();
    a.set_remote(false);
    EXPECT_EQ(a.status(), "disabled");
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(a.rewarded_ready());
    // These runs show nothing, yet they still count: after the switch comes back on, the very
    // first run is expected to show an ad.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(a.run_ended());
    // Both start at the opposite of the expected result, so a callback that never came, or came
    // with true, is noticed.
    bool called = false, earned = true;
    a.show_rewarded("double", [&](bool e) { called = true, earned = e; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(earned);
    EXPECT_TRUE(plugin.shown.empty());
    a.set_remote(true);
    EXPECT_EQ(a.status(), "ready");
    EXPECT_TRUE(a.run_ended());
}

TEST_F(AdsTest, RequestsAreNonPersonalisedUnlessThePlayerAllowedItAtTheTimeOfTheRequest) {
    Ads& a = make();
    a.start();
    ASSERT_EQ(plugin.loads.size(), 2u);
    EXPECT_TRUE(plugin.loads[0].request.non_personalised);
    plugin.deliver(AdKind::Rewarded);
    // Changed after start(), whose loads were already asked for as non-personalised. The failed
    // show below triggers a new request, and that one must carry the new choice.
    personalised = true;
    a.show_rewarded("double", {});
    plugin.showing.failed("gone");  // the next one is asked for at once
    ASSERT_EQ(plugin.pending(AdKind::Rewarded), 1);
    EXPECT_FALSE(plugin.loads.back().request.non_personalised);
}

TEST_F(AdsTest, FailedLoadsRetryAfterAGrowingDelayUpToFiveMinutes) {
    Ads& a = make();
    a.start();
    std::vector<double> waits;
    // The wait grows by 20 s per failure in the first three. At that rate the fifteenth reaches
    // 300 s, so the seventeenth would be 340 s without the cap.
    for (int attempt = 0; attempt < 17; ++attempt) {
        ASSERT_TRUE(plugin.deliver(AdKind::Rewarded, false));
        double waited = 0.0;
        // Steps one second at a time to measure the wait; the 1000 s limit ends the loop if no
        // retry comes.
        while (plugin.pending(AdKind::Rewarded) == 0 && waited < 1000.0) {
            pass(1.0);
            waited += 1.0;
        }
        waits.push_back(waited);
    }
    EXPECT_EQ(waits[0], 20.0);
    EXPECT_EQ(waits[1], 40.0);
    EXPECT_EQ(waits[2], 60.0);
    EXPECT_EQ(waits[16], 300.0);
    plugin.deliver(AdKind::Rewarded);
    EXPECT_TRUE(a.rewarded_ready());
}

TEST_F(AdsTest, ARewardedAdDismissedBeforeItsRewardCallsBackFalseHalfASecondLater) {
    struct Case {
        bool reward;
        bool expected;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // Assigned in place, so the plugin's address stays the same while the loads and records of
        // the previous case go. ready() then builds a new Ads object on it.
        plugin = ScriptedPlugin();
        Ads& a = ready();
        std::optional<bool> result;
        a.show_rewarded("continue", [&](bool earned) { result = earned; });
        EXPECT_FALSE(a.rewarded_ready());  // the slot empties as the ad is taken
        if (c.reward) plugin.showing.rewarded(1);
        plugin.showing.dismissed();
        // The result is held for half a second after the dismissal: not there at 0.4 s, there at
        // 0.6 s. The wait applies to an earned reward as well.
        pass(0.4);
        EXPECT_FALSE(result.has_value());
        pass(0.2);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(plugin.pending(AdKind::Rewarded), 1);  // the next one is on its way
    }
}

TEST_F(AdsTest, DebugBuildsUseTheNetworksTestUnits) {
    Ads& a = make(true, true);
    EXPECT_EQ(a.unit(AdKind::Interstitial), Ads::TEST_INTERSTITIAL);
    EXPECT_EQ(a.unit(AdKind::Rewarded), Ads::TEST_REWARDED);
    a.start();
    ASSERT_EQ(plugin.consent_requests.size(), 1u);
    EXPECT_TRUE(plugin.consent_requests[0].debug_eea);
    // The same fixture without the debug flag must return to the unit given in the setup.
    ads.reset();
    EXPECT_EQ(make().unit(AdKind::Rewarded), "unit-reward");
}

TEST_F(AdsTest, TheRacesOffersWithoutAPlugin) {
    Ads& a = make(false);
    RaceAds plain(a, false);
    EXPECT_FALSE(plain.available());
    std::optional<bool> result;
    plain.show_rewarded("double", [&](bool earned) { result = earned; });
    // The refusal comes within the call, with no timer involved, while the notice stays up until
    // update() has used up its time.
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_TRUE(plain.notice_showing());
    plain.update(2.3);
    EXPECT_FALSE(plain.notice_showing());

    RaceAds simulated(a, true);
    EXPECT_TRUE(simulated.available());
    result.reset();
    simulated.show_rewarded("continue", [&](bool earned) { result = earned; });
    EXPECT_TRUE(simulated.covering());
    std::vector<int> counts;
    // Read before each half-second step, with 3, 2.5, 2, 1.5, 1 and 0.5 s left, and rounded up to
    // whole seconds. The sixth step reaches 3 s, which ends the ad and grants the reward.
    for (int i = 0; i < 6; ++i) {
        counts.push_back(simulated.countdown());
        simulated.update(0.5);
    }
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_FALSE(simulated.covering());
}

TEST_F(AdsTest, TheRacesOffersWithAPluginPassTheAdOnOrSayNoneIsReady) {
    Ads& a = make();
    a.start();                // nothing loaded yet
    RaceAds offers(a, true);  // a plugin is there: no simulated ad
    EXPECT_TRUE(offers.available());
    std::optional<bool> result;
    offers.show_rewarded("double", [&](bool earned) { result = earned; });
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_TRUE(offers.notice_showing());
    EXPECT_FALSE(offers.covering());
    plugin.deliver(AdKind::Rewarded);
    // Cleared so that the false from the first offer cannot be taken for an answer to the second.
    result.reset();
    offers.show_rewarded("double", [&](bool earned) { result = earned; });
    EXPECT_EQ(plugin.shown.size(), 1u);
    plugin.showing.rewarded(1);
    plugin.showing.dismissed();
    // Exactly the settling time: the callback is due at 0.5 s, not after it.
    pass(0.5);
    EXPECT_EQ(result, std::optional<bool>(true));
}

}  // namespace
}  // namespace tarvenza
