// The garage: the purchase rules with their refusals, stepping through the cars, the upgrade
// rows, the race number field, and the car's scale on the stage.
#include "ui/screens/garage_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/defs.h"
#include "front_end_world.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/overlays/car_picture.h"
#include "ui/screens/car_chip.h"
#include "ui/screens/garage_stage.h"
#include "ui/screens/sparkles.h"
#include "ui/screens/stripe_tile.h"
#include "ui/screens/swatch.h"
#include "ui/screens/upgrade_row.h"

namespace tarvenza {
namespace {

using test::FrontEndWorld;

// The fixture the garage tests run on: it opens the front end once, puts a car, a tab and a
// balance before the screen, and finds controls by name or by their place in the tree. State is
// set straight in the game's settings, then show() builds the screen from it, so own() and
// set_level() come before show(). The tests act through press() and read the result back from the
// game, the tree and the list of sounds played. Controls are looked up again after a purchase, as
// the screen may have been rebuilt.
class Garage : public FrontEndWorld {
protected:
    // The garage on a tab, showing that car, with that balance.
    GarageScreen& show(std::string_view car, std::string_view tab = "upgrade",
                       std::int64_t coins = 0) {
        // open() adds a new Main to the tree at each call. A second one would leave two front ends
        // there, and button() and shows(), which search the whole tree, would find controls of
        // both.
        if (!opened_) {
            open("garage");
            opened_ = true;
        }
        // The balance, car and tab are in place before show_screen, so the screen it builds is
        // already the one asked for.
        set_coins(coins);
        main().view_car = std::string(car);
        main().garage_tab = std::string(tab);
        main().show_screen(Main::GARAGE);
        run(0.05);
        return garage();
    }
    // Looked up at each call and not kept, since show_screen, a rebuild or a purchase can replace
    // the screen.
    GarageScreen& garage() {
        auto* screen = dynamic_cast<GarageScreen*>(main().screen_area().children().front().get());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // The game is given the difference, which is negative when the balance has to fall: from 7350
    // to 100 it adds -7250.
    void set_coins(std::int64_t coins) {
        game().add_coins(coins - game().coins());
        ASSERT_EQ(game().coins(), coins);
    }
    // Gives the car without a purchase: no coins are spent and the current car stays as it was.
    // There is no check for a car already listed.
    void own(std::string_view car) {
        game().settings()["owned_cars"].push_back(std::string(car));
        game().save_settings();
    }
    Button* named(std::string_view name) { return garage().find_as<Button>(name); }
    // Chips are matched to cars by position: the first chip in tree order stands for the first of
    // car_ids(), and so on. Null when the car is not listed or has no chip.
    CarChip* chip(std::string_view car) {
        const std::vector<std::string> cars = content().car_ids();
        std::vector<CarChip*> chips;
        collect(garage(), chips);
        for (std::size_t i = 0; i < cars.size() && i < chips.size(); ++i)
            if (cars[i] == car) return chips[i];
        return nullptr;
    }
    UpgradeRow* row(std::string_view category) { return garage().find_as<UpgradeRow>(category); }
    // Both the file and the level must match, the level exactly. The list keeps growing until a
    // test clears it, so clear it just before the act whose sound matters.
    bool played(std::string_view name, double level_db) const {
        const std::string path = "audio/" + std::string(name) + ".wav";
        for (const auto& p : sound.played)
            if (p.path == path && p.level_db == level_db) return true;
        return false;
    }
    // The question is looked for below the screen area, not in the whole tree.
    bool asking() { return main().screen_area().find(Main::CONFIRM) != nullptr; }
    // Writes the level directly, past the price and the ownership rules. Call show() afterwards to
    // see it in a row.
    void set_level(std::string_view car, std::string_view category, int level) {
        game().settings()["upgrades"][std::string(car)][std::string(category)] = level;
        game().save_settings();
    }

private:
    bool opened_ = false;
};

// Every purchase short of coins is refused with the toast and the beep, and spends nothing;
// the car and the stripe are refused before any question is asked.
TEST_F(Garage, APurchaseShortOfCoinsIsRefusedAndSpendsNothing) {
    // One refused purchase: the tab it is made on, whether the refusal shakes the control, and how
    // to find that control.
    struct Case {
        const char* name;
        const char* tab;
        bool shakes;  // the refused control shakes
        // A function and not a pointer, because the control exists only once show() has built the
        // screen for its case.
        std::function<Control*()> target;
    };
    const Case cases[] = {
        {"a car", "upgrade", true, [this]() -> Control* { return named(GarageScreen::ACTION); }},
        {"an upgrade", "upgrade", false,
         [this]() -> Control* { return row("engine")->find(UpgradeRow::BUY); }},
        {"a paint", "paint", false,
         [this]() -> Control* {
             // Takes the second swatch; with fewer than two the null is caught by the assertion in
             // the loop below.
             std::vector<Swatch*> swatches;
             collect(garage(), swatches);
             return swatches.size() > 1 ? swatches[1] : nullptr;
         }},
        {"a stripe", "stripes", true,
         [this]() -> Control* {
             std::vector<StripeTile*> tiles;
             collect(garage(), tiles);
             return tiles.size() > 1 ? tiles[1] : nullptr;  // the first to buy
         }},
    };
    // The paint and stripe tabs offer nothing to buy for a car that is not owned, so those cases
    // need one that is.
    own("jeep");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The car case views a car not owned; the others the player's own, which can buy.
        show(std::string_view(c.name) == "a car" ? "buggy" : "jeep", c.tab, 100);
        // Without this the beep of the case before would satisfy the check in this one.
        sound.played.clear();
        // A null stays null through the cast, so the one assertion covers both a missing control
        // and one that is no button.
        auto* target = dynamic_cast<Button*>(c.target());
        ASSERT_NE(target, nullptr);
        // Comparing the whole settings text catches any change there, not just the item the case
        // tried to buy.
        const std::string settings_before = game().settings().dump();
        const double x0 = target->position().x;
        press(target);
        EXPECT_TRUE(shows(ui().tr("NO_COINS")));
        EXPECT_TRUE(played("beep", -4.0));
        EXPECT_FALSE(asking()) << "no question for what cannot be paid";
        EXPECT_EQ(game().coins(), 100);
        EXPECT_EQ(game().settings().dump(), settings_before) << "nothing bought";
        // With the frame press() has run, this is about 0.05 s after the press, while a shake is
        // still under way. The control must be off its place just when the case says it shakes.
        run(0.03);
        EXPECT_EQ(target->position().x != x0, c.shakes);
        run(1.5);
        EXPECT_EQ(target->position().x, x0) << "a shake ends where it began";
        EXPECT_FALSE(shows(ui().tr("NO_COINS"))) << "the toast goes";
    }
}

TEST_F(Garage, ABoughtCarIsOwnedAndCurrentWithTheTick) {
    const auto price = jget<std::int64_t>(content().car_def("jeep"), "price", 0);
    // Ten coins over the price, so a balance of 10 at the end proves that exactly the price was
    // taken.
    show("jeep", "upgrade", price + 10);
    EXPECT_NE(chip("jeep")->find(CarChip::LOCK), nullptr);
    press(named(GarageScreen::ACTION));
    ASSERT_TRUE(asking());
    EXPECT_FALSE(game().owns_car("jeep")) << "nothing happens before the answer";
    sound.played.clear();
    press(button("BTN_BUY"));
    EXPECT_TRUE(game().owns_car("jeep"));
    EXPECT_EQ(game().car(), "jeep");
    EXPECT_EQ(game().coins(), 10);
    EXPECT_TRUE(played("upgrade", -2.0));
    EXPECT_TRUE(shows(ui().tr("UNLOCKED"))) << "the celebration";
    ASSERT_NE(chip("jeep"), nullptr);
    EXPECT_NE(chip("jeep")->find(CarChip::CHECK), nullptr);
    EXPECT_EQ(chip("jeep")->find(CarChip::LOCK), nullptr);
    EXPECT_EQ(chip("rally")->find(CarChip::CHECK), nullptr) << "one current car";
    EXPECT_NE(button("BTN_PLAY"), nullptr) << "an owned car is played";
}

// Starts at the first car and crosses the end of the list both ways, then takes one plain step to
// show that next moves by one. The buttons are found anew for each press.
TEST_F(Garage, PreviousAndNextWrapRoundTheCars) {
    const std::vector<std::string> cars = content().car_ids();
    ASSERT_GE(cars.size(), 2u);
    show(cars.front());
    press(named(GarageScreen::PREVIOUS));
    EXPECT_EQ(main().view_car, cars.back()) << "from the first, previous is the last";
    press(named(GarageScreen::NEXT));
    EXPECT_EQ(main().view_car, cars.front()) << "from the last, next is the first";
    press(named(GarageScreen::NEXT));
    EXPECT_EQ(main().view_car, cars[1]);
}

// Calls the stepping rule directly, for lists the game's content does not offer. A car not in the
// list counts as standing outside it: next enters at the first car, previous at the last. An empty
// list gives an empty name.
TEST_F(Garage, SteppingKeepsToTheList) {
    const std::vector<std::string> one{"rally"};
    const std::vector<std::string> three{"rally", "jeep", "buggy"};
    const std::vector<std::string> none;
    struct Case {
        const char* name;
        // A reference to one of the vectors above, which must outlive the table.
        const std::vector<std::string>& list;
        const char* from;
        int step;
        const char* expected;
    };
    const Case cases[] = {
        {"one car, previous", one, "rally", -1, "rally"},
        {"one car, next", one, "rally", +1, "rally"},
        {"first, previous", three, "rally", -1, "buggy"},
        {"last, next", three, "buggy", +1, "rally"},
        {"middle, next", three, "jeep", +1, "buggy"},
        {"a car not listed, next", three, "gone", +1, "rally"},
        {"a car not listed, previous", three, "gone", -1, "buggy"},
        {"no cars", none, "rally", +1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GarageScreen::stepped(c.list, c.from, c.step), c.expected);
    }
}

TEST_F(Garage, AnEngineAtNineCostsTheLastStepAndThenShowsMaxed) {
    // Set before show(), so the row is built at level 9 with only the last step left to buy.
    set_level("rally", "engine", 9);
    show("rally", "upgrade", 8000);
    Button* buy = row("engine")->find_as<Button>(UpgradeRow::BUY);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->text(), UI::fmt(ui(), 8000));
    EXPECT_EQ(row("engine")->find_as<Label>(UpgradeRow::LEVEL)->text(), "9/10");
    sound.played.clear();
    press(buy);
    EXPECT_EQ(game().coins(), 0);
    EXPECT_EQ(game().levels("rally").engine, 10);
    EXPECT_TRUE(played("upgrade", -2.0));
    // The toast is put together from translated pieces, with the level put in place of %d. The
    // translation must contain %d, or replace() throws.
    EXPECT_TRUE(shows(ui().tr("UPGRADED") + "  " + ui().tr("UP_ENGINE") + " " + [&] {
        std::string level = ui().tr("LEVEL");
        return level.replace(level.find("%d"), 2, "10");
    }()));
    // Fetched again and not reused from before the purchase, since the rows may have been rebuilt.
    UpgradeRow* maxed = row("engine");
    EXPECT_EQ(maxed->find_as<Label>(UpgradeRow::LEVEL)->text(), "10/10");
    EXPECT_DOUBLE_EQ(maxed->bar().ratio(), 1.0);
    EXPECT_EQ(maxed->button().text(), ui().tr("MAXED"));
    EXPECT_TRUE(maxed->button().disabled());
    std::vector<Sparkles*> sparkles;
    collect(garage().stage(), sparkles);
    EXPECT_EQ(sparkles.size(), 1u) << "sparkles rise from the stage";
    ASSERT_NE(garage().stage().car(), nullptr);
    // White is 1.0 in each channel, so a red above it means the picture is brightened past its own
    // colours.
    EXPECT_GT(garage().stage().car()->tint().r, 1.0f) << "the car flashes";
    run(2.0);
    // collect() appends, so the old pointers would stay in the list and the burst would seem never
    // to end.
    sparkles.clear();
    collect(garage().stage(), sparkles);
    EXPECT_TRUE(sparkles.empty()) << "the burst is removed";
    EXPECT_EQ(garage().stage().car()->tint(), Color::white());
    EXPECT_EQ(garage().stage().car()->scale(), Vec2(1.0, 1.0));
}

// The price of the next level is the car's multiplier applied to the base price, rounded to
// the nearest 50, halves upward.
TEST_F(Garage, UpgradePricesFollowTheCarsMultiplier) {
    own("jeep");
    own("buggy");
    struct Case {
        const char* car;
        double mul;
        const char* price;  // of the step to level 2
    };
    // The base price of this step is 250. For the jeep 250 x 1.25 = 312.5, nearer to 300 than to
    // 350; for the buggy 250 x 1.5 = 375, halfway between 350 and 400, goes up to 400.
    const Case cases[] = {{"rally", 1.0, "250"}, {"jeep", 1.25, "300"}, {"buggy", 1.5, "400"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        // Checks the content's multiplier first, so a changed car definition is told apart from a
        // changed formula.
        ASSERT_DOUBLE_EQ(jget<double>(content().car_def(c.car), "upgrade_mul", 0.0), c.mul);
        show(c.car, "upgrade", 0);
        EXPECT_EQ(row("tyres")->button().text(), c.price);
    }
    // A definition made by hand with just the multiplier reaches a half that the three cars do
    // not: 250 x 1.1 = 275. The 1 is the level the step starts from.
    EXPECT_EQ(Defs::upgrade_cost_for(Json{{"upgrade_mul", 1.1}}, 1), 300)
        << "275 is rounded to 300";
}

TEST_F(Garage, TheNumberFieldKeepsDigitsAndRebuildsOnlyTheCar) {
    show("rally", "number");
    auto* field = garage().find_as<TextField>(GarageScreen::NUMBER_FIELD);
    ASSERT_NE(field, nullptr);
    // Text events go through the tree, so the field needs the focus to receive them.
    tree.focus(field);
    field->set_text("");
    // Kept only to compare with the later pointer; it must not be dereferenced once the car has
    // been made again.
    const CarPicture* before = garage().stage().car();
    // A digit, a plain letter and a letter of more than one byte in UTF-8, which has to be removed
    // whole.
    for (const char* typed : {"4", "x", "\u00e9"}) {
        UiEvent e;
        e.type = UiEventType::Text;
        e.text = typed;
        tree.handle(e);
    }
    run(0.05);
    EXPECT_EQ(field->text(), "4") << "a letter is removed at once";
    EXPECT_EQ(jget(game().livery_of("rally"), "number", ""), "4");
    EXPECT_EQ(tree.focused(), field) << "the screen is not rebuilt, so the field keeps focus";
    EXPECT_NE(garage().stage().car(), before) << "the car on the stage is made afresh";

    press(button("7"));
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(jget(game().livery_of("rally"), "number", ""), "7");
    press(button("99"));
    EXPECT_EQ(jget(game().livery_of("rally"), "number", ""), "99");
    field->set_text("123");
    EXPECT_EQ(field->text(), "12") << "two digits at most";
    press(button("GARAGE_NO_NUMBER"));
    EXPECT_EQ(field->text(), "");
    // The default here is "x", so a missing entry fails the check: the number must be stored as an
    // empty string.
    EXPECT_EQ(jget(game().livery_of("rally"), "number", "x"), "") << "no number on the car";
}

// Viewing moves only view_car. The game's current car stays the rally through the chip and the way
// back to the menu, and changes when PLAY is pressed.
TEST_F(Garage, ViewingAnOwnedCarAndLeavingKeepsTheCurrentCar) {
    own("jeep");
    show("rally");
    ASSERT_EQ(game().car(), "rally");
    ASSERT_NE(chip("jeep"), nullptr);
    sound.played.clear();
    press(chip("jeep"));
    EXPECT_EQ(main().view_car, "jeep");
    EXPECT_TRUE(played("click", -8.0));
    EXPECT_NE(button("BTN_PLAY"), nullptr);
    press(main().find_as<Button>(Main::BACK_BUTTON));
    EXPECT_EQ(main().current_screen(), "menu");
    EXPECT_EQ(game().car(), "rally");

    // PLAY is what makes a car current.
    show("jeep");
    // The world's start_race link just counts, so one more means that PLAY asked for a race once.
    const int before = races;
    press(button("BTN_PLAY"));
    EXPECT_EQ(game().car(), "jeep");
    EXPECT_EQ(races, before + 1);
}

TEST_F(Garage, TheCarScaleFollowsTheStageAndStaysPositiveOnAShortWindow) {
    struct Case {
        const char* name;
        double scale, stage_width, window_height, expected;
    };
    // The window's height allows (height - 296) / 150. At 720 that is 424 / 150, about 2.83: it
    // limits the wide stage, but not the reference one at 2.24. At 2000 it would allow 11.36, and
    // 3.6 is the cap. At 296 it is 0 and at 250 negative, where the floor takes over. A narrow
    // stage does not bring the scale under the one passed in.
    const Case cases[] = {
        {"the reference window", 2.0, 700.0, 720.0, 2.24},
        {"a narrow stage", 2.0, 300.0, 720.0, 2.0},
        {"a wide stage in a tall window", 2.0, 2000.0, 2000.0, 3.6},
        {"a wide stage in a low window", 2.0, 2000.0, 720.0, (720.0 - 296.0) / 150.0},
        {"no stage width keeps the scale", 2.5, 0.0, 1000.0, 2.5},
        {"a window under 296 high", 2.0, 700.0, 250.0, GarageScreen::SCALE_FLOOR},
        {"a window of exactly 296", 2.0, 700.0, 296.0, GarageScreen::SCALE_FLOOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GarageScreen::car_scale(c.scale, c.stage_width, c.window_height), c.expected,
                    1e-9);
    }

    show("rally");
    // The same rule on the real screen, with a canvas below 296. The rebuild makes the screen for
    // that height, and the second update lays out the new controls.
    tree.update({1280.0, 240.0});
    main().rebuild();
    tree.update({1280.0, 240.0});
    EXPECT_GT(main().garage_scale, 0.0);
    const CarPicture* car = garage().stage().car();
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->size().x, 0.0);
    EXPECT_GT(car->size().y, 0.0);
}

TEST_F(Garage, ATabOfACarNotOwnedShowsBuyCarFirst) {
    for (const char* tab : {"paint", "stripes", "number"}) {
        SCOPED_TRACE(tab);
        // With this many coins, a refusal can only come from the car not being owned.
        show("buggy", tab, 100000);
        EXPECT_TRUE(shows(ui().tr("BUY_CAR_FIRST")));
        std::vector<Swatch*> swatches;
        collect(garage(), swatches);
        EXPECT_TRUE(swatches.empty());
        EXPECT_EQ(garage().find(GarageScreen::NUMBER_FIELD), nullptr);
    }
    show("buggy", "upgrade", 100000);
    EXPECT_FALSE(shows(ui().tr("BUY_CAR_FIRST"))) << "the upgrades show, to be looked at";
    ASSERT_NE(row("engine"), nullptr);
    // The row can be pressed, but the answer is the same message as on the other tabs, and neither
    // coins nor level change.
    press(row("engine")->find_as<Button>(UpgradeRow::BUY));
    EXPECT_TRUE(shows(ui().tr("BUY_CAR_FIRST")));
    EXPECT_EQ(game().coins(), 100000);
    EXPECT_EQ(game().levels("buggy").engine, 1);
}

TEST_F(Garage, APaintIsBoughtOnceForThatCarAndThenOnlyChosen) {
    own("jeep");
    // Exactly the price of the paint, so the balance falls to 0 and a second charge could not be
    // paid.
    show("rally", "paint", 1200);
    // Collects the swatches at each call, because a press may have rebuilt them. at() throws when
    // there are too few.
    const auto swatch = [this](int i) {
        std::vector<Swatch*> swatches;
        collect(garage(), swatches);
        return swatches.at(static_cast<std::size_t>(i));
    };
    EXPECT_NE(swatch(3)->find(Swatch::PRICE), nullptr);
    sound.played.clear();
    press(swatch(3));
    EXPECT_EQ(game().coins(), 0);
    EXPECT_EQ(game().paint_of("rally"), 3);
    EXPECT_TRUE(played("upgrade", -4.0));
    EXPECT_TRUE(swatch(3)->selected());
    EXPECT_EQ(swatch(3)->find(Swatch::PRICE), nullptr);
    EXPECT_FALSE(game().owns_paint("jeep", 3)) << "owned for that car only";

    // Another paint is worn first, so that choosing the third again is a real change. The sounds
    // are then cleared to leave only those of that last press.
    press(swatch(0));
    sound.played.clear();
    press(swatch(3));
    EXPECT_EQ(game().coins(), 0);
    EXPECT_EQ(game().paint_of("rally"), 3);
    EXPECT_TRUE(played("click", -4.0));
    EXPECT_FALSE(played("upgrade", -4.0));
}

// A stripe is bought after the question and is then the car's; an owned one is only chosen,
// and the plain car's tile takes the stripe off again.
TEST_F(Garage, AStripeIsBoughtAfterTheQuestionAndWornAtOnce) {
    const Json& band = content().stripe("band");
    const int price = jget<int>(jobject(band, "price"), "coins", 0);
    // A free stripe would let the zero balance below pass without anything having been paid.
    ASSERT_GT(price, 0);
    show("rally", "stripes", price);
    // Collected afresh at each call, as the tiles may be replaced after a purchase or a choice.
    const auto tile = [this](std::size_t i) {
        std::vector<StripeTile*> tiles;
        collect(garage(), tiles);
        return tiles.at(i);
    };
    EXPECT_EQ(tile(0)->find(StripeTile::PRICE), nullptr) << "no stripe costs nothing";
    press(tile(1));
    ASSERT_TRUE(asking());
    press(button("BTN_BUY"));
    EXPECT_EQ(game().coins(), 0);
    EXPECT_TRUE(game().owns_stripe("band"));
    EXPECT_EQ(jget(game().livery_of("rally"), "stripe", ""), "band");
    EXPECT_EQ(tile(1)->find(StripeTile::PRICE), nullptr);

    press(tile(0));
    EXPECT_FALSE(asking());
    // Taking the stripe off stores the word "none"; the entry is not erased.
    EXPECT_EQ(jget(game().livery_of("rally"), "stripe", ""), "none");
    press(tile(1));
    EXPECT_FALSE(asking()) << "a stripe owned is only chosen";
    EXPECT_EQ(jget(game().livery_of("rally"), "stripe", ""), "band");

    // On this tab the swatches are the stripe's colours, and the livery stores the position of the
    // chosen one: the third gives 2.
    std::vector<Swatch*> colours;
    collect(garage(), colours);
    ASSERT_GE(colours.size(), 3u);
    press(colours[2]);
    EXPECT_EQ(jget<int>(game().livery_of("rally"), "stripe_col", 0), 2);
}

// A look by eye at every tab, written only when TARVENZA_SHOTS names a folder.
TEST_F(Garage, Screenshots) {
    // Checked before the renderer is made, so an ordinary run skips the test without drawing
    // anything.
    const char* folder = std::getenv("TARVENZA_SHOTS");
    if (!folder) GTEST_SKIP() << "TARVENZA_SHOTS names no folder";
    font().add_fallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Renderer renderer;
    // The jeep is owned and the buggy is not, so each tab is pictured in both states. Four
    // locales, four tabs, two cars and two canvases make 64 pictures.
    own("jeep");
    for (const char* locale : {"en", "fr", "pt", "es"}) {
        game().set_locale(locale);
        for (const char* tab : {"upgrade", "paint", "stripes", "number"}) {
            for (const char* car : {"jeep", "buggy"}) {
                for (const Vec2 canvas : {Vec2{1280, 720}, Vec2{1280, 750}}) {
                    show(car, tab, 7350);
                    // show() opens the screen before this canvas is set, so the layout is updated
                    // and the screen rebuilt for it.
                    tree.update(canvas);
                    main().rebuild();
                    // Sixty steps of 1/60 s move the tweens on by one second, with the layout kept
                    // on this canvas, so the picture is not taken at the start of an animation.
                    for (int frame = 0; frame < 60; ++frame) {
                        tweens.update({1.0 / 60.0, 1.0 / 60.0});
                        tree.update(canvas);
                    }
                    RenderTarget target(static_cast<int>(canvas.x), static_cast<int>(canvas.y));
                    tree.update(canvas);
                    // Done before begin_frame opens the frame on the target, so this rendering
                    // stays outside the frame the tree is drawn in.
                    main().render_pending(renderer);
                    renderer.begin_frame(target, Color{0.0f, 0.0f, 0.0f, 1.0f});
                    renderer.set_space(Space::Screen);
                    tree.draw(renderer, 20);
                    renderer.end_frame();
                    const std::string name = std::string(locale) + "_" + tab + "_" + car + "_" +
                                             std::to_string(static_cast<int>(canvas.y)) + ".png";
                    // Captured after end_frame, once the drawing is complete. A name reads like
                    // en_paint_jeep_720.png, so no two combinations overwrite each other.
                    renderer.capture().save_png((std::filesystem::path(folder) / name).string());
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvenza
