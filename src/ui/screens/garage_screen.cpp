/*
 * Shows one car on a stage beside tabs for upgrades, paint, stripes and a number, with a button
 * below to race or buy it. The car viewed, the open tab and the picture's scale are kept in Main,
 * and purchases and liveries in Game, so they outlast the screen. Picking and buying change that
 * state and call Main's rebuild, which makes the screen anew from it; those actions are static and
 * hold Main, not the screen. A typed number instead replaces the car picture alone. The
 * constructor settles the car first and makes its picture last, once the stage exists.
 */
#include "ui/screens/garage_screen.h"

#include <algorithm>

#include "content/content.h"
#include "core/defs.h"
#include "core/game.h"
#include "packs/remote_content.h"
#include "platform/base/tween.h"
#include "ui/kit/grid.h"
#include "ui/kit/margin.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/shake_slot.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_fx.h"
#include "ui/kit/ui_text.h"
#include "ui/overlays/car_picture.h"
#include "ui/screens/car_chip.h"
#include "ui/screens/garage_stage.h"
#include "ui/screens/main.h"
#include "ui/screens/pack_chip.h"
#include "ui/screens/stripe_tile.h"
#include "ui/screens/swatch.h"
#include "ui/screens/upgrade_row.h"

namespace tarvenza {

namespace {

constexpr Margins BODY_MARGINS{16.0, 8.0, 24.0, 16.0};
constexpr double CHIP_GAP = 10.0;
constexpr double STEP_BUTTON = 56.0;
constexpr Vec2 ACTION_SIZE{GarageScreen::PANEL_WIDTH, 80.0};
constexpr double TAB_HEIGHT = 52.0;
constexpr double TAB_FONT = 18.0;
constexpr double PAINT_SWATCH = 66.0;
constexpr double COLOUR_SWATCH = 44.0;
constexpr Vec2 QUICK_PICK{70.0, 50.0};
constexpr double HINT_SIZE = 22.0;
// Narrower than the panel by 60, which leaves room for its margins and the scroll bar around
// wrapped text.
constexpr double BODY_WRAP = GarageScreen::PANEL_WIDTH - 60.0;

constexpr double SQUASH_IN = 0.12;
constexpr double SQUASH_OUT = 0.25;
constexpr double FLASH = 0.5;
// Twice white in each colour, from which celebrate_upgrade fades the car's tint back to plain
// white.
constexpr Color FLASH_FROM{2.0f, 2.0f, 2.0f, 1.0f};

// The sounds of the garage.
constexpr double TAB_CLICK_DB = -8.0;
constexpr double PICK_CLICK_DB = -6.0;
constexpr double PAINT_DB = -4.0;
constexpr double BEEP_DB = -4.0;
constexpr double BOUGHT_DB = -2.0;
constexpr int BOUGHT_VIBRATION_MS = 40;

// A stripe's price in coins; 0 for a free one.
int stripe_price(const Json& stripe) { return jget<int>(jobject(stripe, "price"), "coins", 0); }

// A palette is [main colour, stripe colour], indexes into the paint colours.
Color paint_color(const Json& palette) {
    // An absent, empty or odd palette counts as index 0. The clamp then keeps an index from
    // content inside the table: -1 gives the first colour, and one past the end gives the last.
    const int index = palette.is_array() && !palette.empty() ? jnumber<int>(palette[0], 0) : 0;
    const int last = static_cast<int>(Defs::COLORS.size()) - 1;
    return Defs::COLORS[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// The shared answer to a purchase that cannot be paid for. Shaking the control is left to the
// callers that have one to shake.
void refuse(Main& main) {
    main.toast("NO_COINS", UI::RED);
    main.ui().sfx("beep", BEEP_DB);
}

}  // namespace

GarageScreen::GarageScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    set_mouse_filter(MouseFilter::Ignore);
    main_.set_background(BACKGROUND, 0.0);
    main_.add_top_bar(*this, "GARAGE_TITLE", true, true);

    const UIContext& ui = main_.ui();
    cars_ = ui.content.car_ids();
    // The car last viewed may be unset or no longer among the cars on offer, for instance when the
    // list has changed; the player's current car then takes its place.
    if (main_.view_car.empty() ||
        std::find(cars_.begin(), cars_.end(), main_.view_car) == cars_.end())
        main_.view_car = ui.game.car();
    // An empty id means there is no car to show at all. The methods below test for it before they
    // ask the content or the game about the car.
    car_ = cars_.empty() ? "" : main_.view_car;
    owned_ = !car_.empty() && ui.game.owns_car(car_);
    // Worked out from Main's size, since the stage has no size of its own until it is laid out.
    // The caption's wrapping and the car's scale both use it.
    stage_width_ = main_.size().x - PANEL_WIDTH - STAGE_GAP;

    auto& body = add(std::make_unique<Margin>(BODY_MARGINS));
    body.set_expands(true);
    body.set_mouse_filter(MouseFilter::Ignore);
    auto& row = body.add(std::make_unique<BoxContainer>(Axis::Row, 0.0));
    row.set_mouse_filter(MouseFilter::Ignore);
    row.add(stage_column());
    row.add(side_column());
    // Comes after the row is built, because stage_column is what sets stage_, which this uses.
    make_garage_car(stage_width_);
}

// ---- Pure rules ----------------------------------------------------------------------------

std::string GarageScreen::stepped(std::span<const std::string> list, std::string_view id,
                                  int step) {
    // Signed, because index + step can be -1, which an unsigned count would turn into a huge
    // number.
    const auto count = static_cast<long>(list.size());
    if (count == 0) return "";
    const auto it = std::find(list.begin(), list.end(), id);
    // An id not in the list is placed just outside it, so that stepping on gives the first entry
    // and stepping back the last.
    const long index = it != list.end() ? it - list.begin() : (step > 0 ? -1 : count);
    // The remainder of a negative number is negative in C++, hence the second + count. With three
    // cars, back from the first: -1 % 3 = -1, + 3 = 2, the last. On from the last: 3 % 3 = 0, the
    // first.
    return list[static_cast<std::size_t>(((index + step) % count + count) % count)];
}

double GarageScreen::car_scale(double scale, double stage_width, double window_height) {
    // A stage without a width leaves the scale as it was handed in, so the one from before carries
    // over.
    if (stage_width > 0.0)
        scale = std::clamp(stage_width * STAGE_SHARE / CAR_LENGTH, SCALE_MIN, SCALE_MAX);
    // The height can only lower the scale. The floor is applied last and wins: in a window shorter
    // than the parts around the car the quotient turns negative, and the car is still drawn at
    // SCALE_FLOOR.
    return std::max(std::min(scale, (window_height - CHROME_HEIGHT) / CAR_HEIGHT), SCALE_FLOOR);
}

// ---- The stage -----------------------------------------------------------------------------

std::unique_ptr<Control> GarageScreen::stage_column() {
    auto column = std::make_unique<BoxContainer>(Axis::Column, 6.0);
    column->set_expands(true);
    column->set_mouse_filter(MouseFilter::Ignore);
    auto stage = std::make_unique<GarageStage>(main_);
    stage->set_name(std::string(STAGE));
    stage->set_expands(true);
    // The column owns the stage and stage_ points at it. The picture, added later and replaced as
    // a number is typed, goes through this pointer.
    stage_ = &column->add(std::move(stage));
    column->add(caption());
    column->add(chip_row());
    return column;
}

// Makes the picture from what the game holds at this moment: levels, paint and livery. Whoever
// changes one of these has to call it again, or rebuild, for the change to be seen.
void GarageScreen::make_garage_car(double stage_width) {
    if (car_.empty()) return;
    const UIContext& ui = main_.ui();
    const Game& game = ui.game;
    // The scale is written back to Main, so the next screen starts from it if it has no stage
    // width to work one out.
    main_.garage_scale = car_scale(main_.garage_scale, stage_width, main_.size().y);
    auto car = std::make_unique<CarPicture>(
        ui, CarPicture::Look{car_, game.levels(car_), game.paint_of(car_), game.livery_of(car_)},
        main_.garage_scale);
    // A car not yet bought appears as a silhouette, in its shape but not its colours.
    if (!owned_) car->set_tint(SILHOUETTE);
    stage_->show(std::move(car));
}

std::string GarageScreen::car_name() const {
    const UIContext& ui = main_.ui();
    // The name is passed to loc as raw JSON, and a null stands in when the car has none. The id is
    // the last resort, so a caption or question is not left without a name.
    const std::string name = ui.content.loc(jget<Json>(ui.content.car_def(car_), "name", Json()));
    return name.empty() ? car_ : name;
}

std::unique_ptr<Control> GarageScreen::caption() const {
    const UIContext& ui = main_.ui();
    std::string text;
    if (!car_.empty())
        text = car_name() + "  \u00b7  " + ui.tr(jget(ui.content.car_def(car_), "role", ""));
    auto label = std::make_unique<Label>(ui.font, text, UI::font_bold(30.0, 4.0));
    label->set_name(std::string(CAPTION));
    label->set_align(TextAlign::Center);
    // Wrapped to the stage, so that a long name and role break into lines instead of widening the
    // column and pushing the side panel away.
    label->set_wrap_width(stage_width_);
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

std::unique_ptr<Control> GarageScreen::chip_row() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto row = std::make_unique<BoxContainer>(Axis::Row, CHIP_GAP);
    row->set_name(std::string(CHIPS));
    row->set_align(Align::Center);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    // The action takes copies of the list and the current car. Its press leads to a rebuild that
    // replaces this screen, so it must not lean on the screen's members.
    const auto step_button = [&](std::string_view icon, std::string_view name, int step) {
        auto button = UI::round_button(ui, icon,
                                       [main, cars = cars_, car = car_, step] {
                                           // With no cars, stepped would return an empty id, and
                                           // that would be stored as the car viewed.
                                           if (!cars.empty())
                                               show_car(*main, stepped(cars, car, step));
                                       },
                                       {.d = STEP_BUTTON, .col = UI::NAVY, .ring = UI::GOLD_B});
        button->set_name(std::string(name));
        return button;
    };
    // The arrows stand outside the scrolling strip and so stay in reach however far the chips are
    // scrolled.
    row->add(step_button("back_w", PREVIOUS, -1));
    // Packs may bring more cars than the stage is wide: the chips scroll between the arrows.
    auto strip = std::make_unique<ScrollBox>(false);
    strip->set_expands(true);
    auto& chips = strip->add(std::make_unique<BoxContainer>(Axis::Row, CHIP_GAP));
    chips.set_align(Align::Center);
    chips.set_cross_align(Align::Center);
    chips.set_mouse_filter(MouseFilter::Ignore);
    for (const std::string& id : cars_)
        chips.add(
            std::make_unique<CarChip>(main_, id, id == car_, [main, id] { show_car(*main, id); }));
    // Without remote content the strip holds just the cars already present. Otherwise chips for
    // the packs on offer follow them.
    if (RemoteContent* remote = main_.links().remote) {
        for (const Json& entry : remote->available("car"))
            chips.add(std::make_unique<PackChip>(main_, *remote, entry));
        // Seen now: the menu's dot on the garage goes.
        remote->mark_seen("car");
    }
    row->add(std::move(strip));
    row->add(step_button("next_w", NEXT, +1));
    return row;
}

// ---- The side panel ------------------------------------------------------------------------

std::unique_ptr<Control> GarageScreen::side_column() {
    auto column = std::make_unique<BoxContainer>(Axis::Column, 14.0);
    column->set_min_size({PANEL_WIDTH, 0.0});
    column->set_mouse_filter(MouseFilter::Ignore);
    // With no car there is nothing to upgrade or buy. The empty column still takes its width, so
    // the stage keeps the size worked out for it.
    if (car_.empty()) return column;
    auto panel = UI::panel({.col = UI::NAVY, .bc = PALE_EDGE});
    panel->set_expands(true);
    auto& inside = panel->add(std::make_unique<BoxContainer>(Axis::Column, 10.0));
    inside.set_mouse_filter(MouseFilter::Ignore);
    inside.add(tab_row());
    auto line = std::make_unique<Panel>(UI::box(PALE_EDGE.with_alpha(0.35f), 1.0));
    line->set_min_size({0.0, 2.0});
    line->set_mouse_filter(MouseFilter::Ignore);
    inside.add(std::move(line));
    inside.add(tab_body());
    column->add(std::move(panel));
    column->add(action_button());
    return column;
}

// Owning the car decides between two buttons in the same slot and under the same name: one that
// races it and one that buys it.
std::unique_ptr<Control> GarageScreen::action_button() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    const std::string car = car_;
    auto slot = std::make_unique<ShakeSlot>();
    if (owned_) {
        slot->hold(UI::gold_button(ui, "BTN_PLAY", [main, car] { play(*main, car); },
                                   {.size = ACTION_SIZE, .font_size = 40.0}))
            .set_name(std::string(ACTION));
        return slot;
    }
    const int price = jget<int>(ui.content.car_def(car_), "price", 0);
    // The button's action needs the slot in order to shake what it holds, but cannot hold the
    // unique_ptr returned below. The button lives inside the slot, so the plain pointer is good
    // whenever the button can be pressed.
    ShakeSlot* shaken = slot.get();
    // A car too dear changes the button's colour but does not disable it: the press still goes to
    // buy_car, which explains the refusal.
    slot->hold(UI::button(ui, UIText::filled(ui.tr("BUY_FOR"), {UI::fmt(ui, price)}),
                          [main, car, name = car_name(), price, shaken] {
                              buy_car(*main, car, name, price, shaken->child());
                          },
                          {.col = ui.game.coins() >= price ? UI::GREEN : UpgradeRow::UNAFFORDABLE,
                           .size = ACTION_SIZE,
                           .font_size = 34.0,
                           .icon = "lock"}))
        .set_name(std::string(ACTION));
    return slot;
}

std::unique_ptr<Control> GarageScreen::tab_row() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto row = std::make_unique<BoxContainer>(Axis::Row, 6.0);
    row->set_mouse_filter(MouseFilter::Ignore);
    for (std::size_t i = 0; i < TABS.size(); ++i) {
        // The open tab is found by comparing names with the one kept in Main. TABS and TAB_KEYS
        // run in step: the same index gives a tab's name and its caption.
        const std::string_view tab = TABS[i];
        const bool open = main_.garage_tab == tab;
        auto button = UI::button(
            ui, TAB_KEYS[i], [main, tab] { open_tab(*main, tab); },
            {.col = open ? UI::GOLD : TAB_BROWN, .size = {0.0, TAB_HEIGHT}, .font_size = TAB_FONT});
        if (open) {
            // The open tab's gold needs dark text without an outline. The five states are changed
            // together, or the text would change colour as the button is pointed at or pressed.
            ButtonStyles styles = button->styles();
            for (ButtonStyle* s : {&styles.normal, &styles.hover, &styles.pressed, &styles.disabled,
                                   &styles.focused}) {
                s->text_color = DARK_TEXT;
                s->text.outline = 0.0f;
            }
            button->set_styles(styles);
        }
        // The four buttons expand alike to fill the panel's width, as their own size names a
        // height only.
        button->set_expands(true);
        row->add(std::move(button));
    }
    return row;
}

std::unique_ptr<Control> GarageScreen::tab_body() {
    auto scroll = std::make_unique<ScrollBox>(true);
    scroll->set_name(std::string(TAB_BODY));
    scroll->set_expands(true);
    const std::string_view tab = main_.garage_tab;
    // Tested before the tabs are told apart: a car must be bought before paint, stripes or a
    // number can be chosen. The upgrades may still be looked at, and buy_upgrade answers a press.
    if (tab != TABS[0] && !owned_) {
        auto label = UI::label(main_.ui(), "BUY_CAR_FIRST", {.size = 28.0, .col = UI::GOLD});
        label->set_wrap_width(BODY_WRAP);
        label->set_align(TextAlign::Center);
        scroll->add(std::move(label));
    } else if (tab == TABS[1]) {
        scroll->add(paint_tab());
    } else if (tab == TABS[2]) {
        scroll->add(stripes_tab());
    } else if (tab == TABS[3]) {
        scroll->add(number_tab());
    } else {
        // Also where a tab name that matches none of the others ends up, so the panel is not left
        // empty.
        scroll->add(upgrade_tab());
    }
    return scroll;
}

std::unique_ptr<Control> GarageScreen::hint(std::string_view key) const {
    auto label = UI::label(main_.ui(), key, {.size = HINT_SIZE, .bold = false});
    label->set_wrap_width(BODY_WRAP);
    return label;
}

// ---- The tabs ------------------------------------------------------------------------------

std::unique_ptr<Control> GarageScreen::upgrade_tab() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto column = std::make_unique<BoxContainer>(Axis::Column, 10.0);
    column->set_mouse_filter(MouseFilter::Ignore);
    const UpgradeLevels levels = ui.game.levels(car_);
    // The index i stands for the category throughout: CATS and CAT_KEY here, and CAT_COLOR once
    // the purchase is celebrated. These tables must keep the same order.
    for (std::size_t i = 0; i < Defs::CATS.size(); ++i) {
        const int level = levels.of(Defs::CATS[i]);
        const int price = Defs::upgrade_cost(ui.content, car_, level);
        auto row = std::make_unique<UpgradeRow>(
            ui,
            UpgradeRow::State{.category = Defs::CAT_KEY[i],
                              .level = level,
                              .price = price,
                              .affordable = owned_ && ui.game.coins() >= price},
            [main, car = car_, owned = owned_, i] { buy_upgrade(*main, car, owned, i); });
        row->set_name(std::string(Defs::CATS[i]));
        column->add(std::move(row));
    }
    return column;
}

std::unique_ptr<Control> GarageScreen::paint_tab() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto column = std::make_unique<BoxContainer>(Axis::Column, 14.0);
    column->set_mouse_filter(MouseFilter::Ignore);
    column->add(hint("GARAGE_PAINT_HINT"));
    auto grid = std::make_unique<Grid>(6, 14.0, 14.0);
    const Json paints = jarray(ui.content.car_def(car_), "paints");
    const int current = ui.game.paint_of(car_);
    // A paint needs both a palette in the car's definition and a price in the table. A car with
    // eight palettes and a table of six prices would show six swatches, and the price lookup below
    // stays within the table.
    const int count =
        std::min<int>(static_cast<int>(paints.size()), static_cast<int>(Defs::PAINT_PRICE.size()));
    for (int i = 0; i < count; ++i) {
        const Color main_colour = paint_color(paints[static_cast<std::size_t>(i)]);
        // A paint already owned shows no price. The index i is at once the paint's id for the game
        // and its place in both lists.
        const bool owned = ui.game.owns_paint(car_, i);
        grid->add(std::make_unique<Swatch>(
            ui,
            Swatch::Look{
                .color = main_colour,
                .selected = i == current,
                .diameter = PAINT_SWATCH,
                .price = owned ? "" : UI::fmt(ui, Defs::PAINT_PRICE[static_cast<std::size_t>(i)])},
            [main, car = car_, i] { choose_paint(*main, car, i); }));
    }
    column->add(std::move(grid));
    return column;
}

std::unique_ptr<Control> GarageScreen::stripes_tab() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto column = std::make_unique<BoxContainer>(Axis::Column, 12.0);
    column->set_mouse_filter(MouseFilter::Ignore);
    const Json livery = ui.game.livery_of(car_);
    // A livery without a stripe entry is read as wearing "none". The tile whose id equals this one
    // is drawn as selected.
    const std::string worn = jget(livery, "stripe", "none");
    auto grid = std::make_unique<Grid>(3, 12.0, 12.0);
    const CharacterCatalog& catalog = ui.content.characters();
    // Builds one tile in its own shaking slot, for the plain car as well as for the stripes. The
    // id and name are copied into the action, because the strings passed in do not last until the
    // press.
    const auto add_tile = [&](const std::string& id, const std::string& name, Color rarity,
                              std::string price) {
        const StripeTile::Look look{.car = car_,
                                    .stripe = id,
                                    .name = name,
                                    .rarity = rarity,
                                    .selected = id == worn,
                                    .price = std::move(price)};
        auto slot = std::make_unique<ShakeSlot>();
        ShakeSlot* shaken = slot.get();
        slot->hold(std::make_unique<StripeTile>(main_, look, [main, shaken, car = car_, id, name] {
            choose_stripe(*main, car, id, name, shaken->child());
        }));
        grid->add(std::move(slot));
    };
    // The plain car first, so a stripe once worn can be taken off again.
    add_tile(std::string(NO_STRIPE), ui.tr("GARAGE_NO_STRIPE"), catalog.rarity_color("common"), "");
    for (const Json& stripe : jarray(ui.content.liveries(), "stripes")) {
        const std::string id = jget(stripe, "id", "");
        // An entry without an id could not be worn or bought, and one with the plain car's id
        // would repeat the tile already added above.
        if (id.empty() || id == NO_STRIPE) continue;
        std::string name = ui.content.loc(jget<Json>(stripe, "name", Json()));
        if (name.empty()) name = id;
        // An owned stripe has an empty price, as the plain car does, and so is offered for wearing
        // rather than buying. A missing rarity counts as common.
        add_tile(id, name, catalog.rarity_color(jget(stripe, "rarity", "common")),
                 ui.game.owns_stripe(id) ? "" : UI::fmt(ui, stripe_price(stripe)));
    }
    column->add(std::move(grid));
    column->add(UI::label(ui, "GARAGE_STRIPE_COLOR", {.size = 24.0}));
    auto colours = std::make_unique<BoxContainer>(Axis::Row, 10.0);
    colours->set_mouse_filter(MouseFilter::Ignore);
    // The livery stores the colour's place in the palette, not the colour itself, so reordering
    // the palette would change the stripes of cars already painted.
    const int chosen = jget<int>(livery, "stripe_col", 0);
    const Json palette = jarray(ui.content.liveries(), "colors");
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        colours->add(std::make_unique<Swatch>(
            ui,
            Swatch::Look{.color = Defs::col(palette[static_cast<std::size_t>(i)]),
                         .selected = i == chosen,
                         .diameter = COLOUR_SWATCH},
            [main, car = car_, i] { choose_stripe_color(*main, car, i); }));
    }
    column->add(std::move(colours));
    return column;
}

std::unique_ptr<Control> GarageScreen::number_tab() {
    const UIContext& ui = main_.ui();
    auto column = std::make_unique<BoxContainer>(Axis::Column, 14.0);
    column->set_mouse_filter(MouseFilter::Ignore);
    column->add(hint("GARAGE_NUMBER_HINT"));

    TextFieldLook look;
    look.text = UI::font_bold(48.0);
    look.focus_border = UI::GOLD;
    auto field = std::make_unique<TextField>(ui, "0\u201399", look);
    field->set_name(std::string(NUMBER_FIELD));
    field->set_max_length(NUMBER_DIGITS);
    // Plain ASCII digits only; digits of other scripts are kept out, as are signs and spaces.
    field->set_filter([](char32_t c) { return c >= U'0' && c <= U'9'; });
    // Filled in before the change handler is set, so that opening the tab does not store the
    // number again or make a second car picture.
    field->set_text(jget(ui.game.livery_of(car_), "number", ""));
    field->set_on_change([this](const std::string& number) { apply_number(number); });
    // Taken while field still owns the control; the move into the row below leaves it null. The
    // buttons underneath reach the field through number_.
    number_ = field.get();
    auto& row = column->add(std::make_unique<BoxContainer>(Axis::Row));
    row.set_mouse_filter(MouseFilter::Ignore);
    field->set_min_size({180.0, 0.0});
    row.add(std::move(field));

    auto grid = std::make_unique<Grid>(6, 10.0, 10.0);
    // A pick writes into the field and leaves the rest to its change handler, so picked and typed
    // numbers are stored in one place. Holding the screen is fine here, as these buttons are part
    // of it and do not rebuild it.
    for (const std::string_view pick : QUICK_NUMBERS)
        grid->add(UI::button(ui, pick, [this, pick] { number_->set_text(pick); },
                             {.col = TAB_BROWN, .size = QUICK_PICK, .font_size = 24.0}));
    column->add(std::move(grid));
    // Clearing the number is a change of the field like the others, with empty text meaning that
    // no number is worn.
    auto none = UI::button(ui, "GARAGE_NO_NUMBER", [this] { number_->set_text(""); },
                           {.col = UI::RED_D, .size = {260.0, 56.0}, .font_size = 24.0});
    auto& none_row = column->add(std::make_unique<BoxContainer>(Axis::Row));
    none_row.set_mouse_filter(MouseFilter::Ignore);
    none_row.add(std::move(none));
    return column;
}

void GarageScreen::apply_number(const std::string& number) {
    // The field lets only digits in; the number is stored as it stands, "" for none.
    Game& game = main_.ui().game;
    // The livery is read whole, changed in one entry and written back, which keeps the stripe and
    // its colour.
    Json livery = game.livery_of(car_);
    livery["number"] = number;
    game.set_livery(car_, livery);
    // Just the picture is made again. A rebuild would replace the field too, while the player is
    // still typing in it.
    make_garage_car(stage_width_);
}

// ---- What the buttons do ---------------------------------------------------------------------

GarageScreen* GarageScreen::shown(Main& main) {
    for (const auto& child : main.screen_area().children())
        if (auto* garage = dynamic_cast<GarageScreen*>(child.get())) return garage;
    return nullptr;
}

void GarageScreen::show_car(Main& main, const std::string& car) {
    // Stored before the rebuild for two reasons: the new screen reads view_car in its constructor,
    // and the id passed in may belong to a button that goes with the old screen.
    main.view_car = car;
    main.rebuild();
}

void GarageScreen::open_tab(Main& main, std::string_view tab) {
    // Kept as a string of its own in Main, from which the new screen picks the tab to open.
    main.garage_tab = std::string(tab);
    main.ui().sfx("click", TAB_CLICK_DB);
    main.rebuild();
}

void GarageScreen::play(Main& main, const std::string& car) {
    Game& game = main.ui().game;
    // The car on view becomes the player's car, and the settings are saved, before the race is
    // asked for; otherwise play_last would be called with the earlier choice still in place.
    game.settings()["car"] = car;
    game.save_settings();
    main.play_last();
}

void GarageScreen::buy_car(Main& main, const std::string& car, const std::string& name, int price,
                           Control& button) {
    const UIContext& ui = main.ui();
    // Checked first, so that the player is not asked to confirm a purchase that cannot be paid
    // for.
    if (ui.game.coins() < price) {
        refuse(main);
        main.shake(button);
        return;
    }
    Main* root = &main;
    const std::string question = UIText::filled(ui.tr("CONFIRM_BUY"), {name, UI::fmt(ui, price)});
    // Runs after the answer, when the garage that asked may have been replaced. It therefore holds
    // Main and copies of the id and name, and not the button that was pressed.
    main.confirm(question, [root, car, name] {
        const UIContext& context = root->ui();
        Game& game = context.game;
        // The purchase itself can still fail here, as time has passed since the coins were
        // compared. Nothing is then selected, saved or celebrated.
        if (!game.buy_car(car)) return;
        // A car just bought becomes the player's car at once, without a further choice.
        game.settings()["car"] = car;
        game.save_settings();
        context.sfx("upgrade", BOUGHT_DB);
        root->rebuild();
        // Shown on Main and after the rebuild, so the effect does not belong to the screen that
        // has just been replaced.
        UIFx::unlock(context, *root, "UNLOCKED", name, UI::GOLD);
    });
}

void GarageScreen::buy_upgrade(Main& main, const std::string& car, bool owned,
                               std::size_t category) {
    const UIContext& ui = main.ui();
    if (!owned) {
        main.toast("BUY_CAR_FIRST", UI::GOLD);
        return;
    }
    // Bought at the press, without a question, unlike a car or a stripe. When the game declines,
    // nothing has changed and no rebuild is needed.
    if (!ui.game.buy_upgrade(car, Defs::CATS[category])) {
        refuse(main);
        return;
    }
    ui.sfx("upgrade", BOUGHT_DB);
    ui.game.vibrate(BOUGHT_VIBRATION_MS);
    main.rebuild();
    // The rebuild has put a new garage in place, so it is looked up for the celebration. From here
    // on just the category is used: car may have been held by a button of the old screen.
    if (GarageScreen* garage = shown(main)) garage->celebrate_upgrade(category);
}

void GarageScreen::celebrate_upgrade(std::size_t category) {
    const UIContext& ui = main_.ui();
    // The animation is skipped when the stage has no car, while the sparkle and the message still
    // come.
    if (CarPicture* car = stage_->car()) {
        // Scaling is done about the middle of the car at the height where it stands, so that it
        // squashes against the ground instead of lifting off it.
        car->set_pivot({car->size().x * 0.5, car->stand_point().y});
        car->set_scale({0.85, 1.15});
        car->set_tint(FLASH_FROM);
        const auto get_scale = [car] { return car->scale(); };
        const auto set_scale = [car](const Vec2& s) { car->set_scale(s); };
        // The steps hold a plain pointer to the picture, so the tween is tied to the picture's
        // lifetime. That matters, as another press can rebuild the screen in mid-animation.
        Tween squash(car->lifetime());
        // From the stretched 0.85 by 1.15 set above, the car goes to a flat 1.07 by 0.93 within
        // 0.12, then springs back to its true shape over 0.25.
        squash.to<Vec2>(get_scale, set_scale, {1.07, 0.93}, SQUASH_IN)
            .to<Vec2>(get_scale, set_scale, {1.0, 1.0}, SQUASH_OUT,
                      {EaseCurve::Elastic, EaseDirection::InOut});
        ui.play(std::move(squash));
        Tween flash(car->lifetime());
        // A tween of its own, so the colour fades over 0.5 while the squash ends after 0.37. White
        // is the right end, as an upgraded car is an owned one and has no silhouette tint to
        // return to.
        flash.to<Color>([car] { return car->tint(); }, [car](const Color& c) { car->set_tint(c); },
                        Color::white(), FLASH);
        ui.play(std::move(flash));
    }
    stage_->sparkle(Defs::CAT_COLOR[category]);
    // Read after the purchase, so the message names the new level.
    const int level = ui.game.levels(car_).of(Defs::CATS[category]);
    main_.toast(ui.tr("UPGRADED") + "  " + ui.tr(Defs::CAT_KEY[category]) + " " +
                    UIText::filled(ui.tr("LEVEL"), {std::to_string(level)}),
                UI::GOLD);
}

void GarageScreen::choose_paint(Main& main, const std::string& car, int index) {
    const UIContext& ui = main.ui();
    // Asked before buy_paint, since afterwards the paint is owned either way. It decides between
    // the click of a change and the sound of a purchase.
    const bool had = ui.game.owns_paint(car, index);
    if (!ui.game.buy_paint(car, index)) {
        refuse(main);
        return;
    }
    // Both cases go through buy_paint, so a paint already owned is chosen by the same call that
    // buys a new one.
    ui.sfx(had ? "click" : "upgrade", PAINT_DB);
    main.rebuild();
}

void GarageScreen::choose_stripe(Main& main, const std::string& car, const std::string& stripe,
                                 const std::string& name, Control& tile) {
    const UIContext& ui = main.ui();
    Game& game = ui.game;
    // Used at once for an owned stripe and after the answer for a bought one, so it keeps copies
    // of the ids. The livery is read when it runs, not when it is made, so a change made in
    // between is not undone.
    const auto wear = [&main, car, stripe] {
        Game& game = main.ui().game;
        Json livery = game.livery_of(car);
        livery["stripe"] = stripe;
        game.set_livery(car, livery);
    };
    // The plain car is named apart, as it is no stripe to be owned; taking a stripe off thus costs
    // nothing and asks nothing.
    if (stripe == NO_STRIPE || game.owns_stripe(stripe)) {
        wear();
        ui.sfx("click", PICK_CLICK_DB);
        main.rebuild();
        return;
    }
    const int price = stripe_price(ui.content.stripe(stripe));
    // As with a car, too few coins end the matter before a question is asked, and the tile shakes
    // to show which one was meant.
    if (game.coins() < price) {
        refuse(main);
        main.shake(tile);
        return;
    }
    Main* root = &main;
    main.confirm(UIText::filled(ui.tr("CONFIRM_BUY"), {name, UI::fmt(ui, price)}),
                 [root, stripe, wear] {
                     // The stripe is worn only once the purchase has gone through. A failed one
                     // leaves the livery and the screen as they were.
                     if (!root->ui().game.buy_stripe(stripe)) return;
                     wear();
                     root->ui().sfx("upgrade", BOUGHT_DB);
                     root->rebuild();
                 });
}

void GarageScreen::choose_stripe_color(Main& main, const std::string& car, int index) {
    Game& game = main.ui().game;
    Json livery = game.livery_of(car);
    // Colours are free, so the index is stored without a price or a question. It is kept even
    // while no stripe is worn, ready for the next one.
    livery["stripe_col"] = index;
    game.set_livery(car, livery);
    main.ui().sfx("click", PICK_CLICK_DB);
    main.rebuild();
}

}  // namespace tarvenza
