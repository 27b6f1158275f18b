// The friends screen: what a guest is offered, the code and the lists as the service gives
// them, adding by code, finding players, the answers to requests and removals, and replies
// that come late, out of order or after the player has left.
#include "ui/screens/friends_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fake_boards.h"
#include "front_end_world.h"
#include "screen_frames.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"

namespace tarvenza {
namespace {

using test::FakeBoards;
using test::FrontEndWorld;

// One value serves both as the link in the list reply and as the text the clipboard check expects,
// so the two can't drift apart.
constexpr std::string_view LINK = "https://tarvenza.example/f/ABCD2345";
// The largest index there is, so it can't be mistaken for a place in the request list: answer()
// turns it down at its bounds check.
constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

// A row as the service would send it. `more` is merged last, so it can add keys such as "best" or
// "state" and would also replace a default such as the country.
Json player(std::string_view pid, std::string_view name, Json more = Json::object()) {
    Json p{{"pid", pid}, {"name", name}, {"country", "PT"}};
    p.update(more);
    return p;
}

// Two requests received, three friends (one without a name), one request sent.
Json full_lists() {
    // Tests rely on the order here as well as on the names: friends[1] is Duarte, whom one test
    // erases by index, friends[2] is the nameless one and incoming[1] is Bruno.
    return {{"code", "ABCD2345"},
            {"link", LINK},
            {"incoming", {player("in-ana", "Ana"), player("in-bruno", "Bruno")}},
            {"friends",
             {player("f-carla", "Carla", {{"best", 1234.9}}),
              player("f-duarte", "Duarte", {{"best", 56.0}}), player("f-nameless", "")}},
            {"outgoing", {player("out-eva", "Eva")}}};
}

// A front end whose service is the fake. A test opens the screen, presses buttons, reads what was
// asked from `fake.requests` and plays the service by calling answer() with an index. Answered
// requests stay in the list, so indices keep their meaning for the whole test unless the test
// clears the list itself.
class FriendsScreenTest : public FrontEndWorld {
protected:
    // The base is set up first, since ui() is used right after it. The fake is put in place before
    // a test calls open(), so the very first list request is already caught.
    void SetUp() override {
        FrontEndWorld::SetUp();
        boards = &fake;
        ui().copy_text = [this](std::string_view text) {
            // The view is turned into a string of its own, as the text behind it need not outlive
            // the call.
            copied.emplace_back(text);
            return true;
        };
    }
    // Makes the player count as registered. It has to run before open(): without these two
    // settings the screen shows the guest's invitation and sends no request.
    void register_player() {
        game().settings()["token"] = "t";
        game().settings()["has_password"] = true;
    }
    // A registered player's screen with its first list reply in.
    void open_with(const Json& lists) {
        register_player();
        open("friends");
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run and may fail too.
        ASSERT_EQ(fake.requests.size(), 1u);
        answer(0, 200, lists);
    }

    // The index of the latest request of that kind ("friends:list"), NONE when there is none.
    std::size_t latest(std::string_view what) const {
        // The test comes before the decrement: with three requests `i` is 2, 1, 0 in the body, and
        // with none the body is never entered, so the unsigned index can't wrap into it.
        for (std::size_t i = fake.requests.size(); i-- > 0;)
            if (fake.requests[i].what == what) return i;
        return NONE;
    }
    std::size_t count(std::string_view what) const {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& r : fake.requests) n += r.what == what;
        return n;
    }
    // Answers a request; its callback may ask again, so it runs from a copy.
    void answer(std::size_t request, int status, const Json& reply) {
        ASSERT_LT(request, fake.requests.size());
        // A callback that asks again pushes onto the same vector, which may move its elements and
        // destroy the function while it is still running.
        const Boards::StatusReply done = fake.requests[request].status_reply;
        done(status, reply);
        // A frame passes after the callback, so callers look at the screen as it stands once it
        // has been updated.
        run(1.0 / 60.0);
    }

    // The newest toast still showing; null when none.
    const Label* toast() {
        // The loop doesn't stop at the first match: a later child replaces an earlier one, so the
        // last toast in the list is the one returned. A toast already queued for removal is passed
        // over though it is still a child.
        const Label* newest = nullptr;
        for (const auto& c : main().screen_area().children())
            if (c->name() == Main::TOAST && !c->queued_for_free())
                newest = dynamic_cast<const Label*>(c.get());
        return newest;
    }
    // Checks the newest toast only, by its translated text and its colour. Tests that go through
    // several cases call clear_toasts() first, or a toast from the previous case could pass for
    // the expected one.
    void expect_toast(std::string_view key, Color col) {
        const Label* shown = toast();
        ASSERT_NE(shown, nullptr) << "no toast, " << key << " expected";
        EXPECT_EQ(shown->text(), ui().tr(key));
        EXPECT_EQ(shown->color(), col) << key;
    }
    // Lets every toast fade out.
    void clear_toasts() { run(1.5); }

    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // named field must therefore be on the screen before this is called.
    TextField& field(std::string_view name) {
        auto* f = main().find_as<TextField>(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    // The buttons on the row of the player shown under that name, in order.
    std::vector<Button*> buttons_of(std::string_view name) {
        // Goes from the name to its row. Only the first visible label with that text counts, so a
        // name should be on the screen once. An empty result means either that the name isn't
        // shown or that its row has no buttons.
        std::vector<Label*> labels;
        collect(main(), labels);
        std::vector<Button*> found;
        for (const Label* l : labels)
            if (l->text() == name && l->visible_in_tree()) {
                // The row is taken to be two levels above the name's label; a change in how rows
                // are nested has to be followed here.
                collect(*l->parent()->parent(), found);
                break;
            }
        return found;
    }
    std::string code_shown() {
        const auto* code = main().find_as<Label>(FriendsScreen::CODE);
        // With no code label the comparison fails with a readable "(none)" instead of going
        // through a null pointer.
        return code ? code->text() : "(none)";
    }

    FakeBoards fake;
    std::vector<std::string> copied;
};

// The invitation replaces the code field and the lists altogether. The request list is checked
// last, so it covers both the opening and the press.
TEST_F(FriendsScreenTest, AGuestIsOnlyInvitedToMakeAnAccountAndNothingIsSent) {
    open("friends");
    EXPECT_TRUE(shows(ui().tr("FRIENDS_GUEST")));
    Button* signup = button("GUEST_CTA");
    ASSERT_NE(signup, nullptr);
    EXPECT_EQ(main().find(FriendsScreen::CODE_FIELD), nullptr);
    EXPECT_EQ(main().find(FriendsScreen::LIST), nullptr);
    press(signup);
    EXPECT_TRUE(fake.requests.empty());
}

TEST_F(FriendsScreenTest, TheListReplyGivesTheCodeAndEveryGroup) {
    register_player();
    open("friends");
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].what, "friends:list");
    EXPECT_EQ(fake.requests[0].body, Json::object());
    EXPECT_TRUE(shows(std::string(FriendsScreen::WAITING)));
    // Until the reply arrives the code's place is held by a placeholder.
    EXPECT_EQ(code_shown(), FriendsScreen::HIDDEN_CODE);

    answer(0, 200, full_lists());
    EXPECT_EQ(code_shown(), "ABCD-2345");
    EXPECT_FALSE(shows(std::string(FriendsScreen::WAITING)));
    // The distances are cut, not rounded: 1234.9 must read "1,234 m", where rounding would give
    // 1,235. The friend with an empty name is shown as "?".
    for (const std::string& heading :
         {ui().tr("FRIENDS_INCOMING") + " (2)", ui().tr("FRIENDS_LIST") + " (3)",
          ui().tr("FRIENDS_OUTGOING") + " (1)", std::string("1,234 m"), std::string("56 m"),
          std::string("?"), ui().tr("FRIENDS_PENDING")})
        EXPECT_TRUE(shows(heading)) << heading;
    EXPECT_FALSE(shows(ui().tr("FRIENDS_EMPTY_HINT")));
    // Accept comes first and decline second; later tests press them by those positions.
    EXPECT_EQ(buttons_of("Ana").size(), 2u) << "accept and decline";
    EXPECT_EQ(buttons_of("Carla").size(), 1u) << "remove";
    EXPECT_EQ(buttons_of("Eva").size(), 1u) << "withdraw";
}

TEST_F(FriendsScreenTest, EmptyOrFailedListsSaySo) {
    // The reply has a code but none of the three lists, and a missing list counts as an empty one.
    open_with({{"code", "ABCD2345"}});
    EXPECT_TRUE(shows(ui().tr("FRIENDS_LIST") + " (0)"));
    EXPECT_TRUE(shows(ui().tr("FRIENDS_EMPTY_HINT")));
    EXPECT_FALSE(shows(ui().tr("FRIENDS_INCOMING") + " (0)")) << "no empty request groups";
    EXPECT_FALSE(shows(ui().tr("FRIENDS_OUTGOING") + " (0)"));

    main().rebuild();
    // Status 0 is the reply when the service can't be reached. The code shown before is hidden
    // again, not kept from the earlier reply.
    answer(latest("friends:list"), 0, Json::object());
    EXPECT_TRUE(shows(ui().tr("DAILY_OFFLINE")));
    EXPECT_EQ(code_shown(), FriendsScreen::HIDDEN_CODE);

    boards = nullptr;  // offline from the start: no wait for a reply that never comes
    tree.root().clear_children();
    open("friends");
    EXPECT_TRUE(shows(ui().tr("DAILY_OFFLINE")));
    EXPECT_FALSE(shows(std::string(FriendsScreen::WAITING)));
}

TEST_F(FriendsScreenTest, TheCodeIsShownInTwoHalves) {
    struct Case {
        std::string_view code, shown;
    };
    // The dash goes in after the fourth character and only when something follows it, so "ABCD"
    // stays whole. The last case counts characters, not bytes: É and Ç take two bytes each in
    // UTF-8, so a cut after four bytes would give "ÉÇ-AB12".
    for (const Case c : {Case{"ABCD2345", "ABCD-2345"}, Case{"ABCDE", "ABCD-E"},
                         Case{"ABCD", "ABCD"}, Case{"AB", "AB"}, Case{"ÉÇAB12", "ÉÇAB-12"}})
        EXPECT_EQ(FriendsScreen::shown_code(c.code), c.shown) << c.code;
}

// The link comes with the list reply, so an earlier press has nothing to copy: it must leave the
// clipboard alone and raise no toast.
TEST_F(FriendsScreenTest, CopyingTheLinkWaitsForTheListReply) {
    register_player();
    open("friends");
    press(main().find_as<Button>(FriendsScreen::COPY_LINK));
    EXPECT_TRUE(copied.empty());
    EXPECT_EQ(toast(), nullptr);

    answer(0, 200, full_lists());
    press(main().find_as<Button>(FriendsScreen::COPY_LINK));
    EXPECT_EQ(copied, std::vector<std::string>{std::string(LINK)});
    expect_toast("FRIENDS_LINK_COPIED", UI::GOLD);
}

TEST_F(FriendsScreenTest, ACodeIsCleanedBeforeItGoesAndAShortOneIsRefused) {
    open_with(full_lists());
    struct Case {
        std::string_view typed;
        std::string_view sent;  // "" when refused
    };
    // The length is judged after cleaning. "a-b-c-d-e" is nine characters as typed but only five
    // once the dashes go, so it is refused, while " ab cd23 " comes down to six and is sent.
    const Case cases[] = {
        {"abcd-2345", "ABCD2345"}, {" ab cd23 ", "ABCD23"}, {"ab-12", ""}, {"a-b-c-d-e", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clear_toasts();
        // The requests of earlier cases stay in the list, so each case is measured against the
        // count just before its own press.
        const std::size_t before = fake.requests.size();
        field(FriendsScreen::CODE_FIELD).set_text(c.typed);
        press(button("FRIENDS_ADD"));
        if (c.sent.empty()) {
            EXPECT_EQ(fake.requests.size(), before);
            expect_toast("FRIENDS_BAD_CODE", UI::RED);
        } else {
            ASSERT_EQ(fake.requests.size(), before + 1);
            EXPECT_EQ(fake.requests.back().what, "friends:request");
            EXPECT_EQ(fake.requests.back().body, (Json{{"code", c.sent}}));
        }
    }
    EXPECT_EQ(FriendsScreen::cleaned_code("\tab-cd 23-45\n"), "ABCD2345");

    // Enter in the field adds as the button does.
    tree.focus(&field(FriendsScreen::CODE_FIELD));
    // A code none of the cases used, so a matching body can only come from this key press.
    field(FriendsScreen::CODE_FIELD).set_text("wxyz-9876");
    tree.handle(key(UiKey::Accept));
    EXPECT_EQ(fake.requests.back().body, (Json{{"code", "WXYZ9876"}}));
}

// Every answer to a friend request, by code or from a search, is told the same way, and the
// lists are asked for again.
TEST_F(FriendsScreenTest, TheAnswerToARequestIsToldByStatusAndError) {
    open_with(full_lists());
    struct Case {
        int status;
        Json reply;
        std::string_view key;
        Color col;
    };
    // With 200 the state picks the message, and a missing state reads as sent. 404, 429 and 0 are
    // told by the status alone, 400 and 403 here by the error's name, and an error with no message
    // of its own falls back to PACK_FAIL.
    const Case cases[] = {
        {200, {{"state", "friend"}}, "FRIENDS_IS_FRIEND", UI::GREEN},
        {200, {{"state", "pending"}}, "FRIENDS_SENT", UI::GREEN},
        {200, Json::object(), "FRIENDS_SENT", UI::GREEN},
        {404, Json::object(), "FRIENDS_NOT_FOUND", UI::RED},
        {429, Json::object(), "ERR_TOO_MANY", UI::RED},
        {0, Json::object(), "DAILY_OFFLINE", UI::RED},
        {400, {{"error", "self"}}, "FRIENDS_SELF", UI::RED},
        {403, {{"error", "limit"}}, "FRIENDS_LIMIT", UI::RED},
        {500, {{"error", "boom"}}, "PACK_FAIL", UI::RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.reply.dump());
        clear_toasts();
        field(FriendsScreen::CODE_FIELD).set_text("ABCD-2345");
        press(button("FRIENDS_ADD"));
        // Counted after the press and before the answer, so the one extra list request can only
        // come from the answer.
        const std::size_t lists_before = count("friends:list");
        answer(fake.requests.size() - 1, c.status, c.reply);
        expect_toast(c.key, c.col);
        EXPECT_EQ(count("friends:list"), lists_before + 1) << "the lists are asked again";
        EXPECT_EQ(field(FriendsScreen::CODE_FIELD).text(), c.status == 200 ? "" : "ABCD-2345")
            << "the code stays for another try unless it went through";
    }
}

TEST_F(FriendsScreenTest, ASearchNeedsTwoCharactersAndShowsWhatCame) {
    open_with(full_lists());
    // The blanks around the text don't count: this is a single character once trimmed, and nothing
    // is sent.
    field(FriendsScreen::SEARCH_FIELD).set_text("  a ");
    press(button("FRIENDS_SEARCH_BTN"));
    EXPECT_EQ(latest("friends:search"), NONE);
    expect_toast("FRIENDS_SEARCH_SHORT", UI::RED);

    clear_toasts();
    field(FriendsScreen::SEARCH_FIELD).set_text(" jo ");
    press(button("FRIENDS_SEARCH_BTN"));
    ASSERT_NE(latest("friends:search"), NONE);
    EXPECT_EQ(fake.requests[latest("friends:search")].body, (Json{{"q", "jo"}}));

    // Fetched once and used through all the cases, so the screen must keep this container and
    // change only its children.
    const Control* results = main().find(FriendsScreen::RESULTS);
    ASSERT_NE(results, nullptr);
    struct Case {
        const char* name;
        int status;
        Json reply;
        std::string_view shown;  // a message in place of the results; "" for none
    };
    // Four of the replies put a message where the results were. 429 is the exception: it empties
    // the results and speaks through a toast.
    const Case cases[] = {
        {"offline", 0, Json::object(), "DAILY_OFFLINE"},
        {"failed", 500, Json::object(), "DAILY_OFFLINE"},
        {"nobody", 200, {{"results", Json::array()}}, "FRIENDS_NONE_FOUND"},
        {"no list", 200, Json::object(), "FRIENDS_NONE_FOUND"},
        {"too many", 429, Json::object(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_toasts();
        // Each case first brings in a result that is seen on the screen; otherwise "Joana is gone"
        // would hold even if nothing had been cleared.
        press(button("FRIENDS_SEARCH_BTN"));
        answer(latest("friends:search"), 200, {{"results", {player("p1", "Joana")}}});
        ASSERT_TRUE(shows("Joana"));
        press(button("FRIENDS_SEARCH_BTN"));
        answer(latest("friends:search"), c.status, c.reply);
        EXPECT_FALSE(shows("Joana")) << "the last results are gone";
        if (c.shown.empty()) {
            EXPECT_TRUE(results->children().empty());
            expect_toast("ERR_TOO_MANY", UI::RED);
        } else {
            ASSERT_EQ(results->children().size(), 1u);
            EXPECT_TRUE(shows(ui().tr(c.shown)));
        }
    }
}

TEST_F(FriendsScreenTest, EachResultOffersWhatItsStateAllowsAndSendsOneRequest) {
    open_with(full_lists());
    field(FriendsScreen::SEARCH_FIELD).set_text("jo");
    press(button("FRIENDS_SEARCH_BTN"));
    // The last player's state is one the screen doesn't know, and it is treated like having none:
    // the row offers to add the player.
    answer(latest("friends:search"), 200,
           {{"results",
             {player("p-friend", "Joana", {{"state", "friend"}}),
              player("p-sent", "Jorge", {{"state", "sent"}}),
              player("p-received", "José", {{"state", "received"}}),
              player("p-none", "Joaquim", {{"state", "blocked?"}})}}});
    EXPECT_TRUE(buttons_of("Joana").empty());
    EXPECT_TRUE(shows(ui().tr("FRIENDS_IS_FRIEND")));
    EXPECT_TRUE(buttons_of("Jorge").empty());
    ASSERT_EQ(buttons_of("Joaquim").size(), 1u);
    EXPECT_EQ(buttons_of("Joaquim")[0]->text(), ui().tr("FRIENDS_ADD"));

    // This pointer is used again after the press, which works because the row isn't rebuilt while
    // the request is under way.
    const std::vector<Button*> accept = buttons_of("José");
    ASSERT_EQ(accept.size(), 1u);
    EXPECT_EQ(accept[0]->text(), ui().tr("FRIENDS_ACCEPT"));
    press(accept[0]);
    EXPECT_TRUE(accept[0]->disabled());
    ASSERT_EQ(count("friends:request"), 1u);
    // Accepting from a search goes out as a friend request by player id, not as the
    // "friends:respond" that the list of received requests uses.
    EXPECT_EQ(fake.requests.back().body, (Json{{"pid", "p-received"}}));
    press(accept[0]);
    EXPECT_EQ(count("friends:request"), 1u) << "a second press sends nothing";

    answer(latest("friends:request"), 200, {{"state", "friend"}});
    expect_toast("FRIENDS_IS_FRIEND", UI::GREEN);
    EXPECT_TRUE(shows("José")) << "the results stay until the next search";
}

// Accepting tells what the service answered, not always success.
TEST_F(FriendsScreenTest, AcceptingTellsWhatTheServiceAnswered) {
    open_with(full_lists());
    struct Case {
        int status;
        Json reply;
        std::string_view key;
        Color col;
    };
    // A plain 200 means accepted here, while the same reply to a request sent by code reads as
    // sent.
    const Case cases[] = {
        {200, Json::object(), "FRIENDS_ACCEPTED", UI::GREEN},
        {0, Json::object(), "DAILY_OFFLINE", UI::RED},
        {403, {{"error", "limit"}}, "FRIENDS_LIMIT", UI::RED},
        {404, Json::object(), "FRIENDS_NOT_FOUND", UI::RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        clear_toasts();
        // Looked up anew in each round, since the list reply that ends the previous one brings new
        // rows and old button pointers may no longer hold.
        const std::vector<Button*> ana = buttons_of("Ana");
        ASSERT_EQ(ana.size(), 2u);
        press(ana[0]);
        ASSERT_NE(latest("friends:respond"), NONE);
        EXPECT_EQ(fake.requests.back().body, (Json{{"pid", "in-ana"}, {"accept", true}}));
        const std::size_t lists_before = count("friends:list");
        answer(latest("friends:respond"), c.status, c.reply);
        expect_toast(c.key, c.col);
        ASSERT_EQ(count("friends:list"), lists_before + 1);
        // Refusals ask for the lists again too. Answering with the full set keeps Ana's row there
        // for the next case.
        answer(latest("friends:list"), 200, full_lists());
    }

    // Declining tells nothing; the lists show what it did.
    clear_toasts();
    // Position 1 is decline. at() throws if the button is missing, where [] would read past the
    // end.
    press(buttons_of("Bruno").at(1));
    EXPECT_EQ(fake.requests.back().body, (Json{{"pid", "in-bruno"}, {"accept", false}}));
    const std::size_t lists_before = count("friends:list");
    answer(latest("friends:respond"), 200, Json::object());
    EXPECT_EQ(toast(), nullptr);
    EXPECT_EQ(count("friends:list"), lists_before + 1);
}

TEST_F(FriendsScreenTest, AFriendIsRemovedOnlyOnceConfirmedAndARequestSentAtOnce) {
    open_with(full_lists());
    // Withdrawing a request goes out on the first press, without a question.
    press(buttons_of("Eva").at(0));
    ASSERT_NE(latest("friends:remove"), NONE);
    EXPECT_EQ(fake.requests.back().body, (Json{{"pid", "out-eva"}}));
    EXPECT_EQ(main().find(Main::CONFIRM), nullptr);
    std::size_t lists_before = count("friends:list");
    answer(latest("friends:remove"), 200, Json::object());
    EXPECT_EQ(count("friends:list"), lists_before + 1);
    answer(latest("friends:list"), 200, full_lists());

    // Eva's withdrawal used the same action, so the count is already 1 here: it must stay 1
    // through the press and the cancel, and reach 2 only after the confirmation.
    const std::size_t removals = count("friends:remove");
    press(buttons_of("Carla").at(0));
    // Gives the question time to come up before it is looked for.
    run(0.3);
    EXPECT_EQ(count("friends:remove"), removals) << "nothing goes before the answer";
    ASSERT_NE(main().find(Main::CONFIRM), nullptr);
    EXPECT_TRUE(shows(UIText::filled(ui().tr("FRIENDS_REMOVE_Q"), {"Carla"})));
    press(button("BTN_CANCEL"));
    run(0.1);
    EXPECT_EQ(count("friends:remove"), removals);

    press(buttons_of("Carla").at(0));
    run(0.3);
    press(button("FRIENDS_REMOVE"));
    ASSERT_EQ(count("friends:remove"), removals + 1);
    EXPECT_EQ(fake.requests.back().body, (Json{{"pid", "f-carla"}}));
    lists_before = count("friends:list");
    answer(latest("friends:remove"), 200, Json::object());
    EXPECT_EQ(count("friends:list"), lists_before + 1);
}

TEST_F(FriendsScreenTest, BackLeadsToTheRankingEvenFromAField) {
    open_with(full_lists());
    press(main().find_as<Button>(Main::BACK_BUTTON));
    EXPECT_EQ(main().current_screen(), "ranking");

    main().show_screen("friends");
    // With the focus in a text field the key could be taken by the field; it has to reach the
    // router all the same.
    tree.focus(&field(FriendsScreen::SEARCH_FIELD));
    tree.handle(key(UiKey::Back));
    run(0.05);
    EXPECT_EQ(main().current_screen(), "ranking") << "a text field keeps no Escape";
    tree.handle(key(UiKey::Back));
    run(0.05);
    EXPECT_EQ(main().current_screen(), "menu");
}

// Two removals leave two list requests open at once, and they are answered in reverse order. The
// newer reply has to win whatever the order of arrival.
TEST_F(FriendsScreenTest, OnlyTheLatestListReplyShows) {
    open_with(full_lists());
    press(buttons_of("Eva").at(0));
    answer(latest("friends:remove"), 200, Json::object());
    const std::size_t older = latest("friends:list");
    // The lists asked for after Eva's withdrawal are still unanswered, so Duarte's row is there
    // from the first reply.
    press(buttons_of("Duarte").at(0));
    run(0.3);
    press(button("FRIENDS_REMOVE"));
    answer(latest("friends:remove"), 200, Json::object());
    const std::size_t newer = latest("friends:list");
    // Were both the same request, the replies below would not be testing their order at all.
    ASSERT_NE(older, newer);

    Json after = full_lists();
    after["friends"].erase(1);
    after["outgoing"] = Json::array();
    answer(newer, 200, after);
    // If this reply were taken, Duarte and Eva would both come back.
    answer(older, 200, full_lists());  // late, and out of date
    EXPECT_FALSE(shows("Duarte"));
    EXPECT_FALSE(shows("Eva"));
}

TEST_F(FriendsScreenTest, RepliesAfterLeavingTouchNothing) {
    register_player();
    open("friends");
    field(FriendsScreen::CODE_FIELD).set_text("ABCD2345");
    press(button("FRIENDS_ADD"));
    field(FriendsScreen::SEARCH_FIELD).set_text("jo");
    press(button("FRIENDS_SEARCH_BTN"));
    // In order of sending: 0 is the list, 1 the friend request and 2 the search. None is answered
    // before the player leaves, so all three callbacks run with their screen gone.
    ASSERT_EQ(fake.requests.size(), 3u);

    main().show_screen("menu");
    answer(0, 200, full_lists());
    answer(1, 200, {{"state", "friend"}});
    answer(2, 200, {{"results", {player("p1", "Joana")}}});
    EXPECT_EQ(main().current_screen(), "menu");
    EXPECT_EQ(toast(), nullptr);
    EXPECT_FALSE(shows("Ana"));
    EXPECT_FALSE(shows("Joana"));
    // On a live screen the answer to the friend request asks for the lists again, which would make
    // a fourth request.
    EXPECT_EQ(fake.requests.size(), 3u) << "no list asked for a screen that is gone";
}

// The screen with every group and some players found, for a look by eye (written only when
// TARVENZA_SHOTS names a folder).
TEST_F(FriendsScreenTest, ForALookByEye) {
    if (!test::ScreenFrames::saving()) GTEST_SKIP() << "TARVENZA_SHOTS names no folder";
    font().add_fallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Json lists = full_lists();
    // The nameless friend gets a long, accented name, so the picture shows how a row copes with
    // one.
    lists["friends"][2]["name"] = "Maximiliano Fernández-Oliveira";
    lists["friends"][2]["country"] = "BR";
    lists["incoming"][1]["country"] = "FR";
    const Json found{
        {"results",
         {player("p1", "Joana", {{"state", "friend"}}), player("p2", "Jorge", {{"state", "sent"}}),
          player("p3", "José", {{"state", "received"}}), player("p4", "Joaquim")}}};
    register_player();
    for (const auto& [locale, png] :
         {std::pair{"en", "friends.png"}, std::pair{"fr", "friends_fr.png"}}) {
        game().set_locale(locale);
        // The front end is built anew after the language is set, so its texts come out in that
        // language. Clearing the requests keeps the answers below from going to the screen of the
        // previous round.
        fake.requests.clear();
        tree.root().clear_children();
        open("friends");
        answer(latest("friends:list"), 200, lists);
        field(FriendsScreen::SEARCH_FIELD).set_text("jo");
        press(button("FRIENDS_SEARCH_BTN"));
        answer(latest("friends:search"), 200, found);
        run(1.0);
        test::ScreenFrames frames(CANVAS);
        for (int i = 0; i < 2; ++i) {
            tweens.update({1.0 / 60.0, 1.0 / 60.0});
            tree.update(CANVAS);
            frames.draw(tree, main());
        }
        frames.save(png);
    }
}

}  // namespace
}  // namespace tarvenza
