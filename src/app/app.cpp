/*
 * Turns the command line into one run and returns its exit code. The options are checked first,
 * then --help, --version, --monitor, --drive and --verify-ghost return early, and other runs go on
 * to open the application directory, the window, the drawing objects, the data directory and the
 * services in that order. GameScenes, the AdOverlay and the MainLoop are then built on these, one
 * first scene is pushed and the loop runs. These objects are locals of run() that later ones
 * borrow, so the order of the declarations is also the order of lifetimes.
 */
#include "app/app.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ads/ad_overlay.h"
#include "app/frame_stats_log.h"
#include "app/game_scenes.h"
#include "app/main_loop.h"
#include "app/race_request.h"
#include "app/services.h"
#include "app/test_card.h"
#include "app/ui_log.h"
#include "devmodes/drive_mode.h"
#include "devmodes/monitor_mode.h"
#include "platform/base/heap_meter.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image_prefetch.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/io/data_dir.h"
#include "platform/io/vfs.h"
#include "platform/sys/command_line.h"
#include "play/race_scene.h"
#include "ui/kit/scene.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/ui_context.h"
#include "ui/screens/front_end_scene.h"

namespace tarvenza {

namespace {

constexpr long long HEADLESS_FRAMES = 5;  // enough for every scene to settle into a steady frame
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Every option the program knows; --help prints this table and anything else is refused.
struct OptionInfo {
    std::string_view name;
    std::string_view value;  // empty for a bare flag
    std::string_view help;
};

constexpr OptionInfo OPTIONS[] = {
    {"help", "", "list the options and quit"},
    {"version", "", "print the version and quit"},
    {"headless", "", "no display and no sound: offscreen drawing, silent audio"},
    {"frames", "N", "quit after N frames (5 when headless)"},
    {"frame-stats", "",
     "print at exit one JSON line: the steady frames' median and worst draw calls, vertices, "
     "texture binds, heap allocations and CPU time"},
    {"size", "WxH", "window size in points (1280x720)"},
    {"screenshot", "FILE", "write the last frame to FILE as a PNG picture"},
    {"scene", "NAME", "the scene to run: game (the default) or testcard"},
    {"screen", "NAME",
     "open the menus on that screen (menu, maps, garage, ranking, daily, profile, settings), "
     "without the intro and the first-run steps"},
    {"overlay", "NAME",
     "with --screen: open an overlay over it at once, for screenshots (creator, consent, terms, "
     "privacy)"},
    {"data-dir", "DIR",
     "the per-user data directory; without it the development modes (--scene=testcard, "
     "--drive, --verify-ghost, --monitor, --fuel, --race with --autopilot) load and save "
     "nothing"},
    {"ui-log", "",
     "print where the controls the keys can reach lie, in window points, whenever they settle "
     "(UI button X Y W H NAME TEXT)"},
    {"app-dir", "DIR", "the application directory (holding content/, assets/, audio/)"},
    {"service-url", "URL",
     "the web service's address for this run, in place of the setting service_url; empty: "
     "no service"},
    {"content-url", "URL",
     "address of the remote content manifest (the service's by default); empty: none"},
    {"ca-file", "PATH",
     "a certificate authority to trust for HTTPS beside the system's, in place of the setting "
     "ca_file"},
    {"race", "MAP_ID",
     "play a race on the map (or daily) with the player's saved state; its menu and garage "
     "buttons lead to the menus"},
    // The headless race modes.
    {"drive", "MAP_ID", "drive one whole race on the map (or daily) and print its figures as JSON"},
    {"mode", "MODE", "with --race or --drive: career, event, extra or daily"},
    {"date", "YYYY-MM-DD", "with --race or --drive: the day, for the daily map"},
    {"car", "ID", "with --race or --drive: the car (the player's selected one by default)"},
    {"fuel", "SHARE",
     "start with this share of the tank, for tests: the --race, else every race the menus "
     "start"},
    {"levels", "CAT:N,...", "with --drive: upgrade levels, such as engine:10,tyres:4"},
    {"pause-at", "FRAME", "with --race: open the pause panel at that frame, for screenshots"},
    {"autopilot", "",
     "with --race or --drive: the autopilot drives (a --drive without it holds the gas all the "
     "way)"},
    {"inputs", "FILE", "with --drive: drive the pedals of a ghost file or a saved tape"},
    {"save-inputs", "FILE", "with --drive: write the pedals driven to FILE"},
    {"max-seconds", "S", "with --drive: stop after S seconds of race time (900)"},
    {"json", "", "with --drive: print the JSON line only"},
    {"verify-ghost", "FILE",
     "drive a ghost's pedals again: exit 0 when its run comes out, 1 when not"},
    {"monitor", "", "draw the physics monitor of a race driven by the autopilot (--drive applies)"},
    {"at", "SECONDS", "with --monitor: the moment to show, or bridge (3)"},
    {"zoom", "Z", "with --monitor: the view's zoom (0.9)"},
};

constexpr std::string_view GAME_SCENE = "game";
// Every scene but the game's own is a test mode: it only computes, so it reads and writes no
// save file unless a data directory is named.
constexpr std::string_view SCENES[] = {GAME_SCENE, "testcard"};

// The exit code 2 marks a command line that cannot be used; run() returns 1 when the application
// directory, the window or the font cannot be had.
int refuse(const std::string& message) {
    std::fprintf(stderr, "tarvenza: %s (see --help)\n", message.c_str());
    return 2;
}

void print_help() {
    std::printf("Usage: tarvenza [options]\n");
    for (const OptionInfo& o : OPTIONS) {
        // The option and its value are joined first, so the column is padded as a whole:
        // --size=WxH takes 10 characters of the 22. The help text is printed with its length
        // because a string_view need not end in a zero.
        std::string left = "--" + std::string(o.name);
        if (!o.value.empty()) left += "=" + std::string(o.value);
        std::printf("  %-22s %.*s\n", left.c_str(), static_cast<int>(o.help.size()), o.help.data());
    }
}

bool known_option(std::string_view name) {
    for (const OptionInfo& o : OPTIONS)
        if (o.name == name) return true;
    return false;
}

struct WindowSize {
    int width = 0, height = 0;
};

// from_chars() stops at the first character that is no digit, so comparing its end with the text's
// end refuses 720p. Empty text and a number too big for an int come back as an error, and a minus
// sign is read but fails the range of 1 to 16384.
std::optional<int> parse_dimension(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > 16384)
        return std::nullopt;
    return v;
}

// Splits at the first x: 1280x720 gives 1280 and 720. In 1x2x3 the second part is 2x3, which
// parse_dimension() refuses, and x720 fails on its empty width.
std::optional<WindowSize> parse_size(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = parse_dimension(text.substr(0, x)), h = parse_dimension(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

// Gives Fredoka with the fallback behind it, or the fallback alone when Fredoka is missing or does
// not open. The result can be null, so run() checks it and then ends with 1.
std::unique_ptr<Font> open_interface_font(const std::filesystem::path& app_dir) {
    const std::filesystem::path fredoka = app_dir / "assets/fonts/Fredoka.ttf";
    if (std::filesystem::exists(fredoka))
        if (auto font = Font::open(fredoka.string())) {
            // Fredoka draws no symbols (stars, ticks, boxes, arrows, warnings).
            font->add_fallback(FALLBACK_FONT);
            return font;
        }
    return Font::open(FALLBACK_FONT);
}

// The data directory the run saves in; empty for a test mode, or when the player's own
// cannot be had (the game is then played without saving).
std::filesystem::path data_dir_of(const CommandLine& args, bool test_mode) {
    if (test_mode) return {};
    if (const auto dir = open_data_dir(args)) return *dir;
    std::printf("APP cannot open the data directory; nothing will be saved\n");
    return {};
}

}  // namespace

int App::run(int argc, char** argv) {
    const CommandLine args(argc, argv);
    // Comes before --help and --version, so a mistyped option is refused even beside them.
    for (const std::string& name : args.names())
        if (!known_option(name)) return refuse("unknown option --" + name);
    if (!args.positional().empty())
        return refuse("unexpected argument " + args.positional().front());
    if (args.has("help")) {
        print_help();
        return 0;
    }
    if (args.has("version")) {
        std::printf("%.*s\n", static_cast<int>(Game::VERSION_NAME.size()),
                    Game::VERSION_NAME.data());
        return 0;
    }

    const bool headless = args.has("headless");
    // The last argument of setenv() overwrites values already in the environment. This comes
    // before the development modes return, so --drive and --monitor run under the same settings.
    if (headless) {
        // Before any library starts: SDL and OpenAL read these when they open their devices.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    // --monitor is tested first because --drive may be given with it to describe the race; the
    // other way round, that pair would go to DriveMode.
    if (args.has("monitor")) return MonitorMode::run(args);
    if (args.has("drive") || args.has("verify-ghost")) return DriveMode::run(args);

    WindowConfig window_config;
    window_config.headless = headless;
    if (args.has("size")) {
        const auto size = parse_size(args.get("size"));
        if (!size) return refuse("--size wants WxH, such as 1280x720");
        window_config.width = size->width;
        window_config.height = size->height;
    }
    LoopSettings loop;
    loop.fixed_clock = headless;
    loop.max_frames = headless ? HEADLESS_FRAMES : 0;
    if (args.has("frames")) {
        loop.max_frames = args.get_int("frames", -1);
        if (loop.max_frames < 1) return refuse("--frames wants a whole number above 0");
    }
    loop.screenshot = args.get("screenshot");
    // The loop only borrows the log through loop.stats, so it has to live until json_line() is
    // read after the run. The pointer is set only with --frame-stats, and that decides the
    // printing at the end.
    FrameStatsLog frame_stats;
    if (args.has("frame-stats")) {
        loop.stats = &frame_stats;
        HeapMeter::start();
    }
    const std::string scene_name = args.get("scene", GAME_SCENE);
    bool scene_known = false;
    for (const std::string_view s : SCENES) scene_known = scene_known || s == scene_name;
    if (!scene_known) return refuse("unknown scene " + scene_name);

    const auto app_dir = Vfs::find_app_dir(args);
    if (!app_dir) {
        std::fprintf(
            stderr,
            "tarvenza: no application directory (content/, assets/, audio/); give --app-dir=DIR\n");
        return 1;
    }
    auto vfs = Vfs::open(*app_dir);
    if (!vfs) {
        std::fprintf(stderr, "tarvenza: cannot open the application directory %s\n",
                     app_dir->c_str());
        return 1;
    }
    const bool race = args.has("race");
    if (race && args.has("scene")) return refuse("--race and --scene name two scenes");
    if (args.has("screen") && (race || scene_name != GAME_SCENE))
        return refuse("--screen opens the menus, which --race and --scene leave");
    // A race the autopilot drives, or races started part full (the --race or the menus'), are
    // a demonstration: they play the player's saved state only when a data directory is named,
    // and never record into it.
    const bool demo_race = (race && args.has("autopilot")) || args.has("fuel");
    // A plain --race is no test mode and uses the player's data. --race with --autopilot is one,
    // and so is --scene=testcard, until --data-dir names a directory. A test mode gets an empty
    // data_dir and services that are not online.
    const bool test_mode =
        (demo_race || (!race && scene_name != GAME_SCENE)) && !args.has("data-dir");

    // The menu's pictures decode on a worker while the window opens. Drawing first: the
    // registry decodes its pictures into the renderer's cache, so the services go before it
    // on the way out.
    ImagePrefetch prefetch(
        *app_dir, scene_name == GAME_SCENE
                      ? std::vector<std::string>(Main::PICTURES.begin(), Main::PICTURES.end())
                      : std::vector<std::string>());
    // A window or a font that cannot be had ends the run with 1 before the data directory is
    // opened, so such a run leaves it untouched.
    const auto window = Window::create(window_config);
    if (!window) return 1;
    Renderer renderer;
    TextureCache textures(app_dir->string(), &prefetch);
    const auto font = open_interface_font(*app_dir);
    if (!font) return 1;
    const std::filesystem::path data_dir = data_dir_of(args, test_mode);
    // The file system is moved into the services, so vfs must not be used below. An empty data_dir
    // here means that nothing is loaded or saved.
    Services services(std::move(*vfs),
                      {.data_dir = data_dir,
                       .silent = headless,
                       .online = !test_mode,
                       .service_url = args.value("service-url"),
                       .content_url = args.value("content-url"),
                       .ca_file = args.value("ca-file")},
                      textures);

    std::optional<RaceRequest> request;
    // Holds the --fuel share for races begun from the menus and stays 1.0, a full tank, under
    // --race, whose request carries its own share. Without --race, parse_fuel() has to give a
    // value even when --fuel is absent, because an empty result is refused.
    double menu_fuel = 1.0;
    std::string error;
    if (race) {
        // Parsing needs the content and the game, which exist only now, so a wrong race option is
        // refused after the window has opened. The request changes the game through apply() before
        // the race scene is pushed.
        request = RaceRequest::parse(args, services.content(), services.game(), error);
        if (!request) return refuse(error);
        request->apply(services.game());
    } else if (const auto fuel = RaceRequest::parse_fuel(args, error)) {
        menu_fuel = *fuel;
    } else {
        return refuse(error);
    }
    // A named screen is what a race hands over when it ends: the menus open on it at once.
    if (args.has("screen")) {
        if (args.get("screen").empty()) return refuse("--screen wants a screen name");
        services.game().set_menu_screen(args.get("screen"));
    }

    const std::string overlay = args.get("overlay");
    if (!overlay.empty() && !args.has("screen")) return refuse("--overlay goes with --screen");
    if (!overlay.empty() && !GameScenes::known_overlay(overlay))
        return refuse("unknown overlay " + overlay);

    // The options are made when the scenes ask for them, not here, so the lambda reads locals by
    // reference; they are declared before scenes and outlive it. With no data directory the ghosts
    // option is left at its default.
    GameScenes scenes(services, *window, renderer, textures, *font, [&] {
        RaceSceneOptions options;
        if (!data_dir.empty()) options.ghosts = GhostStore(data_dir / "ghosts");
        options.autopilot = args.has("autopilot");
        options.fuel = menu_fuel;
        if (request) {
            options.car = request->car;
            options.date = request->date;
            options.fuel = request->fuel;
            options.pause_at = request->pause_at;
        }
        return options;
    });
    scenes.set_first_overlay(overlay);
    ScreenStack& screens = scenes.screens();
    // Exactly one branch pushes the first scene. push() is given a maker, not a scene, so the test
    // card too is wrapped in a lambda that builds it when called.
    if (race)
        screens.push(scenes.routes().race);
    else if (scene_name == "testcard")
        screens.push([&] { return std::make_unique<TestCard>(scenes.context()); });
    else
        screens.push(scenes.routes().front_end);
    // The overlay is given to the loop instead of the stack, so it belongs to no scene and does
    // not end when the scenes change.
    AdOverlay ad_overlay(UIContext::from(scenes.context()), services.race_ads());
    MainLoop main_loop(*window, renderer, services, loop);
    main_loop.set_overlay(&ad_overlay);
    UiLog ui_log;
    if (args.has("ui-log")) main_loop.set_ui_log(&ui_log);
    const int code = main_loop.run(screens);
    if (loop.stats) std::printf("%s\n", frame_stats.json_line().c_str());
    return code;
}

}  // namespace tarvenza
