#pragma once
// A one-pack application folder written for the test:
// - "probe", a picture car whose body is a grid of sample cells, 2 x 2 texels each so that a
//   cell's middle reads that cell alone, drawn at PROBE_SCALE canvas pixels per texel, with a
//   stripe area over its right half;
// - "bare" and "plated", plain grey picture cars drawn at half size with a race number, the
//   second on a plate;
// - "unpainted", a layered car whose paint list holds nothing usable;
// - the stripe "band" and two stripe colours.
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/color.h"
#include "platform/gfx/image.h"
#include "platform/io/json_util.h"
#include "support/temp_dir.h"

namespace tarvenza::test {

inline constexpr int CELL_TEXELS = 2;
inline constexpr int PROBE_SCALE = 8;
inline constexpr int CELL_PX = CELL_TEXELS * PROBE_SCALE;
inline constexpr int PROBE_COLUMNS = 4, PROBE_ROWS = 2;
inline constexpr double PROBE_BASE_HUE = 0.1;
// The chassis origins on the canvas that put the body pictures' corners at the canvas corner.
inline constexpr Vec2 PROBE_ORIGIN{36.0, 28.0};
inline constexpr Vec2 PLAIN_ORIGIN{32.0, 32.0};
inline constexpr Color PLAIN_GREY{0.5f, 0.5f, 0.5f, 1};

// The rear wheel's texel is the marker; the rest are samples around the base hue and, for the
// pink, across the hue circle's seam from red.
inline constexpr Color MARKER{0.1f, 0.2f, 0.9f, 1};
inline constexpr std::array<std::array<Color, PROBE_COLUMNS>, PROBE_ROWS> PROBE_CELLS = {{
    {{{0.8f, 0.1f, 0.1f, 1},       // red: a little off the base hue
      {0.18f, 0.12f, 0.02f, 1},    // dark: on the paint's value ramp
      {0.6f, 0.46f, 0.33f, 1},     // muted: on the paint's saturation ramp
      {0.27f, 0.18f, 0.03f, 1}}},  // dim: on the stripe's brightness ramp
    {{MARKER,
      {0.8f, 0.52f, 0.1f, 1},     // orange on the base hue
      {0.8f, 0.52f, 0.1f, 0.5f},  // half clear orange
      {0.8f, 0.1f, 0.226f, 1}}},  // pink: across the seam
}};
inline constexpr Color STRIPE_TEXEL{0.2f, 0.9f, 0.3f, 0.8f};
inline constexpr std::array<Color, 2> STRIPE_COLORS = {Color{0.9f, 0.8f, 0.2f, 1},
                                                       Color{0.3f, 0.5f, 0.9f, 1}};

class ProbePack {
public:
    ProbePack() {
        const auto dir = tmp_ / "content/core";
        std::filesystem::create_directories(dir / "cars");
        std::filesystem::create_directories(dir / "art");
        write(dir / "pack.json", R"({"schema": 2, "cars": [
            {"id": "probe", "file": "cars/probe.json"},
            {"id": "bare", "file": "cars/bare.json"},
            {"id": "plated", "file": "cars/plated.json"},
            {"id": "unpainted", "file": "cars/unpainted.json"}],
            "liveries": "liveries.json"})");
        write(dir / "liveries.json",
              Json{{"stripes", {{{"id", "band"}, {"file", "art/band.png"}}}},
                   {"colors", Json::array({color(STRIPE_COLORS[0]), color(STRIPE_COLORS[1])})}}
                  .dump());
        Json probe = car("probe", "art/body.png", {0.5, 3.5}, 8.0);
        probe["livery"] = {{"rect_px", {4, 0, 4, 4}}};
        write(dir / "cars/probe.json", probe.dump());
        Json bare = car("bare", "art/plain.png", {0, 64}, 128.0);
        bare["livery"] = {{"number_px", {64, 32}}, {"number_size", 40}};
        write(dir / "cars/bare.json", bare.dump());
        Json plated = car("plated", "art/plain.png", {0, 64}, 128.0);
        plated["livery"] = {{"number_px", {64, 32}}, {"number_size", 40}, {"plate", {100, 56}}};
        write(dir / "cars/plated.json", plated.dump());
        write(dir / "cars/unpainted.json", R"({"id": "unpainted", "paints": [[-1, 0], "x"],
            "wheel_rear": [-40, 0], "wheel_front": [40, 0], "number_pos": [0, 0],
            "top_kmh": 1, "top_gain": 1, "torque": 1, "radius": 20, "grip": 1, "grip_gain": 1,
            "spring": 1, "damping": 1, "travel": 0, "nitro": 1, "air": 1, "tank": 1, "burn": 1,
            "mass": 1, "wheel_mass": 1, "drive": "rear"})");
        body().save_png((dir / "art/body.png").string());
        Image(128, 64, PLAIN_GREY).save_png((dir / "art/plain.png").string());
        Image(4, 4, STRIPE_TEXEL).save_png((dir / "art/band.png").string());
    }

    const std::filesystem::path& path() const { return tmp_.path(); }

    // The body picture, one texel per cell texel.
    static Image body() {
        Image img(PROBE_COLUMNS * CELL_TEXELS, PROBE_ROWS * CELL_TEXELS);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.set_pixel(x, y, PROBE_CELLS[y / CELL_TEXELS][x / CELL_TEXELS]);
        return img;
    }
    // The canvas pixel in the middle of a cell.
    static Vec2 cell_middle(int column, int row) {
        return {column * CELL_PX + CELL_PX * 0.5, row * CELL_PX + CELL_PX * 0.5};
    }

private:
    // A picture car 64 px between its wheels over `span` picture pixels. The probe's rear wheel
    // is the middle of texel (0, 3), one texel PROBE_SCALE px; the plain body is drawn at half
    // size with its rear wheel at its bottom left corner.
    static Json car(const char* id, const char* picture, Vec2 rear_px, double span) {
        Json c = parse_json(R"({
            "wheel_rear": [-32, 0], "wheel_front": [32, 0],
            "paints": [[0, 2], [7, 2], [2, 0]],
            "top_kmh": 1, "top_gain": 1, "torque": 1, "radius": 20, "grip": 1, "grip_gain": 1,
            "spring": 1, "damping": 1, "travel": 0, "nitro": 1, "air": 1, "tank": 1, "burn": 1,
            "mass": 1, "wheel_mass": 1, "drive": "rear"})");
        c["id"] = id;
        c["sprite"] = {{"file", picture},
                       {"wheel_rear_px", {rear_px.x, rear_px.y}},
                       {"wheel_front_px", {rear_px.x + span, rear_px.y}},
                       {"base_hue", PROBE_BASE_HUE}};
        return c;
    }
    static Json color(Color c) { return Json::array({c.r, c.g, c.b}); }
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }

    TempDir tmp_;
};

}  // namespace tarvenza::test
