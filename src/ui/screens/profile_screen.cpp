#include "ui/screens/profile_screen.h"

#include "ui/screens/main.h"

namespace tarvenza {

ProfileScreen::ProfileScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    main_.set_background("assets/paint/menu_bg.jpg", 0.5);
    main_.add_top_bar(*this, "PROFILE_TITLE");
}

}  // namespace tarvenza
