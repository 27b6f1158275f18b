/*
 * Builds the friends screen for a guest or a registered player and turns the service's replies
 * into rows of labels and buttons. A guest gets an invitation and no request is sent. Otherwise
 * the two panels are built first, keeping plain pointers to the parts that replies fill, and then
 * the lists are asked for. Requests, answers and removals go through send and end in refresh,
 * which loads the lists afresh instead of editing rows in place. Two counters, one for lists and
 * one for searches, tell the latest reply from a late one, which is ignored.
 */
#include "ui/screens/friends_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/game.h"
#include "core/translations.h"
#include "online/scores.h"
#include "online/service_api.h"
#include "platform/gfx/font.h"
#include "ui/kit/label.h"
#include "ui/kit/margin.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/clip_box.h"
#include "ui/screens/main.h"
#include "ui/screens/two_panels.h"

namespace tarvenza {

namespace {

constexpr double SIDE = TwoPanels::SIDE;
constexpr double GAP = TwoPanels::GAP;
constexpr double SPACING = 10.0;
constexpr double LABEL_SIZE = 26.0;
constexpr double CODE_SIZE = 44.0;
constexpr double CODE_OUTLINE = 3.0;
// The floor for a shrunken code: below this size it is not made smaller, even if it is then wider
// than its room.
constexpr double SMALLEST_CODE = 20.0;
constexpr double CODE_GAP = 16.0;
constexpr double NAME_SIZE = 24.0;
constexpr double EXTRA_SIZE = 22.0;
constexpr double FLAG_HEIGHT = 28.0;
constexpr double FLAG_WIDTH = 48.0;
constexpr double ROW_HEIGHT = 46.0;
constexpr double FIELD_HEIGHT = 54.0;
constexpr double GUEST_WRAP = 640.0;
// Kept free at the right of both scrolling lists, so that the bar does not cover a row's buttons.
// The wrap widths in build_panels subtract it too.
constexpr double BAR_ROOM = 3 * ScrollBox::BAR_WIDTH;
constexpr Vec2 SIDE_BUTTON{170.0, FIELD_HEIGHT};
constexpr Vec2 ROW_BUTTON{150.0, 42.0};
constexpr Vec2 SMALL_BUTTON{52.0, 42.0};
constexpr Vec2 GUEST_BUTTON{360.0, 68.0};
constexpr Color REMOVE_BROWN{0.42f, 0.27f, 0.16f, 1.0f};
constexpr Color PALE{1.0f, 1.0f, 1.0f, 0.6f};
// The front end's blue, that of its invitations to make an account.
constexpr Color BLUE = Main::GUEST_BLUE;
constexpr int OK = 200;
constexpr int TOO_MANY = 429;

// Compared by hand, so no locale plays a part and the bytes of an accented letter are not taken
// for blanks.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the caller's text and is good only as long as that text is. A text of
// blanks alone comes back empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// In UTF-8 the later bytes of a character have the form 10xxxxxx; other bytes begin one. The cast
// keeps the test independent of whether char is signed.
bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }

// Characters, not bytes: a name may hold accented letters.
std::size_t characters(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), starts_character));
}

// The byte where the text's first n characters end.
std::size_t end_of_characters(std::string_view s, std::size_t n) {
    // For "éa" and n = 1: byte 0 starts a character and is counted, byte 1 continues it, byte 2
    // starts the second with one already seen, so the answer is 2. A text of n characters or fewer
    // gives its whole size.
    std::size_t at = 0;
    for (std::size_t seen = 0; at < s.size(); ++at)
        if (starts_character(s[at]) && seen++ == n) break;
    return at;
}

// A player without a name still gets something to show in the row and in the question before a
// removal.
std::string player_name(const Json& player) {
    const std::string name = jget(player, "name", "");
    return name.empty() ? "?" : name;
}

// The row itself ignores the mouse, so that pointing between its parts is not caught by it; the
// buttons inside still answer.
std::unique_ptr<BoxContainer> row_of(double spacing) {
    auto row = std::make_unique<BoxContainer>(Axis::Row, spacing);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    return row;
}

}  // namespace

FriendsScreen::FriendsScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    main_.set_background(BACKGROUND, 0.5);
    main_.add_top_bar(*this, "FRIENDS_TITLE", true, true);
    // Decided once, when the screen is built. The pointers to the code, the fields and the lists
    // stay null for a guest, so the methods that use them belong to the registered player's
    // panels.
    if (main_.ui().game.is_registered())
        build_panels();
    else
        build_guest();
}

std::string FriendsScreen::cleaned_code(std::string_view typed) {
    // The trimming is needed although spaces are erased next: a tab or line break around a pasted
    // code is a blank to trimmed but is not erased below.
    std::string code = UIText::upper(trimmed(typed));
    std::erase_if(code, [](char c) { return c == '-' || c == ' '; });
    return code;
}

std::string FriendsScreen::shown_code(std::string_view code) {
    constexpr std::size_t HEAD = 4;
    if (characters(code) <= HEAD) return std::string(code);
    // Cut where a character begins, not at byte 4, so that text from the service with longer
    // characters is not split in the middle of one.
    const std::size_t at = end_of_characters(code, HEAD);
    return std::string(code.substr(0, at)) + "-" + std::string(code.substr(at));
}

// ---- The guest's screen ------------------------------------------------------------------

void FriendsScreen::build_guest() {
    const UIContext& ui = main_.ui();
    auto column = std::make_unique<BoxContainer>(Axis::Column, 28.0);
    column->set_name(std::string(GUEST));
    column->set_cross_align(Align::Center);
    column->set_mouse_filter(MouseFilter::Ignore);
    auto invitation = message("FRIENDS_GUEST", GUEST_WRAP);
    invitation->set_style(UI::font_bold(30.0, 3.0));
    column->add(std::move(invitation));
    // The button holds Main rather than the screen, because the account pages may take the
    // screen's place before the inner callback runs. The rebuild it asks for matters because
    // is_registered is read in the constructor alone.
    Main* main = &main_;
    column->add(UI::button(ui, "GUEST_CTA",
                           [main] { main->open_account("signup", [main] { main->rebuild(); }); },
                           {.col = BLUE, .size = GUEST_BUTTON, .icon = "ic_person"}));
    auto& body = add(Main::centred(std::move(column)));
    body.set_fills_parent(false);
    body.set_expands(true);
}

// ---- The registered player's screen --------------------------------------------------------

void FriendsScreen::build_panels() {
    // The panels are laid out by widths worked out here rather than measured, as nothing has been
    // laid out yet while the screen is being built.
    auto& body =
        add(std::make_unique<Margin>(Margins{SIDE, TwoPanels::TOP, SIDE, TwoPanels::BOTTOM}));
    body.set_expands(true);
    body.set_mouse_filter(MouseFilter::Ignore);
    auto& panels = body.add(std::make_unique<BoxContainer>(Axis::Row, GAP));
    panels.set_mouse_filter(MouseFilter::Ignore);
    // In a narrower window the sums go on with the least width the two panels allow, which keeps
    // the shares and wrap widths from shrinking towards nothing.
    const double area = std::max(main_.screen_area().size().x, TwoPanels::MIN_AREA_WIDTH);
    const double inner = area - 2.0 * SIDE - GAP;
    // With 1000 left for both panels, the left one takes 480 and the right one 520. Wrapped
    // messages then get those widths less the panel's margins and the scroll bar's room.
    const double left = inner * LEFT_SHARE;
    const double panel_inside = UI::PANEL_MARGINS.total().x;
    results_width_ = left - panel_inside - BAR_ROOM;
    list_width_ = inner - left - panel_inside - BAR_ROOM;
    panels.add(left_panel(left));
    panels.add(right_panel()).set_expands(true);
    // Must come last. With no service to reach, send answers before it returns, and fill_list then
    // writes into list_ at once, so the panels have to exist.
    refresh();
}

std::unique_ptr<Control> FriendsScreen::left_panel(double width) {
    const UIContext& ui = main_.ui();
    auto panel = UI::panel();
    panel->set_min_size({width, 0.0});
    auto& column = panel->add(std::make_unique<BoxContainer>(Axis::Column, SPACING));
    column.set_mouse_filter(MouseFilter::Ignore);
    column.add(UI::label(ui, "FRIENDS_MY_CODE", {.size = LABEL_SIZE}));
    // The row is told the width inside the panel's margins, since the code's font size is worked
    // out from it.
    column.add(code_row(width - UI::PANEL_MARGINS.total().x));

    column.add(UI::label(ui, "FRIENDS_ADD_CODE", {.size = LABEL_SIZE}));
    // Button and Enter share one action, which reads code_field_ when it runs. The field is made
    // only afterwards, in field_row, and that is early enough.
    auto add = UI::button(ui, "FRIENDS_ADD", [this] { add_by_code(); },
                          {.col = UI::GREEN, .size = SIDE_BUTTON, .icon = "plus"});
    column.add(field_row(code_field_, CODE_FIELD, CODE_PLACEHOLDER, CODE_LIMIT, std::move(add),
                         [this] { add_by_code(); }));

    column.add(UI::label(ui, "FRIENDS_SEARCH", {.size = LABEL_SIZE}));
    auto find = UI::button(ui, "FRIENDS_SEARCH_BTN", [this] { search(); },
                           {.col = BLUE, .size = SIDE_BUTTON});
    column.add(field_row(search_field_, SEARCH_FIELD, "FRIENDS_SEARCH_PH", SEARCH_LIMIT,
                         std::move(find), [this] { search(); }));

    // A long list of players found scrolls in the room the rest leaves.
    auto& scroll = column.add(std::make_unique<ScrollBox>());
    // Takes the height the fixed parts above leave, so a long result list scrolls inside the panel
    // instead of making it taller.
    scroll.set_expands(true);
    auto& inset = scroll.add(std::make_unique<Margin>(Margins{0.0, 0.0, BAR_ROOM, 0.0}));
    inset.set_mouse_filter(MouseFilter::Ignore);
    // The tree owns the column; results_ merely points at it. Replies change its children and
    // leave the column itself in place.
    results_ = &inset.add(std::make_unique<BoxContainer>(Axis::Column, SPACING * 0.5));
    results_->set_name(std::string(RESULTS));
    results_->set_mouse_filter(MouseFilter::Ignore);
    return panel;
}

std::unique_ptr<Control> FriendsScreen::code_row(double width) {
    const UIContext& ui = main_.ui();
    auto row = row_of(CODE_GAP);
    auto code = text("", CODE_SIZE, UI::GOLD);
    code->set_name(std::string(CODE));
    code_ = &row->add(std::move(code));
    // An empty part that takes up the spare width and so pushes the copy button to the right end
    // of the row.
    auto room = std::make_unique<Control>();
    room->set_expands(true);
    room->set_mouse_filter(MouseFilter::Ignore);
    row->add(std::move(room));
    auto copy = UI::button(
        ui, "FRIENDS_COPY_LINK", [this] { copy_link(); },
        {.col = UI::GREEN, .size = {0.0, FIELD_HEIGHT}, .font_size = 24.0, .icon = "plus"});
    copy->set_name(std::string(COPY_LINK));
    // Worked out while the button is still at hand: its width depends on the translated caption,
    // and after the move below copy no longer points to it.
    code_room_ = width - copy->minimum_size().x - CODE_GAP;
    row->add(std::move(copy));
    // Called after code_ and code_room_ are set, as show_code uses both. The dots stay until a
    // list reply brings a code.
    show_code(std::string(HIDDEN_CODE));
    return row;
}

void FriendsScreen::show_code(std::string shown) {
    // How long a code is, is the service's to say: a long one is drawn smaller rather than
    // pushing its panel wider.
    const auto style = [](double size) { return UI::font_bold(size, CODE_OUTLINE); };
    // Measured at full size first. If the text is 275 wide there and the room is 200, the size
    // becomes 44 * 200 / 275 = 32. Rounding down keeps the result from passing the room again, and
    // SMALLEST_CODE keeps it readable.
    const double wide = main_.ui().font.line_width(shown, style(CODE_SIZE));
    const double size = wide > code_room_
                            ? std::max(std::floor(CODE_SIZE * code_room_ / wide), SMALLEST_CODE)
                            : CODE_SIZE;
    code_->set_style(style(size));
    code_->set_text(std::move(shown));
}

// Makes the field and hands it back twice: owned by the returned row, and as a plain pointer in
// the caller's member, through which the submit action later reads the text.
std::unique_ptr<Control> FriendsScreen::field_row(TextField*& field, std::string_view name,
                                                  std::string_view placeholder, std::size_t limit,
                                                  std::unique_ptr<Control> button,
                                                  std::function<void()> submit) {
    auto row = row_of(12.0);
    auto entry = std::make_unique<TextField>(main_.ui(), placeholder);
    entry->set_name(std::string(name));
    entry->set_min_size({0.0, FIELD_HEIGHT});
    entry->set_max_length(limit);
    // The text the field passes along is dropped, because the shared action reads and checks the
    // field itself. Enter thus goes through the same checks as the button.
    entry->set_on_submit([submit = std::move(submit)](const std::string&) { submit(); });
    field = &row->add(std::move(entry));
    field->set_expands(true);
    // Added after the field, which expands, so the button keeps its own size at the right end.
    row->add(std::move(button));
    return row;
}

std::unique_ptr<Control> FriendsScreen::right_panel() {
    auto panel = UI::panel();
    auto& scroll = panel->add(std::make_unique<ScrollBox>());
    auto& inset = scroll.add(std::make_unique<Margin>(Margins{0.0, 0.0, BAR_ROOM, 0.0}));
    inset.set_mouse_filter(MouseFilter::Ignore);
    list_ = &inset.add(std::make_unique<BoxContainer>(Axis::Column, SPACING * 0.5));
    list_->set_name(std::string(LIST));
    list_->set_mouse_filter(MouseFilter::Ignore);
    // Stands in the list until the first reply, whether good or bad: fill_list clears the children
    // before anything else.
    auto waiting = text(std::string(WAITING), NAME_SIZE, UI::WHITE);
    waiting->set_align(TextAlign::Center);
    list_->add(std::move(waiting));
    return panel;
}

// ---- What the player does ------------------------------------------------------------------

void FriendsScreen::copy_link() {
    // Known from the first list reply on; a copy that did not happen is not told as done.
    if (link_.empty()) return;
    if (main_.ui().copy(link_)) main_.toast("FRIENDS_LINK_COPIED", UI::GOLD);
}

void FriendsScreen::add_by_code() {
    const std::string code = cleaned_code(code_field_->text());
    // The length is checked after cleaning. "AB-CD1" is six characters as typed but five once the
    // dash is gone, so it is refused here and no request goes out.
    if (characters(code) < CODE_SHORTEST) {
        main_.toast("FRIENDS_BAD_CODE", UI::RED);
        return;
    }
    send("request", {{"code", code}}, [this](int status, const Json& reply) {
        // The field is emptied only on success; after a failure the code stays for the player to
        // correct. The message and the reload of the lists follow in both cases.
        if (status == OK) code_field_->set_text("");
        after_request(status, reply);
    });
}

void FriendsScreen::search() {
    const std::string q(trimmed(search_field_->text()));
    // Counted in characters, so a lone "é" is too short although it takes two bytes.
    if (characters(q) < SEARCH_SHORTEST) {
        main_.toast("FRIENDS_SEARCH_SHORT", UI::RED);
        return;
    }
    // Only the latest search's players are shown, whatever order the replies come in.
    const unsigned asked = ++searches_asked_;
    send("search", {{"q", q}}, [this, asked](int status, const Json& reply) {
        if (asked == searches_asked_) fill_results(status, reply);
    });
}

// ---- The lists -------------------------------------------------------------------------------

void FriendsScreen::refresh() {
    // The lists after the last action are the true ones, whatever order the replies come in.
    const unsigned asked = ++lists_asked_;
    send("list", Json::object(), [this, asked](int status, const Json& reply) {
        if (asked == lists_asked_) fill_list(status, reply);
    });
}

void FriendsScreen::fill_list(int status, const Json& reply) {
    // Cleared before the status is looked at, so that a failed reload shows the message alone and
    // not beside rows that may be out of date.
    list_->clear_children();
    if (status != OK) {
        list_->add(message("DAILY_OFFLINE", list_width_));
        return;
    }
    // An empty or absent code or link leaves the earlier one in place, as a failed reload does.
    // What has been shown once can still be read and copied.
    if (const std::string code = jget(reply, "code", ""); !code.empty())
        show_code(shown_code(code));
    if (std::string link = jget(reply, "link", ""); !link.empty()) link_ = std::move(link);
    add_incoming(jarray(reply, "incoming"));
    add_friends(jarray(reply, "friends"));
    add_outgoing(jarray(reply, "outgoing"));
}

void FriendsScreen::add_incoming(const Json& rows) {
    // With no request received the whole section goes, heading included, unlike the friends'
    // section, which stays with a count of 0.
    if (rows.empty()) return;
    const UIContext& ui = main_.ui();
    list_->add(header("FRIENDS_INCOMING", rows.size(), UI::GOLD));
    for (const Json& player : rows) {
        // Copied into the button's actions: the reply that player refers to does not last until
        // the press.
        const std::string pid = jget(player, "pid", "");
        auto line = row(player, "");
        // Accepting has an outcome to tell, so it goes through after_accept. Declining, by the
        // button beside it, reloads the lists without a word.
        line->add(UI::button(ui, "",
                             [this, pid] {
                                 send("respond", {{"pid", pid}, {"accept", true}},
                                      [this](int status, const Json& reply) {
                                          after_accept(status, reply);
                                      });
                             },
                             {.col = UI::GREEN, .size = SMALL_BUTTON, .icon = "tick"}));
        line->add(UI::button(ui, "",
                             [this, pid] {
                                 send_then_refresh("respond", {{"pid", pid}, {"accept", false}});
                             },
                             {.col = UI::RED, .size = SMALL_BUTTON, .icon = "close"}));
        list_->add(std::move(line));
    }
}

void FriendsScreen::add_friends(const Json& rows) {
    const UIContext& ui = main_.ui();
    list_->add(header("FRIENDS_LIST", rows.size(), UI::GOLD));
    // The heading with its 0 stays above the hint, so a new player still sees where friends will
    // appear.
    if (rows.empty()) list_->add(message("FRIENDS_EMPTY_HINT", list_width_));
    Main* main = &main_;
    for (const Json& player : rows) {
        const std::string pid = jget(player, "pid", "");
        const std::string best = UI::fmt(ui, UIText::whole(jget(player, "best", 0.0))) + " m";
        // The question is put together now, with the name filled in, as the player's data is no
        // longer at hand when the button is pressed.
        const std::string question =
            UIText::filled(ui.tr("FRIENDS_REMOVE_Q"), {player_name(player)});
        auto line = row(player, best);
        line->add(UI::button(ui, "",
                             [this, main, pid, question] {
                                 // Nothing is sent at the press itself. The removal sits in the
                                 // action handed to confirm, with the pid copied once more into
                                 // it.
                                 main->confirm(
                                     question,
                                     [this, pid] {
                                         send_then_refresh("remove", {{"pid", pid}});
                                     },
                                     "FRIENDS_REMOVE");
                             },
                             {.col = REMOVE_BROWN, .size = SMALL_BUTTON, .icon = "close"}));
        list_->add(std::move(line));
    }
}

void FriendsScreen::add_outgoing(const Json& rows) {
    if (rows.empty()) return;
    const UIContext& ui = main_.ui();
    list_->add(header("FRIENDS_OUTGOING", rows.size(), PALE));
    for (const Json& player : rows) {
        const std::string pid = jget(player, "pid", "");
        // A request sent is only withdrawn: nothing is lost, so nothing is asked.
        auto line = row(player, ui.tr("FRIENDS_PENDING"));
        line->add(UI::button(ui, "",
                             [this, pid] {
                                 // The same action that removes a friend: the service is told
                                 // whose tie to end, and the pid is all it is given.
                                 send_then_refresh("remove", {{"pid", pid}});
                             },
                             {.col = REMOVE_BROWN, .size = SMALL_BUTTON, .icon = "close"}));
        list_->add(std::move(line));
    }
}

std::unique_ptr<BoxContainer> FriendsScreen::row(const Json& player, std::string_view extra) const {
    auto line = row_of(SPACING);
    line->set_min_size({0.0, ROW_HEIGHT});
    auto flag = std::make_unique<ClipBox>();
    // A fixed width whatever the flag's shape, so that the names of neighbouring rows begin at the
    // same place.
    flag->set_min_size({FLAG_WIDTH, 0.0});
    flag->add(main_.flag_icon(jget(player, "country", ""), FLAG_HEIGHT));
    line->add(std::move(flag));
    auto name = std::make_unique<ClipBox>();
    // The name takes what the flag, the extra text and the buttons leave. Clipping keeps a long
    // one from pushing the buttons out of the panel.
    name->set_expands(true);
    name->add(text(player_name(player), NAME_SIZE, UI::WHITE));
    line->add(std::move(name));
    if (!extra.empty()) line->add(text(std::string(extra), EXTRA_SIZE, UI::GOLD));
    return line;
}

void FriendsScreen::fill_results(int status, const Json& reply) {
    results_->clear_children();
    // Read before the status is handled, because both the brief message and the one in the list
    // take their words from it.
    const ServiceMessage outcome = Scores::friend_search_message(status, reply);
    // Too many searches is the player's to wait out, not a state of the results.
    if (status == TOO_MANY) {
        main_.toast(outcome.key, UI::RED);
        return;
    }
    // A key means there is something to say instead of players to show. An empty one lets the rows
    // be built.
    if (!outcome.key.empty()) {
        results_->add(message(outcome.key, results_width_));
        return;
    }
    const UIContext& ui = main_.ui();
    for (const Json& player : jarray(reply, "results")) {
        // "sent" gives a waiting note, "friend" a tick, and "received" a button to accept. Another
        // or absent state falls through to the button that adds, so a new state from the service
        // would show as that.
        const std::string state = jget(player, "state", "");
        if (state == "sent") {
            results_->add(row(player, ui.tr("FRIENDS_PENDING")));
            continue;
        }
        auto line = row(player, "");
        if (state == "friend") {
            line->add(UI::icon(ui, "tick", EXTRA_SIZE * 1.2));
            line->add(text(ui.tr("FRIENDS_IS_FRIEND"), EXTRA_SIZE, UI::GREEN));
        } else {
            // Disabled at the press, so that one request goes, however quick the fingers. The
            // button is made before its action can name it.
            auto pressed = std::make_shared<Button*>();
            const std::string pid = jget(player, "pid", "");
            // Accepting from the results also goes out as a "request" for that player, not as the
            // "respond" the list of incoming requests uses, and so after_request reports it.
            auto ask = UI::button(
                ui, state == "received" ? "FRIENDS_ACCEPT" : "FRIENDS_ADD",
                [this, pressed, pid] {
                    (*pressed)->set_disabled(true);
                    send("request", {{"pid", pid}},
                         [this](int status, const Json& reply) { after_request(status, reply); });
                },
                {.col = UI::GREEN, .size = ROW_BUTTON, .font_size = EXTRA_SIZE, .icon = "plus"});
            *pressed = ask.get();
            line->add(std::move(ask));
        }
        results_->add(std::move(line));
    }
}

void FriendsScreen::after_request(int status, const Json& reply) {
    const ServiceMessage outcome = Scores::friend_request_message(status, reply);
    main_.toast(outcome.key, outcome.ok ? UI::GREEN : UI::RED);
    // Done after a failure as well, since the lists may have changed on the service's side in the
    // meantime.
    refresh();
}

// Success has wording of its own here; for another status the messages of a friend request are
// borrowed.
void FriendsScreen::after_accept(int status, const Json& reply) {
    // An accept the service refused is told as such; the lists show the true state anyway.
    const ServiceMessage outcome = status == OK
                                       ? ServiceMessage::success(tr_key("FRIENDS_ACCEPTED"))
                                       : Scores::friend_request_message(status, reply);
    main_.toast(outcome.key, outcome.ok ? UI::GREEN : UI::RED);
    refresh();
}

// ---- The service -------------------------------------------------------------------------

void FriendsScreen::send(std::string_view action, Json body, Boards::StatusReply then) {
    // Tied to the screen before the branch, so the real reply and the offline one pass through the
    // same guard.
    Boards::StatusReply done = ServiceApi::bound(lifetime(), std::move(then));
    // Without a service the callback runs inside this call, before send returns. A caller must
    // therefore have its state ready first, as search and refresh do with their counters.
    if (Boards* boards = main_.links().boards)
        boards->friends_api(action, body, std::move(done));
    else
        done(0, Json::object());
}

void FriendsScreen::send_then_refresh(std::string_view action, Json body) {
    // The status is ignored on purpose of the simple flow: whether or not the action went through,
    // the reloaded lists show what holds now.
    send(action, std::move(body), [this](int, const Json&) { refresh(); });
}

// ---- Texts -----------------------------------------------------------------------------------

std::unique_ptr<Label> FriendsScreen::text(std::string shown, double size, Color col) const {
    auto label =
        std::make_unique<Label>(main_.ui().font, std::move(shown), UI::font_bold(size), col);
    // Labels let the mouse through, so that text lying over a scrolling list does not take its
    // input.
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

std::unique_ptr<Label> FriendsScreen::message(std::string_view key, double width) const {
    auto label = text(main_.ui().tr(key), NAME_SIZE, UI::WHITE);
    label->set_align(TextAlign::Center);
    // The width has to be given, as a label does not know its panel's. Callers pass results_width_
    // or list_width_ for the side they fill.
    label->set_wrap_width(width);
    return label;
}

std::unique_ptr<Label> FriendsScreen::header(std::string_view key, std::size_t count,
                                             Color col) const {
    // The count is that of the rows in the reply, put after the translated text, so the
    // translation needs no place for it.
    return text(main_.ui().tr(key) + " (" + std::to_string(count) + ")", LABEL_SIZE, col);
}

}  // namespace tarvenza
