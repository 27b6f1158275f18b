// The pack tool's archive mounts in the game as its manifest entry describes it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "content/content.h"
#include "content/installed_pack.h"
#include "pack_world.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"
#include "platform/io/sha256.h"

namespace tarvenza {
namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that the tool could not be started or did not end by itself, so it can
// be mistaken for neither success (0) nor a refusal (1).
struct ToolRun {
    int exit_code = -1;
    std::string out;
};

// Runs the tool on a folder with packs written to out_dir; paths are the test's own.
ToolRun run_pack_tool(const fs::path& folder, const fs::path& out_dir,
                      const std::string& extra = "") {
    // Single quotes keep paths with spaces in one piece, though a path containing a single quote
    // would break the command. extra goes to the shell as it is, so callers quote it themselves.
    // Error output is dropped to leave nothing but the tool's own standard output in out.
    const std::string command = "python3 '" + std::string(TARVENZA_SOURCE_DIR) +
                                "/tools/pack_tool/pack_tool.py' '" + folder.string() + "' '" +
                                out_dir.string() + "' " + extra + " 2>/dev/null";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    // The pipe is read to its end before it is closed; otherwise the tool could be cut off while
    // still writing.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.out.append(chunk, n);
    const int status = pclose(pipe);
    // pclose returns a wait status and not the exit code itself, so the code has to be extracted,
    // and it exists just for a normal exit.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The pack's source lies in a folder of its own, outside the game's tree, and the core pack has no
// maps. alps_pass can therefore reach the game through the built archive alone.
class PackTool : public ::testing::Test {
protected:
    void SetUp() override {
        app.write("content/core/pack.json", R"({"schema": 2, "maps": []})");
        source.write("alps/pack.json",
                     R"({"schema": 2, "id": "alps", "version": 3, "kind": "official",)"
                     R"( "maps": [{"id": "alps_pass", "file": "maps/pass.json"}]})");
        source.write("alps/maps/pass.json", R"({"name": "pass"})");
    }
    test::TempDir app;
    test::TempDir source;
    test::PackWorld world;
};

TEST_F(PackTool, TheArchiveMountsAsItsEntrySays) {
    // The tool writes straight into the packs folder, where a download would leave the file, so
    // the archive can be installed without being moved.
    const ToolRun run = run_pack_tool(source.path() / "alps", world.packs_dir(),
                                      "--url=https://127.0.0.1:8443/content");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // With exceptions turned off, output that is no JSON gives a discarded value; the next check
    // then fails and prints the output.
    const Json entry = Json::parse(run.out, nullptr, false);
    ASSERT_TRUE(entry.is_object()) << run.out;
    const fs::path file = world.packs_dir() / "alps-3.pck";
    EXPECT_EQ(entry["id"], "alps");
    EXPECT_EQ(entry["version"], 3);
    // The source gives a kind but no type, and the entry says extra. It names no game version
    // either, so the 5 below is the tool's own default.
    EXPECT_EQ(entry["type"], "extra");
    EXPECT_EQ(entry["size"], fs::file_size(file));
    EXPECT_EQ(entry["sha256"], sha256_file_hex(file).value_or(""));
    EXPECT_EQ(entry["url"], "https://127.0.0.1:8443/content/alps-3.pck");
    EXPECT_EQ(entry["min_version_code"], 5) << "the oldest game that takes downloaded packs";

    Content& content = world.start(app.path());
    // The record is made with the digest the tool printed, so the tool and the game have to agree
    // on it.
    ASSERT_TRUE(content.install({"alps", 3, entry["sha256"], "user://packs/alps-3.pck", "extra"}));
    EXPECT_TRUE(content.maps().contains("alps_pass"));

    // The same folder makes the same bytes, so a rebuilt pack does not look changed.
    ASSERT_EQ(run_pack_tool(source.path() / "alps", app.path() / "again").exit_code, 0);
    // The second build goes to another folder, so two separate files are compared and not one file
    // with itself.
    EXPECT_EQ(sha256_file_hex(app.path() / "again" / "alps-3.pck"), entry["sha256"]);
}

TEST_F(PackTool, AManifestGainsOrReplacesTheEntry) {
    app.write("site/manifest.json",
              R"({"packs": [{"id": "alps", "version": 1}, {"id": "dunes", "version": 2}]})");
    const fs::path manifest = app.path() / "site" / "manifest.json";
    // The inner quotes are part of the argument, because run_pack_tool does not quote extra.
    ASSERT_EQ(run_pack_tool(source.path() / "alps", app.path() / "site",
                            "'--manifest=" + manifest.string() + "'")
                  .exit_code,
              0);
    const Json written = Json::parse(read_file(manifest).value_or(""), nullptr, false);
    // The list starts as alps 1, dunes 2 and ends as dunes 2, alps 3: the old alps entry is taken
    // out and the new one goes to the end, so the count stays at two.
    ASSERT_EQ(written["packs"].size(), 2u) << written.dump();
    EXPECT_EQ(written["packs"][0]["id"], "dunes");
    EXPECT_EQ(written["packs"][1]["version"], 3);
    EXPECT_EQ(written["packs"][1]["sha256"],
              sha256_file_hex(app.path() / "site" / "alps-3.pck").value_or(""));
}

TEST_F(PackTool, TheEntryNamesTheOldestGameThePackIsFor) {
    // Replaces the fixture's pack.json, so the 9 comes from the pack itself and takes the place of
    // the default of 5.
    source.write("alps/pack.json", R"({"schema": 2, "id": "alps", "version": 3, "type": "map",)"
                                   R"( "min_version_code": 9})");
    const ToolRun run = run_pack_tool(source.path() / "alps", world.packs_dir());
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(Json::parse(run.out, nullptr, false)["min_version_code"], 9) << run.out;
}

TEST_F(PackTool, RefusesFoldersThatAreNoUsablePack) {
    const struct {
        std::string what, pack_json;
    } cases[] = {
        {"not JSON", "{"},
        {"the core's id", R"({"id": "core", "version": 1})"},
        {"a path for an id", R"({"id": "../alps", "version": 1})"},
        {"no id", R"({"version": 1})"},
        {"a fractional version", R"({"id": "alps", "version": 1.5})"},
        {"a negative version", R"({"id": "alps", "version": -1})"},
        {"a game version in words", R"({"id": "alps", "version": 1, "min_version_code": "9"})"},
    };
    for (const auto& c : cases) {
        // One folder serves all the cases, with its pack.json overwritten in each round.
        source.write("bad/pack.json", c.pack_json);
        EXPECT_EQ(run_pack_tool(source.path() / "bad", app.path() / "out").exit_code, 1) << c.what;
    }
    EXPECT_EQ(run_pack_tool(source.path() / "missing", app.path() / "out").exit_code, 1);
    // The tool may leave the output folder missing or empty. Existence is tested first because
    // is_empty throws on a missing path.
    EXPECT_FALSE(fs::exists(app.path() / "out") && !fs::is_empty(app.path() / "out"));

    // A link could carry a file from anywhere into the archive.
    fs::create_symlink("/etc/hostname", source.path() / "alps" / "maps" / "leak.json");
    // Other tests build this same folder without trouble, so the link is what makes the tool
    // refuse it.
    EXPECT_EQ(run_pack_tool(source.path() / "alps", app.path() / "out").exit_code, 1);
    EXPECT_FALSE(fs::exists(app.path() / "out" / "alps-3.pck"));
}

}  // namespace
}  // namespace tarvenza
