#pragma once
// One car drawn: its body in the chosen paint, the livery stripe and race number, the driver
// with his bobbing head, the springs down to the wheels and the exhaust and nitro flames. The
// same drawing serves the driven car, the ghost and the still cars of the menus, which have
// their own wheels drawn at rest.
//
// Everything is built in car space (px, origin at the chassis body's origin, x forward, y down)
// at setup, pictures included; a frame only carries it into the world and allocates nothing.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/defs.h"
#include "look/draw_layer.h"
#include "look/figure.h"
#include "platform/gfx/affine.h"
#include "platform/gfx/draw_types.h"
#include "platform/gfx/mesh_data.h"
#include "platform/io/json_util.h"
#include "vehicle/driver_head.h"

namespace tarvenza {

class Content;
class Font;
class Renderer;
class Texture;
class TextureCache;

// The avatar at the wheel: the head and the torso, each with the neck point at its origin, and
// the head model that knows where the neck is and how large the avatar is drawn.
struct DriverFigures {
    Figure head;
    Figure body;
    DriverHead model;
};

struct WheelPose {
    Vec2 center{};  // world
    double angle = 0.0;
};

// Where a car is in this frame and what it is doing.
struct CarPose {
    Transform chassis{};  // world
    // Rear first. None for a still car: its own wheels stand at rest.
    std::optional<std::array<WheelPose, 2>> wheels{};
    double throttle = 0.0;  // -1..1
    bool nitro_on = false;
    Vec2 head_bob{};  // DriverHead::bob() and tilt()
    double head_tilt = 0.0;
};

// A paint scheme: the body and the stripe colour, indices into Defs::COLORS.
struct Palette {
    int main = 0;
    int stripe = 2;
    bool operator==(const Palette&) const = default;
};

// Which flames burn in a frame.
struct FlameShow {
    bool exhaust = false;
    bool nitro = false;
    bool operator==(const FlameShow&) const = default;
};

class CarVisual {
public:
    // Layered art is a 240 x 140 canvas (its pictures drawn at half their size) centred on the
    // chassis origin.
    static constexpr Vec2 ART_ORIGIN{120.0, 70.0};
    static constexpr double ART_SCALE = 0.5;
    // The race camera's closest zoom: vector pictures and numbers are rasterised for it.
    static constexpr double SHARP_ZOOM = 1.45;
    static constexpr int COIL_POINTS = 13;

    class WheelVisual {
    public:
        // Wheel pictures are drawn on a 96 px canvas: the tyre fills it at radius 48.
        static constexpr double PICTURE_RADIUS = 48.0;
        // A tyre picture is drawn a little wider than the wheel, over the tread's edge.
        static constexpr double TYRE_PICTURE_SPAN = 2.04;

        // A tyre picture that loads is the whole wheel; otherwise the drawn tyre of the tread,
        // the rim in its colour and the rim's detail.
        void setup(const Content& content, TextureCache& textures, double radius, Tread tread,
                   Color rim, std::string_view tyre_path = "");
        // `place` carries the wheel's own space (centre at the origin) into the current space.
        void draw(Renderer& renderer, const Affine& place, const DrawState& state) const;

    private:
        Figure figure_;
    };

    // Builds the car anew; whatever an earlier setup made is dropped first. `livery` is the
    // player's Livery record for the car (number, stripe, stripe_col). Needs a GL context.
    void setup(const Content& content, TextureCache& textures, Font& font, std::string_view car_id,
               const UpgradeLevels& levels, int paint, const Json& livery, bool with_wheels,
               std::optional<DriverFigures> driver = std::nullopt);
    // Per frame: the flames flicker on the visual's own time.
    void update(double dt) { time_ += dt; }
    // Body parts on the state's layer, the visual's own wheels one layer above.
    void draw(Renderer& renderer, const CarPose& pose,
              const DrawState& state = {.layer = draw_layer::CAR});

    // Sets up a wheel as this car's own (size, tread, rim colour, tyre picture): the wheels a
    // race turns on their bodies.
    void dress_wheel(WheelVisual& wheel, const Content& content, TextureCache& textures) const;

    const Json& def() const { return def_; }
    const CarParams& params() const { return params_; }
    Palette palette() const { return palette_; }
    int palette_index() const { return palette_index_; }
    bool has_driver() const { return driver_.has_value(); }
    Color rim_color() const { return rim_color(palette_); }
    Vec2 rest_wheel_pos(int wheel) const { return rest_[wheel == CarGeometry::FRONT ? 1 : 0]; }
    // A box in car space that holds every part the car can draw: body, driver, flames at their
    // longest and the wheels anywhere along their travel.
    Rect bounds() const { return bounds_; }

    // White stripes take red rims, navy ones when the body is white too; else the stripe colour.
    static Color rim_color(Palette palette);
    static FlameShow flames_shown(int flames, double throttle, bool nitro_on);
    // The spring's coil from its mount `a` to the wheel centre `b`; none when they are within
    // a pixel, where only the rod shows.
    static std::optional<std::array<Vec2, COIL_POINTS>> spring_coil(Vec2 a, Vec2 b);

private:
    struct Number {
        std::string text;
        Vec2 center;        // car space
        double size = 0.0;  // glyph size, car px
        Color color{};
        double outline = 0.0;  // car px
        Color outline_color{};
    };

    void clear();
    void build_layered(TextureCache& textures);
    void build_picture(const Content& content);
    void build_livery(const Content& content, const PictureLayout& layout, const Texture& body);
    void build_wheels(const Content& content, TextureCache& textures);
    void add_art_layer(TextureCache& textures, Figure& figure, std::string_view layer,
                       Color tint = Color::white());
    void measure_bounds(const Rect& body);

    void draw_flame(Renderer& renderer, const Affine& to_world, bool nitro, Vec2 scale,
                    const DrawState& state) const;
    void draw_springs(Renderer& renderer, const Affine& to_world, const CarPose& pose,
                      const DrawState& state) const;
    void draw_driver(Renderer& renderer, const Affine& to_world, const CarPose& pose,
                     const DrawState& state) const;
    void draw_plate(Renderer& renderer, const Affine& to_world, const DrawState& state);
    void draw_number(Renderer& renderer, const Affine& to_world, const DrawState& state) const;
    void draw_wheels(Renderer& renderer, const Affine& to_world, const CarPose& pose,
                     const DrawState& state) const;

    Json def_ = Json::object();
    CarParams params_;
    VisualParts parts_;
    Palette palette_;
    int palette_index_ = 0;
    Json livery_ = Json::object();
    std::string art_;
    Font* font_ = nullptr;

    Figure under_springs_;  // layered cars: exhaust, paint, stripe, detail
    Figure over_springs_;   // layered: the upgrade parts; picture cars: body and stripe
    std::optional<DriverFigures> driver_;
    std::optional<Number> number_;
    MeshData plate_;                      // car space
    std::vector<Vertex> plate_in_world_;  // the plate carried into the world, every frame
    Vec2 exhaust_;
    // Rear and front, worked out once: reading them from the definition allocates.
    std::array<Vec2, 2> mount_{};
    std::array<Vec2, 2> rest_{};
    bool static_wheels_ = false;
    std::array<WheelVisual, 2> wheels_;
    Rect bounds_{};
    double time_ = 0.0;
};

using WheelVisual = CarVisual::WheelVisual;

}  // namespace tarvenza
