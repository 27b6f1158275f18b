#pragma once
// The garage: one car large on a stage with the chips of every car under it, and the shop
// for that car in tabs at the right (upgrades, paints, stripes, the race number).
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class GarageScreen : public BoxContainer {
public:
    explicit GarageScreen(Main& main);

private:
    Main& main_;
};

}  // namespace tarvenza
