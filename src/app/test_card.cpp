/*
 * Draws one fixed scene that exercises the renderer: tiled ground, rounded bands, turned and
 * mirrored sprites, shader materials, additive light and outlined text. The constructor makes the
 * textures and meshes once, textures first because the ground's mesh needs the size of the dirt
 * picture. Each frame then draws the backdrop in screen space, the world through a camera and the
 * panel, stars and button in screen space again. update only advances the time that moves the
 * hills and the button's shine.
 */
#include "app/test_card.h"

#include <array>
#include <cmath>
#include <numbers>

#include "look/draw_layer.h"
#include "platform/base/prng.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

namespace {

constexpr Color GRASS{0.4f, 0.5f, 0.16f, 1.0f};
constexpr Color EDGE{0.85f, 0.68f, 0.45f, 1.0f};
constexpr Color EDGE_DARK{0.4f, 0.27f, 0.14f, 1.0f};
constexpr Color NAVY{0.12f, 0.10f, 0.08f, 0.94f};
constexpr Color GOLD_B{0.85f, 0.62f, 0.22f, 1.0f};
constexpr Color GOLD{1.0f, 0.81f, 0.18f, 1.0f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Moves each channel towards 0 by the share f and keeps alpha: 0.4 darkened by 0.12 is 0.352.
Color darkened(Color c, float f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }
// Moves each channel towards 1 by the share f and keeps alpha: 0.4 lightened by 0.12 is 0.472.
Color lightened(Color c, float f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// A seamless dirt picture: smooth periodic value noise with pebbles, so it tiles unseen.
Image make_dirt(int size) {
    // The fixed seed gives the same picture on every run.
    Prng prng(7);
    constexpr int CELLS = 8;
    std::array<float, CELLS * CELLS> lattice{};
    for (float& v : lattice) v = prng.randf();
    // Blends the four lattice values around a point. With a size of 128 a cell is 16 pixels wide,
    // so x = 24 lies at 1.5, halfway between columns 1 and 2.
    auto noise = [&](double x, double y) {
        const double fx = x * CELLS / size, fy = y * CELLS / size;
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const double tx = fx - x0, ty = fy - y0;
        auto at = [&](int i, int j) {
            // The lattice wraps, which makes opposite edges meet: index 8 reads 0, and the second
            // remainder turns -1 into 7.
            return lattice[((j % CELLS + CELLS) % CELLS) * CELLS + (i % CELLS + CELLS) % CELLS];
        };
        // Smoothstep flattens the blend at both ends of a cell, so no creases show along the
        // lattice lines.
        const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
        const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
        return top + (bottom - top) * sy;
    };
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The finer layer must use a whole factor to stay seamless: 3 spans 24 cells, a
            // multiple of 8, while 2.5 would span 20 and break at the edge. The weights add up to
            // 1, so n stays within the lattice's range.
            const float n = static_cast<float>(0.65 * noise(x, y) + 0.35 * noise(x * 3.0, y * 3.0));
            img.set_pixel(x, y, {0.55f + 0.3f * n, 0.38f + 0.22f * n, 0.22f + 0.12f * n, 1.0f});
        }
    // Pebbles are discs that wrap round the edges. On a 128-pixel picture a centre at 127 with dx
    // = 2 lands on column 1, and adding size first keeps a centre at 0 with dx = -3 from going
    // negative.
    for (int k = 0; k < 60; ++k) {
        const int cx = prng.randi_range(0, size - 1), cy = prng.randi_range(0, size - 1);
        const int r = prng.randi_range(1, 3);
        const float shade = prng.randf_range(0.45f, 0.85f);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r)
                    img.set_pixel((cx + dx + size) % size, (cy + dy + size) % size,
                                  {shade, shade * 0.85f, shade * 0.7f, 1.0f});
    }
    return img;
}

// Distant hills against a clear sky, periodic across the width so the layer can repeat.
Image make_far_hills(int w, int h) {
    Image img(w, h);
    const double tau = 2.0 * std::numbers::pi;
    for (int x = 0; x < w; ++x) {
        const double u = static_cast<double>(x) / w;
        // Each wave makes a whole number of cycles (2, 5 and 11) across the width, so the right
        // edge runs on into the left. The amplitudes add up to 0.30, keeping the ridge between
        // 0.15 and 0.75 of the height.
        const double ridge =
            h * (0.45 + 0.18 * std::sin(tau * u * 2 + 0.5) + 0.08 * std::sin(tau * u * 5 + 1.3) +
                 0.04 * std::sin(tau * u * 11));
        for (int y = 0; y < h; ++y) {
            const double depth = y - ridge;
            // y grows downwards, so a negative depth is above the ridge; beyond one pixel nothing
            // is drawn.
            if (depth < -1) continue;
            // The row just above the ridge is partly covered, which smooths the edge: a depth of
            // -0.4 gives an alpha of 0.6.
            const float a = static_cast<float>(std::min(1.0, depth + 1.0));
            // The colour shift is complete half a picture height below the ridge, at a depth of 80
            // for a height of 160.
            const float fade = static_cast<float>(std::min(1.0, depth / h * 2.0));
            img.set_pixel(x, y,
                          {0.42f - 0.12f * fade, 0.58f - 0.1f * fade, 0.62f - 0.05f * fade, a});
        }
    }
    return img;
}

// Moves a copy straight down, leaving the given points alone, so every band follows the same
// surface.
std::vector<Vec2> shifted(const std::vector<Vec2>& points, double down) {
    std::vector<Vec2> out(points);
    for (Vec2& p : out) p.y += down;
    return out;
}

}  // namespace

TestCard::TestCard(SceneContext& context) : context_(context) {
    dirt_ = Texture::from_image(make_dirt(128));
    far_hills_ = Texture::from_image(make_far_hills(512, 160));
    // draw_world and draw_hud test these two pictures before use, so the card still draws without
    // them.
    car_ = context.textures.load_texture("assets/testcard/car.svg", {240, 120});
    star_ = context.textures.load_texture("assets/testcard/star.svg", {72, 72});
    build_ground();
    build_screen_pieces();
}

TestCard::~TestCard() = default;

void TestCard::build_ground() {
    // Coarse on purpose: the corners show off the rounded joints of the bands.
    surface_ = {{-40, 560},  {100, 545},  {220, 505},  {330, 520}, {420, 470},
                {480, 430},  {540, 468},  {660, 540},  {780, 525}, {900, 470},
                {1000, 488}, {1100, 452}, {1200, 478}, {1400, 470}};
    // The surface runs left to right, so the bottom corners are added right one first; the other
    // order would make the outline cross itself.
    std::vector<Vec2> outline = surface_;
    outline.push_back({1400, 900});
    outline.push_back({-40, 900});
    MeshData fill;
    // White vertices leave the dirt's colours as they are. The ground is far wider than the
    // picture, so draw_world has to draw this mesh with Wrap::Repeat.
    fill.add_polygon(outline, WHITE, UvMap::tiled(dirt_->size(), 1.6));
    fill_ = std::make_unique<Mesh>(fill);

    MeshData shade;
    // Two dark bands, each with a faint light line under it: the first pair lies 150 and 184 below
    // the surface, the second 290 and 330.
    for (int k = 0; k < 2; ++k) {
        shade.add_polyline(shifted(surface_, 150 + 140 * k),
                           {46.0 + 10 * k, {0, 0, 0, 0.1f + 0.03f * k}});
        shade.add_polyline(shifted(surface_, 150 + 140 * k + 34 + 6 * k),
                           {6, {0.85f, 0.6f, 0.35f, 0.07f}});
    }
    shade.add_polyline(shifted(surface_, 90), {110, {0, 0, 0, 0.2f}});
    shade_bands_ = std::make_unique<Mesh>(shade);

    MeshData top;
    // Later lines paint over earlier ones, so the order matters: the light grass at 23 lies on the
    // dark grass centred at 30, and the dark edge at 17 on the edge band centred at 9.
    top.add_polyline(shifted(surface_, 30), {18, darkened(GRASS, 0.12f)});
    top.add_polyline(shifted(surface_, 23), {6, lightened(GRASS, 0.12f)});
    top.add_polyline(shifted(surface_, 9), {20, EDGE});
    top.add_polyline(shifted(surface_, 17), {5, EDGE_DARK});
    top.add_polyline(shifted(surface_, 0.5), {3, lightened(GRASS, 0.05f)});
    top_bands_ = std::make_unique<Mesh>(top);
}

void TestCard::build_screen_pieces() {
    // A warm glow: a fan fading from the centre to nothing, drawn additively.
    MeshData glow;
    std::vector<Vertex> ring;
    // The 48 points do not repeat the first one, so this fan has to be closed, unlike the
    // two-point rays below.
    for (int k = 0; k < 48; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 48;
        ring.push_back(Vertex::at(Vec2{std::cos(a), std::sin(a)} * 170.0, {}, {1, 0.8f, 0.5f, 0}));
    }
    glow.add_fan(Vertex::at({0, 0}, {}, {1, 0.85f, 0.55f, 0.75f}), ring, true);
    // Seven rays from -2.9 to -0.62 radians, which point upwards since y grows down. Their half
    // widths cycle through 0.035, 0.045 and 0.055 so that they look uneven.
    for (int k = 0; k < 7; ++k) {
        const double a = -2.9 + 0.38 * k, half = 0.035 + 0.01 * (k % 3);
        const Vertex fan[2] = {Vertex::at(Vec2{std::cos(a - half), std::sin(a - half)} * 700.0, {},
                                          {1, 0.85f, 0.55f, 0}),
                               Vertex::at(Vec2{std::cos(a + half), std::sin(a + half)} * 700.0, {},
                                          {1, 0.85f, 0.55f, 0})};
        glow.add_fan(Vertex::at({0, 0}, {}, {1, 0.85f, 0.55f, 0.22f}), fan, false);
    }
    glow_ = std::make_unique<Mesh>(glow);

    MeshData panel;
    // Spans x from 330 to 950, so its middle is 640, where draw_hud centres the lines of text; the
    // two must change together.
    const Rect frame{330, 20, 620, 196};
    // The shadow goes in first, so the panel covers all of it but the shifted rim.
    panel.add_rounded_rect({frame.x + 4, frame.y + 8, frame.w, frame.h}, 14, {0, 0, 0, 0.35f}, 8);
    panel.add_rounded_rect(frame, 14, NAVY);
    std::vector<Vec2> border;
    rounded_rect_outline(frame, 14, border);
    panel.add_polyline(border, {2, GOLD_B, 1.0, true, true});
    panel_ = std::make_unique<Mesh>(panel);

    MeshData button;
    // Built with its corner at the origin, so draw_hud can place it anywhere with a translation;
    // its middle is then (150, 40).
    button.add_rounded_rect({0, 0, 300, 80}, 18, GOLD);
    std::vector<Vec2> rim;
    rounded_rect_outline({0, 0, 300, 80}, 18, rim);
    button.add_polyline(rim, {3, {1.0f, 0.93f, 0.6f, 1.0f}, 1.0, true, true});
    button_ = std::make_unique<Mesh>(button);
}

// Uses real time, so the motion does not depend on the game clock.
void TestCard::update(const FrameTime& frame) { time_ += frame.real; }

void TestCard::draw(Renderer& r, double) {
    draw_backdrop(r);
    draw_world(r);
    draw_hud(r);
    // The line of counts is itself part of the frame, so it shows numbers kept from an earlier
    // draw.
    shown_stats_ = r.last_frame_stats();
}

void TestCard::draw_backdrop(Renderer& r) {
    const Vec2 canvas = r.canvas_size();
    r.set_space(Space::Screen);
    // The two top corners share one colour and the two bottom corners another, which makes a plain
    // vertical gradient.
    const Vertex sky[4] = {Vertex::at({0, 0}, {}, {0.28f, 0.52f, 0.86f, 1}),
                           Vertex::at({canvas.x, 0}, {}, {0.28f, 0.52f, 0.86f, 1}),
                           Vertex::at(canvas, {}, {0.98f, 0.86f, 0.68f, 1}),
                           Vertex::at({0, canvas.y}, {}, {0.98f, 0.86f, 0.68f, 1})};
    static constexpr std::uint32_t QUAD[6] = {0, 1, 2, 0, 2, 3};
    r.draw_triangles(sky, QUAD, nullptr, {.layer = draw_layer::BACKDROP});
    r.draw_mesh(*glow_, Affine::translation({canvas.x * 0.8, canvas.y * 0.3}), nullptr,
                {.layer = draw_layer::BACKDROP, .blend = Blend::Additive});
    // The far layer repeats across the screen through the scroll shader, aspect kept.
    const double h = canvas.y * 0.36;
    // How many copies fit across at the picture's own aspect: on a 1280 by 720 canvas h is 259.2,
    // and a 512 by 160 picture repeats about 1.54 times. Starting from doubles keeps the integer
    // sizes from truncating.
    const float tiles =
        static_cast<float>(canvas.x / h * far_hills_->height() / far_hills_->width());
    r.draw_rect({0, canvas.y * 0.74 - h, canvas.x, h}, {0.95f, 0.93f, 1.0f, 1},
                {.layer = draw_layer::BACKDROP,
                 .material = Material::scroll(static_cast<float>(0.3 + time_ * 0.01), tiles, 0.0f)},
                far_hills_.get());
}

void TestCard::draw_world(Renderer& r) {
    const Vec2 canvas = r.canvas_size();
    // Centring on half the canvas height at a zoom of 1 keeps world y equal to canvas y, and x as
    // well on a canvas 1280 wide.
    r.set_camera({{640, canvas.y * 0.5}, 1.0});
    r.draw_mesh(*fill_, Affine::identity(), dirt_.get(),
                {.layer = draw_layer::GROUND, .wrap = Wrap::Repeat, .tint = {0.6f, 0.6f, 0.6f, 1}});
    r.draw_mesh(*shade_bands_, Affine::identity(), nullptr, {.layer = draw_layer::GROUND_SHADE});
    r.draw_mesh(*top_bands_, Affine::identity(), nullptr, {.layer = draw_layer::GROUND_BANDS});
    // The ground is already drawn; without the picture the cars, the flame and their labels are
    // left out together.
    if (!car_) return;

    const TextStyle small{.size = 22, .embolden = 0.3f, .outline = 3};
    // The anchor sits at half the width and 93% of the height, so the position names a point near
    // the bottom edge and the car turns about it.
    Sprite car{.texture = car_.get(), .anchor = {0.5, 0.93}};
    car.position = {200, 522};
    // The slope of the surface from (100, 545) to (220, 505), about -18 degrees, which tips the
    // car uphill. Moving those points in build_ground means changing this too.
    car.rotation = std::atan2(505.0 - 545.0, 120.0);
    r.draw_sprite(car, {.layer = draw_layer::CAR});
    r.draw_text(context_.font, "plain", {200, 350}, small, WHITE, {0.5, 0.5});

    // Mirrored about its anchor and tipped back, with an additive nitro flame at the exhaust.
    car.position = {760, 500};
    car.rotation = -0.35;
    car.flip_x = true;
    r.draw_sprite(car, {.layer = draw_layer::CAR});
    // The exhaust sits at picture pixel (14, 80): (-106, -32) from the anchor.
    const Affine exhaust =
        Affine::place(car.position, car.rotation, {-1.0, 1.0}) * Affine::translation({-104, -32});
    // Runs from the top of the mouth round the tip at (-56, 0) to the bottom. It is laid out for
    // the unmirrored picture, and the -1 in the transform flips it with the car.
    const std::array<Vec2, 7> flame{
        {{0, -6}, {-14, -9}, {-40, -3}, {-56, 0}, {-40, 3}, {-14, 9}, {0, 6}}};
    const Color c1{0.7f, 0.95f, 1.0f, 1}, c2{0.15f, 0.45f, 1.0f, 1}, mid = c1.lerp(c2, 0.5f);
    // One colour for each outline point, the same above and below the axis; the tip alone has no
    // alpha, so the flame fades out there.
    const std::array<Color, 7> colours{c1, mid, c2, c2.with_alpha(0), c2, mid, c1};
    std::array<Vertex, 7> verts;
    for (std::size_t i = 0; i < 7; ++i)
        verts[i] = Vertex::at(exhaust.apply(flame[i]), {}, colours[i]);
    // Five triangles over seven points: they join the pairs 0 and 6, 1 and 5, 2 and 4, and end at
    // the tip, 3.
    static constexpr std::uint32_t FLAME[15] = {0, 1, 6, 1, 5, 6, 1, 2, 5, 2, 4, 5, 2, 3, 4};
    // One layer below the car, so the body covers the root of the flame.
    r.draw_triangles(verts, FLAME, nullptr,
                     {.layer = draw_layer::CAR - 1, .blend = Blend::Additive});
    r.draw_text(context_.font, "mirrored, rotated", {760, 330}, small, WHITE, {0.5, 0.5});

    // The paint shader moves the body's red to blue; glass, tyres and the stripe keep theirs.
    car.position = {1100, 462};
    // The slope from (1100, 452) to (1200, 478), about 15 degrees downhill.
    car.rotation = std::atan2(478.0 - 452.0, 100.0);
    // The same Sprite serves all three cars, so the mirroring has to be undone.
    car.flip_x = false;
    r.draw_sprite(car, {.layer = draw_layer::CAR,
                        .material = Material::hsv_recolor(0.0f, {0.1f, 0.35f, 0.95f, 1})});
    r.draw_text(context_.font, "HSV recolour", {1100, 340}, small, WHITE, {0.5, 0.5});
}

void TestCard::draw_hud(Renderer& r) {
    const Vec2 canvas = r.canvas_size();
    // draw_world left the camera's space in force, and the pieces below are placed in canvas
    // units.
    r.set_space(Space::Screen);
    r.draw_mesh(*panel_, Affine::identity(), nullptr, {.layer = draw_layer::HUD});
    const TextStyle regular{.size = 40, .embolden = 0.3f, .outline = 3};
    const TextStyle bold{.size = 40, .embolden = 0.75f, .outline = 8};
    const TextStyle accents{.size = 24, .embolden = 0.3f};
    const double mid = 640;
    r.draw_text(context_.font, "Piloto — Défi, Ação, Año", {mid, 62}, regular, WHITE, {0.5, 0.5},
                {.layer = draw_layer::HUD + 1});
    r.draw_text(context_.font, "Piloto — Défi, Ação, Año", {mid, 122}, bold, GOLD, {0.5, 0.5},
                {.layer = draw_layer::HUD + 1});
    r.draw_text(context_.font, "¿Cómo está? ¡Olé! Œuvre à côté, ç ã ê ô ú ñ è â", {mid, 180},
                accents, {0.92f, 0.88f, 0.8f, 1}, {0.5, 0.5}, {.layer = draw_layer::HUD + 1});

    if (star_) {
        // Stars 72 wide stand 78 apart, at x = 60, 138 and 216, ending clear of the panel at 330.
        // The third alone gets the sweep, next to two plain ones for comparison.
        for (int i = 0; i < 3; ++i) {
            const Sprite star{
                .texture = star_.get(), .position = {60.0 + 78 * i, 60}, .anchor = {0.5, 0.5}};
            r.draw_sprite(star,
                          {.layer = draw_layer::HUD,
                           .material = i == 2 ? Material::sweep(0.45f, 0.18f, 0.8f) : Material{}});
        }
    }

    // Measured from the far corner, so on any canvas the 300 by 80 button ends 40 from the right
    // edge and 30 from the bottom.
    const Affine at = Affine::translation({canvas.x - 340, canvas.y - 110});
    // fmod keeps the sweep's phase from 0 up to 1; at 0.4 a second it comes round every 2.5 s.
    r.draw_mesh(
        *button_, at, nullptr,
        {.layer = draw_layer::HUD,
         .material = Material::sweep(static_cast<float>(std::fmod(0.55 + time_ * 0.4, 1.0)))});
    const TextStyle label{.size = 40, .embolden = 0.75f};
    r.draw_text(context_.font, "JOGAR", at.apply({150, 40}), label, {0.3f, 0.17f, 0.05f, 1},
                {0.5, 0.5}, {.layer = draw_layer::HUD + 1});

    // The fixed words take 40 characters and three 32-bit numbers at most 33, so with the closing
    // zero 74 bytes are enough.
    char stats[96];
    std::snprintf(stats, sizeof stats, "draw calls %d   vertices %d   texture binds %d",
                  shown_stats_.draw_calls, shown_stats_.vertices, shown_stats_.texture_binds);
    // The anchor {0, 1} is the text's bottom left corner, so the line grows up and to the right
    // from there.
    r.draw_text(context_.font, stats, {16, canvas.y - 16},
                {.size = 18, .embolden = 0.3f, .outline = 2}, WHITE, {0, 1},
                {.layer = draw_layer::HUD});
}

}  // namespace tarvenza
