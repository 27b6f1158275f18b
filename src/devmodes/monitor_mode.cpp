/*
 * Drives a race with the autopilot to a chosen moment and draws the physics picture of it. The
 * first stretch runs without drawing; a visible window then carries on the same race with the same
 * pilot in real time. At the end one more picture goes to an off-screen target, which serves the
 * screenshot with or without a visible window.
 */
#include "devmodes/monitor_mode.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "devmodes/drive_context.h"
#include "devmodes/physics_monitor.h"
#include "platform/base/fixed_step.h"
#include "platform/gfx/font.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"
#include "platform/io/vfs.h"
#include "platform/sys/command_line.h"
#include "race/autopilot.h"

namespace tarvenza {

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr double MAX_SECONDS = 600.0;
constexpr Color BACKGROUND{0.08f, 0.09f, 0.12f, 1.0f};

int fail(const std::string& message) {
    std::cerr << "MONITOR: " << message << "\n";
    return 2;
}

// The car has to be on the ground and more than 40 units inside both ends of a bridge that is
// still alive. For ends at 1000 and 1600 that means x between 1040 and 1560.
bool over_bridge(const Race& race) {
    const double x = race.car().position().x;
    return std::any_of(race.bridges().begin(), race.bridges().end(), [&](const Bridge& b) {
        return b.alive() && x > b.a_pt().x + 40.0 && x < b.b_pt().x - 40.0 &&
               race.car().on_ground();
    });
}

// Drives the race to the moment asked for, as fast as the machine allows.
void drive_to(Race& race, Autopilot& pilot, const CommandLine& args) {
    const bool to_bridge = args.get("at", "") == "bridge";
    const double seconds = std::clamp(args.get_real("at", 3.0), 0.0, MAX_SECONDS);
    // The limit holds for the bridge search too, which would otherwise go on for as long as the
    // race does on a map without bridges.
    const auto limit = static_cast<std::uint64_t>(MAX_SECONDS / Race::STEP);
    while (!race.ended() && race.steps() < limit) {
        // Tested before each step, so --at=0 draws the race as it starts.
        if (to_bridge ? over_bridge(race) : race.run_time() >= seconds) break;
        race.step(pilot.decide(race));
    }
}

// A shown window keeps the race going at its own pace, 120 steps a second of real time, until
// the window is closed (or --frames have been drawn).
void watch_live(Window& window, Renderer& renderer, Font& font, Race& race, Autopilot& pilot,
                double zoom, long long max_frames) {
    FixedStep fixed;
    auto last = std::chrono::steady_clock::now();
    for (long long frame = 0; !window.quit_requested() && (max_frames <= 0 || frame < max_frames);
         ++frame) {
        window.poll_events({});
        const auto now = std::chrono::steady_clock::now();
        // The elapsed real time becomes a number of whole steps, which may differ from frame to
        // frame. Both ends of the interval come from the same clock reading, so the time spent
        // drawing is counted in the next round.
        const int steps = fixed.advance(std::chrono::duration<double>(now - last).count());
        last = now;
        // Once the race has ended no more steps are made, but the window goes on showing its last
        // state.
        for (int i = 0; i < steps && !race.ended(); ++i) race.step(pilot.decide(race));
        renderer.begin_frame(window.drawable_width(), window.drawable_height(), BACKGROUND);
        PhysicsMonitor::draw(renderer, font, race, zoom);
        renderer.end_frame();
        window.swap();
    }
}

}  // namespace

int MonitorMode::run(const CommandLine& args) {
    std::string error;
    auto ctx = DriveContext::open(args, error);
    if (!ctx) return fail(error);
    const auto request = ctx->request(args.get("drive", "douro"), args, error);
    if (!request) return fail(error);

    // The race uses the Game owned by ctx, so ctx is declared first and destroyed after it.
    Race race(ctx->content(), ctx->race_setup(*request));
    Autopilot pilot;
    drive_to(race, pilot, args);

    const bool headless = args.has("headless");
    // A headless run makes a window as well, a hidden one, for the GL context. The font, the
    // renderer and the render target are made after it.
    auto window = Window::create({.title = "Tarvenza physics monitor",
                                  .width = WIDTH,
                                  .height = HEIGHT,
                                  .headless = headless,
                                  .hidden = headless});
    if (!window) return fail("no GL context");
    // The race opened the application directory already, so it is there to be found again.
    const auto app_dir = Vfs::find_app_dir(args).value_or(".");
    auto font = Font::open((app_dir / "assets/fonts/Fredoka.ttf").string());
    if (!font) return fail("no font");
    Renderer renderer;
    // The lower bound matters beyond looks: the drawing code divides by the zoom.
    const double zoom = std::clamp(args.get_real("zoom", 0.9), 0.05, 8.0);
    if (!headless)
        watch_live(*window, renderer, *font, race, pilot, zoom, args.get_int("frames", 0));

    // The target has a fixed size, so the screenshot measures 1280 by 720 whatever size the window
    // was given.
    RenderTarget target(WIDTH, HEIGHT);
    renderer.begin_frame(target, BACKGROUND);
    PhysicsMonitor::draw(renderer, *font, race, zoom);
    renderer.end_frame();
    const std::string shot = args.get("screenshot", "");
    if (!shot.empty() && !renderer.capture().save_png(shot)) return fail("cannot write " + shot);
    std::cout << "MONITOR: " << race.map_id() << " at " << race.dist() << " m, " << race.run_time()
              << " s" << (shot.empty() ? "" : " -> " + shot) << std::endl;
    return 0;
}

}  // namespace tarvenza
