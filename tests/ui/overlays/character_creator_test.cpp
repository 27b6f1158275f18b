// The creator as the player meets it: buying from the buy bar with its toast and confirmation,
// saving and closing with the signal and the preview, the name field's limit, the flag button,
// the tabs and the gender step, and frames of every tab in two languages.
#include "ui/overlays/character_creator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "creator_world.h"
#include "ui/kit/grid.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"

namespace tarvenza::test {
namespace {

// Opens the character creator over a saved avatar, presses its tiles and buttons, and compares
// four things: the draft, the preview that shows what is tried on, the saved character and the
// closed signal. Trying an item on changes the preview at once, while the saved character changes
// only when saving succeeds. Shop answers and arriving items are fed in by hand, so they can come
// at awkward moments such as during the fade or after it. Loops close each creator and run half a
// second so that it is gone before the next one opens.
class CharacterCreatorTest : public CreatorWorld {
protected:
    void SetUp() override {
        CreatorWorld::SetUp();
        // A known avatar to start from. Its straw hat is what later tests expect to find still
        // saved when a change was refused or dropped.
        save_avatar({{"base", "m"},
                     {"hat", "straw"},
                     {"hair", "short"},
                     {"beard", "full"},
                     {"skin", 1},
                     {"hair_color", 0},
                     {"shirt", 0},
                     {"name", "Rita"}});
    }
    // Records the closed signal.
    CharacterCreator& open_listening(bool first_time = false) {
        // The list of closings is not cleared, so it adds up over all the creators one test opens.
        CharacterCreator& creator = open(first_time);
        link_ = creator.closed.connect([this](bool saved) { closes.push_back(saved); });
        return creator;
    }
    // The button is the last child of the bar, and an empty bar means there is nothing to buy,
    // which gives null. Tests ask again after each step, since buying or an arriving item empties
    // the bar.
    Control* buy_button(const CharacterCreator& creator) {
        const Control* bar = creator.find(CharacterCreator::BUY_BAR);
        return bar->children().empty() ? nullptr : bar->children().back().get();
    }

    std::vector<bool> closes;
    Connection link_;
};

TEST_F(CharacterCreatorTest, BuyingFromTheBuyBar) {
    struct Case {
        const char* name;
        std::int64_t coins;
        bool confirm;
        bool owned_after;
        const char* toast;
    } cases[] = {
        {"confirmed", 1000, true, true, nullptr},
        {"cancelled", 1000, false, false, nullptr},
        {"short_of_coins", 100, false, false, "NOT_ENOUGH_COINS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The confirmed case leaves the hat owned, so the list is emptied before each case.
        game().settings()["owned_items"] = OrderedJson::array();
        set_coins(c.coins);
        CharacterCreator& creator = open_listening();
        press(creator.find("hat:boina"));
        EXPECT_EQ(game().preview()["hat"], "boina") << "tried on at once";
        ASSERT_NE(buy_button(creator), nullptr) << "the bar offers it";
        press(buy_button(creator));
        // The toast and the question exclude each other: with too few coins the creator says so at
        // once and asks nothing.
        EXPECT_EQ(creator.find(CharacterCreator::DIALOG) != nullptr, c.toast == nullptr);
        if (c.toast) {
            EXPECT_TRUE(has_label(creator, tr(c.toast)));
        }
        // Only the cases without a toast have a dialog to answer.
        if (!c.toast) press(button(creator, tr(c.confirm ? "BTN_BUY" : "BTN_CANCEL")));
        EXPECT_EQ(creator.find(CharacterCreator::DIALOG), nullptr);
        EXPECT_EQ(game().owns_item("hat:boina"), c.owned_after);
        // The hat costs 600: a purchase from 1000 leaves 400, while 100 is too little and stays
        // untouched.
        EXPECT_EQ(game().coins(), c.owned_after ? c.coins - 600 : c.coins);
        EXPECT_TRUE(has_label(creator, UI::fmt(ui(), game().coins()))) << "the pill follows";
        EXPECT_EQ(buy_button(creator) == nullptr, c.owned_after) << "the bar empties once owned";
        if (c.owned_after) {
            EXPECT_TRUE(has_label(creator, tr("UNLOCKED")));
        }
        creator.close(false);
        run(0.5);
    }
}

TEST_F(CharacterCreatorTest, APaidItemAsksTheShopAndToastsItsAnswer) {
    // Answers have to match exactly: "opened" followed by a blank is treated like any unknown word
    // and shown as a network error. No shop at all is shown like a disabled one.
    struct Case {
        const char* answer;  // none: no shop (offline)
        const char* toast;
        Color col;
    } cases[] = {
        {nullptr, "PAY_SOON", UI::GOLD},
        {"disabled", "PAY_SOON", UI::GOLD},
        {"need_account", "PAY_NEED_ACCOUNT", UI::GOLD},
        {"opened", "PAY_OPENED", UI::WHITE},
        {"error", "ERR_NETWORK", UI::RED},
        {"", "ERR_NETWORK", UI::RED},
        {"opened ", "ERR_NETWORK", UI::RED},
    };
    game().settings()["owned_items"] = OrderedJson::array();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "no shop");
        std::vector<std::string> asked;
        // Stays empty when the case has no answer, which is how the creator is told that there is
        // no shop.
        CreatorOptions::Checkout shop;
        if (c.answer)
            shop = [&asked, answer = std::string(c.answer)](std::string_view product,
                                                            const CreatorOptions::Answer& done) {
                asked.emplace_back(product);
                // Answers inside the press itself, so the toast can be read without running a
                // frame. The answer text was copied into the lambda; the list of products is
                // reached by reference and lives to the end of the pass.
                done(answer);
            };
        CharacterCreator& creator = open(false, shop);
        press(creator.find("hat:barrete"));
        auto* paid = dynamic_cast<Button*>(buy_button(creator));
        ASSERT_NE(paid, nullptr);
        EXPECT_EQ(paid->text(), tr("BTN_BUY") + "  1.99 \u20ac");
        EXPECT_EQ(paid->styles().normal.box.bg, CharacterCreator::PAID);
        EXPECT_FALSE(paid->disabled()) << "offered even without a shop";
        press(paid);
        // The product name is built from the item: "hat:barrete" is asked for as
        // "tarvenza.item.barrete", without the tab. One press must ask exactly once.
        EXPECT_EQ(asked, c.answer ? std::vector<std::string>{"tarvenza.item.barrete"}
                                  : std::vector<std::string>{});
        const auto* toast = creator.find_as<Label>(CharacterCreator::TOAST);
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->text(), tr(c.toast));
        EXPECT_EQ(toast->color(), c.col);
        EXPECT_EQ(creator.find(CharacterCreator::DIALOG), nullptr) << "no confirmation first";
        EXPECT_FALSE(game().owns_item("hat:barrete")) << "the item comes from the web";
        creator.close(false);
        run(0.5);
    }
}

TEST_F(CharacterCreatorTest, AShopAnswerAfterTheCreatorClosedTouchesNothing) {
    // Covers both stages of leaving: first the creator is closed but still in the tree, then it
    // has been freed.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "freed" : "fading out");
        CreatorOptions::Answer pending;
        CharacterCreator& creator =
            open(false, [&pending](std::string_view, CreatorOptions::Answer done) {
                // The answer function is kept outside the creator and outlives it, as a slow
                // shop's would.
                pending = std::move(done);
            });
        press(creator.find("hat:crown"));
        press(buy_button(creator));
        ASSERT_TRUE(pending);
        EXPECT_EQ(creator.find(CharacterCreator::TOAST), nullptr) << "nothing until it answers";
        creator.close(false);
        if (gone) {
            run(0.5);
            ASSERT_TRUE(tree.root().children().empty());
            // The creator no longer exists here, so the function has to notice that by itself
            // before it touches anything.
            pending("opened");
        } else {
            pending("opened");
            EXPECT_EQ(creator.find(CharacterCreator::TOAST), nullptr);
            run(0.5);
        }
        EXPECT_TRUE(tree.root().children().empty());
        // Closing unsaved took the tried-on crown off, and the late answer must not bring it back.
        EXPECT_TRUE(game().preview().empty());
    }
}

TEST_F(CharacterCreatorTest, ItemsArrivingFromTheWebShowOwnedAndLetTheAvatarBeSaved) {
    game().settings()["owned_items"] = OrderedJson::array();
    CharacterCreator& creator = open_listening();
    press(creator.find("hat:barrete"));
    // The hat is worn but not owned, so saving is refused with a message and the creator stays
    // open.
    press(creator.find(CharacterCreator::SAVE));
    EXPECT_TRUE(has_label(creator, tr("CREATOR_LOCKED")));
    ASSERT_NE(buy_button(creator), nullptr);
    ASSERT_TRUE(has_label(*creator.find("hat:barrete"), "1.99 \u20ac")) << "priced while locked";

    // What the owned-items refresh does once the player is back from the browser.
    game().settings()["owned_items"].push_back("hat:barrete");
    // The list alone changes nothing on screen; the signal is what makes the creator read it
    // again.
    game().items_arrived.emit();
    EXPECT_EQ(buy_button(creator), nullptr) << "nothing left to buy";
    // Tiles are looked up again after the signal, since the refresh may replace them. The open tab
    // and the hat tried on have to survive it.
    ASSERT_NE(creator.find("hat:barrete"), nullptr);
    EXPECT_FALSE(has_label(*creator.find("hat:barrete"), "1.99 \u20ac"));
    EXPECT_EQ(creator.tab(), "hat");
    EXPECT_EQ(game().preview()["hat"], "barrete") << "still wearing it";

    press(creator.find(CharacterCreator::SAVE));
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(game().settings()["character"]["hat"], "barrete");

    // A creator on its way out is left alone.
    game().items_arrived.emit();
    run(0.5);
    EXPECT_TRUE(tree.root().children().empty());
}

TEST_F(CharacterCreatorTest, SavingWaitsForEveryPartToBeOwned) {
    game().settings()["owned_items"] = OrderedJson::array();
    CharacterCreator& creator = open_listening();
    press(creator.find("hat:helmet"));
    press(creator.find(CharacterCreator::SAVE));
    EXPECT_TRUE(has_label(creator, tr("CREATOR_LOCKED")));
    EXPECT_TRUE(closes.empty());
    // The refused save must leave the stored avatar as it was, although the preview wears the
    // helmet.
    EXPECT_EQ(game().settings()["character"]["hat"], "straw");

    // The owned list is still empty, so this hat needs no purchase, and changing to it is enough
    // to make saving possible.
    press(creator.find("hat:cap"));
    press(creator.find(CharacterCreator::SAVE));
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(game().settings()["character"]["hat"], "cap");
    // The preview is emptied at the moment of closing; the creator itself leaves the tree only
    // after the fade.
    EXPECT_TRUE(game().preview().empty());
    run(0.5);
    EXPECT_TRUE(tree.root().children().empty()) << "gone once faded out";
}

TEST_F(CharacterCreatorTest, BackClosesTheTopmostThingAndThenTheCreatorUnsaved) {
    CharacterCreator& creator = open_listening();
    press(creator.find("hat:cap"));
    press(creator.find(CharacterCreator::FLAG_BUTTON));
    ASSERT_NE(creator.find(CharacterCreator::FLAG_PICKER), nullptr);
    // The picker is on top, so it takes the first Back. The creator stays open and keeps the hat
    // being tried on.
    tree.handle(key(UiKey::Back));
    run(0.1);
    EXPECT_EQ(creator.find(CharacterCreator::FLAG_PICKER), nullptr);
    EXPECT_TRUE(closes.empty());
    EXPECT_FALSE(game().preview().empty());
    press(creator.find(CharacterCreator::FLAG_BUTTON));
    click({12, 708});  // the dim around the picker
    run(0.1);
    EXPECT_EQ(creator.find(CharacterCreator::FLAG_PICKER), nullptr);
    // With the picker gone, the same key now closes the creator, which tells false and leaves the
    // straw hat saved.
    tree.handle(key(UiKey::Back));
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_TRUE(game().preview().empty());
    EXPECT_EQ(game().settings()["character"]["hat"], "straw");
    // A second close during the fade must be ignored, or listeners would act twice.
    creator.close(false);
    EXPECT_EQ(closes.size(), 1u) << "closed is told once";
}

TEST_F(CharacterCreatorTest, TheNameFieldKeepsSixteenCharacters) {
    CharacterCreator& creator = open_listening();
    auto* field = creator.find_as<TextField>(CharacterCreator::NAME_FIELD);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Rita");
    field->set_text("");
    // Goes in as typed text, which the field cuts at 16 characters: "Maximiliano" is 11, "da"
    // brings it to 14, and a blank and the "S" fill it.
    field->text("Maximiliano da Silva Ferreira");
    EXPECT_EQ(creator.draft().cfg()["name"], "Maximiliano da S");
    field->set_text("");
    // The 16 characters kept take 19 bytes in UTF-8, as three of them need two. A cut at 16 bytes
    // would fall in the middle of the "ú".
    field->text("Conceição Araújo Gonçalves");
    EXPECT_EQ(creator.draft().cfg()["name"], "Conceição Araújo") << "characters, not bytes";
}

TEST_F(CharacterCreatorTest, TheFlagButtonShowsTheCodeAndThePickerSetsIt) {
    // Besides two ordinary codes, the list has one that looks like a path, one in small letters
    // and one that may have no flag. Each must show as plain text and still let the picker open.
    for (const char* country : {"PT", "CA", "../../x", "pt", "XX"}) {
        SCOPED_TRACE(country);
        // Written before opening, because the button takes its first text from the saved avatar.
        game().settings()["character"]["country"] = country;
        CharacterCreator& creator = open_listening();
        auto* flag = creator.find_as<Button>(CharacterCreator::FLAG_BUTTON);
        EXPECT_EQ(flag->text(), country) << "the code shows as text";
        press(flag);
        press(creator.find(CharacterCreator::FLAG_PICKER)->find("country:CA"));
        EXPECT_EQ(creator.find(CharacterCreator::FLAG_PICKER), nullptr);
        // The choice goes into the draft and the button follows in place, so the pointer taken
        // before the picker opened is still good.
        EXPECT_EQ(creator.draft().country(), "CA");
        EXPECT_EQ(flag->text(), "CA");
        creator.close(false);
        run(0.5);
    }
}

TEST_F(CharacterCreatorTest, TheHairTabShowsHairForTheBaseHead) {
    struct Case {
        const char* base;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {"m", {"short", "buzz", "curly", "mohawk"}, {"long", "bob", "ponytail", "bun"}},
        {"f", {"long", "bob", "ponytail", "bun"}, {"short", "buzz", "curly", "mohawk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        game().settings()["character"]["base"] = c.base;
        CharacterCreator& creator = open_listening();
        creator.select_tab("hair");
        // A tile's name is the tab and the item joined by a colon, such as "hair:bob". Tiles of
        // the other head must not exist at all, rather than be disabled.
        for (const char* id : c.shown) EXPECT_NE(creator.find(std::string("hair:") + id), nullptr);
        for (const char* id : c.hidden) EXPECT_EQ(creator.find(std::string("hair:") + id), nullptr);
        creator.close(false);
        run(0.5);
    }
}

TEST_F(CharacterCreatorTest, TheFirstRunStartsWithTheGenderStep) {
    // With no saved character there is no avatar to start from, as on a player's first run.
    game().settings().erase("character");
    CharacterCreator& creator = open_listening(true);
    ASSERT_NE(creator.find(CharacterCreator::GENDER_STEP), nullptr);
    // Elsewhere Back closes the topmost thing; here it must do nothing, or the player could go on
    // without an avatar.
    tree.handle(key(UiKey::Back));
    run(0.1);
    EXPECT_NE(creator.find(CharacterCreator::GENDER_STEP), nullptr) << "it cannot be skipped";
    EXPECT_TRUE(closes.empty());
    press(button(*creator.find(CharacterCreator::GENDER_STEP), ""));  // the boy's, first
    run(0.5);
    EXPECT_EQ(creator.find(CharacterCreator::GENDER_STEP), nullptr);
    // The choice loads a whole preset into the draft, and the preview puts on its hat straight
    // away.
    EXPECT_EQ(creator.draft().cfg()["preset"], "ze");
    EXPECT_EQ(game().preview()["hat"], "straw");
}

TEST_F(CharacterCreatorTest, FramesOfEveryTab) {
    game().settings()["owned_items"] = OrderedJson::array();
    // The amount shows in the coin pill of the pictures.
    set_coins(2345);
    for (const char* language : {"en", "pt", "fr", "es"}) {
        game().set_locale(language);
        for (const CharacterCreator::Tab& tab : CharacterCreator::TABS) {
            SCOPED_TRACE(std::string(language) + " " + std::string(tab.id));
            CharacterCreator& creator = open_listening();
            creator.select_tab(tab.id);
            // A locked item on, so the buy bar shows.
            if (tab.id == "hat") press(creator.find("hat:beanie"));
            // Only the hat and shirt tabs get a locked item; the other tabs are drawn with the
            // avatar as it was saved.
            if (tab.id == "shirt") press(creator.find("shirt:9"));
            const Image image = frame(
                creator, "creator_" + std::string(language) + "_" + std::string(tab.id) + ".png");
            // The car stands at the left over the menu picture.
            EXPECT_GT(image.width(), 0);
            creator.close(false);
            run(0.5);
        }
    }
    // Erased only after the loop, since the tabs above are drawn with the saved avatar. Without
    // one, the first run opens on the gender step.
    game().settings().erase("character");
    CharacterCreator& creator = open_listening(true);
    frame(creator, "creator_gender.png");
}

TEST_F(CharacterCreatorTest, FramesOfAPaidItem) {
    game().settings()["owned_items"] = OrderedJson::array();
    for (const char* language : {"en", "pt", "fr", "es"}) {
        game().set_locale(language);
        // The shop answers at once, so the second picture already shows the toast over the same
        // tab.
        CharacterCreator& creator = open(
            false, [](std::string_view, const CreatorOptions::Answer& done) { done("opened"); });
        press(creator.find("hat:barrete"));
        frame(creator, "creator_" + std::string(language) + "_paid.png");
        press(buy_button(creator));
        frame(creator, "creator_" + std::string(language) + "_paid_opened.png");
        creator.close(false);
        run(0.5);
    }
}

TEST_F(CharacterCreatorTest, FramesOfTheDialogs) {
    game().settings()["owned_items"] = OrderedJson::array();
    // Enough for the hat below: with too few coins the press on buy would bring a toast, and there
    // would be no dialog to draw.
    set_coins(2345);
    for (const char* language : {"en", "fr"}) {
        game().set_locale(language);
        CharacterCreator& creator = open_listening();
        press(creator.find("hat:beanie"));
        // Saving with a locked hat on is refused, and the first picture shows that message.
        press(creator.find(CharacterCreator::SAVE));
        frame(creator, "creator_" + std::string(language) + "_locked.png");
        press(buy_button(creator));
        run(0.3);
        ASSERT_NE(creator.find(CharacterCreator::DIALOG), nullptr);
        frame(creator, "creator_" + std::string(language) + "_confirm.png");
        // The dialog is cancelled before the picker opens, so the last picture shows the flags
        // without it. Cancelling buys nothing, so the hat is still locked in the second language.
        press(button(creator, tr("BTN_CANCEL")));
        press(creator.find(CharacterCreator::FLAG_BUTTON));
        frame(creator, "creator_" + std::string(language) + "_flags.png");
        creator.close(false);
        run(0.5);
    }
}

}  // namespace
}  // namespace tarvenza::test
