// The consent screen: what accepting stores and saves, the refusal without the terms box (the
// beep, the red row that shakes, the tilting button), the hint and border as the terms box
// changes, input kept from what lies below, and frames of it in the four languages.
#include "ui/overlays/consent_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "screen_world.h"
#include "ui/kit/label.h"
#include "ui/kit/ui.h"
#include "ui/overlays/check_row.h"
#include "ui/overlays/legal_screen.h"

namespace tarvenza::test {
namespace {

// 2026-11-23 08:04:05 UTC.
constexpr std::int64_t ACCEPTED_AT = 1795421045;

// The profile keeps its keys in insertion order; the record is compared by its keys.
Json as_json(const OrderedJson& record) { return Json::parse(record.dump()); }

class ConsentScreenTest : public ScreenWorld {
protected:
    ConsentScreen& open(const UIContext& context) {
        auto& screen = tree.root().add(std::make_unique<ConsentScreen>(context));
        connection_ = screen.accepted.connect([this] { ++accepted; });
        run(0.1);
        return screen;
    }
    ConsentScreen& open() { return open(ui()); }

    // The rows in their order on screen: terms, analytics, ads.
    static std::vector<CheckRow*> rows(const Control& screen) { return all<CheckRow>(screen); }
    Button& continue_button(const Control& screen) {
        Button* b = button(screen, game().tr("BTN_CONTINUE"));
        EXPECT_NE(b, nullptr);
        return *b;
    }
    static const Label& hint(const Control& screen) {
        const Label* hint = screen.find_as<Label>(ConsentScreen::HINT);
        EXPECT_NE(hint, nullptr);
        return *hint;
    }
    int played(const std::string& name, double level_db) const {
        int n = 0;
        for (const auto& p : sound.played)
            if (p.path == "audio/" + name + ".wav" && p.level_db == level_db) ++n;
        return n;
    }

    int accepted = 0;

private:
    Connection connection_;
};

TEST_F(ConsentScreenTest, AcceptingStoresTheRecordWithTheOptionalBoxesAsTheyAre) {
    const struct {
        const char* name;
        bool analytics, ads;
    } cases[] = {
        {"terms only", false, false},
        {"with analytics", true, false},
        {"with ads", false, true},
        {"everything", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        GameSetup setup;
        setup.data_dir = data.path();
        setup.locale_dir = SOURCE_DIR / "locale";
        setup.system_locale = "en_US";
        setup.clock = [] { return ACCEPTED_AT; };
        Game saving(content(), setup);
        saving.start();
        ASSERT_TRUE(saving.needs_consent());
        const UIContext context{ui().font, ui().textures, ui().content, saving, tweens};

        ConsentScreen& screen = open(context);
        const auto r = rows(screen);
        ASSERT_EQ(r.size(), 3u);
        press(*r[0]);
        if (c.analytics) press(*r[1]);
        if (c.ads) press(*r[2]);
        accepted = 0;
        press(*button(screen, saving.tr("BTN_CONTINUE")));
        EXPECT_EQ(accepted, 1);

        const Json want = {{"terms", true},
                           {"privacy", true},
                           {"analytics", c.analytics},
                           {"ads_personalised", c.ads},
                           {"version", "2026-11-22"},
                           {"at", "2026-11-23T08:04:05"}};
        EXPECT_EQ(as_json(saving.settings()["consent"]), want);
        EXPECT_FALSE(saving.needs_consent());

        // On the disk, not only in memory: the next launch does not ask again.
        Game next_launch(content(), setup);
        next_launch.start();
        EXPECT_EQ(as_json(next_launch.settings()["consent"]), want);
        EXPECT_FALSE(next_launch.needs_consent());

        // A second press while it fades changes nothing, and then the screen is gone.
        press(*button(screen, saving.tr("BTN_CONTINUE")));
        EXPECT_EQ(accepted, 1);
        run(ConsentScreen::FADE_OUT + 0.05);
        EXPECT_TRUE(tree.root().children().empty());
    }
}

TEST_F(ConsentScreenTest, AnOlderLegalVersionAsksAgainWithEveryBoxUnchecked) {
    game().settings()["consent"] = {{"terms", true},           {"privacy", true},
                                    {"analytics", true},       {"ads_personalised", true},
                                    {"version", "2025-06-01"}, {"at", "2025-06-01T10:00:00"}};
    EXPECT_TRUE(game().needs_consent());
    const ConsentScreen& screen = open();
    for (const CheckRow* row : rows(screen)) EXPECT_FALSE(row->checked());
}

TEST_F(ConsentScreenTest, ContinuingWithoutTheTermsRefusesAndShakesTheTermsRow) {
    ConsentScreen& screen = open();
    CheckRow& terms = *rows(screen)[0];
    press(*rows(screen)[1]);  // an optional box alone is not enough
    Button& next = continue_button(screen);
    press(next);

    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(game().needs_consent());
    EXPECT_EQ(played("beep", -4.0), 1);
    EXPECT_TRUE(terms.error());
    EXPECT_EQ(terms.border_width(), 4.0);
    EXPECT_EQ(terms.border_color(), ConsentScreen::RED_BORDER);
    EXPECT_EQ(hint(screen).text(), "\u26a0  " + game().tr("CONSENT_HINT_ERR"));

    // Six swings of 14 px and back to rest, 0.05 s each; the button tilts both ways and
    // comes back upright.
    double widest = 0.0, tilt_max = 0.0, tilt_min = 0.0;
    for (int frame = 0; frame < 30; ++frame) {
        run(1.0 / 60.0);
        widest = std::max(widest, std::abs(terms.frame().position().x));
        tilt_max = std::max(tilt_max, next.rotation());
        tilt_min = std::min(tilt_min, next.rotation());
    }
    EXPECT_NEAR(widest, 14.0, 0.5);
    EXPECT_NEAR(tilt_max, 0.05, 0.005);
    EXPECT_NEAR(tilt_min, -0.05, 0.005);
    run(0.2);
    EXPECT_EQ(terms.frame().position().x, 0.0);
    EXPECT_EQ(next.rotation(), 0.0);
    EXPECT_TRUE(terms.error()) << "the mark stays until the box changes";
}

TEST_F(ConsentScreenTest, TheTermsBoxLightsTheButtonAndTurnsTheHintGreen) {
    ConsentScreen& screen = open();
    CheckRow& terms = *rows(screen)[0];
    Button& next = continue_button(screen);
    const BoxStyle greyed = next.current_style().box;
    const std::string prompt = "\u2610 \u279c \u2611  " + game().tr("CONSENT_HINT");

    EXPECT_EQ(hint(screen).text(), prompt);
    EXPECT_EQ(hint(screen).color(), UI::GOLD);
    EXPECT_EQ(terms.border_color(), UI::GOLD);
    EXPECT_FALSE(next.disabled()) << "a greyed button still explains itself when pressed";

    press(next);  // the error mark, then the box checked clears it
    press(terms);
    EXPECT_FALSE(terms.error());
    EXPECT_EQ(hint(screen).text(), "\u2611  " + game().tr("CONSENT_READY"));
    EXPECT_EQ(hint(screen).color(), UI::GREEN);
    EXPECT_EQ(terms.border_color(), UI::GREEN);
    EXPECT_EQ(terms.border_width(), ConsentScreen::TERMS_BORDER);
    EXPECT_NE(next.current_style().box, greyed);

    press(terms);
    EXPECT_EQ(hint(screen).text(), prompt);
    EXPECT_EQ(terms.border_color(), UI::GOLD);
    EXPECT_EQ(next.current_style().box, greyed);
}

TEST_F(ConsentScreenTest, EveryToggleClicksQuieterThanAButtonAndKeysToggleToo) {
    ConsentScreen& screen = open();
    for (CheckRow* row : rows(screen)) press(*row);
    EXPECT_EQ(played("click", -8.0), 3);
    for (const CheckRow* row : rows(screen)) EXPECT_TRUE(row->checked());

    CheckRow& ads = *rows(screen)[2];
    tree.focus(&ads, true);
    tree.handle(key(UiKey::Accept));
    EXPECT_FALSE(ads.checked());
    EXPECT_EQ(played("click", -8.0), 4);
}

TEST_F(ConsentScreenTest, NothingBelowTheScreenTakesAPressOrAKey) {
    int below = 0;
    auto& under = tree.root().add(UI::button(ui(), "BTN_PLAY", [&] { ++below; }));
    under.set_position({40.0, 40.0});
    tree.update(CANVAS);
    tree.focus(&under, true);
    const ConsentScreen& screen = open();
    click(under.global_bounds().center());
    tree.handle(key(UiKey::Accept));
    EXPECT_EQ(below, 0);

    // Keys and the gamepad walk the screen's own controls only: its two legal buttons, the
    // three boxes and continue.
    std::vector<const Control*> walked;
    for (int i = 0; i < 7; ++i) {
        tree.handle(key(UiKey::Tab));
        walked.push_back(tree.focused());
    }
    for (const Control* c : walked) {
        bool inside = false;
        for (const Control* p = c; p; p = p->parent()) inside = inside || p == &screen;
        EXPECT_TRUE(inside);
    }
    EXPECT_EQ(walked.front(), button(screen, game().tr("LEGAL_TERMS")));
    EXPECT_EQ(walked[6], walked[0]) << "six stops, then round again";
}

TEST_F(ConsentScreenTest, TheLegalButtonsOpenTheViewerOverTheScreen) {
    ConsentScreen& screen = open();
    press(*button(screen, game().tr("LEGAL_PRIVACY")));
    run(0.1);
    const auto viewers = all<LegalScreen>(screen);
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0]->document(), LegalDocument::Privacy);
    // The viewer covers the consent screen: a press on the boxes does not reach them.
    press(*rows(screen)[0]);
    EXPECT_FALSE(rows(screen)[0]->checked());
}

TEST_F(ConsentScreenTest, LooksFinishedInEveryLanguage) {
    for (const char* language : {"pt", "en", "fr", "es"}) {
        SCOPED_TRACE(language);
        game().set_locale(language);
        tree.root().clear_children();
        ConsentScreen& screen = open();
        frame(std::string("consent_") + language + ".png");
        // Everything inside the window, and every text inside its own frame.
        const Rect window{0, 0, CANVAS.x, CANVAS.y};
        for (const Control* c : all<Control>(screen)) {
            const Rect b = c->global_bounds();
            EXPECT_TRUE(b.x >= window.x && b.y >= window.y && b.x + b.w <= window.w &&
                        b.y + b.h <= window.h)
                << c->name();
        }
        for (const Button* b : all<Button>(screen))
            EXPECT_LE(b->minimum_size().x, b->size().x) << b->text();

        press(continue_button(screen));
        run(0.5);
        frame(std::string("consent_refused_") + language + ".png");
        press(*rows(screen)[0]);
        press(*rows(screen)[2]);
        run(0.5);
        frame(std::string("consent_ready_") + language + ".png");
    }
}

}  // namespace
}  // namespace tarvenza::test
