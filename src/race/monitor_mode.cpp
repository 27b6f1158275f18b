/*
 * Lets the autopilot drive a race undrawn up to a chosen moment, then draws that single moment
 * with the physics monitor and saves it if a picture name is given. The command line chooses the
 * drive, the stopping point and the zoom. A failure prints one line on the error stream and
 * returns 2; success returns 0.
 */
#include "race/monitor_mode.h"

#include <algorithm>
#include <iostream>

#include "platform/gfx/font.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"
#include "platform/io/vfs.h"
#include "platform/sys/command_line.h"
#include "race/autopilot.h"
#include "race/drive_context.h"
#include "race/physics_monitor.h"

namespace tarvenza {

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr double MAX_SECONDS = 600.0;

int fail(const std::string& message) {
    std::cerr << "MONITOR: " << message << "\n";
    return 2;
}

// The 40 px margin keeps the car's centre clear of both ends of the bridge, and a car jumping over
// it does not count.
bool over_bridge(const Race& race) {
    const double x = race.car().position().x;
    return std::any_of(race.bridges().begin(), race.bridges().end(), [&](const Bridge& b) {
        return b.alive() && x > b.a_pt().x + 40.0 && x < b.b_pt().x - 40.0 && race.car().on_ground();
    });
}

}  // namespace

int MonitorMode::run(const CommandLine& args) {
    std::string error;
    auto ctx = DriveContext::open(args, error);
    if (!ctx) return fail(error);
    const auto request = ctx->request(args.get("drive", "douro"), args, error);
    if (!request) return fail(error);
    const std::string at = args.get("at", "3");
    const bool to_bridge = at == "bridge";
    // For "bridge" this number goes unused, because the loop tests the bridge instead.
    const double seconds = std::clamp(args.get_real("at", 3.0), 0.0, MAX_SECONDS);

    Race race(ctx->content(), ctx->race_setup(*request));
    Autopilot pilot;
    // The loop is bounded in steps because run_time stands still until the first gas or brake, and
    // a bridge may never come.
    const auto limit = static_cast<std::uint64_t>(MAX_SECONDS / Race::STEP);
    while (!race.ended() && race.steps() < limit) {
        // The test comes before the step, so 0 seconds draws the car at the start line, before any
        // step.
        if (to_bridge ? over_bridge(race) : race.run_time() >= seconds) break;
        race.step(pilot.decide(race));
    }

    const bool headless = args.has("headless");
    auto window = Window::create({.title = "Tarvenza physics monitor", .width = WIDTH, .height = HEIGHT,
                                  .headless = headless, .hidden = headless});
    if (!window) return fail("no GL context");
    // The race opened the application directory already, so it is there to be found again.
    const auto app_dir = Vfs::find_app_dir(args).value_or(".");
    auto font = Font::open((app_dir / "assets/fonts/Fredoka.ttf").string());
    if (!font) return fail("no font");
    Renderer renderer;
    RenderTarget target(WIDTH, HEIGHT);
    renderer.begin_frame(target, {0.08f, 0.09f, 0.12f, 1.0f});
    PhysicsMonitor::draw(renderer, *font, race, std::clamp(args.get_real("zoom", 0.9), 0.05, 8.0));
    renderer.end_frame();
    const std::string shot = args.get("screenshot", "");
    if (!shot.empty() && !renderer.capture().save_png(shot)) return fail("cannot write " + shot);
    std::cout << "MONITOR: " << race.map_id() << " at " << race.dist() << " m, " << race.run_time() << " s"
              << (shot.empty() ? "" : " -> " + shot) << std::endl;
    return 0;
}

}  // namespace tarvenza
