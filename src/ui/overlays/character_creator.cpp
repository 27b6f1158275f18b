/*
 * Runs the full-screen editor of the player's character. Choices go into a draft, after which the
 * item tiles and the preview car are rebuilt from it, so an item not yet owned can be tried on and
 * is then offered in the buy bar. Buying, presets, the flag and the first choice of character work
 * on that same draft. Dialogs stack in one layer that back() takes down from the top, with short
 * messages in another layer above. Closing happens once: the draft is closed first, listeners are
 * told next, and the screen then fades and removes itself.
 */
#include "ui/overlays/character_creator.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "content/content.h"
#include "core/game.h"
#include "online/shop_sync.h"
#include "platform/base/tween.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "ui/kit/box_container.h"
#include "ui/kit/button.h"
#include "ui/kit/center.h"
#include "ui/kit/grid.h"
#include "ui/kit/label.h"
#include "ui/kit/panel.h"
#include "ui/kit/picture.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_fx.h"
#include "ui/kit/ui_text.h"
#include "ui/overlays/portrait_view.h"
#include "ui/overlays/preview_car.h"

namespace tarvenza {

namespace {

constexpr double MARGIN = 24.0;
constexpr double TOP_BAR_HEIGHT = 72.0;
constexpr double PANEL_TOP = 92.0;
// The panel's left edge as a share of the width, but no less than the minimum below: 883 on a
// 1920-wide window, 560 on a 1024-wide one, before arrange() makes room for the panel's contents.
constexpr double PANEL_LEFT_SHARE = 0.46;
constexpr double PANEL_MIN_LEFT = 560.0;
constexpr double BOTTOM_HEIGHT = 128.0;

constexpr Vec2 TAB_SIZE{108.0, 80.0};
constexpr double TAB_ICON = 34.0;
constexpr double TAB_TEXT = 17.0;
// Two rows of tiles with the gap between them take 104 + 12 + 104 = 220, so both show without
// scrolling when there is height enough.
constexpr double ITEM_AREA_HEIGHT = 228.0;
// On a short window the items' area gives up height down to one row of tiles.
constexpr double ITEM_AREA_MIN = 112.0;
constexpr double TILE = 104.0;
constexpr double SWATCH = 50.0;
constexpr int SWATCH_COLUMNS = 9;
constexpr double HEADING_SIZE = 22.0;
constexpr double BADGE_TEXT = 14.0;
constexpr double PRICE_TEXT = 16.0;
constexpr double LOCK = 22.0;
constexpr Vec2 PRESET_SIZE{100.0, 118.0};
constexpr double PRESET_PORTRAIT = 78.0;
constexpr std::size_t PRESET_NAME_CHARS = 11;
constexpr Vec2 FIELD_SIZE{250.0, 52.0};
constexpr Vec2 FLAG_BUTTON_SIZE{136.0, 52.0};
constexpr Vec2 GENDER_SIZE{260.0, 300.0};
// Narrow enough that the bottom row fits a 1024-pixel window beside a page of looks.
constexpr UI::GoldLook SAVE_LOOK{.size = {240.0, 80.0}, .font_size = 36.0};
constexpr double GENDER_PORTRAIT = 200.0;

constexpr Color TILE_FILL{0.07f, 0.055f, 0.04f, 0.92f};
constexpr Color TILE_SELECTED_FILL{0.26f, 0.21f, 0.14f, 0.96f};
constexpr Color PILL_FILL{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color TAB_TEXT_ON_GOLD{0.29f, 0.16f, 0.05f, 1.0f};

std::string euros(double eur) {
    char text[32];
    // Always two decimals, so 4.5 reads "4.50 €". snprintf cuts an overlong number at the buffer's
    // end instead of writing past it.
    std::snprintf(text, sizeof text, "%.2f \u20ac", eur);
    return text;
}

// The first characters of a name, with an ellipsis when it had more.
std::string clipped(std::string_view name, std::size_t chars) {
    // Counts UTF-8 characters, not bytes: the inner loop steps over continuation bytes (10xxxxxx),
    // so a letter is never split. "João" cut to 3 stops after the two bytes of "ã" and gives
    // "Joã…"; cut to 4 it comes back whole.
    std::size_t at = 0, n = 0;
    while (at < name.size() && n < chars) {
        ++at;
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
        ++n;
    }
    return at < name.size() ? std::string(name.substr(0, at)) + "\u2026" : std::string(name);
}

// Every state of a frame button in one look.
ButtonStyles framed(BoxStyle box) {
    ButtonStyle normal;
    normal.box = box;
    // All states start equal; the three adjusted below differ only in the fill, so the frame and
    // its corners stay the same under the pointer.
    ButtonStyles styles{normal, normal, normal, normal, normal};
    styles.hover.box.bg = UI::lightened(box.bg, 0.08f);
    styles.pressed.box.bg = UI::darkened(box.bg, 0.15f);
    styles.disabled.box.bg = UI::darkened(box.bg, 0.45f);
    return styles;
}

// An empty control that lets presses through. With a size it is a fixed gap; when the caller makes
// it expand, it takes the slack and pushes its neighbours apart.
std::unique_ptr<Control> spacer(Vec2 size = {}) {
    auto gap = std::make_unique<Control>();
    gap->set_min_size(size);
    gap->set_mouse_filter(MouseFilter::Ignore);
    return gap;
}

// The tween keeps a reference to the control, so it must be built on that control's own lifetime,
// as the callers here do.
Tween& fade(Tween& t, Control& c, double to, double duration) {
    return t.to<double>([&c] { return c.opacity(); }, [&c](const double& v) { c.set_opacity(v); },
                        to, duration);
}

// The dark layer of the flag picker: a press on it closes the picker.
class PickerBackdrop final : public Control {
public:
    explicit PickerBackdrop(std::function<void()> on_press) : on_press_(std::move(on_press)) {
        set_fills_parent(true);
        set_mouse_filter(MouseFilter::Stop);
    }
    // Claims the press, so that the release comes here and nothing beneath the picker reacts to
    // it.
    bool pointer_down(const Pointer&) override { return true; }
    void pointer_up(const Pointer& p) override {
        // Only a release still inside counts; dragging off before letting go leaves the picker
        // open.
        if (p.inside && on_press_) on_press_();
    }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override {
        renderer.draw_rect(context.bounds({0, 0, size().x, size().y}),
                           context.fade(Color{0, 0, 0, static_cast<float>(UI::DIM_ALPHA)}),
                           context.state());
    }

private:
    std::function<void()> on_press_;
};

}  // namespace

CharacterCreator::CharacterCreator(const UIContext& ui, CreatorOptions options)
    : ui_(ui), options_(std::move(options)), draft_(ui.game, ui.content), portraits_(ui.content) {
    set_fills_parent(true);
    // Over whatever the front end lays on its root meanwhile, an update banner among them.
    set_on_top(true);
    set_mouse_filter(MouseFilter::Stop);
    // Keys and the gamepad stay on the creator, never on the screen it covers.
    set_modal(true);
    build();
    // Connected after build(), because the handlers use the coin label and the item areas that it
    // creates.
    coins_link_ = ui_.game.coins_changed.connect(
        [this] { coins_->set_text(UI::fmt(ui_, ui_.game.coins())); });
    items_link_ = ui_.game.items_arrived.connect([this] { on_items_arrived(); });
    // Needs the modal layer from build() as well. A player without a saved avatar gets this step
    // even when the caller did not ask for it.
    if (options_.first_time || !draft_.avatar_saved()) open_gender_step();
}

CharacterCreator::~CharacterCreator() = default;

// ---- Layout ---------------------------------------------------------------------------

void CharacterCreator::build() {
    // The order of adding is the order of stacking, each child over the ones before. The picture
    // and its shade come first and ignore the pointer.
    background_ = &add(std::make_unique<Picture>(ui_.content.tex(BACKGROUND)));
    background_->set_mouse_filter(MouseFilter::Ignore);
    auto& shade = add(std::make_unique<Panel>(UI::box(SHADE, 0.0)));
    shade.set_fills_parent(true);
    shade.set_mouse_filter(MouseFilter::Ignore);

    car_ = &add(std::make_unique<PreviewCar>(ui_));
    car_->rebuild(draft_.look());
    top_bar_ = &add(build_top_bar());
    panel_ = &add(build_panel());
    bottom_ = &add(build_bottom());

    modals_ = &add(std::make_unique<Control>());
    // Covers the whole screen but ignores the pointer, so while it is empty presses reach the
    // panel below. Each dialog put into it is modal by itself.
    modals_->set_fills_parent(true);
    modals_->set_mouse_filter(MouseFilter::Ignore);
    // Above the dialogs, which may raise one.
    toasts_ = &add(std::make_unique<Control>());
    toasts_->set_fills_parent(true);
    toasts_->set_mouse_filter(MouseFilter::Ignore);

    // Last, since these fill the tab row, the item column, the buy bar and the preset row made by
    // build_panel() and build_bottom().
    refresh_tabs();
    refresh_items();
    refresh_presets();
}

void CharacterCreator::arrange() {
    Control::arrange();
    const Vec2 s = size();
    // The picture covers the screen, cut at the sides or the top rather than letterboxed.
    if (const auto& picture = background_->texture()) {
        // The larger of the two ratios covers both sides. A 1920x1080 picture on a 1280x1024
        // window takes 0.948 from the height, becomes 1820 wide and starts at x -270, losing the
        // same amount on both sides.
        const double k = std::max(s.x / picture->size().x, s.y / picture->size().y);
        const Vec2 covered = picture->size() * k;
        background_->set_rect(
            {(s.x - covered.x) * 0.5, (s.y - covered.y) * 0.5, covered.x, covered.y});
    }
    top_bar_->set_rect({MARGIN, MARGIN * 0.5, s.x - 2.0 * MARGIN, TOP_BAR_HEIGHT});
    // The panel keeps the room its tabs need, moving over the car on a narrow window, and
    // ends above the bottom row, its items' area shrinking on a short one.
    const Vec2 needs = panel_->minimum_size();
    // If the contents need 600, a 1024-wide window would start the panel at 560, but 1024 - 24 -
    // 600 = 400 is less and wins, so the panel keeps its right margin and grows to the left.
    const double left =
        std::min(std::max(s.x * PANEL_LEFT_SHARE, PANEL_MIN_LEFT), s.x - MARGIN - needs.x);
    const double bottom_top = s.y - MARGIN * 0.5 - BOTTOM_HEIGHT;
    // The panel's minimum already counts the item area at its smallest, so the full height adds
    // only the difference of 116.
    const double roomy = needs.y + ITEM_AREA_HEIGHT - ITEM_AREA_MIN;
    // With a minimum of 420 the wish is 536. A window 720 high leaves 580 - 92 = 488, which is
    // used; one 600 high leaves 368, and the minimum of 420 holds.
    const double height = std::max(needs.y, std::min(roomy, bottom_top - PANEL_TOP));
    panel_->set_rect({left, PANEL_TOP, s.x - MARGIN - left, height});
    bottom_->set_rect({MARGIN, bottom_top, s.x - 2.0 * MARGIN, BOTTOM_HEIGHT});
    car_->stand(s);
}

std::unique_ptr<Control> CharacterCreator::build_top_bar() {
    auto bar = std::make_unique<BoxContainer>(Axis::Row, 18.0);
    bar->set_cross_align(Align::Center);
    // Leaves without saving straight away, whereas back() first takes down an open dialog.
    bar->add(UI::round_button(ui_, "back_w", [this] { close(false); },
                              {.d = 64, .col = UI::RED, .ring = UI::WHITE}));
    bar->add(UI::label(ui_, "CREATOR_TITLE", {.size = 44, .col = UI::GOLD, .outline = 6}));
    bar->add(spacer()).set_expands(true);
    auto pill = UI::coin_pill(ui_, ui_.game.coins());
    // Looked up before the pill is handed over; moving the unique_ptr does not move the label, so
    // the pointer stays good. The coins_changed handler writes to it.
    coins_ = pill->find_as<Label>(UI::AMOUNT);
    bar->add(std::move(pill));
    return bar;
}

std::unique_ptr<Control> CharacterCreator::build_panel() {
    auto panel = UI::panel();
    auto& column = panel->add(std::make_unique<BoxContainer>(Axis::Column, 10.0));
    tabs_ = &column.add(std::make_unique<BoxContainer>(Axis::Row, 8.0));
    tabs_->set_align(Align::Center);
    auto& scroll = column.add(std::make_unique<ScrollBox>());
    // This minimum is what arrange() counts on in the panel's minimum height; expanding then gives
    // the scroll area whatever height is left over.
    scroll.set_min_size({0.0, ITEM_AREA_MIN});
    scroll.set_expands(true);
    items_ = &scroll.add(std::make_unique<BoxContainer>(Axis::Column, 8.0));
    items_->set_name(std::string(ITEMS));
    buy_bar_ = &column.add(std::make_unique<BoxContainer>(Axis::Row, 14.0));
    buy_bar_->set_name(std::string(BUY_BAR));
    buy_bar_->set_cross_align(Align::Center);
    // Keeps its height while empty, with room for the 52-high buy button, so the panel does not
    // jump when something to buy appears or goes.
    buy_bar_->set_min_size({0.0, 56.0});
    column.add(build_name_row());
    return panel;
}

std::unique_ptr<Control> CharacterCreator::build_name_row() {
    auto row = std::make_unique<BoxContainer>(Axis::Row, 12.0);
    row->set_cross_align(Align::Center);
    row->add(std::make_unique<Label>(ui_.font, ui_.tr("CREATOR_NAME") + ":", UI::font_bold(26)));
    auto field = std::make_unique<TextField>(ui_, "CREATOR_NAME");
    field->set_name(std::string(NAME_FIELD));
    field->set_min_size(FIELD_SIZE);
    field->set_max_length(CreatorDraft::NAME_LIMIT);
    // The text is set before the handler is attached, so filling in the present name cannot count
    // as an edit by the player.
    field->set_text(jget(draft_.cfg(), "name", ""));
    field->set_on_change([this](const std::string& name) { draft_.set_name(name); });
    row->add(std::move(field)).set_expands(true);
    auto flag = UI::wood_button(ui_, "", [this] { open_flag_picker(); },
                                {.size = FLAG_BUTTON_SIZE, .font_size = 24});
    flag->set_name(std::string(FLAG_BUTTON));
    // Kept before the button is moved into the row, since refresh_flag() below writes its icon and
    // text through this pointer.
    flag_ = flag.get();
    row->add(std::move(flag));
    refresh_flag();
    return row;
}

std::unique_ptr<Control> CharacterCreator::build_bottom() {
    auto row = std::make_unique<BoxContainer>(Axis::Row, 14.0);
    row->set_cross_align(Align::Center);
    const UI::RoundLook arrow{.d = 56, .col = UI::NAVY_L, .ring = UI::GOLD_B};
    row->add(UI::round_button(
        ui_, "back_w", [this] { turn_page(-1); }, arrow));
    presets_ = &row->add(std::make_unique<BoxContainer>(Axis::Row, 10.0));
    presets_->set_name(std::string(PRESETS));
    presets_->set_cross_align(Align::Center);
    // Room for a full page whatever is on it: n tiles with n - 1 gaps, so five would take 5 * 110
    // - 10 = 540. A shorter last page therefore leaves the arrows where they are.
    presets_->set_min_size({PRESETS_PER_PAGE * (PRESET_SIZE.x + 10.0) - 10.0, 0.0});
    row->add(UI::round_button(
        ui_, "next_w", [this] { turn_page(1); }, arrow));
    row->add(spacer()).set_expands(true);
    // Inside its own initializer the name "save" already means this local button, so the method
    // has to be called through "this".
    auto save = UI::gold_button(
        ui_, "BTN_SAVE", [this] { this->save(); }, SAVE_LOOK);
    save->set_name(std::string(SAVE));
    row->add(std::move(save));
    return row;
}

// ---- Tabs and items -------------------------------------------------------------------

void CharacterCreator::select_tab(std::string_view id) {
    // Must change before the refreshes, which read it to choose the highlighted tab and the list
    // of items.
    tab_ = std::string(id);
    refresh_tabs();
    refresh_items();
}

void CharacterCreator::refresh_tabs() {
    // The colours of a tab are fixed when it is built, so a new selection rebuilds the whole row.
    tabs_->clear_children();
    for (const Tab& tab : TABS) {
        const bool on = tab.id == tab_;
        auto button =
            UI::button(ui_, "", [this, id = tab.id] { select_tab(id); }, {.size = TAB_SIZE});
        const Color fill = on ? UI::GOLD : UI::NAVY_L;
        button->set_styles(framed(UI::box(fill, 14.0, 2.0, on ? UI::WHITE : UI::GOLD_B, 4.0)));
        auto& face = button->add(std::make_unique<BoxContainer>(Axis::Column, 2.0));
        face.set_fills_parent(true);
        face.set_align(Align::Center);
        face.set_cross_align(Align::Center);
        // The face covers the button; ignoring the pointer lets the press through to the button
        // itself. The other faces, badges and icons laid on buttons do the same.
        face.set_mouse_filter(MouseFilter::Ignore);
        auto& icon = face.add(UI::icon(ui_, tab.icon, TAB_ICON));
        icon.set_mouse_filter(MouseFilter::Ignore);
        if (on) icon.set_modulate(TAB_TEXT_ON_GOLD);
        face.add(std::make_unique<Label>(ui_.font, UIText::upper(ui_.tr(tab.label)),
                                         UI::font_bold(TAB_TEXT),
                                         on ? TAB_TEXT_ON_GOLD : UI::WHITE));
        tabs_->add(std::move(button));
    }
}

void CharacterCreator::refresh_items() {
    items_->clear_children();
    // The skin tab joins two colour lists and the shirt tab shows one. For the other tabs the
    // tab's id is also the kind of item in the catalog.
    if (tab_ == "skin") {
        add_swatches(*items_, "CREATOR_SKIN", "skin");
        add_swatches(*items_, "CREATOR_HAIR_COLOR", "hair_color");
    } else if (tab_ == "shirt") {
        add_swatches(*items_, "CREATOR_SHIRT", "shirt");
    } else {
        add_part_tiles(*items_, tab_);
    }
    // A change of items can alter what is still missing, so the bar is brought up to date with
    // every rebuild of the tiles.
    refresh_buy_bar();
}

void CharacterCreator::add_part_tiles(Control& area, std::string_view kind) {
    auto& grid = area.add(std::make_unique<Grid>(ITEM_COLUMNS, 12.0, 12.0));
    // Read once for the whole list. A hair style that names no head in "for" is shown with either
    // one.
    const std::string base = draft_.part("base");
    for (const Json& item : jarray(draft_.catalog().items(), kind)) {
        if (!item.is_object()) continue;
        // Hair is drawn for one base head; what suits the other is hidden.
        if (kind == "hair" && item.contains("for") && jget(item, "for", "") != base) continue;
        grid.add(item_tile(kind, item));
    }
}

void CharacterCreator::add_swatches(Control& area, std::string_view heading,
                                    std::string_view kind) {
    area.add(UI::label(ui_, heading, {.size = HEADING_SIZE, .col = UI::GOLD}));
    auto& grid = area.add(std::make_unique<Grid>(SWATCH_COLUMNS, 12.0, 10.0));
    const Json& entries =
        kind == "shirt" ? draft_.catalog().shirts() : jarray(draft_.catalog().items(), kind);
    // A colour has no id; its place in the list is what the draft stores, so the count must go up
    // for every entry, in catalog order.
    int index = 0;
    for (const Json& entry : entries) {
        // Plain colour lists hold bare colours; the shirts are {"c", "rarity", ...}.
        grid.add(swatch(kind, index, entry.is_object() ? entry : Json{{"c", entry}}));
        ++index;
    }
}

std::unique_ptr<Button> CharacterCreator::item_tile(std::string_view kind, const Json& item) {
    const std::string id = jget(item, "id", "");
    const bool selected = draft_.part(kind) == id;
    // The kind is copied into a string because the view passed in may look into tab_, which
    // select_tab() overwrites while handlers can still exist. Ownership is not asked here: the
    // draft wears the item and the buy bar offers it.
    auto tile = UI::button(ui_, "", [this, kind = std::string(kind), id] {
        draft_.set_part(kind, id);
        apply_change();
    });
    tile->set_name(ItemRef{std::string(kind), id}.key());
    tile->set_min_size({TILE, TILE});
    const Color rarity = draft_.catalog().rarity_color(jget(item, "rarity", "common"));
    tile->set_styles(framed(selected ? UI::box(TILE_SELECTED_FILL, 12.0, 4.0, UI::GOLD)
                                     : UI::box(TILE_FILL, 12.0, 2.0, UI::darkened(rarity, 0.1f))));
    // Choosing nothing has no portrait to show, so the tile gets a cross, or a dash when that
    // texture cannot be had.
    if (id == CharacterCatalog::NO_ITEM) {
        if (auto close_icon = UI::tex(ui_, "close")) {
            auto& icon = tile->add(std::make_unique<Picture>(close_icon));
            icon.set_fills_parent(true);
            icon.set_scale(0.5);
            icon.set_mouse_filter(MouseFilter::Ignore);
        } else {
            tile->set_text("\u2014");
        }
    } else {
        // The portrait is the player's present look with just this part exchanged, which is why
        // every change to the draft calls for new tiles.
        Json look = draft_.look();
        look[std::string(kind)] = id;
        // Hair shows bare-headed, so it can be seen.
        if (kind == "hair") look["hat"] = std::string(CharacterCatalog::NO_ITEM);
        auto& portrait = tile->add(std::make_unique<PortraitView>(portraits_, std::move(look)));
        portrait.set_fills_parent(true);
    }
    add_badges(*tile, kind, id, item);
    return tile;
}

std::unique_ptr<Button> CharacterCreator::swatch(std::string_view kind, int index,
                                                 const Json& entry) {
    const bool selected = draft_.color_index(kind) == index;
    auto button = UI::button(ui_, "", [this, kind = std::string(kind), index] {
        draft_.set_color_index(kind, index);
        apply_change();
    });
    button->set_name(ItemRef{std::string(kind), std::to_string(index)}.key());
    button->set_min_size({SWATCH, SWATCH});
    const Color fill = jcolor(jget<Json>(entry, "c", Json()), UI::WHITE);
    const Color rarity = draft_.catalog().rarity_color(jget(entry, "rarity", "common"));
    // A corner radius of half the side, 25 of 50, turns the square button into a disc. The chosen
    // colour has the thicker golden ring, the others a ring in the shade of their rarity.
    button->set_styles(framed(selected
                                  ? UI::box(fill, SWATCH * 0.5, 5.0, UI::GOLD)
                                  : UI::box(fill, SWATCH * 0.5, 2.0, UI::darkened(rarity, 0.2f))));
    // Of the colours, only shirts are checked for ownership; skin and hair colours never show a
    // lock. The index serves as the shirt's id, in text form.
    if (kind == "shirt" && !draft_.owned("shirt", std::to_string(index))) {
        auto lock = UI::icon(ui_, "lock", LOCK);
        lock->set_mouse_filter(MouseFilter::Ignore);
        button->add(UI::center(std::move(lock)));
    }
    return button;
}

void CharacterCreator::add_badges(Control& on, std::string_view kind, std::string_view id,
                                  const Json& entry) {
    // A column laid over the whole tile: the rarity at the top, then an expanding gap that pushes
    // the price and the lock to the bottom edge.
    auto& column = on.add(std::make_unique<BoxContainer>(Axis::Column, 0.0));
    column.set_fills_parent(true);
    column.set_mouse_filter(MouseFilter::Ignore);
    const std::string rarity = jget(entry, "rarity", "common");
    if (rarity != "common") {
        auto& row = column.add(std::make_unique<BoxContainer>(Axis::Row));
        row.set_align(Align::Center);
        auto label = UI::label(
            ui_, "RARITY_" + UIText::upper(rarity),
            {.size = BADGE_TEXT, .col = draft_.catalog().rarity_color(rarity), .outline = 3});
        row.add(std::move(label));
    }
    column.add(spacer()).set_expands(true);
    // An owned item keeps the rarity label but shows neither price nor lock.
    if (draft_.owned(kind, id)) return;
    auto& row = column.add(std::make_unique<BoxContainer>(Axis::Row, 4.0));
    row.set_cross_align(Align::Center);
    row.add(price_pill(draft_.catalog().price(kind, id)));
    row.add(spacer()).set_expands(true);
    row.add(UI::icon(ui_, "lock", LOCK)).set_mouse_filter(MouseFilter::Ignore);
}

std::unique_ptr<Control> CharacterCreator::price_pill(const Json& price) {
    auto pill = std::make_unique<Panel>(UI::box(PILL_FILL, 10.0), Margins{4.0, 1.0, 6.0, 1.0});
    pill->set_mouse_filter(MouseFilter::Ignore);
    auto& row = pill->add(std::make_unique<BoxContainer>(Axis::Row, 2.0));
    row.set_cross_align(Align::Center);
    std::string text;
    // Coins come first when a price has both. A price with neither reads as "0.00 €", through the
    // default below.
    if (price.contains("coins")) {
        row.add(UI::icon(ui_, "coin", 16.0));
        text = UI::fmt(ui_, jget<std::int64_t>(price, "coins", 0));
    } else {
        text = euros(jget<double>(price, "eur", 0.0));
    }
    row.add(std::make_unique<Label>(ui_.font, text, UI::font_bold(PRICE_TEXT), UI::GOLD));
    return pill;
}

// ---- Buy bar and buying ---------------------------------------------------------------

std::string CharacterCreator::item_name(const MissingItem& item) const {
    // Presets carry one name for all languages and shirts share a general word, while the other
    // kinds have names by locale.
    if (item.ref.kind == "preset") return jget(item.entry, "name", "");
    if (item.ref.kind == "shirt") return ui_.tr("CREATOR_SHIRT");
    return CharacterCatalog::item_name(item.entry, ui_.game.locale());
}

void CharacterCreator::refresh_buy_bar() {
    buy_bar_->clear_children();
    const auto missing = draft_.missing();
    // With nothing missing the bar just stays empty, at its reserved height.
    if (!missing) return;
    const Color rarity = draft_.catalog().rarity_color(jget(missing->entry, "rarity", "common"));
    auto& name = buy_bar_->add(
        std::make_unique<Label>(ui_.font, item_name(*missing), UI::font_bold(28, 4), rarity));
    name.set_expands(true);
    // A price in coins leads to buy(), which asks first; without one the button shows euros and
    // goes to buy_paid(). Both handlers hold their own copy of the item, as "missing" ends with
    // this method.
    if (const auto coins = missing->coins()) {
        buy_bar_->add(
            UI::button(ui_, ui_.tr("BTN_BUY") + "  " + UI::fmt(ui_, *coins),
                       [this, item = *missing] { buy(item); },
                       {.col = UI::GREEN, .size = {220, 52}, .font_size = 26, .icon = "coin"}));
    } else {
        buy_bar_->add(UI::button(
            ui_, ui_.tr("BTN_BUY") + "  " + euros(jget<double>(missing->price, "eur", 0)),
            [this, item = *missing] { buy_paid(item); },
            {.col = PAID, .size = {220, 52}, .font_size = 26}));
    }
}

void CharacterCreator::buy(const MissingItem& item) {
    const auto coins = item.coins();
    if (!coins) return;
    // Checked before the question is asked, so nobody confirms what they cannot pay for. Having
    // exactly the price is enough: 500 coins buy an item for 500.
    if (ui_.game.coins() < *coins) {
        toast("NOT_ENOUGH_COINS", UI::RED);
        return;
    }
    const std::string name = item_name(item);
    confirm(UIText::filled(ui_.tr("CONFIRM_BUY"), {name, UI::fmt(ui_, *coins)}),
            [this, item, name] {
                // The draft decides again at the moment of confirming, since things may have
                // changed while the dialog was open. Any result but Bought ends here without sound
                // or effect.
                if (draft_.buy(item) != BuyResult::Bought) return;
                ui_.sfx("upgrade", UPGRADE_DB);
                UIFx::unlock(ui_, *modals_, "UNLOCKED", name,
                             draft_.catalog().rarity_color(jget(item.entry, "rarity", "common")));
                apply_change();
                // The badges on the presets depend on what is owned, and apply_change() does not
                // rebuild them.
                refresh_presets();
            });
}

CharacterCreator::PaidToast CharacterCreator::paid_toast(std::string_view answer) {
    if (answer == ShopSync::PAY_DISABLED) return {"PAY_SOON", UI::GOLD};
    if (answer == ShopSync::PAY_NEED_ACCOUNT) return {"PAY_NEED_ACCOUNT", UI::GOLD};
    if (answer == ShopSync::PAY_OPENED) return {"PAY_OPENED", UI::WHITE};
    // Any answer not known above counts as a network error.
    return {"ERR_NETWORK", UI::RED};
}

// The item itself is sold on the web; it arrives with the owned items once the player is back.
void CharacterCreator::buy_paid(const MissingItem& item) {
    const auto told = [this, alive = lifetime()](std::string_view answer) {
        // The answer may come when the screen is gone, so the lifetime is asked first; the short
        // circuit keeps closing_ from being read on a freed object. While the screen fades out the
        // answer is dropped too.
        if (!alive.alive() || closing_) return;
        const PaidToast shown = paid_toast(answer);
        toast(shown.key, shown.col);
    };
    // Without a handler from the owner, payment is reported as disabled, through the same path as
    // a real answer.
    if (!options_.buy_paid) return told(ShopSync::PAY_DISABLED);
    options_.buy_paid(jget(item.price, "paid", ""), told);
}

void CharacterCreator::on_items_arrived() {
    if (closing_) return;
    // Locks, prices and the buy bar can all change with new items. The look itself does not, so
    // the car is left as it is.
    refresh_items();
    refresh_presets();
}

void CharacterCreator::confirm(std::string text, std::function<void()> action) {
    // The handlers below hold a reference to this layer. They belong to buttons inside it, so they
    // cannot outlive it.
    auto& layer = modals_->add(std::make_unique<Control>());
    layer.set_name(std::string(DIALOG));
    layer.set_modal(true);
    layer.set_fills_parent(true);
    layer.add(UI::dim());
    auto panel = UI::panel();
    auto& column = panel->add(std::make_unique<BoxContainer>(Axis::Column, 22.0));
    column.set_cross_align(Align::Center);
    auto& words = column.add(std::make_unique<Label>(ui_.font, std::move(text), UI::font_bold(30)));
    words.set_wrap_width(DIALOG_WRAP);
    words.set_align(TextAlign::Center);
    auto& row = column.add(std::make_unique<BoxContainer>(Axis::Row, 20.0));
    row.add(
        UI::wood_button(ui_, "BTN_CANCEL", [&layer] { layer.queue_free(); }, {.size = {220, 64}}));
    row.add(UI::gold_button(ui_, "BTN_BUY",
                            [&layer, action = std::move(action)] {
                                // Queued before the action runs, so that back() already treats the
                                // dialog as going while the purchase shows its effects. The queued
                                // layer still exists during the call, and with it the action held
                                // by this button.
                                layer.queue_free();
                                action();
                            },
                            {.size = {220, 64}, .font_size = 32}));
    Control& card = *panel;
    card.set_scale(DIALOG_POP_FROM);
    layer.add(UI::center(std::move(panel)));
    Tween t(card.lifetime());
    // The pivot is set when the tween runs and not here, where the card has just been made and has
    // no place on the screen yet. Without it the card would not grow from its middle.
    t.call([&card] { card.center_pivot(); });
    t.to<Vec2>([&card] { return card.scale(); }, [&card](const Vec2& s) { card.set_scale(s); },
               {1.0, 1.0}, DIALOG_POP, {EaseCurve::Back, EaseDirection::Out});
    // The Back curve easing out overshoots full size a little before settling, which gives the
    // pop.
    ui_.play(std::move(t));
}

void CharacterCreator::toast(std::string_view key, Color col) {
    auto made = UI::label(ui_, key, {.size = TOAST_SIZE, .col = col, .outline = 6});
    made->set_name(std::string(TOAST));
    made->set_align(TextAlign::Center);
    made->set_wrap_width(TOAST_WRAP);
    // The label is measured and placed by hand, in the middle of the screen: 400 wide on a
    // 1280-wide screen starts at x 440. Name, wrap width and text must be set before measuring.
    const Vec2 need = made->minimum_size();
    const Vec2 at{(size().x - need.x) * 0.5, (size().y - need.y) * 0.5};
    made->set_rect({at.x, at.y, need.x, need.y});
    Control& label = toasts_->add(std::move(made));
    // Two tweens run side by side, both tied to the label: this one lifts it, the other waits,
    // fades it and removes it. Each message has its own pair, so several can be on the screen
    // together.
    Tween t(label.lifetime());
    t.to<Vec2>([&label] { return label.position(); },
               [&label](const Vec2& p) { label.set_position(p); }, at - Vec2{0.0, TOAST_RISE},
               TOAST_TIME);
    ui_.play(std::move(t));
    Tween out(label.lifetime());
    out.wait(TOAST_FADE_AFTER);
    fade(out, label, 0.0, TOAST_TIME);
    out.call([&label] { label.queue_free(); });
    ui_.play(std::move(out));
}

// ---- Presets --------------------------------------------------------------------------

int CharacterCreator::preset_pages() const {
    const auto n = static_cast<int>(jarray(draft_.catalog().items(), "presets").size());
    // Rounds up: with five to a page, 11 presets give (11 + 4) / 5 = 3 pages. An empty list still
    // counts as one page, so turn_page() never divides by zero.
    return std::max(1, (n + PRESETS_PER_PAGE - 1) / PRESETS_PER_PAGE);
}

void CharacterCreator::turn_page(int by) {
    const int pages = preset_pages();
    // In C++ the remainder keeps the sign, so going back from page 0 of 3 gives -1; adding 3 and
    // taking the remainder again lands on page 2. Forward from page 2 comes round to 0.
    preset_page_ = ((preset_page_ + by) % pages + pages) % pages;
    refresh_presets();
}

void CharacterCreator::refresh_presets() {
    presets_->clear_children();
    const Json presets = jarray(draft_.catalog().items(), "presets");
    const auto first = static_cast<std::size_t>(preset_page_ * PRESETS_PER_PAGE);
    // Stops at the end of the list on a last page that is not full. An entry that is not an object
    // is skipped without another taking its place.
    for (std::size_t i = first; i < presets.size() && i < first + PRESETS_PER_PAGE; ++i)
        if (presets[i].is_object()) presets_->add(preset_button(presets[i]));
}

std::unique_ptr<Button> CharacterCreator::preset_button(const Json& preset) {
    const std::string id = jget(preset, "id", "");
    const bool selected = jget(draft_.cfg(), "preset", "") == id;
    // The handler has its own copy of the preset, because the list read in refresh_presets() is
    // gone by the time of the press.
    auto button = UI::button(ui_, "", [this, preset] {
        draft_.apply_preset(preset);
        apply_change();
        // The golden frame marks the preset stored in the draft, so the row has to be rebuilt for
        // it to move.
        refresh_presets();
    });
    button->set_name(ItemRef{"preset", id}.key());
    button->set_min_size(PRESET_SIZE);
    const Color rarity = draft_.catalog().rarity_color(jget(preset, "rarity", "common"));
    button->set_styles(framed(selected
                                  ? UI::box(TILE_SELECTED_FILL, 12.0, 4.0, UI::GOLD)
                                  : UI::box(TILE_FILL, 12.0, 2.0, UI::darkened(rarity, 0.1f))));
    auto& column = button->add(std::make_unique<BoxContainer>(Axis::Column, 0.0));
    column.set_fills_parent(true);
    column.set_cross_align(Align::Center);
    column.set_mouse_filter(MouseFilter::Ignore);
    // A preset holds the same keys as a look plus its own id, which is taken out before the
    // portrait is asked for.
    Json look = preset;
    look.erase("id");
    column.add(std::make_unique<PortraitView>(portraits_, std::move(look)))
        .set_min_size({PRESET_PORTRAIT, PRESET_PORTRAIT});
    column.add(std::make_unique<Label>(
        ui_.font, clipped(jget(preset, "name", ""), PRESET_NAME_CHARS), UI::font_bold(18)));
    add_badges(*button, "preset", id, preset);
    return button;
}

// ---- Changes, the flag and the gender step --------------------------------------------

void CharacterCreator::apply_change() {
    // The common step after a change to the look: tiles and buy bar, then the car. Callers that
    // change the chosen preset or what is owned refresh the presets themselves.
    refresh_items();
    car_->rebuild(draft_.look());
}

void CharacterCreator::refresh_flag() {
    const std::string code = draft_.country();
    const std::string icon = CreatorDraft::flag_icon(code);
    // A country without a flag picture clears the icon, so the previous flag does not stay beside
    // the new code.
    flag_->set_icon(icon.empty() ? nullptr : UI::tex(ui_, icon), 0.5);
    flag_->set_text(code);
}

void CharacterCreator::open_flag_picker() {
    auto& layer = modals_->add(std::make_unique<Control>());
    layer.set_name(std::string(FLAG_PICKER));
    layer.set_modal(true);
    layer.set_fills_parent(true);
    // Added before the panel, so it lies behind the flags and gets the presses that fall outside
    // them.
    layer.add(std::make_unique<PickerBackdrop>([&layer] { layer.queue_free(); }));
    auto panel = UI::panel();
    auto& grid = panel->add(std::make_unique<Grid>(FLAG_COLUMNS, 12.0, 12.0));
    const std::string current = draft_.country();
    for (const std::string_view code : FLAGS) {
        // The code is captured by value, as the loop variable is gone when the button is pressed.
        // The choice goes to the draft and the flag button; the look is not affected, so nothing
        // else is rebuilt.
        auto button = UI::button(ui_, "", [this, &layer, code] {
            draft_.set_country(code);
            refresh_flag();
            layer.queue_free();
        });
        button->set_name("country:" + std::string(code));
        button->set_min_size({92, 84});
        button->set_styles(framed(code == current ? UI::box(UI::NAVY_L, 10.0, 3.0, UI::GOLD)
                                                  : UI::box(UI::NAVY_L, 10.0, 1.0, UI::GOLD_B)));
        auto& face = button->add(std::make_unique<BoxContainer>(Axis::Column, 4.0));
        face.set_fills_parent(true);
        face.set_align(Align::Center);
        face.set_cross_align(Align::Center);
        face.set_mouse_filter(MouseFilter::Ignore);
        face.add(UI::icon(ui_, CreatorDraft::flag_icon(code), 40.0))
            .set_mouse_filter(MouseFilter::Ignore);
        face.add(std::make_unique<Label>(ui_.font, std::string(code), UI::font_bold(18)));
        grid.add(std::move(button));
    }
    layer.add(UI::center(std::move(panel)));
}

void CharacterCreator::open_gender_step() {
    // A step without a cancel button, which back() refuses to take down, so it ends only with one
    // of the two choices.
    auto& layer = modals_->add(std::make_unique<Panel>(UI::box(GENDER_BACKDROP, 0.0)));
    layer.set_name(std::string(GENDER_STEP));
    layer.set_modal(true);
    layer.set_fills_parent(true);
    auto column = std::make_unique<BoxContainer>(Axis::Column, 36.0);
    column->set_cross_align(Align::Center);
    column->add(UI::label(ui_, "CREATOR_WHO", {.size = 52, .col = UI::GOLD, .outline = 8}));
    auto& row = column->add(std::make_unique<BoxContainer>(Axis::Row, 48.0));
    for (const auto& [key, preset_id] :
         {std::pair{"GENDER_BOY", "ze"}, std::pair{"GENDER_GIRL", "maria"}}) {
        const Json& preset = draft_.catalog().find("presets", preset_id);
        auto button = UI::button(ui_, "", [this, &layer, preset] {
            // While the layer fades its buttons are still there; a second press must not apply the
            // other preset or start another fade.
            if (layer.queued_for_free() || layer.opacity() < 1.0) return;
            // A preset the catalog does not have leaves the draft as it was, and the step still
            // ends.
            if (!preset.empty()) draft_.apply_preset(preset);
            apply_change();
            refresh_presets();
            Tween t(layer.lifetime());
            fade(t, layer, 0.0, GENDER_FADE);
            t.call([&layer] { layer.queue_free(); });
            ui_.play(std::move(t));
        });
        button->set_min_size(GENDER_SIZE);
        button->set_styles(framed(UI::box(UI::NAVY_L, 20.0, 3.0, UI::GOLD_B, 8.0)));
        auto& face = button->add(std::make_unique<BoxContainer>(Axis::Column, 10.0));
        face.set_fills_parent(true);
        face.set_align(Align::Center);
        face.set_cross_align(Align::Center);
        face.set_mouse_filter(MouseFilter::Ignore);
        Json look = preset;
        look.erase("id");
        face.add(std::make_unique<PortraitView>(portraits_, std::move(look)))
            .set_min_size({GENDER_PORTRAIT, GENDER_PORTRAIT});
        face.add(UI::label(ui_, key, {.size = 36, .outline = 5}));
        row.add(std::move(button));
    }
    layer.add(UI::center(std::move(column)));
}

// ---- Saving and closing ---------------------------------------------------------------

void CharacterCreator::save() {
    if (closing_) return;
    // A draft that refuses to be saved keeps the creator open with a message, so the player can
    // change the look or buy what it needs.
    if (!draft_.save()) {
        toast("CREATOR_LOCKED", UI::GOLD);
        return;
    }
    ui_.sfx("upgrade", SAVED_DB);
    close(true);
}

void CharacterCreator::close(bool saved) {
    if (closing_) return;
    // Set before anything else, so a listener that calls close(), save() or back() in answer to
    // the signal returns at once and `closed` goes out only once.
    closing_ = true;
    // Comes before the signal, so that listeners find the draft already settled, whether it was
    // saved or given up.
    draft_.close(saved, options_.first_time);
    closed.emit(saved);
    // The creator remains as a child during the fade and frees itself at the end; tying the tween
    // to its lifetime covers the case of it being removed sooner.
    Tween t(lifetime());
    fade(t, *this, 0.0, CLOSE_FADE);
    t.call([this] { queue_free(); });
    ui_.play(std::move(t));
}

void CharacterCreator::back() {
    if (closing_) return;
    // One press takes down one layer, the last one added, and leaves the creator open. With a
    // question showing, the first press removes the question and a later one closes the screen.
    if (!modals_->children().empty()) {
        Control& top = *modals_->children().back();
        // The press is used up here too: the gender step wants a choice, and a dialog already on
        // its way out must not let a quick second press close the whole creator.
        if (top.name() == GENDER_STEP || top.queued_for_free()) return;
        top.queue_free();
        return;
    }
    close(false);
}

void CharacterCreator::render_pending(Renderer& renderer) {
    // Nothing in this class calls this method, so the owner has to do it between frames, or
    // whatever the car and the portraits still have to draw stays undone.
    car_->render_pending(renderer);
    portraits_.render_pending(renderer);
}

}  // namespace tarvenza
