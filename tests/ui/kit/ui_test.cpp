// The kit's factories: numbers as the player reads them, button feedback, the coin pill and
// pictures by icon name.
#include "ui/kit/ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "kit_world.h"
#include "ui/kit/ui_fx.h"

namespace tarvenza::test {
namespace {

// Covers the functions that build the kit's labels, buttons, coin pills and icons, along with
// number formatting and colour shading. Widgets that need a place or a click are added to the tree
// and laid out by an update first, because the click is aimed at the centre of their bounds. The
// fixture records sounds and running tweens, which lets the tests check feedback that has no other
// visible result, including that there is none.
class UITest : public KitWorld {};

// Each number is checked in four locales, switched on the running game. The sign is no digit: -999
// gets no separator, while -1000 does.
TEST_F(UITest, FmtGroupsThousandsInTheCustomOfEachLanguage) {
    struct Case {
        std::int64_t n;
        const char* en;
        const char* es;
        const char* pt;
        const char* fr;
    };
    // The smallest value has no positive counterpart in 64 bits, so the formatter cannot simply
    // negate it to get its digits.
    constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {1234567, "1,234,567", "1,234,567", "1.234.567", "1 234 567"},
        {-1000, "-1,000", "-1,000", "-1.000", "-1 000"},
        {999, "999", "999", "999", "999"},
        {-999, "-999", "-999", "-999", "-999"},
        {0, "0", "0", "0", "0"},
        {1000, "1,000", "1,000", "1.000", "1 000"},
        {MAX, "9,223,372,036,854,775,807", "9,223,372,036,854,775,807", "9.223.372.036.854.775.807",
         "9 223 372 036 854 775 807"},
        {MIN, "-9,223,372,036,854,775,808", "-9,223,372,036,854,775,808",
         "-9.223.372.036.854.775.808", "-9 223 372 036 854 775 808"},
    };
    // Each language is paired with a pointer to its column in Case, so one loop reads the right
    // expected text for every locale.
    for (const auto& [language, column] :
         {std::pair{"en", &Case::en}, {"es", &Case::es}, {"pt", &Case::pt}, {"fr", &Case::fr}}) {
        game().set_locale(language);
        for (const Case& c : cases)
            EXPECT_EQ(UI::fmt(ui(), c.n), c.*column) << language << " " << c.n;
    }
}

// The callback notes how many sounds and tweens exist when it is called; both must be 1 already.
// The counters start at 0, so a callback that never runs fails the test too.
TEST_F(UITest, APressPlaysTheClickThenBouncesThenCallsBack) {
    std::size_t sounds_at_call = 0;
    std::size_t tweens_at_call = 0;
    auto& b = tree.root().add(UI::button(ui(), "BTN_PLAY", [&] {
        sounds_at_call = sound.played.size();
        tweens_at_call = tweens.size();
    }));
    tree.update(CANVAS);
    EXPECT_EQ(b.size(), (Vec2{240, 64})) << "at least the button's given size";
    click(b.global_bounds().center());
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0].path, "audio/click.wav");
    EXPECT_DOUBLE_EQ(sound.played[0].level_db, -6.0);
    EXPECT_EQ(sounds_at_call, 1u) << "the click comes before the callback";
    EXPECT_EQ(tweens_at_call, 1u) << "so does the bounce";

    // One step of exactly the shrinking time lands on the smallest scale, and a second one of the
    // growing time on full size.
    run(UIFx::PRESS_IN, UIFx::PRESS_IN);
    EXPECT_NEAR(b.scale().x, UIFx::PRESS_SCALE, 1e-9);
    EXPECT_EQ(b.pivot(), b.size() * 0.5);
    run(UIFx::PRESS_OUT, UIFx::PRESS_OUT);
    EXPECT_NEAR(b.scale().x, 1.0, 1e-9);
}

// Disabling has to stop the feedback as well as the callback, so all three are checked after the
// same click.
TEST_F(UITest, ADisabledKitButtonMakesNoSoundAndNoBounce) {
    int presses = 0;
    auto& b = tree.root().add(UI::gold_button(ui(), "BTN_PLAY", [&] { ++presses; }));
    b.set_disabled(true);
    tree.update(CANVAS);
    click(b.global_bounds().center());
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_EQ(tweens.size(), 0u);
}

// All four states derive from the one colour given: hover is lightened by 0.1, pressed darkened by
// 0.15 with a smaller shadow, disabled darkened by 0.45 with no shadow and half-transparent text.
TEST_F(UITest, ButtonStatesFollowTheirColour) {
    auto b = UI::button(ui(), "OK", {}, {.col = UI::GREEN});
    const ButtonStyles& s = b->styles();
    EXPECT_EQ(s.normal.box.bg, UI::GREEN);
    EXPECT_EQ(s.hover.box.bg, UI::lightened(UI::GREEN, 0.1f));
    EXPECT_EQ(s.pressed.box.bg, UI::darkened(UI::GREEN, 0.15f));
    EXPECT_LT(s.pressed.box.shadow, s.normal.box.shadow);
    EXPECT_EQ(s.disabled.box.bg, UI::darkened(UI::GREEN, 0.45f));
    EXPECT_EQ(s.disabled.box.shadow, 0.0);
    EXPECT_FLOAT_EQ(s.disabled.text_color.a, 0.5f);
    // Lightening moves each channel towards 1 by the given share, 0.5 + (1 - 0.5) * 0.5 = 0.75;
    // darkening scales it down, 0.2 * (1 - 0.5) = 0.1. Alpha stays at 0.3 in both.
    EXPECT_EQ(UI::lightened({0.5f, 0.0f, 1.0f, 0.3f}, 0.5f), (Color{0.75f, 0.5f, 1.0f, 0.3f}));
    EXPECT_EQ(UI::darkened({0.5f, 0.2f, 1.0f, 0.3f}, 0.5f), (Color{0.25f, 0.1f, 0.5f, 0.3f}));
}

// The amount label is found by its fixed name, which lets other code update the number without
// knowing how the pill is built. The plus exists only when a callback is given, and unlike the
// kit's other buttons it answers without sound or bounce.
TEST_F(UITest, TheCoinPillShowsItsAmountByNameAndAPlusOnlyWhenAsked) {
    auto bare = UI::coin_pill(ui(), 12500);
    auto* amount = bare->find_as<Label>(UI::AMOUNT);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), "12,500");
    EXPECT_EQ(bare->find_as<Button>(""), nullptr);

    int plus = 0;
    auto& pill = tree.root().add(UI::coin_pill(ui(), 7, [&plus] { ++plus; }));
    tree.update(CANVAS);
    Button* button = nullptr;
    // The plus sits one level down, in the pill's first child, and is recognised by its type.
    for (const auto& c : pill.children().front()->children())
        if (auto* b = dynamic_cast<Button*>(c.get())) button = b;
    ASSERT_NE(button, nullptr);
    click(button->global_bounds().center());
    EXPECT_EQ(plus, 1);
    EXPECT_TRUE(sound.played.empty()) << "no click sound";
    EXPECT_EQ(tweens.size(), 0u) << "no bounce";
}

// If a laid-out size fed back into the next minimum, these widgets would creep larger with every
// update. Twenty more passes must leave the pill as it was, and the icon must not push the button
// beyond 240 by 64.
TEST_F(UITest, IconButtonsKeepTheirSizeFromOneLayoutToTheNext) {
    auto& pill = tree.root().add(UI::coin_pill(ui(), 10, [] {}));
    auto& round = tree.root().add(UI::round_button(ui(), "gear", {}));
    auto& with_icon = tree.root().add(UI::button(ui(), "BTN_GARAGE", {}, {.icon = "garage"}));
    tree.update(CANVAS);
    const Vec2 pill_size = pill.size();
    EXPECT_DOUBLE_EQ(pill_size.y, 52.0);
    for (int i = 0; i < 20; ++i) tree.update(CANVAS);
    EXPECT_EQ(pill.size(), pill_size);
    EXPECT_EQ(round.size(), (Vec2{72, 72}));
    EXPECT_EQ(with_icon.size(), (Vec2{240, 64}));
}

// A subfolder is allowed, as in "flags/PT", but a name that climbs out, starts at the root,
// doubles or ends with a slash, or holds a space gives no picture.
TEST_F(UITest, PicturesByIconNameStayInsideTheIconFolder) {
    EXPECT_NE(UI::tex(ui(), "coin"), nullptr);
    EXPECT_NE(UI::tex(ui(), "star"), nullptr);
    EXPECT_NE(UI::tex(ui(), "flags/PT"), nullptr);
    for (const char* name : {"../paint/coin", "/etc/passwd", "flags//pt", "a b", "", "x/"}) {
        EXPECT_EQ(UI::tex(ui(), name), nullptr) << name;
    }
    // An icon without a picture still claims its 40 by 40, so the layout around it holds, while
    // the drawn size is zero.
    auto missing = UI::icon(ui(), "no_such_icon", 40);
    EXPECT_EQ(missing->texture(), nullptr);
    EXPECT_EQ(missing->minimum_size(), (Vec2{40, 40}));
    EXPECT_EQ(missing->fitted_size(), (Vec2{}));
}

// Asks only that the key was replaced, so the wording of the translation can change freely. Text
// that is no key, such as a formatted number, is shown as it stands.
TEST_F(UITest, LabelsShowTheTranslationOfTheirKey) {
    game().set_locale("en");
    auto label = UI::label(ui(), "BTN_PLAY");
    EXPECT_NE(label->text(), "BTN_PLAY");
    auto plain = UI::label(ui(), "1,234");
    EXPECT_EQ(plain->text(), "1,234");
}

}  // namespace
}  // namespace tarvenza::test
