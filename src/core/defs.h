#pragma once
// The rules of the garage: upgrade categories and prices, the paint palette, how a car's
// physics follow from its definition and upgrade levels, which cosmetic parts upgrades add,
// and a map's physics. Nothing here keeps state: every call reads the registry afresh, so a
// rescan of the content packs takes effect at once.
#include <array>
#include <string>
#include <string_view>

#include "content/content.h"
#include "platform/base/color.h"
#include "platform/base/units.h"
#include "platform/io/json_util.h"

namespace tarvenza {

// One level per upgrade category, 1..10; a missing category is level 1.
struct UpgradeLevels {
    int engine = 1;
    int suspension = 1;
    int tyres = 1;
    int tank = 1;
    int turbo = 1;

    // Reads {"engine": 3, ...}; numbers and numeric texts are read as whole numbers, anything
    // else as level 1.
    static UpgradeLevels from_json(const Json& record);
    Json to_json() const;
    // The level of a category by its key; 1 for an unknown key.
    int of(std::string_view category) const;
    bool operator==(const UpgradeLevels&) const = default;
};

enum class Drive { Rear, RearBias, Both };
enum class Tread { Road, Sport, Offroad };

// A car's physics at its upgrade levels. Lengths in px, speeds km/h, nitro in px/s² per unit
// of chassis mass, nitro_burn in gauge units (0..100) per second, fuel in tank units.
struct CarParams {
    double top_kmh = 0.0;
    double torque = 0.0;
    double wheelie = 0.42;
    double radius = 0.0;
    double grip = 0.0;
    double spring = 0.0;
    double damping = 0.0;
    double travel = 0.0;
    double lift = 0.0;
    double nitro = 0.0;
    double nitro_burn = 30.0;
    double air = 0.0;
    double tank = 0.0;
    double burn = 0.0;
    double fuel_per_m = 0.0;  // at full load
    double mass = 0.0;
    double wheel_mass = 0.0;
    Drive drive = Drive::Both;
    Tread tread = Tread::Road;
};

// The parts upgrades add to a car's drawing.
struct VisualParts {
    bool scoop = false;
    int exhaust = 1;  // pipes
    bool turbo = false;
    int flames = 0;  // exhaust flame size 0..2
    Color spring_color{};
    double spring_width = 0.0;  // px
    bool spoiler = false;
    bool kit = false;
    bool roof = false;
};

struct MapPhysics {
    double gravity = 1.0;    // multiplier of the world gravity
    double air_drag = 0.02;  // linear damping of the chassis
    double downforce = 0.0;
    double crest = 0.0;
    double susp_damp = 1.35;
};

// The values each field of a map's "physics" record may take: from no gravity to a heavy
// world, never a pull or a drag the physics cannot step.
struct MapPhysicsRanges {
    Range gravity{0.0, 5.0};
    Range air_drag{0.0, 5.0};
    Range downforce{0.0, 10.0};
    Range crest{0.0, 50.0};
    Range susp_damp{0.0, 10.0};
};

class Defs {
public:
    static constexpr double PPM = PIXELS_PER_METRE;
    static constexpr int MAX_LEVEL = 10;
    static constexpr std::array<std::string_view, 5> CATS = {"engine", "suspension", "tyres",
                                                             "tank", "turbo"};
    static constexpr std::array<std::string_view, 5> CAT_KEY = {"UP_ENGINE", "UP_SUSPENSION",
                                                                "UP_TYRES", "UP_TANK", "UP_TURBO"};
    static constexpr std::array<Color, 5> CAT_COLOR = {
        Color{0.86f, 0.13f, 0.17f}, Color{0.96f, 0.7f, 0.1f}, Color{0.2f, 0.62f, 0.22f},
        Color{0.95f, 0.55f, 0.1f}, Color{0.5f, 0.25f, 0.85f}};
    static constexpr std::array<int, 11> COST = {0,    0,    250,  500,  900, 1400,
                                                 2100, 3000, 4200, 5800, 8000};
    static constexpr std::string_view FALLBACK_CAR = Content::FALLBACK_CAR;  // the registry's
    static constexpr std::array<Color, 9> COLORS = {
        Color{0.84f, 0.11f, 0.15f}, Color{0.04f, 0.12f, 0.33f}, Color{0.97f, 0.97f, 0.98f},
        Color{0.12f, 0.13f, 0.17f}, Color{1.0f, 0.56f, 0.08f},  Color{0.98f, 0.8f, 0.12f},
        Color{0.16f, 0.6f, 0.3f},   Color{0.1f, 0.62f, 0.86f},  Color{0.52f, 0.32f, 0.18f}};
    static constexpr std::array<int, 8> PAINT_PRICE = {0, 400, 800, 1200, 1800, 2500, 3500, 5000};
    static constexpr std::string_view THEME_FALLBACK = "douro";
    static constexpr MapPhysics EARTH_PHYSICS{1.2, 0.05, 0.55, 5.0, 1.35};
    static constexpr MapPhysicsRanges MAP_PHYSICS_RANGES{};

    // Registry lookups: the theme's art (with the registry's fallbacks) and the car (else
    // FALLBACK_CAR, else the first car, else an empty record).
    static Json theme(const Content& content, std::string_view theme_id);
    static const Json& car(const Content& content, std::string_view id);

    // [r, g, b] or [r, g, b, a] of numbers; anything else gives fallback.
    static Color col(const Json& value, Color fallback = Color::white());

    // Upgrade progress of a level, 0 at level 1 to 1 at level 10, clamped.
    static double t_of(int level);

    // Coins the next level costs, a multiple of 50; 0 at MAX_LEVEL and above.
    static int upgrade_cost(const Content& content, std::string_view car_id, int level);
    static int upgrade_cost_for(const Json& car_def, int level);

    static CarParams params(const Content& content, std::string_view car_id,
                            const UpgradeLevels& levels);
    static CarParams params_for(const Json& car_def, const UpgradeLevels& levels);

    static VisualParts visual_parts(const UpgradeLevels& levels);

    // EARTH_PHYSICS with the map's "physics" record laid over it, each field held within
    // MAP_PHYSICS_RANGES.
    static MapPhysics map_physics(const Json& map);

    static std::string_view tread_name(Tread tread);  // "road", "sport", "offroad"
};

}  // namespace tarvenza
