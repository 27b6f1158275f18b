#include "ui/screens/tracks_screen.h"

#include "ui/screens/main.h"

namespace tarvenza {

TracksScreen::TracksScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    main_.set_background("assets/paint/tracks_bg.jpg", 0.3);
    main_.add_top_bar(*this, "MAPS_TITLE");
}

}  // namespace tarvenza
