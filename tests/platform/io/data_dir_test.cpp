/*
 * Checks how the folder for the player's data is chosen and the state it is in once opened:
 * owner-only, without temp files of ended processes. The tests cover choosing a path from the
 * command line and environment, preparing a given folder, and opening, which gives the folder or
 * nothing. Environment variables and the umask belong to the whole process, so a test that changes
 * them puts them back.
 */
#include "platform/io/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/sys/command_line.h"
#include "support/temp_dir.h"

namespace tarvenza {
namespace {

using test::TempDir;

// Sets or clears an environment variable for the test's lifetime.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change below, which may invalidate the pointer from
        // getenv. A variable that was not set leaves old_ empty, and the destructor then unsets it
        // again; one set to an empty text is restored as such.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A copy would restore the variable a second time, over whatever had been set in between.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Kept as a pointer and used again in the destructor, so the name must outlive the object; the
    // tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, PlaceFollowsOptionThenXdgThenHome) {
    struct Case {
        std::vector<std::string> args;
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    // The option is taken as it stands, while the XDG folder gets tarvenza appended. A relative or
    // empty XDG value counts as unset and falls through to the home folder. With none of the three
    // there is no place at all.
    const Case cases[] = {
        {{"--data-dir=/srv/save"}, "/xdg", "/home/p", "/srv/save"},
        {{}, "/xdg", "/home/p", "/xdg/tarvenza"},
        {{}, "relative/xdg", "/home/p", "/home/p/.local/share/tarvenza"},
        {{}, "", "/home/p", "/home/p/.local/share/tarvenza"},
        {{}, nullptr, "/home/p", "/home/p/.local/share/tarvenza"},
        {{}, nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.value_or("none"));
        const EnvVar xdg("XDG_DATA_HOME", c.xdg);
        const EnvVar home("HOME", c.home);
        EXPECT_EQ(data_dir_path(CommandLine(c.args)), c.expected);
    }
}

TEST(DataDir, CreatedOwnerOnlyWithItsParents) {
    TempDir tmp;
    const EnvVar xdg("XDG_DATA_HOME", (tmp / "share").c_str());
    // With nothing masked, owner-only must come from the code under test; a mask of 077 would give
    // the same result by accident.
    const mode_t before = ::umask(0);
    const auto dir = open_data_dir(CommandLine());
    ::umask(before);
    ASSERT_EQ(dir, tmp / "share/tarvenza");
    EXPECT_EQ(std::filesystem::status(*dir).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(tmp / "share").permissions(),
              std::filesystem::perms::owner_all);
    EXPECT_EQ(open_data_dir(CommandLine()), dir);  // an existing folder is fine
}

TEST(DataDir, AFolderOpenToOthersIsMadeOwnerOnlyWithOneLine) {
    using fs = std::filesystem::perms;
    // Search permission alone for others, mode 0701, already counts as open. Only the folder that
    // starts at 0700 is silent.
    const struct {
        fs found;
        bool line;
    } cases[] = {
        {fs::all, true},
        {fs::owner_all | fs::group_read | fs::group_exec | fs::others_read | fs::others_exec, true},
        {fs::owner_all | fs::others_exec, true},
        {fs::owner_all, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.found));
        TempDir tmp;
        std::filesystem::create_directory(tmp / "data");
        // Set separately because the mode given at creation is reduced by the umask.
        std::filesystem::permissions(tmp / "data", c.found);
        testing::internal::CaptureStdout();
        EXPECT_EQ(prepare_data_dir(tmp / "data"), tmp / "data");
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::filesystem::status(tmp / "data").permissions(), fs::owner_all);
        // The whole output is compared, so a second line or any other print fails too.
        EXPECT_EQ(log,
                  c.line ? "DATA the data directory was open to other users; it is owner-only now\n"
                         : "");
    }
}

TEST(DataDir, TempFilesOfKilledSavesAreRemovedAtStart) {
    TempDir tmp;
    // Provides the id of a process that has ended. The wait matters: a child not yet waited for
    // still holds its process id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string stale = ".tarvenza.cfg.tmp" + std::to_string(child);
    const std::string ghost = "ghosts/.flat.ghost.tmp" + std::to_string(child);
    const std::string pack = "packs/.installed.json.tmp" + std::to_string(child);
    // Temp files lie in the data folder itself and in two folders below it, so the clean-up has to
    // reach all three. The finished tarvenza.cfg must stay.
    for (const std::string& name : {stale, ghost, pack, std::string("tarvenza.cfg")})
        tmp.write("data/" + name, "x");
    ASSERT_TRUE(prepare_data_dir(tmp / "data"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "data" / stale));
    EXPECT_FALSE(std::filesystem::exists(tmp / "data" / ghost));
    EXPECT_FALSE(std::filesystem::exists(tmp / "data" / pack));
    EXPECT_TRUE(std::filesystem::exists(tmp / "data/tarvenza.cfg"));
}

TEST(DataDir, UnusablePlaceGivesNothing) {
    TempDir tmp;
    const auto file = tmp.write("taken", "a file, not a folder");
    // A folder cannot be created below a regular file, nor can the file itself serve as the
    // folder.
    EXPECT_FALSE(open_data_dir(CommandLine({"--data-dir=" + (file / "sub").string()})));
    EXPECT_FALSE(open_data_dir(CommandLine({"--data-dir=" + file.string()})));
}

}  // namespace
}  // namespace tarvenza
