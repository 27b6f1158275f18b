/*
 * Shows a title picture with a floating logo, a name plate and a coin plate, and hands over to the
 * race scene on Enter, a left click or a tap. update advances the clock and formats the coin text,
 * and draw reads both, so the coin plate is measured against the text of the latest update. Plate
 * meshes are built inside draw on first need and kept until their width changes. Music is tied to
 * the object's lifetime: the constructor turns it on and the destructor turns it off.
 */
#include "app/title_scene.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/services.h"
#include "look/draw_layer.h"
#include "platform/gfx/font.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "ui/kit/screen_stack.h"

namespace tarvenza {

namespace {

constexpr Color PLATE_FILL{0.12f, 0.10f, 0.08f, 0.78f};
constexpr Color PLATE_BORDER{0.85f, 0.62f, 0.22f, 1.0f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vec2 LOGO_SIZE{420.0 * 1.25, 353.0 * 1.25};
constexpr double MARGIN = 24.0;
constexpr double PLATE_HEIGHT = 60.0;
constexpr double PLATE_PADDING = 22.0;
constexpr double COIN_SIZE = 42.0;
constexpr double COIN_GAP = 10.0;
const TextStyle BAR_TEXT{.size = 30.0f, .embolden = 0.75f, .outline = 3.0f};

// The picture scaled to cover the whole canvas, aspect kept, centred.
Sprite cover(const Texture& texture, Vec2 canvas) {
    const Vec2 size = texture.size();
    // The larger ratio leaves no gap on either axis; the other axis overhangs equally on both
    // sides. A 1000 by 500 picture on a 1600 by 900 canvas has ratios 1.6 and 1.8, so it is drawn
    // 1800 by 900.
    const double scale = std::max(canvas.x / size.x, canvas.y / size.y);
    return {.texture = &texture, .position = canvas * 0.5, .size = size * scale};
}

}  // namespace

TitleScene::TitleScene(SceneContext& context) : context_(context) {
    const Content& content = context.content;
    // The indices follow the order of PICTURES, so reordering that array swaps the pictures here.
    // Each handle is tested before it is drawn.
    backdrop_ = content.tex(PICTURES[0]);
    logo_ = content.tex(PICTURES[1]);
    coin_ = content.tex(PICTURES[2]);
    context.game.music(true);
}

TitleScene::~TitleScene() { context_.game.music(false); }

void TitleScene::fit_plate(Plate& plate, double width) {
    // Exact comparison of doubles works because both callers round the width up to a whole number,
    // so a text change of less than a unit often reuses the mesh.
    if (plate.mesh && plate.width == width) return;
    const Rect frame{0, 0, width, PLATE_HEIGHT};
    const double radius = PLATE_HEIGHT * 0.5;
    MeshData data;
    // The shadow goes in first so that the fill and border added after it lie on top.
    data.add_rounded_rect({frame.x + 3, frame.y + 6, frame.w, frame.h}, radius, {0, 0, 0, 0.3f}, 6);
    data.add_rounded_rect(frame, radius, PLATE_FILL);
    std::vector<Vec2> border;
    rounded_rect_outline(frame, radius, border);
    data.add_polyline(border, {.width = 2.5, .color = PLATE_BORDER, .closed = true});
    plate.mesh = std::make_unique<Mesh>(data);
    plate.width = width;
}

void TitleScene::update(const FrameTime& frame) {
    time_ += frame.real;
    const Game& game = context_.game;
    coins_text_ = game.translations().fmt(game.coins());
}

void TitleScene::draw(Renderer& r, double) {
    r.set_space(Space::Screen);
    draw_backdrop(r);
    draw_logo(r);
    draw_player(r);
    draw_coins(r);
}

void TitleScene::handle_event(const SDL_Event& event) {
    // Key repeats are ignored, so holding Enter down counts as one press.
    const bool enter = event.type == SDL_KEYDOWN && !event.key.repeat &&
                       (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                        event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                       (event.key.keysym.mod & KMOD_ALT) == 0;  // Alt+Enter is the fullscreen key
    // SDL can also report a touch as a mouse press under SDL_TOUCH_MOUSEID; dropping that copy
    // makes a tap count once, through SDL_FINGERDOWN.
    const bool click =
        (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
         event.button.which != SDL_TOUCH_MOUSEID) ||
        event.type == SDL_FINGERDOWN;
    if ((enter || click) && context_.routes.race) context_.screens.replace(context_.routes.race);
}

void TitleScene::draw_backdrop(Renderer& r) {
    if (backdrop_)
        r.draw_sprite(cover(*backdrop_, r.canvas_size()), {.layer = draw_layer::BACKDROP});
}

void TitleScene::draw_logo(Renderer& r) {
    if (!logo_) return;
    const Vec2 canvas = r.canvas_size();
    // A slow float and breath, so the screen feels alive while it waits.
    const double phase = 2.0 * std::numbers::pi * time_;
    // One bob lasts 1 / 0.35, about 2.86, units of time_ and one breath lasts 2, so the combined
    // motion repeats only every 20.
    const double bob = 6.0 * std::sin(phase * 0.35);
    const double breath = 1.0 + 0.012 * std::sin(phase * 0.5);
    Sprite logo{.texture = logo_.get(),
                .position = {canvas.x * 0.5, canvas.y * 0.47 + bob},
                .scale = {breath, breath},
                .size = LOGO_SIZE};
    // The layer puts the logo above its shadow, though the shadow is drawn second from the same
    // sprite.
    r.draw_sprite(logo, {.layer = draw_layer::GROUND + 1});
    // Its shadow falls on the landscape behind it.
    logo.position += Vec2{6, 12};
    logo.tint = {0, 0, 0, 0.28f};
    r.draw_sprite(logo, {.layer = draw_layer::GROUND});
}

void TitleScene::draw_player(Renderer& r) {
    const auto name = context_.game.setting<std::string_view>("player_name", "");
    if (name.empty()) return;
    const double text_width = context_.font.line_width(name, BAR_TEXT);
    // Must run before the draw below, since the mesh is null until the first fit. A text 100.3
    // wide gives 144.3, rounded up to 145.
    fit_plate(name_plate_, std::ceil(text_width + 2 * PLATE_PADDING));
    const Vec2 at{MARGIN, MARGIN};
    r.draw_mesh(*name_plate_.mesh, Affine::translation(at), nullptr, {.layer = draw_layer::HUD});
    r.draw_text(context_.font, name, at + Vec2{PLATE_PADDING, PLATE_HEIGHT * 0.5}, BAR_TEXT, WHITE,
                {0, 0.5}, {.layer = draw_layer::HUD + 1});
}

void TitleScene::draw_coins(Renderer& r) {
    const double text_width = context_.font.line_width(coins_text_, BAR_TEXT);
    const double icon = coin_ ? COIN_SIZE + COIN_GAP : 0.0;
    // The coin sits close to the plate's round end, the number gets the usual padding.
    const double inset = (PLATE_HEIGHT - COIN_SIZE) * 0.5;
    // With the coin, a text 80 wide needs 9 + 52 + 80 + 22 = 163; without it, icon is 0 and the
    // number moves left into its place.
    fit_plate(coin_plate_, std::ceil(inset + icon + text_width + PLATE_PADDING));
    // Reads the width fit_plate has just set, so the right edge stays put and a longer number
    // grows the plate to the left.
    const Vec2 at{r.canvas_size().x - MARGIN - coin_plate_.width, MARGIN};
    r.draw_mesh(*coin_plate_.mesh, Affine::translation(at), nullptr, {.layer = draw_layer::HUD});
    if (coin_) {
        const Sprite coin{.texture = coin_.get(),
                          .position = at + Vec2{inset, PLATE_HEIGHT * 0.5},
                          .anchor = {0, 0.5},
                          .size = {COIN_SIZE, COIN_SIZE}};
        r.draw_sprite(coin, {.layer = draw_layer::HUD + 1});
    }
    r.draw_text(context_.font, coins_text_, at + Vec2{inset + icon, PLATE_HEIGHT * 0.5}, BAR_TEXT,
                WHITE, {0, 0.5}, {.layer = draw_layer::HUD + 1});
}

}  // namespace tarvenza
