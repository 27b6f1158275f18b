// Pack downloads over the real HTTP client against real servers (the reference service over
// TLS, Debian's nginx over plain loopback HTTP), behind a relay that cuts connections at
// random points: every download resumes and installs verified, and no broken, mislabelled or
// hostile offer ever installs or writes outside the packs folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "download_world.h"
#include "fault_proxy.h"
#include "nginx_server.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"
#include "server/service_harness.h"
#include "support/zip_writer.h"

namespace tarvenza::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

enum class Server { service, nginx };

std::string server_name(const ::testing::TestParamInfo<Server>& info) {
    return info.param == Server::service ? "ReferenceService" : "Nginx";
}

void PrintTo(Server server, std::ostream* out) {
    *out << (server == Server::service ? "the reference service" : "nginx");
}

// TARVENZA_FAULT_SEED repeats a run; otherwise each run cuts at new points.
std::uint32_t fault_seed() {
    if (const char* fixed = std::getenv("TARVENZA_FAULT_SEED"))
        return static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10));
    return std::random_device{}();
}

std::string random_bytes(std::size_t size, std::mt19937& random) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// A pack registering the map "<id>_map", padded with filler that no compression shrinks so
// that its file is about filler bytes long; in pieces no larger than a pack's file may be.
std::string pack_bytes(const std::string& pack_id, std::size_t filler, std::mt19937& random) {
    constexpr std::size_t PIECE = 1048576;
    const TempDir scratch;
    const std::string folder = "content/" + pack_id + "/";
    ZipEntries entries = {{folder + "pack.json", R"({"schema": 2, "maps": [{"id": ")" + pack_id +
                                                     R"(_map", "file": "m.json"}]})"},
                          {folder + "m.json", "{}"}};
    for (std::size_t piece = 0; piece * PIECE < filler; ++piece)
        entries.emplace_back(folder + "filler" + std::to_string(piece) + ".bin",
                             random_bytes(std::min(PIECE, filler - piece * PIECE), random));
    EXPECT_TRUE(write_zip(scratch / "p.pck", entries));
    return read_file(scratch / "p.pck").value_or("");
}

// Every byte flipped: the size the manifest states, none of the bytes it hashed.
std::string corrupted(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(~c);
    return bytes;
}

// One server with its content folder, behind the cutting relay, and the game's registry
// fetching the manifest from the server directly and the pack files through the relay.
class FaultBench : public ::testing::Test {
protected:
    void start(Server server) {
        std::cout << "fault seed " << seed_ << " (TARVENZA_FAULT_SEED=" << seed_
                  << " repeats this run)\n";
        int port = -1;
        std::string scheme = "http";
        if (server == Server::nginx) {
            if (!NginxServer::installed())
                GTEST_SKIP() << NginxServer::BINARY
                             << " is missing: tools/setup.sh installs nginx-light";
            nginx_.emplace(served_.path());
            ASSERT_TRUE(nginx_->running()) << nginx_->error_log();
            content_dir_ = served_ / "content";
            port = nginx_->port();
        } else {
            service_.emplace();
            ASSERT_TRUE(service_->running());
            content_dir_ = service_->data_dir() / "content";
            port = service_->port();
            scheme = "https";
            authority_ = service_->authority().string();
        }
        fs::create_directories(content_dir_);
        proxy_.emplace(port, seed_);
        ASSERT_TRUE(proxy_->running());
        relayed_ = scheme + "://127.0.0.1:" + std::to_string(proxy_->port());
        manifest_url_ = scheme + "://127.0.0.1:" + std::to_string(port) + "/content/manifest.json";
        world_.emplace(manifest_url_, authority_);
    }

    // Puts bytes on the server as the pack's file and returns the entry announcing them:
    // a manual map pack for this version, fetched through the relay from path (below the
    // server's root, which holds content/).
    Json offer(const std::string& pack_id, const std::string& bytes, const Json& changes = {},
               const std::string& path = "") {
        const std::string file = "pack-" + std::to_string(next_file_++) + ".pck";
        EXPECT_TRUE(write_file_atomic(content_dir_ / file, bytes));
        Json entry = {{"id", pack_id},
                      {"url", relayed_ + (path.empty() ? "/content/" : path) + file},
                      {"version", 1},
                      {"size", bytes.size()},
                      {"sha256", Sha256::hex(bytes)},
                      {"min_version_code", DownloadWorld::APP_VERSION},
                      {"type", "map"},
                      {"delivery", "manual"}};
        if (changes.is_object()) entry.update(changes);
        return entry;
    }
    // Serves other bytes where the entry points.
    void serve_instead(const Json& entry, const std::string& bytes) {
        const fs::path file = fs::path(jget(entry, "url", "")).filename();
        ASSERT_TRUE(write_file_atomic(content_dir_ / file, bytes));
    }
    void publish_text(const std::string& text) {
        ASSERT_TRUE(write_file_atomic(content_dir_ / "manifest.json", text));
    }
    void publish(const std::vector<Json>& entries) {
        publish_text(Json{{"packs", entries}}.dump());
    }
    // A registry of a new player, over the same server.
    DownloadWorld& fresh_world(std::int64_t unsized_max = 0) {
        return world_.emplace(manifest_url_, authority_, unsized_max);
    }

    const std::uint32_t seed_ = fault_seed();
    std::mt19937 random_{seed_};
    TempDir served_;  // nginx's document root
    std::optional<server::test::ServiceHarness> service_;
    std::optional<NginxServer> nginx_;
    std::optional<FaultProxy> proxy_;
    std::optional<DownloadWorld> world_;
    fs::path content_dir_;
    std::string relayed_;
    std::string manifest_url_;
    std::string authority_;
    int next_file_ = 0;
};

class DownloadFaults : public FaultBench, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override { start(GetParam()); }
};

class NginxFaults : public FaultBench {
protected:
    void SetUp() override { start(Server::nginx); }
};

TEST_P(DownloadFaults, DownloadsCutAtRandomPointsResumeAndInstallVerified) {
    constexpr int PACKS = 20;
    constexpr int ATTEMPTS_MAX = 200;
    std::vector<std::string> ids;
    std::vector<std::string> files;
    std::vector<Json> entries;
    for (int i = 0; i < PACKS; ++i) {
        ids.push_back("cut_" + std::to_string(i));
        files.push_back(pack_bytes(ids.back(), 96'000 + random_() % 160'000, random_));
        entries.push_back(offer(ids.back(), files.back()));
    }
    publish(entries);
    DownloadWorld& world = *world_;
    world.fetch_manifest();
    // Every connection ends before the smallest pack has arrived: each download is cut at
    // least once, at a point of the seed's choosing, headers and TLS records included.
    proxy_->cut_between(4'000, 60'000);

    for (int i = 0; i < PACKS; ++i) {
        SCOPED_TRACE(ids[i]);
        int attempts = 0;
        while (attempts < ATTEMPTS_MAX && !world.download(ids[i]).value_or(false)) {
            ++attempts;
            // Now and then the game is closed mid-download and started again.
            if (random_() % 4 == 0) {
                world.restart();
                world.fetch_manifest();
            }
        }
        EXPECT_GT(attempts, 0) << "never cut";
        EXPECT_LT(attempts, ATTEMPTS_MAX);
        EXPECT_TRUE(world.installed_verified(ids[i], files[i]));
    }
    EXPECT_GE(proxy_->cuts(), PACKS);

    // Nothing is left but the installed files and the registry, and a new start mounts them.
    std::vector<std::string> expected = {"packs/installed.json", "packs/manifest_cache.json"};
    for (const std::string& id : ids) expected.push_back("packs/" + id + "-1.pck");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(world.files_in_packs(), expected);
    world.restart();
    for (int i = 0; i < PACKS; ++i) EXPECT_TRUE(world.installed_verified(ids[i], files[i]));
}

// An offer that must never install, whatever the retries: what the server holds and how the
// manifest announces it.
struct BadOffer {
    std::string what;
    std::string id;
    Json changes;
    bool corrupt = false;
    std::size_t filler = 100'000;
    // The pack folder inside the archive, when the id is not one a folder may have.
    std::string inner = "";
};

TEST_P(DownloadFaults, BadOffersNeverInstallNorLeaveFilesOutsidePacks) {
    const std::vector<BadOffer> offers = {
        {"wrong bytes of the right size", "flipped", {}, true},
        {"far larger than its stated size", "oversized", {{"size", 20'000}}, false, 300'000},
        {"a little larger than its stated size", "undersized", {{"size", 90'000}}},
        {"smaller than its stated size", "short", {{"size", 200'000}}},
        {"of unknown size and past the cap", "unsized", {{"size", nullptr}}, false, 300'000},
        {"at a plain address off this machine", "plain", {{"url", "http://pack.invalid/p.pck"}}},
        {"an id climbing out", "../escape", {}, false, 100'000, "escape"},
        {"an id with a folder", "nested/pack", {}, false, 100'000, "nested"},
        {"an id of dots", "..", {}, false, 100'000, "dots"},
        {"an id with dots inside", "a..b", {}, false, 100'000, "ab"},
        {"a fractional version", "half", {{"version", 1.5}}},
        {"a version in words", "worded", {{"version", "2"}}},
        {"a negative version", "negative", {{"version", -3}}},
    };
    constexpr std::int64_t UNSIZED_MAX = 200'000;
    for (const BadOffer& bad : offers) {
        SCOPED_TRACE(bad.what);
        DownloadWorld& world = fresh_world(UNSIZED_MAX);
        const std::vector<std::string> before = world.files_outside_packs();
        const std::string inner = bad.inner.empty() ? bad.id : bad.inner;
        const std::string bytes = pack_bytes(inner, bad.filler, random_);
        // Automatic, so that the manifest alone starts it, and the retries follow.
        Json changes = {{"type", "extra"}, {"delivery", "auto"}};
        if (bad.changes.is_object()) changes.update(bad.changes);
        const Json entry = offer(bad.id, bytes, changes);
        if (bad.corrupt) serve_instead(entry, corrupted(bytes));
        publish({entry});
        world.fetch_manifest();
        for (const double step : {5.0, 10.0, 15.0}) world.wait(step);
        world.download(bad.id);

        EXPECT_TRUE(world.content().installed().empty());
        EXPECT_FALSE(world.content().maps().contains(inner + "_map"));
        EXPECT_EQ(world.files_outside_packs(), before);
        EXPECT_THAT(world.files_in_packs(), ElementsAre("packs/manifest_cache.json"));
    }
}

TEST_P(DownloadFaults, ResumeOfACompleteFileOfUnknownSizeInstallsOnTheServersRefusal) {
    // The game stopped after the last byte and before installing; the manifest says no
    // size, so only the server's 416 to "the rest" tells the file is whole.
    DownloadWorld& world = *world_;
    const std::string bytes = pack_bytes("whole", 50'000, random_);
    Json entry = offer("whole", bytes);
    entry.erase("size");
    publish({entry});
    world.fetch_manifest();
    ASSERT_TRUE(write_file_atomic(world.packs_dir() / "whole-1.pck.part", bytes));

    EXPECT_EQ(world.download("whole"), true);
    EXPECT_TRUE(world.installed_verified("whole", bytes));
    if (nginx_) {
        EXPECT_THAT(nginx_->access_log(), HasSubstr("416 \"bytes=50"));
    }
}

TEST_P(DownloadFaults, AutomaticPackOverTheSizeLimitWaitsUntilAsked) {
    DownloadWorld& world = *world_;
    const std::string big = pack_bytes("big", 15 * 1048576 + 4096, random_);
    const std::string small = pack_bytes("small", 20'000, random_);
    const Json automatic = {{"type", "extra"}, {"delivery", "auto"}};
    publish({offer("big", big, automatic), offer("small", small, automatic)});
    world.fetch_manifest();

    EXPECT_TRUE(world.installed_verified("small", small));
    EXPECT_EQ(world.content().installed_pack("big"), nullptr);
    EXPECT_FALSE(fs::exists(world.packs_dir() / "big-1.pck.part"));
    EXPECT_LT(proxy_->bytes_relayed(), 1048576);

    EXPECT_EQ(world.download("big"), true);
    EXPECT_TRUE(world.installed_verified("big", big));
}

TEST_P(DownloadFaults, ManifestWithoutAListOfPacksKeepsTheCacheAndTheInstalledPacks) {
    DownloadWorld& world = *world_;
    const std::string bytes = pack_bytes("kept", 10'000, random_);
    publish({offer("kept", bytes, {{"type", "extra"}, {"delivery", "auto"}})});
    world.fetch_manifest();
    ASSERT_TRUE(world.installed_verified("kept", bytes));
    const auto cache = read_file(world.packs_dir() / "manifest_cache.json");

    for (const std::string manifest :
         {R"({"packs": {"kept": {}}})", R"({"packs": "none"})", R"({"version": 3})", "[]"}) {
        SCOPED_TRACE(manifest);
        publish_text(manifest);
        world.fetch_manifest();
        EXPECT_TRUE(world.installed_verified("kept", bytes));
        EXPECT_TRUE(world.remote().remote().contains("kept"));
        EXPECT_EQ(read_file(world.packs_dir() / "manifest_cache.json"), cache);
    }
}

TEST_P(DownloadFaults, CutUpdateKeepsTheMountedVersionUntilTheNewOneInstalls) {
    DownloadWorld& world = *world_;
    const std::string first = pack_bytes("updated", 40'000, random_);
    publish({offer("updated", first)});
    world.fetch_manifest();
    // Cuts apply to new connections, and the client keeps its own open: they start at once.
    proxy_->cut_between(20'000, 60'000);
    for (int i = 0; i < 50 && !world.download("updated").value_or(false); ++i) {
    }
    ASSERT_TRUE(world.installed_verified("updated", first));

    // The new version is fetched by itself, installed packs always updating, and is cut.
    const std::string second = pack_bytes("updated", 150'000, random_);
    publish({offer("updated", second, {{"version", 2}})});
    world.done.clear();
    world.fetch_manifest();
    ASSERT_THAT(world.done, ElementsAre(std::pair<std::string, bool>{"updated", false}));
    EXPECT_TRUE(world.installed_verified("updated", first));
    EXPECT_TRUE(fs::exists(world.packs_dir() / "updated-2.pck.part"));

    for (int i = 0; i < 50 && !world.download("updated").value_or(false); ++i) {
    }
    EXPECT_TRUE(world.installed_verified("updated", second));
    EXPECT_THAT(
        world.files_in_packs(),
        ElementsAre("packs/installed.json", "packs/manifest_cache.json", "packs/updated-2.pck"));
    // Asking again for the version installed and mounted leaves its file alone.
    EXPECT_EQ(world.download("updated"), std::nullopt);
    EXPECT_TRUE(world.installed_verified("updated", second));
}

INSTANTIATE_TEST_SUITE_P(Servers, DownloadFaults, ::testing::Values(Server::service, Server::nginx),
                         server_name);

TEST_F(NginxFaults, ServerIgnoringTheRangeRestartsTheFileAndItStillInstalls) {
    // The part file holds bytes that are not the pack's start: appending the server's whole
    // file to them would never match the digest.
    DownloadWorld& world = *world_;
    const std::string bytes = pack_bytes("ranged", 80'000, random_);
    publish({offer("ranged", bytes, {}, "/whole/content/")});
    world.fetch_manifest();
    ASSERT_TRUE(
        write_file_atomic(world.packs_dir() / "ranged-1.pck.part", random_bytes(30'000, random_)));

    EXPECT_EQ(world.download("ranged"), true);
    EXPECT_TRUE(world.installed_verified("ranged", bytes));
    EXPECT_THAT(nginx_->access_log(), HasSubstr("200 \"bytes=30000-\" /whole/content/"));
}

}  // namespace
}  // namespace tarvenza::test
