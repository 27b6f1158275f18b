#pragma once
// The tracks: one scrolling row of tall cards, the career tracks with their stars and locks,
// then the current events and the extra maps, each with its PLAY button.
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class TracksScreen : public BoxContainer {
public:
    explicit TracksScreen(Main& main);

private:
    Main& main_;
};

}  // namespace tarvenza
