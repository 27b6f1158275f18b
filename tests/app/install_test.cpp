// The game as cmake --install lays it out under a fresh prefix: the binary, only the data it
// loads, the desktop entry and its icons; and the installed binary started from some other
// folder, which must find its data by itself and keep the player's files in the XDG place.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "game_process.h"
#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header chunk; zeros when the file is no PNG.
std::array<std::uint32_t, 2> png_size(const fs::path& path) {
    // Signature (8 bytes), chunk length (4), chunk type (4), width (4) and height (4) make 24
    // bytes. The array starts zeroed, so a file that can't be opened fails the signature check
    // below instead of comparing stray memory.
    std::array<unsigned char, 24> head{};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head.data()), head.size());
    constexpr std::string_view SIGNATURE = "\x89PNG\r\n\x1a\n";
    if (std::string_view(reinterpret_cast<const char*>(head.data()), 8) != SIGNATURE) return {};
    // PNG stores its numbers with the high byte first. Each byte is widened before its shift, as
    // an unsigned char would promote to a signed int, which a high byte moved up by 24 could
    // overflow. Bytes 00 00 01 00 give 1 << 8 = 256.
    const auto word = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
    };
    // The width starts after the signature, the length and the type, at 8 + 4 + 4 = 16, and the
    // height follows at 20.
    return {word(16), word(20)};
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line;
    bool in_entry = false;
    while (std::getline(in, line)) {
        if (line.starts_with('[')) {
            // Each group header switches collecting on or off, so keys of other groups, such as
            // desktop actions, can't overwrite those of the main one.
            in_entry = line == "[Desktop Entry]";
            continue;
        }
        // Only the first = splits the line, so a value may hold more of them. Nothing is trimmed,
        // and a repeated key keeps its last value.
        const std::size_t eq = line.find('=');
        if (in_entry && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// One install serves the whole suite, since the prefix and the install's result are static. The
// tests share that tree, so a test that changed it would affect those after it.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<TempDir>();
        install_ = run_command(shell_quoted(TARVENZA_CMAKE) + " --install " +
                               shell_quoted(TARVENZA_BUILD_DIR) + " --prefix " +
                               shell_quoted(prefix_->path().string()) + " 2>&1");
    }
    static void TearDownTestSuite() { prefix_.reset(); }

    // The install's status is checked here and not in the suite's setup, so each test stops before
    // its body and shows the install's own output, errors included, when the install failed.
    void SetUp() override { ASSERT_EQ(install_.exit_code, 0) << install_.out; }

    // The path must be relative: joining an absolute one with / would drop the prefix and look at
    // the running system instead.
    static fs::path installed(const fs::path& rel) { return prefix_->path() / rel; }

private:
    static inline std::unique_ptr<TempDir> prefix_;
    static inline GameRun install_;
};

TEST_F(InstalledGame, HoldsTheBinaryAndOnlyTheDataTheGameLoads) {
    const fs::perms mode = fs::status(installed("bin/tarvenza")).permissions();
    EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);

    struct Place {
        const char* path;
        bool installed;
    };
    // The second binding is called wanted because the name installed would hide the fixture's
    // function that the loop body calls.
    for (const auto& [path, wanted] : {
             Place{"share/tarvenza/content/core/pack.json", true},
             Place{"share/tarvenza/content/core/cars/rally.json", true},
             Place{"share/tarvenza/assets/paint/logo.webp", true},
             Place{"share/tarvenza/assets/ui/flags", true},
             Place{"share/tarvenza/audio/engine_real_low.wav", true},
             Place{"share/tarvenza/locale/pt.txt", true},
             Place{"share/tarvenza/legal/terms_en.txt", true},
             // Tools and notes of the source tree stay behind.
             Place{"share/tarvenza/locale/check.py", false},
             Place{"share/tarvenza/locale/README.md", false},
             Place{"share/tarvenza/tools", false},
             Place{"share/tarvenza/src", false},
         })
        EXPECT_EQ(fs::exists(installed(path)), wanted) << path;

    // The font may be absent from the source tree. The install must then lack it too, so the two
    // are compared instead of demanding the file.
    const bool font_fetched = fs::exists(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
    EXPECT_EQ(fs::exists(installed("share/tarvenza/assets/fonts/Fredoka.ttf")), font_fetched);
}

TEST_F(InstalledGame, DrawsTheMenuIconAtEachSize) {
    if (!TARVENZA_HAS_ICONS) GTEST_SKIP() << "built without ImageMagick, so without icons";
    for (const std::uint32_t size : {256u, 64u}) {
        const std::string side = std::to_string(size);
        const auto icon =
            installed("share/icons/hicolor/" + side + "x" + side + "/apps/tarvenza.png");
        // A missing or foreign file yields {0, 0} from png_size, so this one comparison covers
        // existence, format and size.
        EXPECT_EQ(png_size(icon), (std::array{size, size})) << icon;
    }
}

TEST_F(InstalledGame, DesktopEntryStartsTheInstalledGameWithItsIcon) {
    // Not const, because operator[] adds an empty string for an absent key. A missing Type or Name
    // then fails its comparison like a wrong one.
    auto entry = desktop_entry(installed("share/applications/tarvenza.desktop"));
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], "Tarvenza");
    EXPECT_FALSE(entry["Comment"].empty());
    EXPECT_TRUE(entry["Categories"].starts_with("Game;")) << entry["Categories"];
    // Exec may carry arguments after the program. Without a space, find returns npos and substr
    // keeps the whole value.
    const std::string program = entry["Exec"].substr(0, entry["Exec"].find(' '));
    EXPECT_TRUE(fs::exists(installed("bin") / program)) << entry["Exec"];
    if (TARVENZA_HAS_ICONS) {
        // Icon holds a bare theme name, so the folder and the .png ending are added here.
        const std::string icon = "share/icons/hicolor/256x256/apps/" + entry["Icon"] + ".png";
        EXPECT_TRUE(fs::exists(installed(icon))) << entry["Icon"];
    }
}

TEST_F(InstalledGame, DesktopEntryPassesTheFreedesktopValidator) {
    // The shell's command -v fails when the tool isn't on the path, which skips the test instead
    // of failing it.
    if (run_command("command -v desktop-file-validate >/dev/null").exit_code != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const GameRun check = run_command(
        "desktop-file-validate " +
        shell_quoted(installed("share/applications/tarvenza.desktop").string()) + " 2>&1");
    EXPECT_EQ(check.exit_code, 0) << check.out;
    // The validator can print a warning and still exit with zero, so its text is searched as well
    // as its status.
    EXPECT_EQ(check.out.find("error"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("warning"), std::string::npos) << check.out;
}

TEST_F(InstalledGame, StartsFromAnotherFolderAndKeepsThePlayerInTheXdgDataDir) {
    const TempDir elsewhere;
    const fs::path here = elsewhere / "here";
    const fs::path home = elsewhere / "home";
    const fs::path xdg = elsewhere / "xdg";
    // The folders must exist before the run: the shell changes into the first, and is_empty at the
    // end throws on a path that isn't there.
    for (const fs::path& dir : {here, home, xdg}) fs::create_directories(dir);

    // The cd happens in the shell that run_command starts, so the test's own working folder stays
    // put, and && keeps the game from starting if it fails. The relative screenshot name therefore
    // lands in the here folder.
    const GameRun run = run_command("cd " + shell_quoted(here.string()) +
                                    " && env HOME=" + shell_quoted(home.string()) +
                                    " XDG_DATA_HOME=" + shell_quoted(xdg.string()) + " " +
                                    shell_quoted(installed("bin/tarvenza").string()) +
                                    " --headless --frames=2 --screenshot=title.png 2>&1");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // The width is zero for a missing or broken file, so this also proves that the screenshot was
    // written.
    EXPECT_GT(png_size(here / "title.png")[0], 0u) << run.out;
    EXPECT_TRUE(fs::exists(xdg / "tarvenza/tarvenza.cfg")) << run.out;
    // Nothing but the screenshot lands in the working folder, and nothing in the home folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(here), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(home));
}

}  // namespace
}  // namespace tarvenza::test
