#pragma once
// The profile: the avatar, name and flag, the lifetime figures and the best of every career
// track, with the ways to the creator and the account.
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class ProfileScreen : public BoxContainer {
public:
    explicit ProfileScreen(Main& main);

private:
    Main& main_;
};

}  // namespace tarvenza
