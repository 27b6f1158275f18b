/*
 * Runs the front end between races: it swaps screens inside one area, lays overlays beside that
 * area, and rebuilds the current screen when the data under it changes. A switch goes through
 * show_screen(), which empties the area, resets what belonged to the old screen and builds the new
 * one. Overlays are children of Main itself, so they survive a switch, while toasts and questions
 * live in the area and go with it. start() must run once after construction to put up the first
 * screen. From then on tick() drives the bobbing, the download labels and postponed rebuilds, and
 * render_pending() serves the pictures that need the renderer.
 */
#include "ui/screens/main.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "content/content.h"
#include "core/game.h"
#include "online/online_services.h"
#include "packs/remote_content.h"
#include "platform/base/tween.h"
#include "ui/kit/box_container.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/margin.h"
#include "ui/kit/picture.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_fx.h"
#include "ui/overlays/account_screen.h"
#include "ui/overlays/car_picture.h"
#include "ui/overlays/character_creator.h"
#include "ui/overlays/consent_screen.h"
#include "ui/overlays/creator_draft.h"
#include "ui/overlays/intro.h"
#include "ui/overlays/legal_screen.h"
#include "ui/screens/corner_dot.h"
#include "ui/screens/cover_picture.h"
#include "ui/screens/daily_screen.h"
#include "ui/screens/friends_screen.h"
#include "ui/screens/garage_screen.h"
#include "ui/screens/menu_screen.h"
#include "ui/screens/profile_screen.h"
#include "ui/screens/ranking_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/tracks_screen.h"
#include "ui/screens/update_banner.h"

namespace tarvenza {

namespace {

// How far the scroll boxes of a screen are scrolled, by the box's name, in tree order.
using ScrollOffsets = std::map<std::string, std::deque<double>, std::less<>>;

// Walks the tree depth first, a box before the boxes inside it. restore_offsets() must walk in the
// same order, as boxes that share a name are told apart only by their turn.
void read_offsets(const Control& c, ScrollOffsets& out) {
    for (const auto& child : c.children()) {
        if (const auto* box = dynamic_cast<const ScrollBox*>(child.get()))
            out[box->name()].push_back(box->offset());
        read_offsets(*child, out);
    }
}

// Scrolls each box as far as the box of the same name and place was.
void restore_offsets(Control& c, ScrollOffsets& offsets) {
    for (const auto& child : c.children()) {
        if (auto* box = dynamic_cast<ScrollBox*>(child.get())) {
            const auto found = offsets.find(box->name());
            // Two boxes of one name at 120 and 40 leave the queue {120, 40}: the first box met
            // takes 120, the second 40, and a third keeps the offset it was built with.
            if (found != offsets.end() && !found->second.empty()) {
                box->set_offset(found->second.front());
                found->second.pop_front();
            }
        }
        restore_offsets(*child, offsets);
    }
}

}  // namespace

// Sets up the two lasting layers and the signal connections, but no screen: the area stays empty
// until start().
Main::Main(const UIContext& ui, ControlTree& tree, FrontEndLinks links)
    : ui_(ui), tree_(tree), links_(std::move(links)), portraits_(ui.content) {
    set_fills_parent(true);
    set_mouse_filter(MouseFilter::Ignore);
    // The background goes in before the area, and overlays are added after both. top_overlay()
    // leans on this order when it searches from the last child backwards.
    auto& background = add(std::make_unique<CoverPicture>());
    background.set_mouse_filter(MouseFilter::Ignore);
    background.set_fills_parent(true);
    background.set_name(std::string(BACKGROUND));
    background_ = &background;
    auto& area = add(std::make_unique<Control>());
    area.set_name(std::string(SCREEN_AREA));
    area.set_fills_parent(true);
    area.set_mouse_filter(MouseFilter::Ignore);
    area_ = &area;

    // A change of coins rewrites one label in place, so the screen keeps its focus and scrolling.
    connections_.push_back(ui_.game.coins_changed.connect([this] { refresh_coins(); }));
    connections_.push_back(ui_.content.content_changed.connect([this] {
        if (shows_packs()) rebuild();
    }));
    connections_.push_back(tree_.back.connect([this] { back(); }));
    connect_online();
}

void Main::connect_online() {
    connections_.push_back(ui_.game.update_available.connect([this] { show_update_banner(); }));
    // The remote link may be null, in which case no pack signals are connected and
    // refresh_downloads() returns at once.
    if (RemoteContent* remote = links_.remote) {
        connections_.push_back(remote->remote_changed.connect([this] { on_remote_changed(); }));
        connections_.push_back(
            remote->pack_done.connect([this](const std::string&, bool ok) { on_pack_done(ok); }));
    }
}

Main::~Main() = default;

// A screen name left in Game leads straight to that screen, with no intro and no onboarding.
// Without one, the menu is built first and the intro is laid over it.
void Main::start() {
    Game& game = ui_.game;
    game.music(true);
    const std::string handed = game.menu_screen();
    // Cleared once copied, so the name works for a single start.
    game.set_menu_screen("");
    if (!handed.empty()) {
        show_screen(handed);
    } else {
        show_screen(MENU);
        auto& intro = add(std::make_unique<Intro>(ui_));
        intro.set_name(std::string(INTRO));
        connections_.push_back(intro.done.connect([this] {
            if (ui_.game.needs_onboarding()) onboarding();
        }));
        tree_.focus(&intro);
        // A fresh start asks for the shop's switches once more, beside the launch's own ask.
        if (links_.online) links_.online->shop().fetch_shop_config();
    }
    // When consent is still needed the ads wait: open_consent() starts them once it is accepted.
    if (!game.needs_consent() && links_.start_ads) links_.start_ads();
    // A release found before this stay began.
    if (links_.online && !links_.online->shop().update_info().empty()) show_update_banner();
}

// ---- The router --------------------------------------------------------------------------

void Main::show_screen(std::string_view name) {
    // The old screen goes first, then the state that pointed into it. A garage stage sets its own
    // bobbing again when it is arranged, and a screen that shows downloads has to register its
    // labels anew.
    area_->clear_children();
    bob_holder_ = {};
    download_labels_.clear();
    // Any build reads the current data, so a postponed rebuild is settled by it too.
    stale_packs_ = false;
    current_screen_ = std::string(name);
    build_screen(name);
    // The menu appears without the entrance effect. Other screens run it on rebuilds as well,
    // since rebuild() comes through here.
    if (name != MENU) UIFx::screen_in(ui_, *area_);
    focus_first();
}

std::string_view Main::parent_screen(std::string_view name) {
    return name == FRIENDS ? RANKING : MENU;
}

// Builds the current screen again from present data. Controls of the old screen are replaced, so a
// caller must not go on using pointers into it.
void Main::rebuild() {
    // A card the player scrolled to, whose button rebuilt the screen, stays in view.
    ScrollOffsets offsets;
    read_offsets(*area_, offsets);
    // The copy is needed: show_screen() assigns current_screen_ and then still reads its argument,
    // which would otherwise view the string just overwritten.
    show_screen(std::string(current_screen_));
    restore_offsets(*area_, offsets);
}

// GARAGE and CARS share one screen. A name that matches none of the branches, MENU among them,
// builds the menu, though current_screen_ keeps the name as given.
void Main::build_screen(std::string_view name) {
    if (name == MAPS)
        area_->add(std::make_unique<TracksScreen>(*this));
    else if (name == GARAGE || name == CARS)
        area_->add(std::make_unique<GarageScreen>(*this));
    else if (name == RANKING)
        area_->add(std::make_unique<RankingScreen>(*this));
    else if (name == FRIENDS)
        area_->add(std::make_unique<FriendsScreen>(*this));
    else if (name == DAILY)
        area_->add(std::make_unique<DailyScreen>(*this));
    else if (name == PROFILE)
        area_->add(std::make_unique<ProfileScreen>(*this));
    else if (name == SETTINGS)
        area_->add(std::make_unique<SettingsScreen>(*this));
    else
        area_->add(std::make_unique<MenuScreen>(*this));
}

// Does nothing while an overlay is up, so a rebuild beneath it does not take the focus away from
// it.
void Main::focus_first() {
    // A key or a button press after a switch starts from the screen's first control, not
    // from one that is gone.
    if (top_overlay()) return;
    tree_.focus(nullptr);
}

// ---- Races -------------------------------------------------------------------------------

void Main::play(const Json& map, RaceMode mode) {
    // An empty or non-object map is dropped silently, before any of Game's state is touched.
    if (!map.is_object() || map.empty()) return;
    Game& game = ui_.game;
    // Map and mode are stored in Game before start_race runs, because that callback is given no
    // arguments.
    game.set_current(map);
    game.set_mode(mode);
    // Only a career race is remembered, so races in other modes leave last_track() as it was.
    if (mode == RaceMode::career) {
        game.settings()["last_track"] = jget<std::string>(map, "id", "");
        game.save_settings();
    }
    game.music(false);
    if (links_.start_race) links_.start_race();
}

// Picks the remembered track if it is still listed and unlocked, otherwise the last unlocked one
// in list order. With tracks a, b, c and only a and b unlocked, that is b. If none is unlocked the
// first is returned, and with no tracks at all the result is empty.
std::string Main::last_track() const {
    const std::vector<std::string> tracks = ui_.content.tracks();
    if (tracks.empty()) return "";
    const Game& game = ui_.game;
    const std::string last = game.setting("last_track", "");
    const bool listed = std::find(tracks.begin(), tracks.end(), last) != tracks.end();
    if (listed && game.map_unlocked(last)) return last;
    std::string choice = tracks.front();
    for (const std::string& id : tracks)
        if (game.map_unlocked(id)) choice = id;
    return choice;
}

void Main::play_last() {
    const std::string track = last_track();
    if (!track.empty()) play(ui_.content.map_data(track), RaceMode::career);
}

// ---- Overlays ------------------------------------------------------------------------------

void Main::open_creator(bool first, std::function<void()> after) {
    // One creator at a time: a second request is ignored, its `after` included, for as long as the
    // first creator exists.
    if (creator_.get()) return;
    CreatorOptions options{.first_time = first};
    if (links_.online)
        options.buy_paid = [&shop = links_.online->shop()](std::string_view product,
                                                           ShopSync::WordDone done) {
            shop.buy_paid(product, std::move(done));
        };
    auto& creator = add(std::make_unique<CharacterCreator>(ui_, std::move(options)));
    creator.set_name(std::string(CREATOR));
    // Kept with its lifetime, so that render_pending() and the check above see null once the
    // creator is freed.
    creator_ = {&creator, creator.lifetime()};
    // A given `after` decides what comes next and replaces the rebuild; without one the current
    // screen is built again.
    connections_.push_back(creator.closed.connect([this, after = std::move(after)](bool) {
        if (after)
            after();
        else if (!current_screen_.empty())
            rebuild();
    }));
    tree_.focus(nullptr);
}

void Main::open_account(std::string_view mode, std::function<void()> after) {
    // Without the service the offer is passed over, as for a player who declines.
    if (!links_.online) {
        if (after) after();
        return;
    }
    // An account screen that is already closing does not block a new one.
    if (auto* shown = find_as<AccountScreen>(ACCOUNT); shown && !shown->closing()) return;
    auto& account = add(std::make_unique<AccountScreen>(ui_, tree_, *links_.online,
                                                        AccountScreen::mode_named(mode)));
    account.set_name(std::string(ACCOUNT));
    connections_.push_back(account.closed.connect([this, after = std::move(after)] {
        if (after)
            after();
        else if (!current_screen_.empty())
            rebuild();
    }));
    tree_.focus(nullptr);
}

void Main::open_legal(bool privacy) {
    auto& viewer =
        LegalScreen::open(*this, ui_, privacy ? LegalDocument::Privacy : LegalDocument::Terms);
    viewer.set_name(std::string(LEGAL));
    tree_.focus(nullptr);
}

void Main::open_consent() {
    // A second call leaves the consent already on show alone.
    if (find(CONSENT)) return;
    auto& consent = add(std::make_unique<ConsentScreen>(ui_));
    consent.set_name(std::string(CONSENT));
    connections_.push_back(consent.accepted.connect([this] {
        if (links_.start_ads) links_.start_ads();
        onboarding();
    }));
    tree_.focus(nullptr);
}

// Works as a ladder of steps: each call looks at Game afresh and takes the first step still open,
// in the order consent, character, account offer, menu. Consent and the creator call it again when
// they are done, so no separate step counter has to be kept.
void Main::onboarding() {
    Game& game = ui_.game;
    if (game.needs_consent()) {
        open_consent();
    } else if (!game.settings().contains("character")) {
        open_creator(true, [this] { onboarding(); });
    } else if (!game.setting<bool>("onboarded", false)) {
        // Saved before the offer is made, so a player who quits in the middle of it is not offered
        // it again by onboarding.
        game.settings()["onboarded"] = true;
        game.save_settings();
        if (game.is_registered())
            show_screen(MENU);
        else
            open_account("signup", [this] { show_screen(MENU); });
    } else {
        show_screen(MENU);
    }
}

void Main::change_language(std::string_view code) {
    // The locale must change first, as both the banner and the rebuilt screen take their words
    // when they are built.
    ui_.game.set_locale(code);
    // The banner outlives the screens it stands over, so it is made again in the new words.
    if (Control* banner = find(UPDATE_BANNER); banner && !banner->queued_for_free()) {
        banner->queue_free();
        // Without this reset show_update_banner() would return early and the banner would be lost.
        update_banner_shown_ = false;
        show_update_banner();
    }
    rebuild();
}

void Main::show_update_banner() {
    // The flag allows one banner per stay, since both start() and the update signal can ask for
    // it. It is set only after the update info proves non-empty, so an early call does not use up
    // the chance.
    if (update_banner_shown_ || !links_.online) return;
    const ShopSync& shop = links_.online->shop();
    if (shop.update_info().empty()) return;
    update_banner_shown_ = true;
    auto& banner = add(
        std::make_unique<UpdateBanner>(ui_, shop.update_info(), shop.update_address(links_.phone)));
    banner.set_name(std::string(UPDATE_BANNER));
}

bool Main::shows_packs() const {
    return current_screen_ == MAPS || current_screen_ == GARAGE || current_screen_ == CARS;
}

void Main::on_remote_changed() {
    if (!shows_packs() && current_screen_ != MENU) return;
    // Under an overlay the rebuild is put off; tick() does it once the overlay is gone.
    if (top_overlay())
        stale_packs_ = true;
    else
        rebuild();
}

void Main::on_pack_done(bool ok) {
    // The toast lives in the screen area, so it goes up on the rebuilt screen.
    if (shows_packs()) rebuild();
    toast(ok ? "PACK_OK" : "PACK_FAIL", ok ? UI::GOLD : UI::RED);
}

// Returns the overlay added last, or null. One that is queued for freeing no longer counts, so it
// neither catches the back key nor holds up a postponed rebuild.
Control* Main::top_overlay() const {
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        Control* c = it->get();
        // The update banner stays over every screen and is no overlay to answer.
        if (c == area_ || c == background_ || c->queued_for_free() || c->name() == UPDATE_BANNER)
            continue;
        return c;
    }
    return nullptr;
}

// One press undoes one layer: an overlay first, then an open question, then the screen itself.
// From FRIENDS with nothing on top, two presses lead through RANKING to the menu, where a further
// press does nothing.
void Main::back() {
    if (Control* overlay = top_overlay()) {
        if (auto* creator = dynamic_cast<CharacterCreator*>(overlay))
            creator->back();
        else if (auto* legal = dynamic_cast<LegalScreen*>(overlay))
            legal->close();
        else if (auto* account = dynamic_cast<AccountScreen*>(overlay))
            account->back();
        // The intro skips on its own keys, and the consent cannot be waved away.
        return;
    }
    // Same outcome as the cancel button: the dialog goes and `yes` is not run.
    if (Control* question = area_->find(CONFIRM)) {
        question->queue_free();
        return;
    }
    if (current_screen_ != MENU) show_screen(parent_screen(current_screen_));
}

// ---- Shared blocks ---------------------------------------------------------------------

void Main::set_background(std::string_view path, double dim) {
    background_->set_texture(ui_.content.tex(path));
    // A dim of 0.3 multiplies the picture's colours by 0.7, and 0 leaves them unchanged; alpha
    // stays 1.
    const auto level = static_cast<float>(1.0 - dim);
    background_->set_modulate({level, level, level, 1.0f});
}

void Main::add_top_bar(Control& screen, std::string_view title, bool back, bool title_left) {
    auto& bar = screen.add(
        std::make_unique<Panel>(UI::box(TOP_BAR_SHADE, 0.0), Margins{20.0, 12.0, 20.0, 12.0}));
    bar.set_name("TopBar");
    bar.set_min_size({0.0, TOP_BAR_HEIGHT});
    auto& row = bar.add(std::make_unique<BoxContainer>(Axis::Row, 16.0));
    row.set_cross_align(Align::Center);
    if (back) {
        auto button = UI::round_button(ui_, "back_w",
                                       [this] { show_screen(parent_screen(current_screen_)); });
        button->set_name(std::string(BACK_BUTTON));
        row.add(std::move(button));
    }
    auto middle = std::make_unique<Control>();
    // The empty stretch takes up the row's spare width and so pushes the two pills to the right
    // edge.
    middle->set_expands(true);
    middle->set_mouse_filter(MouseFilter::Ignore);
    if (title_left) {
        row.add(UI::label(ui_, title, {.size = TITLE_SIZE, .outline = 4.0}));
    } else {
        row.add(UI::logo(ui_, 0.16));
        if (!title.empty()) {
            auto centred_title =
                UI::center(UI::label(ui_, title, {.size = TITLE_SIZE, .outline = 4.0}));
            // Added to the bar rather than the row, so the title is centred on the bar whatever
            // the widths of the logo and pills.
            bar.add(std::move(centred_title));
        }
    }
    row.add(std::move(middle));
    row.add(stars_pill());
    row.add(coin_pill());
}

std::unique_ptr<Control> Main::coin_pill() {
    auto pill = UI::coin_pill(ui_, ui_.game.coins());
    // Only the pill made last is watched, and refresh_coins() updates that one alone.
    if (Control* amount = pill->find(UI::AMOUNT)) coin_amount_ = {amount, amount->lifetime()};
    return pill;
}

std::unique_ptr<Panel> Main::pill(std::unique_ptr<Control> content) const {
    return UI::pill(std::move(content));
}

std::unique_ptr<Control> Main::stars_pill() const {
    auto row = std::make_unique<BoxContainer>(Axis::Row, 10.0);
    row->set_cross_align(Align::Center);
    row->add(UI::icon(ui_, "star", 40.0));
    row->add(UI::label(ui_, std::to_string(ui_.game.total_stars()), {.size = 30.0}));
    return pill(std::move(row));
}

std::unique_ptr<Control> Main::flag_icon(std::string_view code, double h) const {
    const std::string icon = CreatorDraft::flag_icon(code);
    // Falls back to the code as text both when it has no icon name and when the icon has no
    // texture. The picture is 3:2, so a height of 40 gives a width of 60.
    if (auto texture = icon.empty() ? nullptr : UI::tex(ui_, icon)) {
        auto picture = std::make_unique<Picture>(std::move(texture));
        picture->set_mouse_filter(MouseFilter::Ignore);
        picture->set_min_size({1.5 * h, h});
        return picture;
    }
    // Shown as it came, never read as a key.
    auto label =
        std::make_unique<Label>(ui_.font, std::string(code), UI::font_bold(h * 0.8), UI::GOLD);
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

void Main::with_dot(Control& button, bool on) const {
    if (on) button.add(std::make_unique<CornerDot>(DOT_SIZE));
}

void Main::toast(std::string_view text, Color col) {
    auto label = UI::label(ui_, text, {.size = TOAST_SIZE, .col = col, .outline = 5.0});
    label->set_align(TextAlign::Center);
    // The wrap width has to be set before minimum_size() is read below, since wrapping decides the
    // label's size. In an area 1280 wide text wraps at 1024, and a label 400 wide is placed at x =
    // 440.
    label->set_wrap_width(area_->size().x * 0.8);
    Label& placed = area_->add(std::move(label));
    placed.set_name(std::string(TOAST));
    placed.set_mouse_filter(MouseFilter::Ignore);
    placed.set_on_top(true);
    const Vec2 size = placed.minimum_size();
    placed.set_rect(
        {(area_->size().x - size.x) * 0.5, area_->size().y * TOAST_HEIGHT_SHARE, size.x, size.y});
    // Tied to the label's lifetime because the steps hold a bare reference, and a screen switch
    // can free the label before the fade ends.
    Tween t(placed.lifetime());
    t.wait(TOAST_HOLD)
        .to<double>([&placed] { return placed.opacity(); },
                    [&placed](const double& o) { placed.set_opacity(o); }, 0.0, TOAST_FADE)
        .call([&placed] { placed.queue_free(); });
    ui_.play(std::move(t));
}

// Asks over the current screen, and `yes` runs only from the accept button. The layer sits in the
// area, so a switch of screen drops the question unanswered.
void Main::confirm(std::string_view text, std::function<void()> yes, std::string_view yes_label) {
    auto& layer = area_->add(UI::dim());
    layer.set_name(std::string(CONFIRM));
    layer.set_on_top(true);
    layer.set_modal(true);
    auto column = std::make_unique<BoxContainer>(Axis::Column, 24.0);
    auto question = UI::label(ui_, text, {.size = 30.0});
    question->set_align(TextAlign::Center);
    question->set_wrap_width(CONFIRM_WRAP);
    column->add(std::move(question));
    auto& buttons = column->add(std::make_unique<BoxContainer>(Axis::Row, 20.0));
    buttons.set_align(Align::Center);
    Control* dialog = &layer;
    auto cancel = UI::wood_button(ui_, "BTN_CANCEL", [dialog] { dialog->queue_free(); },
                                  {.size = {240.0, 64.0}});
    auto accept = UI::gold_button(ui_, yes_label,
                                  [dialog, yes = std::move(yes)] {
                                      // The dialog is queued before `yes` runs because `yes` may
                                      // rebuild the screen and take the dialog with it. It is
                                      // queued rather than freed at once, as this callback belongs
                                      // to a button inside it.
                                      dialog->queue_free();
                                      if (yes) yes();
                                  },
                                  {.size = {240.0, 64.0}, .font_size = 30.0});
    buttons.add(std::move(cancel));
    Button& focus = buttons.add(std::move(accept));
    auto panel = UI::panel();
    // The reference stays good after the panel is moved into the layer: the move passes on
    // ownership, not the object.
    Panel& box = *panel;
    box.add(std::move(column));
    layer.add(UI::center(std::move(panel)));
    // It pops in about its centre, once laid out.
    Tween t(box.lifetime());
    t.call([&box] {
         box.center_pivot();
         box.set_scale(CONFIRM_POP_FROM);
     })
        .to<Vec2>([&box] { return box.scale(); }, [&box](const Vec2& v) { box.set_scale(v); },
                  {1.0, 1.0}, CONFIRM_POP, {EaseCurve::Back, EaseDirection::Out});
    ui_.play(std::move(t));
    // Focus starts on the accept button, not on cancel.
    tree_.focus(&focus);
}

std::unique_ptr<Button> Main::guest_button() {
    // Null when there is nothing to offer, so callers must check the result before adding it.
    if (!links_.online || ui_.game.is_registered()) return nullptr;
    return UI::button(ui_, "GUEST_CTA", [this] { open_account("signup"); },
                      {.col = GUEST_BLUE, .size = {260.0, 64.0}, .icon = "ic_person"});
}

void Main::shake(Control& control) const {
    Control* c = &control;
    // The targets are fixed from the starting x, not from the step before, so the last one, x0 +
    // 0, returns the control exactly to where it was.
    const double x0 = c->position().x;
    Tween t(c->lifetime());
    for (const double dx : {SHAKE_DISTANCE, -SHAKE_DISTANCE, SHAKE_DISTANCE, -SHAKE_DISTANCE, 0.0})
        t.to<double>([c] { return c->position().x; },
                     [c](const double& x) {
                         // Reads y afresh at each step, so vertical movement during the shake is
                         // kept.
                         c->set_position({x, c->position().y});
                     },
                     x0 + dx, SHAKE_STEP);
    ui_.play(std::move(t));
}

std::unique_ptr<Control> Main::centred(std::unique_ptr<Control> control) {
    return UI::center(std::move(control));
}

CarPicture& Main::adopt_car_picture(CarPicture& picture) {
    // Drops the pictures that have been freed, so the list does not grow with each car shown.
    std::erase_if(car_pictures_, [](const Watched& w) { return !w.get(); });
    car_pictures_.push_back({&picture, picture.lifetime()});
    return picture;
}

void Main::render_pending(Renderer& renderer) {
    // The cast holds because adopt_car_picture() is the only code here that fills the list. Freed
    // pictures give null and are skipped.
    for (const Watched& w : car_pictures_)
        if (auto* picture = static_cast<CarPicture*>(w.get())) picture->render_pending(renderer);
    portraits_.render_pending(renderer);
    if (auto* creator = static_cast<CharacterCreator*>(creator_.get()))
        creator->render_pending(renderer);
}

void Main::tick(double seconds) {
    clock_ += seconds;
    // Comes before the bobbing, as a rebuild clears the holder that would be moved.
    if (stale_packs_ && !top_overlay()) rebuild();
    // Sets y from the resting height instead of adding to it, so no drift builds up. With a rest
    // of 250 the holder moves between 248.5 and 251.5, about once every 3.14 seconds.
    if (Control* holder = bob_holder_.get())
        holder->set_position({holder->position().x, bob_rest_ + std::sin(2.0 * clock_) * 1.5});
    refresh_downloads();
}

void Main::set_bobbing(Control* holder, double rest_y) {
    // A null holder stops the bobbing. The phase comes from the shared clock, so a new holder
    // joins the swing wherever it stands.
    bob_holder_ = holder ? Watched{holder, holder->lifetime()} : Watched{};
    bob_rest_ = rest_y;
}

void Main::watch_download(std::string pack_id, Label& label, ProgressBar& bar) {
    // Watching the same pack again replaces the old entry along with its last percent, so the new
    // label gets its text on the next refresh.
    download_labels_.insert_or_assign(
        std::move(pack_id), DownloadLabel{{&label, label.lifetime()}, {&bar, bar.lifetime()}});
}

void Main::refresh_downloads() {
    const RemoteContent* remote = links_.remote;
    if (!remote) return;
    for (auto& [id, shown] : download_labels_) {
        auto* label = static_cast<Label*>(shown.label.get());
        // Packs that are not downloading keep the label they have; the change at the end of a
        // download comes from the rebuild in on_pack_done().
        if (!label || !remote->is_downloading(id)) continue;
        const double progress = remote->download_progress(id);
        // The text changes a hundred times a download, not every frame.
        const int percent = static_cast<int>(progress * 100.0);
        if (percent != shown.percent) {
            shown.percent = percent;
            label->set_text(std::to_string(percent) + "%");
        }
        if (auto* bar = static_cast<ProgressBar*>(shown.bar.get())) bar->set_ratio(progress);
    }
}

void Main::refresh_coins() {
    // A pill that has been freed gives null and the update is skipped; the next pill reads the
    // coins when it is built.
    if (auto* amount = dynamic_cast<Label*>(coin_amount_.get()))
        amount->set_text(UI::fmt(ui_, ui_.game.coins()));
}

}  // namespace tarvenza
