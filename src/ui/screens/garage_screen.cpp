#include "ui/screens/garage_screen.h"

#include "ui/screens/main.h"

namespace tarvenza {

GarageScreen::GarageScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    main_.set_background("assets/paint/garage_bg.jpg", 0.0);
    main_.add_top_bar(*this, "GARAGE_TITLE");
}

}  // namespace tarvenza
