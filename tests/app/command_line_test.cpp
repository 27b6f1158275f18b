// The game's command line as a player or a script meets it: refused options, the version,
// and screenshots of the scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game_process.h"
#include "platform/gfx/image.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"
#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

namespace fs = std::filesystem;

// Exit code 2 means the command line itself was refused. Code 1 is for a valid request that failed
// while running, here a screenshot into a folder that cannot be written.
TEST(AppCommandLine, RefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
    };
    const Case cases[] = {
        {{"--no-such-option"}, 2},
        {{"--headless", "--scene=nope"}, 2},
        {{"--headless", "--frames=0"}, 2},
        {{"--headless", "--frames=many"}, 2},
        {{"--size=1280"}, 2},
        {{"stray"}, 2},
        {{"--headless", "--scene=testcard", "--screenshot=/nonexistent/folder/shot.png"}, 1},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const GameRun run = run_game(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
    }
}

TEST(AppCommandLine, VersionAndHelp) {
    const GameRun version = run_game({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    // Compared whole, so any extra line in the output, such as a log message, fails the test.
    EXPECT_EQ(version.out, std::string(TARVENZA_VERSION) + "\n");

    const GameRun help = run_game({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const char* option : {"--headless", "--scene=NAME", "--data-dir=DIR", "--screenshot=FILE"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// The headless race modes run through the game's own command line, without a window.
TEST(AppCommandLine, RunsTheRaceModes) {
    // One second is too short to finish, so the run ends by timeout, and that still counts as
    // success. Parsing the entire output also shows that nothing but JSON was printed.
    const GameRun drive = run_game({"--drive=douro", "--max-seconds=1", "--json"});
    EXPECT_EQ(drive.exit_code, 0) << drive.out;
    const Json line = parse_json(drive.out);
    EXPECT_EQ(jget(line, "map", ""), "douro");
    EXPECT_EQ(jget(line, "reason", ""), "timeout");

    const GameRun unknown = run_game({"--drive=no_such_map", "--json"});
    EXPECT_EQ(unknown.exit_code, 2);
}

// Splits at line ends and drops whatever follows the last one: "a\nb" gives just "a". Output that
// does not end its last line therefore comes up one short in the counts below.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// A race that ends reports it as it happens (the RESULT line); with --json the JSON line stays
// the whole output, as a script reading it expects.
TEST(AppCommandLine, DriveWithJsonPrintsTheJsonLineOnly) {
    struct Case {
        std::vector<std::string> args;
        std::size_t lines;
    };
    // Without --json the same drive prints three lines, and the JSON line is still the last of
    // them, so both cases can be checked through lines.back().
    const Case cases[] = {{{"--drive=douro", "--autopilot", "--json"}, 1},
                          {{"--drive=douro", "--autopilot"}, 3}};
    for (const Case& c : cases) {
        const GameRun run = run_game(c.args);
        ASSERT_EQ(run.exit_code, 0) << run.out;
        const std::vector<std::string> lines = lines_of(run.out);
        ASSERT_EQ(lines.size(), c.lines) << run.out;
        EXPECT_EQ(jget(parse_json(lines.back()), "map", ""), "douro") << run.out;
    }
}

// Checks the eight signature bytes that open a PNG file. A file that cannot be read counts as
// empty text and so fails the check.
bool is_png(const fs::path& path) {
    return read_file(path).value_or("").starts_with("\x89PNG\r\n\x1a\n");
}

TEST(AppScreenshots, AreCanvasSizedPictures) {
    struct Case {
        const char* scene;
        const char* size;  // "" for the default window
        int width, height;
    };
    const Case cases[] = {
        {"testcard", "", 1280, 720},
        {"testcard", "960x540", 960, 540},
        {"game", "", 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.size);
        // Made anew for each case, so a picture from the previous one cannot pass for this one's.
        const TempDir dir;
        const fs::path shot = dir / "shot.png";
        // The default window needs no size option, so that case passes a harmless frame count in
        // its place rather than an empty argument, which the game could refuse.
        const std::string size =
            *c.size ? std::string("--size=") + c.size : std::string("--frames=2");
        const GameRun run =
            run_game({"--headless", std::string("--scene=") + c.scene, size,
                      "--data-dir=" + dir.path().string(), "--screenshot=" + shot.string()});
        ASSERT_EQ(run.exit_code, 0) << run.out;
        EXPECT_NE(run.out.find("APP screenshot written to " + shot.string()), std::string::npos);
        ASSERT_TRUE(is_png(shot));
        // Filled when loading fails, and printed with the width check, where such a failure would
        // show first.
        std::string error;
        const Image picture = Image::load(shot.string(), {}, error);
        EXPECT_EQ(picture.width(), c.width) << error;
        EXPECT_EQ(picture.height(), c.height);
    }
}

// The main menu shows its painting over the whole canvas with the buttons in front of it.
TEST(AppScreenshots, TheMenuShowsThePaintingBehindItsButtons) {
    const TempDir dir;
    const fs::path shot = dir / "menu.png";
    ASSERT_EQ(run_game({"--headless", "--screen=menu", "--frames=40",
                        "--data-dir=" + dir.path().string(), "--screenshot=" + shot.string()})
                  .exit_code,
              0);
    std::string error;
    const Image picture = Image::load(shot.string(), {}, error);
    const Image painting =
        Image::load(std::string(TARVENZA_SOURCE_DIR) + "/assets/paint/menu_bg.jpg", {}, error);
    // Must hold before pixels are compared: the same x and y mean the same spot in both pictures
    // only when their sizes match. It also stops here if just one of them failed to load.
    ASSERT_EQ(picture.width(), painting.width());
    ASSERT_EQ(picture.height(), painting.height());
    // Allows 0.04 per channel, about 10 steps of 255, for small rounding differences; alpha is
    // left out.
    const auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f &&
               std::abs(a.b - b.b) < 0.04f;
    };
    // Sky that nothing covers, and the PLAY button.
    for (const auto& [x, y] : {std::pair{1220, 330}, std::pair{640, 150}, std::pair{900, 200}})
        EXPECT_TRUE(near(picture.pixel(x, y), painting.pixel(x, y))) << x << "," << y;
    // The counter-check: without a spot that must differ, a screenshot of the bare painting with
    // no buttons would pass.
    EXPECT_FALSE(near(picture.pixel(230, 290), painting.pixel(230, 290)));
}

}  // namespace
}  // namespace tarvenza::test
