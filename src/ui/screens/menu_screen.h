#pragma once
// The main menu: the player's pill (portrait, name, flag) leading to the profile, the coins,
// the stars and the settings at the top right, the logo, a column of buttons that pop in one
// after another (PLAY the last track, the tracks, the garage, the leaderboards, the daily
// challenge, the driver), and the player's current car standing still at the right on its
// shadow. Packs the player has not been shown yet put a red dot on the tracks or the garage
// and a pulsing banner at the top that names them and leads to them.
#include <array>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "ui/kit/control.h"

namespace tarvenza {

class CarPicture;
class Main;

class MenuScreen : public Control {
public:
    static constexpr std::string_view BACKGROUND = "assets/paint/menu_bg.jpg";
    static constexpr double MARGIN = 24.0;
    static constexpr double PILL_GAP = 16.0;  // between the player's pill and the coins
    static constexpr double BUTTON_GAP = 12.0;
    static constexpr double STAGGER = 0.06;
    static constexpr double LOGO_SCALE = 0.36;
    static constexpr double CAR_WIDTH_SHARE = 0.34;  // of the screen's width
    static constexpr double CAR_X_SHARE = 0.70;      // where the car's middle stands
    static constexpr double GROUND_SHARE = 0.80;     // of the screen's height
    static constexpr double PORTRAIT = 64.0;
    static constexpr Color BANNER_TEXT{0.29f, 0.16f, 0.05f, 1.0f};
    static constexpr double BANNER_PULSE = 1.04;
    static constexpr double BANNER_BEAT = 0.6;  // seconds to swell, and as many back

    // Names of the parts that tests look for.
    static constexpr std::string_view PLAYER_PILL = "PlayerPill";
    static constexpr std::string_view BUTTONS = "Buttons";
    static constexpr std::string_view CAR = "Car";
    static constexpr std::string_view VERSION = "Version";
    static constexpr std::string_view SETTINGS = "Settings";
    static constexpr std::string_view NEW_CONTENT = "NewContent";

    explicit MenuScreen(Main& main);

protected:
    void arrange() override;

private:
    std::unique_ptr<Control> player_pill();
    std::unique_ptr<Control> top_right();
    std::unique_ptr<Control> buttons();
    // The banner of the packs not yet shown; none when there are none (or no manifest).
    std::unique_ptr<Control> new_content_banner();
    void place_banner();
    void add_car();

    Main& main_;
    Control* shade_ = nullptr;
    Control* pill_ = nullptr;
    Control* corner_ = nullptr;
    Control* logo_ = nullptr;
    Control* buttons_ = nullptr;
    Control* shadow_ = nullptr;
    CarPicture* car_ = nullptr;
    Control* version_ = nullptr;
    Control* banner_ = nullptr;
    Control* guest_ = nullptr;  // for a guest, with the service
};

}  // namespace tarvenza
