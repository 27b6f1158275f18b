/*
 * Builds the panel shown after a run from a ResultsModel, then animates it. The constructor stacks
 * a shade, the logo, a centred column of results above a row of buttons, and a separate layer for
 * the ad offers. The tree owns these controls, while a few plain pointers kept during building let
 * later calls reach them. Each frame, update places the offers, starts the coin burst once and
 * counts the coin line up. Button actions pass through tree_.deferred, since they may close this
 * very panel.
 */
#include "play/results_overlay.h"

#include <memory>
#include <string>
#include <utility>

#include "core/game.h"
#include "platform/base/tween.h"
#include "ui/kit/box_container.h"
#include "ui/kit/grid.h"
#include "ui/kit/margin.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_fx.h"

namespace tarvenza {

namespace {

constexpr double LOGO_MARGIN = 14.0;
constexpr Margins FRAME_MARGINS{24.0, 20.0, 24.0, 22.0};
constexpr double OFFER_MARGIN = 20.0;
constexpr Vec2 OFFER_SIZE{290.0, 58.0};
// Four ways on fit side by side on a 1024-pixel window.
constexpr Vec2 WAY_ON_SIZE{210.0, 56.0};
constexpr UI::GoldLook RETRY_LOOK{.size = {260.0, 80.0}, .font_size = 40.0};
constexpr Color STAT_KEY_COLOR{0.93f, 0.86f, 0.72f, 1.0f};
constexpr Color STATS_BOX{0.0f, 0.0f, 0.0f, 0.32f};

// The animated properties of a control, as tweens read and write them.
std::function<Vec2()> scale_of(Control& c) {
    // The function holds a reference, so the control must outlive it; enter ensures this by
    // binding its tween to the column's lifetime.
    return [&c] { return c.scale(); };
}
// Scale about the centre of a control that a container placed, whose size is known only once
// it has been laid out.
std::function<void(const Vec2&)> set_scale_about_centre(Control& c) {
    return [&c](const Vec2& s) {
        c.center_pivot();
        c.set_scale(s);
    };
}

Color title_color(TitleTone tone) {
    return tone == TitleTone::red ? ResultsModel::FLIPPED_RED : UI::GOLD;
}

// Ignores the mouse because it covers the whole parent: the offers' layer lies over the buttons
// and would otherwise catch their clicks.
std::unique_ptr<Margin> filling_margin(Margins margins) {
    auto m = std::make_unique<Margin>(margins);
    m->set_fills_parent(true);
    m->set_mouse_filter(MouseFilter::Ignore);
    return m;
}

}  // namespace

ResultsOverlay::ResultsOverlay(const UIContext& ui, ResultsModel model, ResultsActions actions)
    : ui_(ui), model_(std::move(model)) {
    Control& root = tree_.root();
    root.add(std::make_unique<Panel>(UI::box(SHADE, 0.0))).set_fills_parent(true);
    root.add(UI::logo(ui_, LOGO_SCALE)).set_position({LOGO_MARGIN, LOGO_MARGIN});

    auto layout = std::make_unique<BoxContainer>(Axis::Column, 12.0);
    auto centre = std::make_unique<Center>();
    // The centre takes the height the button row leaves, which keeps the row at the bottom.
    // Filling it before the move is fine, as moving a unique_ptr leaves the control at its
    // address.
    centre->set_expands(true);
    build_column(*centre);
    layout->add(std::move(centre));
    build_buttons(*layout, actions);
    root.add(filling_margin(FRAME_MARGINS)).add(std::move(layout));
    // Added last, so the offers lie over the layout. Both builders move their callbacks out of
    // actions, and each callback is taken once.
    build_offers(root, actions);
}

void ResultsOverlay::build_column(Control& parent) {
    auto column = std::make_unique<BoxContainer>(Axis::Column, 6.0);
    column->set_name(std::string(COLUMN));
    column->set_cross_align(Align::Center);
    column->set_min_size({COLUMN_WIDTH, 0.0});

    auto band = std::make_unique<Panel>(UI::box(BAND, 16.0), Margins::symmetric(24.0, 2.0));
    band->set_min_size({COLUMN_WIDTH, 0.0});
    Label& title = band->add(
        UI::label(ui_, model_.title_key(),
                  {.size = TITLE_SIZE, .col = title_color(model_.title_tone()), .outline = 8.0}));
    title.set_align(TextAlign::Center);
    title.set_name(std::string(TITLE));
    // Kept for place_offers, which measures where the band ends.
    band_ = &column->add(std::move(band));
    column->add(UI::label(ui_, model_.distance_text(), {.size = DISTANCE_SIZE, .outline = 6.0}));

    if (model_.record()) {
        auto badge = std::make_unique<Panel>(UI::box(BADGE, 12.0), Margins::symmetric(8.0, 2.0));
        badge->add(UI::label(ui_, "  " + ui_.tr("NEW_RECORD") + "  ", {.size = BADGE_SIZE}));
        column->add(std::move(badge));
    }
    if (model_.shows_stars()) build_stars(*column);

    auto coins = std::make_unique<BoxContainer>(Axis::Row, 10.0);
    coins->set_cross_align(Align::Center);
    // Starts with the amount for time 0 from the same function update uses, so the count begins
    // without a jump.
    coin_line_ = &coins->add(UI::label(ui_, model_.coin_line(model_.coins_shown_at(0.0)),
                                       {.size = COIN_LINE_SIZE, .col = UI::GOLD, .outline = 5.0}));
    coin_line_->set_name(std::string(COIN_LINE));
    coin_icon_ = &coins->add(UI::icon(ui_, "coin", COIN_LINE_SIZE * 1.2));
    coin_icon_->set_name(std::string(COIN_ICON));
    column->add(std::move(coins));

    build_stats(*column);

    // rank_line_ is set in this branch alone; show_rank checks it and ignores places for a run
    // without a rank line. The text says it waits until show_rank replaces it.
    if (model_.shows_rank()) {
        auto rule = std::make_unique<Panel>(UI::box(UI::GOLD_B.with_alpha(0.5f), 1.0));
        rule->set_min_size({COLUMN_WIDTH - 80.0, 2.0});
        column->add(std::move(rule));
        rank_line_ = &column->add(
            UI::label(ui_, ResultsModel::RANK_WAITING_KEY, {.size = RANK_SIZE, .outline = 4.0}));
        rank_line_->set_name(std::string(RANK_LINE));
    }
    // The entrance starts on the finished column, so everything inside fades and grows as one.
    enter(parent.add(std::move(column)));
}

// Lit stars and newly won ones are separate lists: with the first two lit and new_stars holding 1,
// both show as won but only the second pops. new_stars holds indices from 0, and each star pops at
// its own time.
void ResultsOverlay::build_stars(Control& column) {
    auto row = std::make_unique<BoxContainer>(Axis::Row, 14.0);
    for (int i = 0; i < 3; ++i) {
        const bool lit = model_.stars()[static_cast<std::size_t>(i)];
        Control& star = row->add(UI::icon(ui_, lit ? "star" : "star_empty", STAR_SIZE));
        for (int won : model_.new_stars())
            if (won == i) UIFx::star_pop(ui_, star, ResultsModel::star_pop_at(i));
    }
    column.add(std::move(row));
}

// The grid has two columns and is filled by turns, key then value, so each pair of adds makes one
// row. Adding a single control would shift every row after it.
void ResultsOverlay::build_stats(Control& column) {
    auto grid = std::make_unique<Grid>(2, 56.0, 4.0);
    for (const StatLine& line : model_.stats()) {
        grid->add(
            UI::label(ui_, line.key, {.size = STAT_SIZE, .col = STAT_KEY_COLOR, .bold = false}));
        grid->add(UI::label(ui_, line.value, {.size = STAT_SIZE})).set_align(TextAlign::Right);
    }
    auto box = std::make_unique<Panel>(UI::box(STATS_BOX, 12.0), Margins::symmetric(26.0, 10.0));
    box->add(std::move(grid));
    column.add(std::move(box));
}

void ResultsOverlay::build_buttons(Control& parent, ResultsActions& actions) {
    // Four buttons at most: three of 210, the retry of 260 and three gaps of 16 make 938, which
    // with 24 of frame margin on each side stays within 1024.
    auto row = std::make_unique<BoxContainer>(Axis::Row, 16.0);
    row->set_align(Align::Center);
    row->set_cross_align(Align::Center);
    row->add(UI::wood_button(ui_, "BTN_GARAGE", tree_.deferred(std::move(actions.garage)),
                             {.size = WAY_ON_SIZE, .icon = "garage"}));
    Button& retry = row->add(
        UI::gold_button(ui_, "BTN_RETRY", tree_.deferred(std::move(actions.retry)), RETRY_LOOK));
    // Built only when a map follows, so the empty map id that show_results passes otherwise is
    // never played from here.
    if (model_.next_map())
        row->add(UI::wood_button(ui_, "BTN_NEXT", tree_.deferred(std::move(actions.next)),
                                 {.size = WAY_ON_SIZE}));
    row->add(UI::wood_button(ui_, "BTN_MENU", tree_.deferred(std::move(actions.menu)),
                             {.size = WAY_ON_SIZE}));
    parent.add(std::move(row));
    // With the focus on retry, the confirm key starts another run. RaceScene::show_results also
    // relies on it, reading the focused control to print where retry lies.
    tree_.tree().focus(&retry);
}

// double_ and continue_ are set only for offers that are made. The layer itself is added even when
// empty, because place_offers sets its margins without asking.
void ResultsOverlay::build_offers(Control& parent, ResultsActions& actions) {
    auto column = std::make_unique<BoxContainer>(Axis::Column, 12.0);
    column->set_cross_align(Align::End);
    if (model_.offers_double())
        double_ = offer(*column, "BTN_AD_DOUBLE", UI::GREEN, std::move(actions.double_coins));
    if (model_.offers_continue())
        continue_ =
            offer(*column, "BTN_AD_CONTINUE", CONTINUE_ORANGE, std::move(actions.continue_run));
    offers_ = &parent.add(filling_margin(Margins::uniform(OFFER_MARGIN)));
    offers_->add(std::move(column));
}

// The column is centred, so an offer on one side needs its room counted twice: with a column of
// 600, a window under 600 + 2 x (290 + 20) = 1220 is too narrow, and the offers move below the
// title band.
void ResultsOverlay::place_offers() {
    const double width = tree_.root().size().x;
    if (width <= 0.0) return;  // not laid out yet
    Margins margins = Margins::uniform(OFFER_MARGIN);
    if (width < COLUMN_WIDTH + 2.0 * (OFFER_SIZE.x + OFFER_MARGIN)) {
        // The band's place as laid out, whatever the entrance's scale does to it.
        double band_bottom = band_->size().y;
        // Adds up positions from the band to the root: a band 60 high at 10 in a parent at 30 ends
        // at 100, and the offers start at 120.
        for (const Control* c = band_; c && c != &tree_.root(); c = c->parent())
            band_bottom += c->position().y;
        margins.top = band_bottom + OFFER_MARGIN;
    }
    offers_->set_margins(margins);
}

// The press handler needs its own button, which exists only once parent.add returns. It therefore
// holds a shared slot that is filled in afterwards, before any press can come.
Button* ResultsOverlay::offer(Control& parent, std::string_view key, Color col,
                              std::function<void()> action) {
    // The offer stays off from its press until the ad has answered.
    auto slot = std::make_shared<Button*>(nullptr);
    auto run = tree_.deferred(std::move(action));
    Button& button =
        parent.add(UI::button(ui_, key,
                              [slot, run] {
                                  (*slot)->set_disabled(true);
                                  // Runs after the button is off, so a second press cannot ask for
                                  // another ad while the first is pending.
                                  run();
                              },
                              {.col = col, .size = OFFER_SIZE, .font_size = 24.0, .icon = "ad"}));
    *slot = &button;
    return &button;
}

// A granted offer stays off, so it is taken once; a refused one can be tried again. Null stands
// for an offer that was not made.
void ResultsOverlay::answered(Button* offer, bool granted) {
    if (offer && !granted) offer->set_disabled(false);
}

void ResultsOverlay::show_rank(const Json& ranks) {
    if (!rank_line_) return;
    rank_line_->set_text(
        ResultsModel::rank_text(ranks, ui_.game.setting("country", ""), ui_.game.translations()));
}

void ResultsOverlay::update(const FrameTime& frame) {
    // Counts real time, so the finish's slow motion does not slow the panel.
    elapsed_ += frame.real;
    // Repeated each frame because the size is unknown before the first layout and may change with
    // the window.
    place_offers();
    // The time test stays true from then on, so the flag limits the burst to one. Using >= lets a
    // long frame that jumps past the moment still start it.
    if (!burst_done_ && elapsed_ >= ResultsModel::COIN_BURST_AT) {
        burst_done_ = true;
        burst_coins();
    }
    const std::string line = model_.coin_line(model_.coins_shown_at(elapsed_));
    if (line != coin_line_->text()) coin_line_->set_text(line);
}

// ---- Animations ---------------------------------------------------------------------------

void ResultsOverlay::enter(Control& column) {
    // Opacity and scale are set at once, before the tween's first step, so the column does not
    // flash at full size. Fade and growth then run side by side with their own lengths; the Back
    // curve overshoots full size a little before settling.
    column.set_opacity(0.0);
    column.set_scale(ResultsModel::ENTRANCE_SCALE);
    ui_.play(Tween(column.lifetime())
                 .to<double>([&column] { return column.opacity(); },
                             [&column](const double& o) { column.set_opacity(o); }, 1.0,
                             ResultsModel::ENTRANCE_FADE)
                 .also<Vec2>(scale_of(column), set_scale_about_centre(column), {1.0, 1.0},
                             ResultsModel::ENTRANCE_GROW, {EaseCurve::Back, EaseDirection::Out}));
}

// BURST_FROM is a share of the root's size: 0.5 on a width of 1000 starts at 500. The target is
// the coin icon's place on screen, which needs a finished layout, so this runs from update and not
// from the constructor.
void ResultsOverlay::burst_coins() {
    const int n = model_.burst_coins();
    if (n == 0) return;
    Control& root = tree_.root();
    const Vec2 from{root.size().x * BURST_FROM.x, root.size().y * BURST_FROM.y};
    UIFx::coin_burst(ui_, root, from, coin_icon_->global_bounds().center(), n);
}

}  // namespace tarvenza
