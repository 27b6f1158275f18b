#pragma once
// How every store puts its boards together from the two board queries it answers: a scope's
// first rows, and one player's row within a scope (nothing when the player is not ranked
// there). The store holds one read snapshot around the whole assembly.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "server/store.h"

namespace tarvenza::server {

// Whom a board ranks: everyone, a country's players, or a player's circle of friends.
struct BoardScope {
    std::string_view country;
    std::string_view circle;
};

// rows(BoardScope) -> optional<vector<BoardRow>>; row_of(BoardScope) -> optional<BoardRow>.
template <class Rows, class RowOf>
std::optional<Board> build_board(Rows&& rows, RowOf&& row_of, std::string_view country,
                                 std::string_view player_id) {
    const BoardScope local{.country = country, .circle = {}};
    Board board;
    auto world = rows(BoardScope{});
    if (!world) return std::nullopt;
    board.world = std::move(*world);
    if (!country.empty()) {
        auto in_country = rows(local);
        if (!in_country) return std::nullopt;
        board.country = std::move(*in_country);
    }
    if (!player_id.empty()) {
        if (const auto me = row_of(BoardScope{}))
            board.me = {.world_rank = me->rank, .stars = me->stars, .dist = me->dist};
        if (board.me.world_rank > 0 && !country.empty()) {
            const auto mine = row_of(local);
            board.me.country_rank = mine ? mine->rank : 0;
        }
    }
    return board;
}

template <class Rows, class RowOf>
std::optional<FriendsBoard> build_friends_board(Rows&& rows, RowOf&& row_of,
                                                std::string_view player_id) {
    const BoardScope circle{.country = {}, .circle = player_id};
    auto friends = rows(circle);
    if (!friends) return std::nullopt;
    FriendsBoard board{.friends = std::move(*friends), .me = {}};
    if (const auto me = row_of(circle))
        board.me = {.friends_rank = me->rank, .stars = me->stars, .dist = me->dist};
    return board;
}

}  // namespace tarvenza::server
