/*
 * Builds a car in its own space from its definition, upgrades, paint and livery, then carries it
 * into the world on each draw. Setup reads the definition, palette and anchor points first, then
 * takes one of two ways: stacked art layers for a car without a sprite, or a body picture with
 * livery and perhaps a driver. Both ways end by measuring the bounds, which needs the anchors,
 * figures and driver already in place. Drawing goes from back to front: flames, lower figure,
 * springs, driver, upper figure, plate, number, and the wheels on a higher layer. Springs and
 * wheels follow the pose's wheels, or the rest positions when it has none.
 */
#include "look/car_visual.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/content.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/texture_cache.h"
#include "vehicle/car_geometry.h"

namespace tarvenza {

namespace {

constexpr Color RIM_ON_WHITE{0.86f, 0.13f, 0.17f};
constexpr Color RIM_ON_ALL_WHITE{0.05f, 0.14f, 0.36f};
// An index into Defs::COLORS that rim_color() compares with the palette, so it must move along if
// that table is reordered.
constexpr int WHITE_PAINT = 2;
// Whatever a car's paints say, it is painted; this is the rally's own first scheme.
constexpr Palette FALLBACK_PALETTE{0, 2};

constexpr Color SPRING_DARK{0.08f, 0.10f, 0.15f};
constexpr Color ROD_LIGHT{0.75f, 0.78f, 0.84f};
constexpr double ROD_OUTER = 9.0;
constexpr double ROD_INNER = 5.0;
constexpr double COIL_BORDER = 3.0;
constexpr double COIL_START = 0.08;  // of the spring's length
// Added to COIL_START: the coil ends at 0.78 of the length and leaves bare rod at both ends.
constexpr double COIL_SPAN = 0.70;
constexpr double COIL_SWING = 7.5;  // px to each side

// The flame, pointing backwards from the exhaust, and its ear-clipped triangles.
constexpr std::array<Vec2, 7> FLAME = {Vec2{0, -6},  Vec2{-14, -9}, Vec2{-40, -3}, Vec2{-56, 0},
                                       Vec2{-40, 3}, Vec2{-14, 9},  Vec2{0, 6}};
// Five triangles over the seven points of FLAME. The indices follow its order, as do the colours
// in draw_flame() and the points picked for FLAME_REACH, so a changed outline means changing those
// too.
constexpr std::array<std::uint32_t, 15> FLAME_TRIANGLES = {2, 3, 4, 1, 2, 4, 1, 4,
                                                           5, 0, 1, 5, 0, 5, 6};
// A flame's scale along one axis: base + swing·sin(rate·t).
struct Flicker {
    double base, swing, rate;
    // Stays within base ± swing: EXHAUST_HIGH runs from 0.6 to 1.0.
    double at(double t) const { return base + swing * std::sin(rate * t); }
};
constexpr double EXHAUST_SMALL = 0.45, EXHAUST_BIG = 0.75;  // across, by the flames part
// Its base is zero because draw() adds the part's own size: the small flame's x scale runs from
// 0.30 to 0.60, the big one's from 0.60 to 0.90.
constexpr Flicker EXHAUST_SWING{0.0, 0.15, 40.0};
constexpr Flicker EXHAUST_HIGH{0.8, 0.2, 33.0};
// At its longest the nitro flame is scaled by 1.45 along x and 1.4 along y, beyond the exhaust
// flame's 0.90 and 1.0. FLAME_REACH can therefore stand for both: 56 · 1.45 = 81.2 px back and 9 ·
// 1.4 = 12.6 px to each side.
constexpr Flicker NITRO_ACROSS{1.2, 0.25, 45.0};
constexpr Flicker NITRO_HIGH{1.2, 0.2, 37.0};
// How far the nitro flame reaches back from the exhaust and to each side at its longest.
constexpr Vec2 FLAME_REACH{-FLAME[3].x * (NITRO_ACROSS.base + NITRO_ACROSS.swing),
                           FLAME[5].y*(NITRO_HIGH.base + NITRO_HIGH.swing)};
struct FlameColors {
    Color hot, tip;
};
constexpr FlameColors EXHAUST_FLAME{{1.0f, 0.9f, 0.4f}, {1.0f, 0.35f, 0.05f}};
constexpr FlameColors NITRO_FLAME{{0.7f, 0.95f, 1.0f}, {0.15f, 0.45f, 1.0f}};

constexpr double LAYERED_NUMBER_SIZE = 30.0;
// Brings the glyph size down to 30 · 0.62 = 18.6 car px.
constexpr double LAYERED_NUMBER_BOX_SCALE = 0.62;
constexpr Color LAYERED_NUMBER_COLOR{0.08f, 0.10f, 0.16f};
// From here on the number and plate measures are in px of the body picture; build_livery()
// multiplies them by the layout's scale.
constexpr double NUMBER_SIZE = 44.0;
constexpr Range NUMBER_SIZE_RANGE{4.0, 400.0};
constexpr Color PLATE_FILL{0.97f, 0.97f, 0.95f};
constexpr Color PLATE_BORDER{0.10f, 0.10f, 0.12f};
constexpr double PLATE_RADIUS = 14.0;
constexpr double PLATE_BORDER_WIDTH = 3.0;
constexpr Color PLATE_TEXT{0.08f, 0.08f, 0.10f};
constexpr Color BARE_NUMBER{0.98f, 0.98f, 0.96f};
constexpr double BARE_NUMBER_OUTLINE = 8.0;
constexpr Color BARE_NUMBER_OUTLINE_COLOR{0.10f, 0.06f, 0.04f};
constexpr float BOLD = 0.75f;

// Clamps instead of failing: an index of -3 gives the first colour and one past the end gives the
// last.
Color paint_color(int index) {
    return Defs::COLORS[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(Defs::COLORS.size()) - 1))];
}

int whole(const Json& v, int fallback) {
    return v.is_number() ? jnumber<int>(v, fallback) : fallback;
}

// Used by setup() as the fallback for a definition's exhaust point. Negative x lies behind the
// chassis origin, since x points forward.
Vec2 default_exhaust(std::string_view art) {
    if (art == "jeep") return {-120.0, 10.0};
    if (art == "buggy") return {-122.0, 0.0};
    return {-120.0, 8.0};
}

// [x, y, w, h] of positive size, else nothing.
std::optional<Rect> rect_of(const Json& v) {
    // The size is checked before any element is read, because indexing a constant JSON array past
    // its end is undefined. Elements after the fourth are ignored.
    if (!v.is_array() || v.size() < 4) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i)
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return std::nullopt;
    const Rect r{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
    // A zero side is refused too: [10, 20, 0, 5] gives nothing.
    if (!(r.w > 0.0 && r.h > 0.0)) return std::nullopt;
    return r;
}

// The root of the determinant, which is the geometric mean of the two axis scales; it turns line
// widths from car px into world px. The absolute value keeps a mirrored car's widths positive:
// scales of -1 and 1 give 1.
double scale_of(const Affine& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

// A growing axis-aligned box. It starts inside out, with its minimum at plus infinity and its
// maximum at minus infinity, so the first point added sets all four sides.
struct Box {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    void add(Vec2 centre, Vec2 half) {
        add(centre - half);
        add(centre + half);
    }
    // Transforms the four corners of each layer instead of its box, so a rotated figure is still
    // enclosed.
    void add(const Figure& figure, const Affine& place) {
        for (const FigureLayer& layer : figure.layers()) {
            const Vec2 h = layer.size * 0.5;
            for (const Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, h, Vec2{-h.x, h.y}})
                add(place.apply(layer.center + corner));
        }
    }
    // A box that was given no points is still inside out and becomes a zero rectangle, not one
    // with infinite sides.
    Rect rect() const { return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0}; }
};

}  // namespace

// ---- WheelVisual

void CarVisual::WheelVisual::setup(const Content& content, TextureCache& textures, double radius,
                                   Tread tread, Color rim, std::string_view tyre_path) {
    // Starts from an empty figure, so dressing the same wheel again does not stack new pictures on
    // the old ones.
    figure_ = {};
    if (auto tyre = content.tex(tyre_path)) {
        // Scales by width and keeps the picture's proportions: at radius 50 the tyre comes out 102
        // px wide. The lower limit of 1 avoids dividing by a zero width.
        const double k = radius * TYRE_PICTURE_SPAN / std::max(tyre->size().x, 1.0);
        figure_.add({.texture = tyre, .size = tyre->size() * k});
        return;
    }
    // Rasterised for the closest zoom while the drawn size stays in car px: radius 48 asks for
    // ceil(139.2) = 140 px and is drawn 96 px wide.
    const int px = static_cast<int>(std::ceil(2.0 * radius * SHARP_ZOOM));
    const Vec2 size{2.0 * radius, 2.0 * radius};
    const auto add = [&](const std::string& name, Color tint) {
        // A picture that does not load is left out, and the other layers are still added.
        if (auto tex = textures.load_texture("assets/car/" + name + ".svg", {px, px}))
            figure_.add({.texture = std::move(tex), .size = size, .tint = tint});
    };
    add("tyre_" + std::string(Defs::tread_name(tread)), Color::white());
    add("rim", rim);
    add("rim_detail", Color::white());
}

void CarVisual::WheelVisual::draw(Renderer& renderer, const Affine& place,
                                  const DrawState& state) const {
    figure_.draw(renderer, place, state);
}

// ---- Setup

void CarVisual::clear() {
    // Drops what setup() fills only under some condition, such as the number, plate and driver, so
    // nothing of the previous car shows through. The clock time_ is left running.
    under_springs_ = {};
    over_springs_ = {};
    driver_.reset();
    number_.reset();
    plate_.clear();
    plate_in_world_.clear();
    static_wheels_ = false;
    wheels_ = {};
    bounds_ = {};
}

void CarVisual::setup(const Content& content, TextureCache& textures, Font& font,
                      std::string_view car_id, const UpgradeLevels& levels, int paint,
                      const Json& livery, bool with_wheels, std::optional<DriverFigures> driver) {
    clear();
    // Kept as a plain pointer for draw_number(), so the font must live as long as this visual
    // draws with it.
    font_ = &font;
    def_ = Defs::car(content, car_id);
    params_ = Defs::params_for(def_, levels);
    parts_ = Defs::visual_parts(levels);
    // Anything but an object becomes an empty one, so later lookups simply find no keys.
    livery_ = livery.is_object() ? livery : Json::object();
    art_ = jget(def_, "art", "");  // the registry always names one

    const Json paints = jarray(def_, "paints");
    const int count = static_cast<int>(paints.size());
    // Wraps the paint number in both directions. The remainder of a negative number is negative in
    // C++, hence the added count: with 4 paints, -1 gives 3 and 5 gives 1. Without paints the
    // remainder would divide by zero, so the index is 0.
    palette_index_ = count > 0 ? (paint % count + count) % count : 0;
    palette_ = FALLBACK_PALETTE;
    if (count > 0) {
        const Json& scheme = paints[static_cast<std::size_t>(palette_index_)];
        palette_ = {whole(scheme[0], FALLBACK_PALETTE.main),
                    whole(scheme[1], FALLBACK_PALETTE.stripe)};
    }
    exhaust_ = CarGeometry::point(def_, "exhaust", default_exhaust(art_));
    // mount_ and rest_ must be filled before the body is built, because measure_bounds() reads
    // them at the end of either build.
    for (const int wheel : {CarGeometry::REAR, CarGeometry::FRONT}) {
        mount_[static_cast<std::size_t>(wheel)] = CarGeometry::mount_pos(def_, wheel);
        rest_[static_cast<std::size_t>(wheel)] = CarGeometry::rest_wheel_pos(def_, params_, wheel);
    }

    // An empty or absent sprite entry means layered art. In the picture branch the driver is taken
    // over before the build, so that the bounds include him.
    if (jobject(def_, "sprite").empty()) {
        build_layered(textures);
    } else {
        // Only picture cars seat a driver, and only when their picture has a neck for him.
        if (jobject(def_, "driver").contains("neck_px")) driver_ = std::move(driver);
        build_picture(content);
    }
    // May come after the bounds are measured, since those use the wheel radius and rest places and
    // not the wheel pictures. Without own wheels static_wheels_ stays false, and draw_wheels()
    // draws nothing.
    if (with_wheels) build_wheels(content, textures);
}

void CarVisual::add_art_layer(TextureCache& textures, Figure& figure, std::string_view layer,
                              Color tint) {
    if (art_.empty()) return;
    // ART_ORIGIN is the middle of the canvas, so twice that is its full size, 240 x 140. At the
    // closest zoom the picture is rasterised at 348 x 203.
    const Vec2 canvas = ART_ORIGIN * 2.0;
    const SizeHint sharp{static_cast<int>(std::ceil(canvas.x * SHARP_ZOOM)),
                         static_cast<int>(std::ceil(canvas.y * SHARP_ZOOM))};
    auto tex =
        textures.load_texture("assets/car/" + art_ + "_" + std::string(layer) + ".svg", sharp);
    // A layer whose picture does not load is skipped, and the car is drawn without it.
    if (tex) figure.add({.texture = std::move(tex), .size = canvas, .tint = tint});
}

void CarVisual::build_layered(TextureCache& textures) {
    // The registry admits only art set names that are plain ids, so they name no other files.
    add_art_layer(textures, under_springs_, "exhaust" + std::to_string(parts_.exhaust));
    // Paint and stripe take their colours from the palette as tints; the exhaust and detail layers
    // keep the default white.
    add_art_layer(textures, under_springs_, "paint", paint_color(palette_.main));
    add_art_layer(textures, under_springs_, "stripe", paint_color(palette_.stripe));
    add_art_layer(textures, under_springs_, "detail");
    const std::pair<std::string_view, bool> upgrades[] = {{"kit", parts_.kit},
                                                          {"scoop", parts_.scoop},
                                                          {"turbo", parts_.turbo},
                                                          {"spoiler", parts_.spoiler},
                                                          {"roof", parts_.roof}};
    // Upgrade parts go into the upper figure, which draw() puts over the springs and the driver.
    for (const auto& [layer, on] : upgrades)
        if (on) add_art_layer(textures, over_springs_, layer);
    // The livery's number is preferred to the definition's. Without a number_pos in the definition
    // no number is made.
    const std::string text = jget(livery_, "number", jget(def_, "number", ""));
    if (!text.empty() && def_.contains("number_pos")) {
        number_ = Number{.text = text,
                         .center = CarGeometry::point(def_, "number_pos", {}),
                         .size = LAYERED_NUMBER_SIZE * LAYERED_NUMBER_BOX_SCALE,
                         .color = LAYERED_NUMBER_COLOR};
    }
    // Passes the whole canvas, so the bounds do not shrink when a layer's picture is absent.
    measure_bounds({-ART_ORIGIN.x, -ART_ORIGIN.y, ART_ORIGIN.x * 2.0, ART_ORIGIN.y * 2.0});
}

void CarVisual::build_picture(const Content& content) {
    const PictureLayout layout =
        CarGeometry::picture_layout(def_, params_).value_or(PictureLayout{});
    const Json sprite = jobject(def_, "sprite");
    auto body = content.tex(jget(sprite, "path", ""));
    // The size stays zero if the body picture does not load. measure_bounds() then skips this
    // rectangle, and no livery is built, as the stripe's material needs the body texture.
    Rect body_rect{layout.position.x, layout.position.y, 0.0, 0.0};
    if (body) {
        const Vec2 size = body->size() * layout.scale;
        body_rect.w = size.x, body_rect.h = size.y;
        Material paint{};
        // The first paint scheme is the picture as it is; the others recolour it towards their
        // main colour, starting from the sprite's base_hue.
        if (palette_index_ != 0)
            paint = Material::hsv_recolor(
                static_cast<float>(jrange(sprite, "base_hue", {0.0, 1.0}, 0.0)),
                paint_color(palette_.main));
        // Figure layers are placed by their centre while the layout gives the top left corner,
        // hence the added half size: a 300 x 120 body at (-150, -60) is centred on (0, 0).
        over_springs_.add({.texture = body,
                           .center = layout.position + size * 0.5,
                           .size = size,
                           .material = paint});
        build_livery(content, layout, *body);
    }
    measure_bounds(body_rect);
}

void CarVisual::build_livery(const Content& content, const PictureLayout& layout,
                             const Texture& body) {
    // A car whose definition has no livery entry gets neither stripe nor number.
    const Json placement = jobject(def_, "livery");
    if (placement.empty()) return;

    const Json& stripe = content.stripe(jget(livery_, "stripe", "none"));
    // In px of the body picture. Without a valid area the stripe's picture is not even requested.
    const auto area = rect_of(jget<Json>(placement, "rect_px", Json()));
    if (auto picture = area ? content.tex(jget(stripe, "path", "")) : nullptr) {
        const Json colors = jarray(content.liveries(), "colors");
        Color tint = Color::white();
        if (!colors.empty()) {
            // Clamped while still a double, so a huge or negative value cannot overflow the
            // conversion to an index. With 7 colours 9.0 picks index 6, and 2.7 is cut to 2.
            const double wanted = jget<double>(livery_, "stripe_col", 0.0);
            const double last = static_cast<double>(colors.size() - 1);
            tint = Defs::col(colors[static_cast<std::size_t>(std::clamp(wanted, 0.0, last))]);
        }
        // Centre and size are converted to car space, but the material gets the area in picture
        // px, together with the body texture.
        over_springs_.add({.texture = std::move(picture),
                           .center = layout.to_car(area->center()),
                           .size = area->size() * layout.scale,
                           .material = Material::stripe(body, area->position(), area->size()),
                           .tint = tint});
    }

    const std::string text = jget(livery_, "number", "");
    // Returning here leaves number_ and plate_ empty, as clear() made them.
    if (text.empty() || !placement.contains("number_px")) return;
    const double s = layout.scale;
    Number number{.text = text,
                  .center = layout.to_car(CarGeometry::point(placement, "number_px", {})),
                  .size = jrange(placement, "number_size", NUMBER_SIZE_RANGE, NUMBER_SIZE) * s};
    const Vec2 plate = CarGeometry::point(placement, "plate", {});
    // Both sides must be positive for a plate; otherwise the number stands bare on the body with
    // an outline around it.
    if (plate.x > 0.0 && plate.y > 0.0) {
        const Vec2 size = plate * s;
        const Rect outer{number.center.x - size.x * 0.5, number.center.y - size.y * 0.5, size.x,
                         size.y};
        // The border is taken off each side: a plate of 80 x 60 at scale 0.5 is 40 x 30 outside
        // and 37 x 27 inside.
        const double border = PLATE_BORDER_WIDTH * s;
        const Rect inner{outer.x + border, outer.y + border, outer.w - 2.0 * border,
                         outer.h - 2.0 * border};
        plate_.add_rounded_rect(outer, PLATE_RADIUS * s, PLATE_BORDER);
        // Added after the border so that it covers the middle. Its radius is smaller by the
        // border's width, 11 against 14, which keeps the border equally wide round the corners.
        plate_.add_rounded_rect(inner, (PLATE_RADIUS - PLATE_BORDER_WIDTH) * s, PLATE_FILL);
        // Sized after the last shape is added, because draw_plate() writes into it by index and
        // must not allocate.
        plate_in_world_.resize(plate_.vertices.size());
        number.color = PLATE_TEXT;
    } else {
        number.color = BARE_NUMBER;
        number.outline = BARE_NUMBER_OUTLINE * s;
        number.outline_color = BARE_NUMBER_OUTLINE_COLOR;
    }
    number_ = std::move(number);
}

void CarVisual::build_wheels(const Content& content, TextureCache& textures) {
    // Tells draw_wheels() to draw these wheels, and lets draw_springs() reach down to the rest
    // places when a pose has none.
    static_wheels_ = true;
    for (WheelVisual& wheel : wheels_) dress_wheel(wheel, content, textures);
}

// Reads the parameters and palette of the last setup(), so that must have run first. An empty tyre
// path leads to the drawn tyre and rim.
void CarVisual::dress_wheel(WheelVisual& wheel, const Content& content,
                            TextureCache& textures) const {
    // Layered cars draw the game's own wheels; picture cars may bring a tyre of their own.
    const std::string tyre = jobject(def_, "sprite").empty() ? "" : jget(def_, "tyre_path", "");
    wheel.setup(content, textures, params_.radius, params_.tread, rim_color(), tyre);
}

// Collects in car space whatever draw() may touch, in any pose the limits allow. A body without
// size is left out, so its corner does not stretch the box.
void CarVisual::measure_bounds(const Rect& body) {
    Box box;
    if (body.w > 0.0 && body.h > 0.0) {
        box.add(body.position());
        box.add(body.position() + body.size());
    }
    box.add(under_springs_, Affine::identity());
    box.add(over_springs_, Affine::identity());
    for (const int wheel : {CarGeometry::REAR, CarGeometry::FRONT}) {
        box.add(mount_[static_cast<std::size_t>(wheel)]);
        // Half the tyre picture plus travel and lift, applied in both directions because the box
        // ignores which way the wheel moves. Radius 40, travel 30 and lift 10 give 40.8 + 40 =
        // 80.8 px.
        const double reach =
            params_.radius * WheelVisual::TYRE_PICTURE_SPAN * 0.5 + params_.travel + params_.lift;
        box.add(rest_wheel_pos(wheel), {reach, reach});
    }
    // FLAME_REACH.x is a positive length, so it is negated to point backwards. This upright line
    // at the flame's far end and the next one at the exhaust enclose the flame between them.
    box.add(exhaust_ + Vec2{-FLAME_REACH.x, 0.0}, {0.0, FLAME_REACH.y});
    box.add(exhaust_, {0.0, FLAME_REACH.y});
    if (driver_) {
        const DriverHead& head = driver_->model;
        box.add(driver_->body, Affine::translation(head.neck()) *
                                   Affine::scaling({head.body_scale(), head.body_scale()}));
        // The head may swing its whole bob and tilt either way.
        const Vec2 reach{DriverHead::MAX_BOB, DriverHead::MAX_BOB};
        // Each tilt is measured in a box of its own, which is then widened by the bob on all
        // sides.
        for (const double tilt : {-DriverHead::MAX_TILT, 0.0, DriverHead::MAX_TILT}) {
            const Affine head_place = Affine::translation(head.neck()) * Affine::rotation(tilt) *
                                      Affine::scaling({head.head_scale(), head.head_scale()});
            Box swing;
            swing.add(driver_->head, head_place);
            const Rect r = swing.rect();
            // A head without layers yields a zero rectangle, which would otherwise pull the car's
            // origin and the bob around it into the bounds.
            if (r.w > 0.0) box.add(r.center(), r.size() * 0.5 + reach);
        }
    }
    bounds_ = box.rect();
}

// ---- Rules

Color CarVisual::rim_color(Palette palette) {
    // The fallback palette {0, 2} has a white stripe on another colour and so gets red rims; {2,
    // 2} gets navy.
    if (palette.stripe == WHITE_PAINT)
        return palette.main == WHITE_PAINT ? RIM_ON_ALL_WHITE : RIM_ON_WHITE;
    return paint_color(palette.stripe);
}

// Nitro replaces the exhaust flame and burns even without a flames part. The exhaust flame needs
// that part and a throttle above one half, so exactly 0.5 shows none.
FlameShow CarVisual::flames_shown(int flames, double throttle, bool nitro_on) {
    return {.exhaust = flames > 0 && throttle > 0.5 && !nitro_on, .nitro = nitro_on};
}

std::optional<std::array<Vec2, CarVisual::COIL_POINTS>> CarVisual::spring_coil(Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const double length = d.length();
    // Also keeps the division below away from a zero length.
    if (length < 1.0) return std::nullopt;
    const Vec2 normal = Vec2{-d.y, d.x} / length;
    std::array<Vec2, COIL_POINTS> coil;
    for (int k = 0; k < COIL_POINTS; ++k) {
        // Multiplying by the floating-point span first avoids an integer division. For a spring
        // from (0, 0) to (0, 100) the normal is (-1, 0): point 0 lies at (-7.5, 8), point 1 at
        // (7.5, 13.8) and point 12 at (-7.5, 78).
        const double along = COIL_START + COIL_SPAN * k / (COIL_POINTS - 1);
        coil[static_cast<std::size_t>(k)] =
            a + d * along + normal * (k % 2 == 0 ? COIL_SWING : -COIL_SWING);
    }
    return coil;
}

// ---- Drawing

void CarVisual::draw(Renderer& renderer, const CarPose& pose, const DrawState& state) {
    const Affine to_world =
        Affine::place(pose.chassis.position, pose.chassis.rotation, pose.chassis.scale);
    const FlameShow flames = flames_shown(parts_.flames, pose.throttle, pose.nitro_on);
    if (flames.exhaust) {
        // Level 1 gives the small flame and any higher level the big one.
        const double across =
            (parts_.flames == 1 ? EXHAUST_SMALL : EXHAUST_BIG) + EXHAUST_SWING.at(time_);
        draw_flame(renderer, to_world, false, {across, EXHAUST_HIGH.at(time_)}, state);
    }
    if (flames.nitro)
        draw_flame(renderer, to_world, true, {NITRO_ACROSS.at(time_), NITRO_HIGH.at(time_)}, state);
    under_springs_.draw(renderer, to_world, state);
    draw_springs(renderer, to_world, pose, state);
    draw_driver(renderer, to_world, pose, state);
    over_springs_.draw(renderer, to_world, state);
    draw_plate(renderer, to_world, state);
    draw_number(renderer, to_world, state);
    DrawState above = state;
    // Moves the wheels by the distance between the two standard layers, so a car drawn on another
    // layer keeps its wheels the same step above its body.
    above.layer = state.layer + (draw_layer::WHEELS - draw_layer::CAR);
    draw_wheels(renderer, to_world, pose, above);
}

void CarVisual::draw_flame(Renderer& renderer, const Affine& to_world, bool nitro, Vec2 scale,
                           const DrawState& state) const {
    const FlameColors& c = nitro ? NITRO_FLAME : EXHAUST_FLAME;
    const Color mid = c.hot.lerp(c.tip, 0.5f);
    // One colour per point of FLAME, in its order: hot at the exhaust, cooling to the tip colour,
    // and fully transparent at the rearmost point so the flame fades out.
    const std::array<Color, 7> colors = {c.hot, mid, c.tip, c.tip.with_alpha(0.0f),
                                         c.tip, mid, c.hot};
    // Scales about the exhaust point, so the root stays attached while scale.x changes the length
    // and scale.y the breadth.
    const Affine place = to_world * Affine::place(exhaust_, 0.0, scale);
    std::array<Vertex, 7> vertices;
    for (std::size_t i = 0; i < FLAME.size(); ++i)
        vertices[i] = Vertex::at(place.apply(FLAME[i]), {0, 0}, colors[i]);
    DrawState additive = state;
    additive.blend = Blend::Additive;
    renderer.draw_triangles(vertices, FLAME_TRIANGLES, nullptr, additive);
}

void CarVisual::draw_springs(Renderer& renderer, const Affine& to_world, const CarPose& pose,
                             const DrawState& state) const {
    if (!pose.wheels && !static_wheels_) return;  // no wheels to reach down to
    // Wheel centres arrive in world space and are taken back to car space, where the coil's swing
    // is measured. The finished points then go out to the world again.
    const Affine to_car = to_world.inverse();
    const double k = scale_of(to_world);
    for (const int wheel : {CarGeometry::REAR, CarGeometry::FRONT}) {
        const Vec2 a = mount_[static_cast<std::size_t>(wheel)];
        const Vec2 b = pose.wheels
                           ? to_car.apply((*pose.wheels)[static_cast<std::size_t>(wheel)].center)
                           : rest_wheel_pos(wheel);
        const std::array<Vec2, 2> rod = {to_world.apply(a), to_world.apply(b)};
        // The wide dark line goes first and the light one over it, leaving an edge of 2 car px on
        // each side.
        renderer.draw_polyline(rod, {.width = ROD_OUTER * k, .color = SPRING_DARK}, state);
        renderer.draw_polyline(rod, {.width = ROD_INNER * k, .color = ROD_LIGHT}, state);
        auto coil = spring_coil(a, b);
        if (!coil) continue;
        for (Vec2& p : *coil) p = to_world.apply(p);
        const double width = parts_.spring_width;
        // Again dark under light: the border adds 3 px in all, 1.5 on each side of the part's own
        // spring width.
        renderer.draw_polyline(*coil, {.width = (width + COIL_BORDER) * k, .color = SPRING_DARK},
                               state);
        renderer.draw_polyline(*coil, {.width = width * k, .color = parts_.spring_color}, state);
    }
}

void CarVisual::draw_driver(Renderer& renderer, const Affine& to_world, const CarPose& pose,
                            const DrawState& state) const {
    if (!driver_) return;
    const DriverHead& head = driver_->model;
    driver_->body.draw(renderer,
                       to_world * Affine::translation(head.neck()) *
                           Affine::scaling({head.body_scale(), head.body_scale()}),
                       state);
    // The bob shifts the neck before the tilt is applied, so the head turns about its moved neck
    // point. The torso above takes neither.
    driver_->head.draw(renderer,
                       to_world * Affine::translation(head.neck() + pose.head_bob) *
                           Affine::rotation(pose.head_tilt) *
                           Affine::scaling({head.head_scale(), head.head_scale()}),
                       state);
}

void CarVisual::draw_plate(Renderer& renderer, const Affine& to_world, const DrawState& state) {
    if (plate_.empty()) return;
    for (std::size_t i = 0; i < plate_.vertices.size(); ++i) {
        // Works on a copy, so plate_ stays in car space and rounding errors do not build up from
        // frame to frame. The other vertex values pass through unchanged, and the indices serve
        // both lists.
        Vertex v = plate_.vertices[i];
        const Vec2 p = to_world.apply(v.position());
        v.x = static_cast<float>(p.x), v.y = static_cast<float>(p.y);
        plate_in_world_[i] = v;
    }
    renderer.draw_triangles(plate_in_world_, plate_.indices, nullptr, state);
}

void CarVisual::draw_number(Renderer& renderer, const Affine& to_world,
                            const DrawState& state) const {
    // There is no number unless a build found both a text and a place for it, and no font before
    // the first setup().
    if (!number_ || !font_) return;
    // Rasterised for the closest zoom and drawn back down to its size in the car.
    const TextStyle style{.size = static_cast<float>(number_->size * SHARP_ZOOM),
                          .embolden = BOLD,
                          .outline = static_cast<float>(number_->outline * SHARP_ZOOM),
                          .outline_color = number_->outline_color};
    // Undoes the enlargement in the style: a size of 20 is rasterised at 29 and drawn at 20 again.
    // The anchor of one half on both axes centres the text on the number's place.
    const Affine place = to_world * Affine::translation(number_->center) *
                         Affine::scaling({1.0 / SHARP_ZOOM, 1.0 / SHARP_ZOOM});
    renderer.draw_text_placed(*font_, number_->text, place, style, number_->color, {0.5, 0.5},
                              state);
}

void CarVisual::draw_wheels(Renderer& renderer, const Affine& to_world, const CarPose& pose,
                            const DrawState& state) const {
    if (!static_wheels_) return;
    for (const int wheel : {CarGeometry::REAR, CarGeometry::FRONT}) {
        const auto i = static_cast<std::size_t>(wheel);
        // A posed wheel is already in world space and turns by its own angle, taking just the
        // scale from the chassis. A wheel at rest goes through the car's transform and so leans
        // with the body.
        const Affine place = pose.wheels
                                 ? Affine::place((*pose.wheels)[i].center, (*pose.wheels)[i].angle,
                                                 pose.chassis.scale)
                                 : to_world * Affine::translation(rest_wheel_pos(wheel));
        wheels_[i].draw(renderer, place, state);
    }
}

}  // namespace tarvenza
