#pragma once
// The garage: one car large on a stage with the chips of every car under it, and the shop
// for that car in tabs at the right (upgrades, paints, stripes, the race number). Every
// purchase or choice rebuilds the whole screen from Game and Content, but for the race
// number, which rebuilds only the car so the field keeps its focus.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "ui/kit/box_container.h"

namespace tarvenza {

class GarageStage;
class Main;
class TextField;

class GarageScreen : public BoxContainer {
public:
    // The livery's stripe when it wears none.
    static constexpr std::string_view NO_STRIPE = "none";
    static constexpr std::string_view BACKGROUND = "assets/paint/garage_bg.jpg";
    static constexpr double PANEL_WIDTH = 540.0;
    static constexpr double STAGE_GAP = 40.0;
    // The car's scale: 80 % of the stage's width for a car about 250 long, held within
    // SCALE_MIN..SCALE_MAX and kept under the room above the stage, 150 tall at scale 1 in
    // what the window's height leaves after the bars and the chips.
    static constexpr double CAR_LENGTH = 250.0;
    static constexpr double STAGE_SHARE = 0.8;
    static constexpr double SCALE_MIN = 2.0;
    static constexpr double SCALE_MAX = 3.6;
    static constexpr double CHROME_HEIGHT = 296.0;
    static constexpr double CAR_HEIGHT = 150.0;
    // A window too short for that rule still shows the car, small.
    static constexpr double SCALE_FLOOR = 0.25;

    static constexpr Color SILHOUETTE{0.06f, 0.05f, 0.05f, 0.95f};
    static constexpr Color TAB_BROWN{0.27f, 0.19f, 0.12f, 1.0f};
    static constexpr Color DARK_TEXT{0.29f, 0.16f, 0.05f, 1.0f};
    static constexpr Color PALE_EDGE{0.85f, 0.78f, 0.65f, 0.6f};

    static constexpr std::array<std::string_view, 4> TABS = {"upgrade", "paint", "stripes",
                                                             "number"};
    static constexpr std::array<std::string_view, 4> TAB_KEYS = {"GTAB_UPGRADE", "GTAB_PAINT",
                                                                 "GTAB_STRIPES", "GTAB_NUMBER"};
    static constexpr std::array<std::string_view, 12> QUICK_NUMBERS = {
        "1", "7", "10", "23", "27", "33", "44", "55", "69", "77", "88", "99"};
    static constexpr std::size_t NUMBER_DIGITS = 2;

    // Names of the parts that tests look for.
    static constexpr std::string_view STAGE = "Stage";
    static constexpr std::string_view CAPTION = "Caption";
    static constexpr std::string_view CHIPS = "Chips";
    static constexpr std::string_view PREVIOUS = "Previous";
    static constexpr std::string_view NEXT = "Next";
    static constexpr std::string_view ACTION = "Action";
    static constexpr std::string_view TAB_BODY = "TabBody";
    static constexpr std::string_view NUMBER_FIELD = "Number";

    explicit GarageScreen(Main& main);

    // The car `step` places from `id` along the list, wrapping round; from a car not in the
    // list, a step forward lands on the first and one back on the last. "" for an empty list.
    static std::string stepped(std::span<const std::string> list, std::string_view id, int step);
    // The car's scale on a stage that wide (0 keeps `scale`) in a window that high.
    static double car_scale(double scale, double stage_width, double window_height);

    // Builds the car on the stage afresh from Game (0 keeps the garage's scale as it is).
    void make_garage_car(double stage_width = 0.0);
    GarageStage& stage() const { return *stage_; }

private:
    std::unique_ptr<Control> stage_column();
    std::unique_ptr<Control> caption() const;
    std::unique_ptr<Control> chip_row();
    std::unique_ptr<Control> side_column();
    std::unique_ptr<Control> action_button();
    std::unique_ptr<Control> tab_row();
    std::unique_ptr<Control> tab_body();
    std::unique_ptr<Control> upgrade_tab();
    std::unique_ptr<Control> paint_tab();
    std::unique_ptr<Control> stripes_tab();
    std::unique_ptr<Control> number_tab();
    std::unique_ptr<Control> hint(std::string_view key) const;
    std::string car_name() const;

    // The squash, flash, sparkles and toast of a level just bought, on the rebuilt screen.
    void celebrate_upgrade(std::size_t category);
    void apply_number(const std::string& number);

    // What the buttons do. Most end by rebuilding the garage, which frees this screen: they
    // work on Main and on copies, never on the screen they were pressed on.
    static void play(Main& main, const std::string& car);
    static void buy_car(Main& main, const std::string& car, const std::string& name, int price,
                        Control& button);
    static void buy_upgrade(Main& main, const std::string& car, bool owned, std::size_t category);
    static void choose_paint(Main& main, const std::string& car, int index);
    static void choose_stripe(Main& main, const std::string& car, const std::string& stripe,
                              const std::string& name, Control& tile);
    static void choose_stripe_color(Main& main, const std::string& car, int index);
    static void open_tab(Main& main, std::string_view tab);
    static void show_car(Main& main, const std::string& car);
    // The garage now on show, if it is one.
    static GarageScreen* shown(Main& main);

    Main& main_;
    std::vector<std::string> cars_;
    std::string car_;
    bool owned_ = false;
    double stage_width_ = 0.0;
    GarageStage* stage_ = nullptr;
    TextField* number_ = nullptr;
};

}  // namespace tarvenza
