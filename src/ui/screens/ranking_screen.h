#pragma once
// The leaderboards: the top ten of the overall or one track's board, by country, world or
// friends, with the player's own placing under them.
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class RankingScreen : public BoxContainer {
public:
    explicit RankingScreen(Main& main);

private:
    Main& main_;
};

}  // namespace tarvenza
