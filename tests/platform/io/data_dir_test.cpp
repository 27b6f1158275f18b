#include "platform/io/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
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
    const mode_t before = ::umask(0);
    const auto dir = open_data_dir(CommandLine());
    ::umask(before);
    ASSERT_EQ(dir, tmp / "share/tarvenza");
    EXPECT_EQ(std::filesystem::status(*dir).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(tmp / "share").permissions(),
              std::filesystem::perms::owner_all);
    EXPECT_EQ(open_data_dir(CommandLine()), dir);  // an existing folder is fine
}

TEST(DataDir, UnusablePlaceGivesNothing) {
    TempDir tmp;
    const auto file = tmp.write("taken", "a file, not a folder");
    EXPECT_FALSE(open_data_dir(CommandLine({"--data-dir=" + (file / "sub").string()})));
    EXPECT_FALSE(open_data_dir(CommandLine({"--data-dir=" + file.string()})));
}

}  // namespace
}  // namespace tarvenza
