#pragma once
// The player's friends: the friend code and invitation link to share, adding a friend by code
// or finding players by name, and the lists of requests received, friends and requests sent
// with what can be done to each. Everything goes through the service, so a guest is only
// invited to make an account and nothing is asked.
//
// Replies come later and may find the screen gone (the player left it): they are dropped. The
// code, the link and the lists are known once the first list reply has come.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/io/json_util.h"
#include "ui/kit/box_container.h"
#include "ui/screens/boards.h"

namespace tarvenza {

class Label;
class Main;
class TextField;

class FriendsScreen : public BoxContainer {
public:
    static constexpr std::string_view BACKGROUND = "assets/paint/menu_bg.jpg";
    // The code until the service has told it.
    static constexpr std::string_view HIDDEN_CODE = "········";
    static constexpr std::string_view WAITING = "…";
    static constexpr std::string_view CODE_PLACEHOLDER = "ABCD2345";
    static constexpr std::size_t CODE_LIMIT = 9;     // characters typed, a "-" included
    static constexpr std::size_t CODE_SHORTEST = 6;  // once cleaned
    static constexpr std::size_t SEARCH_LIMIT = 20;
    static constexpr std::size_t SEARCH_SHORTEST = 2;
    // The left panel's share of the body's width, the right panel taking the rest.
    static constexpr double LEFT_SHARE = 0.48;

    // Names of the parts that tests look for.
    static constexpr std::string_view GUEST = "Guest";
    static constexpr std::string_view CODE = "FriendCode";
    static constexpr std::string_view COPY_LINK = "CopyLink";
    static constexpr std::string_view CODE_FIELD = "CodeField";
    static constexpr std::string_view SEARCH_FIELD = "SearchField";
    static constexpr std::string_view RESULTS = "SearchResults";
    static constexpr std::string_view LIST = "FriendsList";

    explicit FriendsScreen(Main& main);

    // A code as typed ("abcd-2345 ") as the service reads it ("ABCD2345"): without the blanks
    // around it, in upper case, every "-" and space taken out.
    static std::string cleaned_code(std::string_view typed);
    // "ABCD-2345": the first four characters, a dash and the rest; a code of four characters
    // or fewer whole.
    static std::string shown_code(std::string_view code);

private:
    void build_guest();
    void build_panels();
    std::unique_ptr<Control> left_panel(double width);
    std::unique_ptr<Control> right_panel();
    // The code beside the button that copies the link, in a row that wide.
    std::unique_ptr<Control> code_row(double width);
    void show_code(std::string shown);
    // A text field beside the button that submits it, as Enter in the field does.
    std::unique_ptr<Control> field_row(TextField*& field, std::string_view name,
                                       std::string_view placeholder, std::size_t limit,
                                       std::unique_ptr<Control> button,
                                       std::function<void()> submit);

    void copy_link();
    void add_by_code();
    void search();

    // Reloads the lists, the code and the link; only the latest request's reply shows.
    void refresh();
    void fill_list(int status, const Json& reply);
    void add_incoming(const Json& rows);
    void add_friends(const Json& rows);
    void add_outgoing(const Json& rows);
    // One player: the flag, the name in the room left (clipped) and, unless empty, the extra
    // text in gold. The caller adds the player's buttons.
    std::unique_ptr<BoxContainer> row(const Json& player, std::string_view extra) const;
    // Shows a search's results, each with what can be done about it.
    void fill_results(int status, const Json& reply);
    // Tells how a friend request went, then reloads the lists.
    void after_request(int status, const Json& reply);
    // Tells whether accepting a request went through, then reloads the lists.
    void after_accept(int status, const Json& reply);

    // Reaches the service for the screen: the reply is dropped once the screen is gone, and
    // offline it is a failure (status 0) at once.
    void send(std::string_view action, Json body, Boards::StatusReply then);
    void send_then_refresh(std::string_view action, Json body);

    // A label of exactly that text: translated already, or from the service as it came.
    std::unique_ptr<Label> text(std::string shown, double size, Color col) const;
    // The translated text, centred and wrapped to that width.
    std::unique_ptr<Label> message(std::string_view key, double width) const;
    // "Requests received (2)".
    std::unique_ptr<Label> header(std::string_view key, std::size_t count, Color col) const;

    Main& main_;
    // Parts that replies fill. They live as long as the screen, and every reply is dropped
    // once the screen is gone.
    Label* code_ = nullptr;
    TextField* code_field_ = nullptr;
    TextField* search_field_ = nullptr;
    BoxContainer* results_ = nullptr;
    BoxContainer* list_ = nullptr;
    double code_room_ = 0.0;
    double results_width_ = 0.0;
    double list_width_ = 0.0;
    std::string link_;
    unsigned lists_asked_ = 0;
    unsigned searches_asked_ = 0;
};

}  // namespace tarvenza
