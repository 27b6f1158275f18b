#pragma once
// The daily challenge: today's map with the player's best on it and its PLAY button, and the
// day's board.
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class DailyScreen : public BoxContainer {
public:
    explicit DailyScreen(Main& main);

private:
    Main& main_;
};

}  // namespace tarvenza
