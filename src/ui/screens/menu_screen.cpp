/*
 * Builds the main menu once in the constructor, then places its parts by hand in arrange(). The
 * constructor adds each part as a child and keeps a plain pointer to it, and arrange() reads the
 * sizes of those children to fit them to the window. Presses go to Main, which switches the
 * screen, starts a race or opens an overlay. What is shown is read from Game, Content and the pack
 * list at build time, so a later change needs a new build of the screen. The car, the news banner
 * and the guest button may be absent, and the layout checks for each.
 */
#include "ui/screens/menu_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/content.h"
#include "core/game.h"
#include "packs/remote_content.h"
#include "platform/base/tween.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/vertex.h"
#include "ui/kit/box_container.h"
#include "ui/kit/margin.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_fx.h"
#include "ui/overlays/car_picture.h"
#include "ui/overlays/portrait_view.h"
#include "ui/screens/download_button.h"
#include "ui/screens/main.h"

namespace tarvenza {

namespace {

// Dark at the left edge, clear at the right: the buttons read over any painting.
class Shade final : public Control {
public:
    Shade() { set_mouse_filter(MouseFilter::Ignore); }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override {
        // The opacity is multiplied in by hand because the vertices carry their own alpha. The
        // clear end is black too, so the blend between them changes only in strength, not in hue.
        const Color dark{0.0f, 0.0f, 0.0f, 0.55f * static_cast<float>(context.opacity)};
        const Color clear{0.0f, 0.0f, 0.0f, 0.0f};
        const Vertex corners[] = {Vertex::at(context.point({0, 0}), {}, dark),
                                  Vertex::at(context.point({size().x, 0}), {}, clear),
                                  Vertex::at(context.point(size()), {}, clear),
                                  Vertex::at(context.point({0, size().y}), {}, dark)};
        // Two triangles that share the diagonal from corner 0 (top left) to corner 2 (bottom
        // right).
        static constexpr std::uint32_t INDICES[] = {0, 1, 2, 0, 2, 3};
        renderer.draw_triangles(corners, INDICES, nullptr, {.layer = context.layer});
    }
};

// A soft ellipse the car stands on.
class Shadow final : public Control {
public:
    Shadow() { set_mouse_filter(MouseFilter::Ignore); }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override {
        constexpr int SEGMENTS = 32;
        const Color middle{0.0f, 0.0f, 0.0f, 0.45f * static_cast<float>(context.opacity)};
        const Color rim{0.0f, 0.0f, 0.0f, 0.0f};
        // A fan of 32 triangles: slot 0 is the centre and rim point i sits in slot i + 1. The
        // alpha falls from the centre to zero at the rim, which gives the soft edge.
        std::array<Vertex, SEGMENTS + 1> ring;
        std::array<std::uint32_t, SEGMENTS * 3> indices;
        const Vec2 half = size() * 0.5;
        ring[0] = Vertex::at(context.point(half), {}, middle);
        for (int i = 0; i < SEGMENTS; ++i) {
            const double a = 2.0 * std::numbers::pi * i / SEGMENTS;
            ring[i + 1] = Vertex::at(
                context.point({half.x + half.x * std::cos(a), half.y + half.y * std::sin(a)}), {},
                rim);
            indices[i * 3] = 0;
            indices[i * 3 + 1] = static_cast<std::uint32_t>(i + 1);
            // The modulo closes the ring: the last triangle, i = 31, uses slots 0, 32 and 1
            // instead of reaching for a slot 33 that does not exist.
            indices[i * 3 + 2] = static_cast<std::uint32_t>((i + 1) % SEGMENTS + 1);
        }
        renderer.draw_triangles(ring, indices, nullptr, {.layer = context.layer});
    }
};

}  // namespace

MenuScreen::MenuScreen(Main& main) : main_(main) {
    set_fills_parent(true);
    // The screen fills its parent, so it lets the mouse through and leaves presses to its buttons.
    set_mouse_filter(MouseFilter::Ignore);
    main_.set_background(BACKGROUND);
    shade_ = &add(std::make_unique<Shade>());
    add_car();
    pill_ = &add(player_pill());
    corner_ = &add(top_right());
    logo_ = &add(UI::logo(main_.ui(), LOGO_SCALE));
    buttons_ = &add(buttons());
    // Null when no pack is unseen; banner_ is then left alone and arrange() skips its placing.
    if (auto banner = new_content_banner()) banner_ = &add(std::move(banner));

    const UIContext& ui = main_.ui();
    const std::string line = "v" + std::string(Game::VERSION_NAME) + "  •  " + ui.game.site_url();
    auto version =
        std::make_unique<Label>(ui.font, line, UI::font(16.0), Color{1.0f, 1.0f, 1.0f, 0.55f});
    version->set_name(std::string(VERSION));
    version->set_mouse_filter(MouseFilter::Ignore);
    version_ = &add(std::move(version));
    if (auto invitation = main_.guest_button()) guest_ = &add(std::move(invitation));
}

std::unique_ptr<Control> MenuScreen::player_pill() {
    const UIContext& ui = main_.ui();
    auto row = std::make_unique<BoxContainer>(Axis::Row, 12.0);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    // A corner radius of half the side turns the square frame into a circle, and the margins of 3
    // keep the portrait inside the border of the same width.
    auto frame = std::make_unique<Panel>(UI::box(UI::NAVY, PORTRAIT * 0.5, 3.0, UI::GOLD_B),
                                         Margins{3.0, 3.0, 3.0, 3.0});
    frame->set_mouse_filter(MouseFilter::Ignore);
    frame->set_min_size({PORTRAIT, PORTRAIT});
    frame->add(std::make_unique<PortraitView>(main_.portraits(), ui.game.avatar()));
    row->add(std::move(frame));
    auto name = std::make_unique<Label>(ui.font, ui.game.setting("player_name", ""),
                                        UI::font_bold(28.0, 3.0));
    name->set_mouse_filter(MouseFilter::Ignore);
    row->add(std::move(name));
    row->add(main_.flag_icon(ui.game.setting("country", "")));

    // One flat button around it all.
    ButtonStyle flat;
    flat.box = UI::box(Color{0.0f, 0.0f, 0.0f, 0.45f}, 40.0);
    ButtonStyle lit = flat;
    lit.box = UI::box(Color{0.0f, 0.0f, 0.0f, 0.6f}, 40.0);
    auto button = std::make_unique<Button>(ui.font, "", ButtonStyles{flat, lit, lit, flat, lit});
    button->set_name(std::string(PLAYER_PILL));
    // The press replaces this very screen, so the handler holds Main, which stays, and not the
    // screen.
    Main* main = &main_;
    button->set_on_press([main] { main->show_screen(Main::PROFILE); });
    auto& padded = button->add(std::make_unique<Margin>(Margins{8.0, 6.0, 22.0, 6.0}));
    padded.set_mouse_filter(MouseFilter::Ignore);
    padded.add(std::move(row));
    // The button has no text of its own to take a size from, so it gets that of its content. This
    // must come after the row is added, or the portrait, name and flag would not be counted.
    button->set_min_size(padded.minimum_size());
    return button;
}

std::unique_ptr<Control> MenuScreen::top_right() {
    const UIContext& ui = main_.ui();
    auto row = std::make_unique<BoxContainer>(Axis::Row, 14.0);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    // Main keeps only the last coin counter made up to date, so a second one built after this
    // would leave this one stale.
    row->add(main_.coin_pill());
    row->add(main_.stars_pill());
    Main* main = &main_;
    auto gear = UI::round_button(ui, "gear", [main] { main->show_screen(Main::SETTINGS); },
                                 {.d = 64.0, .col = UI::NAVY, .ring = UI::GOLD_B});
    gear->set_name(std::string(SETTINGS));
    row->add(std::move(gear));
    return row;
}

std::unique_ptr<Control> MenuScreen::buttons() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto column = std::make_unique<BoxContainer>(Axis::Column, BUTTON_GAP);
    column->set_name(std::string(BUTTONS));
    column->set_cross_align(Align::Begin);
    column->set_mouse_filter(MouseFilter::Ignore);
    // Plain pointers in top-to-bottom order for the staggered entrance; the column owns the
    // buttons.
    std::vector<Control*> popping;
    popping.push_back(&column->add(UI::gold_button(ui, "MENU_PLAY", [main] { main->play_last(); },
                                                   {.size = {340.0, 88.0}, .font_size = 44.0})));
    // The handler keeps `screen` as a view, which is sound only because the callers pass Main's
    // static names. A view of a temporary string would dangle by the time of the press.
    const auto wood = [&](std::string_view text, std::string_view screen, bool news = false) {
        auto button = UI::wood_button(ui, text, [main, screen] { main->show_screen(screen); },
                                      {.size = {300.0, 56.0}});
        main_.with_dot(*button, news);
        popping.push_back(&column->add(std::move(button)));
    };
    const RemoteContent* remote = main_.links().remote;
    // Without a pack list the dot stays off; with one, it shows while at least one pack of that
    // kind is unseen.
    wood("MENU_TRACKS", Main::MAPS, remote && !remote->unseen("map").empty());
    wood("MENU_GARAGE", Main::GARAGE, remote && !remote->unseen("car").empty());
    wood("MENU_RANKING", Main::RANKING);
    wood("MENU_DAILY", Main::DAILY);
    popping.push_back(
        &column->add(UI::wood_button(ui, "MENU_CHARACTER", [main] { main->open_creator(); },
                                     {.size = {300.0, 56.0}, .icon = "ic_person"})));
    UIFx::stagger(ui, popping, STAGGER);
    return column;
}

std::unique_ptr<Control> MenuScreen::new_content_banner() {
    const RemoteContent* remote = main_.links().remote;
    const std::vector<std::string> unseen = remote ? remote->unseen() : std::vector<std::string>{};
    if (unseen.empty()) return nullptr;
    const UIContext& ui = main_.ui();
    // The first unseen pack gives the banner its name; a record that is not found is replaced by
    // an empty object, so pack_name() still has one to read.
    const Json* first = remote->remote().find(unseen.front());
    std::string text = ui.tr("NEW_CONTENT") + ": " +
                       DownloadButton::pack_name(ui, first ? *first : Json::object());
    // The named pack is not counted again: three unseen packs read as the first one's name and
    // "+2".
    if (unseen.size() > 1) text += "  +" + std::to_string(unseen.size() - 1);

    Main* main = &main_;
    // One unseen car is enough to lead to the garage; the maps are the target only when no car is
    // among the news.
    const std::string_view leads_to = remote->unseen("car").empty() ? Main::MAPS : Main::GARAGE;
    auto banner =
        UI::button(ui, "", [main, leads_to] { main->show_screen(leads_to); },
                   {.col = UI::GOLD, .size = {0.0, 56.0}, .font_size = 24.0, .icon = "plus"});
    // The pack's name is the manifest's text: set as it stands, never read as a key.
    banner->set_text(std::move(text));
    ButtonStyles styles = banner->styles();
    for (ButtonStyle* s :
         {&styles.normal, &styles.hover, &styles.pressed, &styles.disabled, &styles.focused}) {
        s->text_color = BANNER_TEXT;
        s->text.outline = 0.0f;
    }
    banner->set_styles(styles);
    banner->set_name(std::string(NEW_CONTENT));

    Control* pulsing = banner.get();
    const auto get = [pulsing] { return pulsing->scale(); };
    const auto set = [pulsing](const Vec2& s) { pulsing->set_scale(s); };
    // The closures hold a plain pointer to the banner, so the tween is tied to the banner's
    // lifetime and does not touch it after a screen switch.
    Tween pulse(pulsing->lifetime());
    pulse.to<Vec2>(get, set, {BANNER_PULSE, BANNER_PULSE}, BANNER_BEAT)
        .to<Vec2>(get, set, {1.0, 1.0}, BANNER_BEAT)
        .loops(0);
    ui.play(std::move(pulse));
    return banner;
}

void MenuScreen::add_car() {
    const UIContext& ui = main_.ui();
    const Game& game = ui.game;
    const std::string car = game.car();
    // A car that Content does not know leaves out both the drawing and its shadow, so a set car_
    // also means a set shadow_.
    if (!ui.content.cars().contains(car)) return;
    shadow_ = &add(std::make_unique<Shadow>());
    // Main's width is used because this runs in the constructor, before the screen has been laid
    // out. It sets the drawing's scale: a width of 480 gives 480 / 240 = 2, while 200 is raised to
    // 1 and 960 held at 3.
    const double width = std::max(main_.size().x, 640.0) * CAR_WIDTH_SHARE;
    // The car's box is about 240 of its pixels long at scale 1.
    auto picture = std::make_unique<CarPicture>(
        ui, CarPicture::Look{car, game.levels(car), game.paint_of(car), game.livery_of(car)},
        std::clamp(width / 240.0, 1.0, 3.0));
    picture->set_name(std::string(CAR));
    car_ = &main_.adopt_car_picture(add(std::move(picture)));
}

// The order matters: the corner's place limits the pill's scale, the scaled pill sets the logo's
// top, the logo sets the buttons' top, and the version line carries the guest button.
void MenuScreen::arrange() {
    Control::arrange();
    const Vec2 area = size();
    shade_->set_rect({0, 0, area.x * 0.5, area.y});
    pill_->set_position({MARGIN, MARGIN});
    corner_->set_position({area.x - MARGIN - corner_->size().x, MARGIN});
    // A long name on a narrow window: the pill is drawn smaller rather than under the coins.
    const double pill_room = corner_->position().x - PILL_GAP - MARGIN;
    // With room for 300 and a pill 400 wide the scale is 0.75; it never exceeds 1. The inner max
    // avoids a division by zero. size() stays unscaled, so later lines multiply it by the scale.
    pill_->set_scale(std::min(1.0, pill_room / std::max(pill_->size().x, 1.0)));
    const double logo_top = MARGIN + pill_->size().y * pill_->scale().y + 8.0;
    const double column_left = MARGIN + 36.0;
    const double column_h = buttons_->size().y;
    // On a short window the logo stands beside the buttons, which then have the height to
    // themselves.
    const bool logo_above = logo_top + logo_->size().y + 12.0 + column_h <= area.y - MARGIN;
    logo_->set_position(logo_above ? Vec2{MARGIN + 16.0, logo_top}
                                   : Vec2{column_left + buttons_->size().x + 24.0, logo_top});
    const double below_logo = logo_above ? logo_top + logo_->size().y + 12.0 : logo_top;
    // The column rests near the bottom but never rises into the logo. With a MARGIN of 20, a
    // height of 720 and a column of 400, it rests at 276; a logo that ends at 290 pushes it down
    // to 290.
    const double column_top = std::max(below_logo, area.y - MARGIN - column_h - 24.0);
    buttons_->set_position({column_left, column_top});
    if (banner_) place_banner();
    version_->set_position(
        {area.x - MARGIN - version_->size().x, area.y - MARGIN * 0.5 - version_->size().y});
    if (guest_)
        guest_->set_position(
            {area.x - MARGIN - guest_->size().x, version_->position().y - 8.0 - guest_->size().y});
    if (car_) {
        const Vec2 stand = car_->stand_point();
        const double ground = area.y * GROUND_SHARE;
        const double middle = area.x * CAR_X_SHARE;
        // The car is centred by its box, but its height is set by its standing point, which lands
        // on the ground line whatever the drawing's size.
        car_->set_position({middle - car_->size().x * 0.5, ground - stand.y});
        const double shadow_w = car_->size().x * 0.9;
        // The shadow is 28 high and reaches 14 to either side of the ground line; a car 500 wide
        // gets one of 450.
        shadow_->set_rect({middle - shadow_w * 0.5, ground - 14.0, shadow_w, 28.0});
    }
}

// Needs the pill's scale and both corners' positions, so arrange() calls it after setting them.
void MenuScreen::place_banner() {
    // At the top, in the middle; below the corners when a long name leaves no room between.
    const Vec2 area = size();
    const Vec2 banner = banner_->size();
    const double x = (area.x - banner.x) * 0.5;
    const double pill_end = pill_->position().x + pill_->size().x * pill_->scale().x;
    const double row_h = std::max(pill_->size().y * pill_->scale().y, corner_->size().y);
    // Both gaps must hold. In an area 1280 wide a banner of 300 spans 490 to 790; with a PILL_GAP
    // of 16 the pill must end by 474 and the corner start at 806 or beyond.
    const bool between =
        pill_end + PILL_GAP <= x && x + banner.x + PILL_GAP <= corner_->position().x;
    const double y =
        between ? MARGIN + (corner_->size().y - banner.y) * 0.5 : MARGIN + row_h + PILL_GAP;
    banner_->set_position({x, y});
    // Makes the pulse grow about the banner's middle; set at each layout because the middle
    // depends on the size.
    banner_->center_pivot();
}

}  // namespace tarvenza
