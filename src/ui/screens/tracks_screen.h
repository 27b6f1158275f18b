#pragma once
// The tracks: one scrolling row of tall cards, the career tracks with their stars and locks,
// the map packs on offer, then the current events and the extra maps, each with its PLAY
// button.
#include <memory>
#include <string_view>

#include "core/race_mode.h"
#include "platform/base/color.h"
#include "platform/io/json_util.h"
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class TracksScreen : public BoxContainer {
public:
    static constexpr std::string_view BACKGROUND = "assets/paint/tracks_bg.jpg";
    static constexpr std::string_view FALLBACK_BACKGROUND = "assets/paint/menu_bg.jpg";
    static constexpr std::string_view FALLBACK_CARD = "assets/paint/card_douro.jpg";
    static constexpr Color LOCKED_TINT{0.55f, 0.52f, 0.5f, 1.0f};
    static constexpr double CARD_WIDTH = 300.0;
    static constexpr double CARD_GAP = 22.0;
    static constexpr double MARGIN = 24.0;

    // Names of the parts that tests look for.
    static constexpr std::string_view CARDS = "Cards";  // the row of cards
    static constexpr std::string_view PICTURE = "Picture";
    static constexpr std::string_view LOCK = "Lock";

    explicit TracksScreen(Main& main);

    // The picture of a map's card: its own `card` (inside its pack unless it names a file of
    // the game's tree), else the card of its theme; the douro card when that cannot be loaded.
    static std::string card_path(const Json& map);

private:
    std::unique_ptr<Control> track_card(std::string_view map_id, RaceMode mode);
    std::unique_ptr<Control> card_column(std::string_view map_id, const Json& map, bool locked);
    std::unique_ptr<Control> footer(std::string_view map_id, const Json& map, RaceMode mode,
                                    bool playable);
    // The map's event dates: its own record's, else those its pack lists it with.
    Json event_of(std::string_view map_id, const Json& map) const;

    Main& main_;
};

}  // namespace tarvenza
