#pragma once
// The settings: language, volumes, vibration, the window and the controls on the left; the
// account, the avatar, the legal texts and the optional consents on the right. Every control
// writes through to the settings at once.
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class SettingsScreen : public BoxContainer {
public:
    explicit SettingsScreen(Main& main);

private:
    Main& main_;
};

}  // namespace tarvenza
