#pragma once
// The settings: language, volumes, vibration, the window and the controls on the left; the
// account, the avatar, the legal texts and the optional consents on the right. Every control
// writes through to the settings at once; only a change of language rebuilds the screen.
#include <memory>
#include <string>
#include <string_view>

#include "ui/kit/box_container.h"

namespace tarvenza {

class Label;
class Main;

class SettingsScreen : public BoxContainer {
public:
    static constexpr double ROW_SIZE = 26.0;
    static constexpr double STATUS_SIZE = 22.0;
    static constexpr double SMALL_SIZE = 18.0;
    static constexpr double HEADING_SIZE = 30.0;
    static constexpr int VOLUME_STEPS = 20;
    static constexpr double VOLUME_STEP = 1.0 / VOLUME_STEPS;

    // Names of the parts that tests look for.
    static constexpr std::string_view MUSIC = "Music";
    static constexpr std::string_view SFX = "Sfx";
    static constexpr std::string_view VIBRATE = "Vibrate";
    static constexpr std::string_view FULLSCREEN = "Fullscreen";
    // The consent switches are named after the fields of the consent record they set.
    static constexpr std::string_view ANALYTICS = "analytics";
    static constexpr std::string_view ADS = "ads_personalised";
    static constexpr std::string_view VERSION = "Version";

    explicit SettingsScreen(Main& main);

    // The name of the language button of that code ("" for automatic).
    static std::string language_button(std::string_view code);

private:
    void build_left(BoxContainer& column, double width);
    void build_right(BoxContainer& column, double width);

    std::unique_ptr<Control> languages();
    std::unique_ptr<Control> volume(std::string_view key, std::string_view setting);
    std::unique_ptr<Control> vibration();
    std::unique_ptr<Control> fullscreen();
    std::unique_ptr<Control> consent(std::string_view key, std::string_view field, double width);
    std::unique_ptr<Control> legal_buttons(double width);
    std::unique_ptr<Label> wrapped(std::string_view text, double width, double size) const;
    // A row of the left column: its label, at the width all those labels share, then the
    // control.
    std::unique_ptr<BoxContainer> labelled(std::string_view key, std::unique_ptr<Control> control);
    // Rebuilds the screen, so it must not touch the screen it was called from.
    static void choose_locale(Main& main, std::string_view code);

    Main& main_;
    double label_width_ = 0.0;
};

}  // namespace tarvenza
