// The files and switches the service publishes: the shop configuration, the release file
// behind the update banner, and the content manifest with a pack the game downloads,
// installs and mounts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "live_service.h"
#include "packs/remote_content.h"
#include "platform/io/atomic_file.h"
#include "server/browser_press.h"

namespace tarvenza::test {
namespace {

namespace fs = std::filesystem;

// Checks what the service publishes as files and switches, and what the game makes of it. The
// tests write settings, a release file or a pack into the service's data folder, let a player
// fetch it, and then look at the switches, the banner signal or the installed content. The data
// must be in place before the fetch, and calls without a callback are followed by settle or
// pump_until. The pack tests build on the same fixture and add a folder that the pack tool turns
// into served content.
class OnlineShopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(live.ready()); }

    LiveService live;
};

// The cases share one service, so their order counts: the first needs a service without settings
// and has to stay ahead of those that write some.
TEST_F(OnlineShopTest, TheShopSwitchesComeWithTheirDefaults) {
    const struct {
        const char* what;
        // The third case leaves payments out and expects it off, although the second had turned it
        // on. Each configuration therefore replaces the shop's settings and does not add to them.
        Json shop;  // null: no settings file
        bool payments, google, ads;
    } cases[] = {
        {"no settings at all", Json(), false, false, true},
        {"payments alone", {{"payments", true}}, true, false, true},
        {"google on, ads off", {{"google", true}, {"ads", false}}, false, true, false},
    };
    for (const auto& c : cases) {
        if (!c.shop.is_null()) {
            ASSERT_TRUE(live.configure({{"shop", c.shop}}));
        }
        // A new player for each case, so that exactly one ads switch is recorded and nothing
        // fetched earlier is left in the shop.
        LivePlayer& player = live.add_player();
        const auto fetched =
            live.await<bool>([&](auto done) { player.shop().fetch_shop_config(done); });
        ASSERT_TRUE(fetched.value_or(false)) << c.what;
        EXPECT_EQ(player.shop().payments_enabled(), c.payments) << c.what;
        EXPECT_EQ(player.shop().google_enabled(), c.google) << c.what;
        ASSERT_EQ(player.ads_switches().size(), 1u) << c.what;
        EXPECT_EQ(player.ads_switches().back(), c.ads) << c.what;
    }
}

// The game's own version code is 9, so 9 is not offered while 10 and 11 are. A release page is
// opened only if its address is https; otherwise the desktop goes to the site's download page.
TEST_F(OnlineShopTest, OnlyANewerReleaseRaisesTheBannerAndItNeverOpensThePackageOnADesktop) {
    const struct {
        const char* what;
        Json release;
        bool offered;
        std::string desktop_opens;  // "" for the maker's download page
    } cases[] = {
        {"this very version",
         {{"version_code", 9}, {"url", "https://tarvenza.example/r"}},
         false,
         ""},
        {"a newer one with its page",
         {{"version_code", 10},
          {"version_name", "1.1"},
          {"apk_url", "https://tarvenza.example/t.apk"},
          {"url", "https://tarvenza.example/r"}},
         true,
         "https://tarvenza.example/r"},
        {"a newer one whose page is plain http",
         {{"version_code", 11},
          {"apk_url", "https://tarvenza.example/t.apk"},
          {"url", "http://tarvenza.example/r"}},
         true,
         ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(write_file_atomic(live.service().data_dir() / "releases/version.json",
                                      c.release.dump()));
        // Created after the file is written, and new for each case, so the banner count and the
        // stored release belong to this release alone.
        LivePlayer& player = live.add_player();
        int banners = 0;
        const Connection banner = player.game().update_available.connect([&] { ++banners; });
        player.shop().check_update();
        // The update check reports through a signal only. Settling is what makes a count of 0 mean
        // that no banner came, and not that it is still on its way.
        ASSERT_TRUE(live.settle()) << c.what;
        EXPECT_EQ(banners, c.offered ? 1 : 0) << c.what;
        if (!c.offered) {
            EXPECT_EQ(player.shop().update_info(), Json::object()) << c.what;
            continue;
        }
        EXPECT_EQ(player.shop().update_info(), c.release) << c.what;
        // With false the address is the page for a desktop, with true the package itself. In the
        // last case the plain http page is passed over for the site's /download.
        const std::string opens = player.shop().update_address(false);
        EXPECT_EQ(opens, c.desktop_opens.empty() ? player.game().site_url() + "/download"
                                                 : c.desktop_opens)
            << c.what;
        EXPECT_EQ(player.shop().update_address(true), "https://tarvenza.example/t.apk") << c.what;
    }
}

TEST_F(OnlineShopTest, ALaunchBringsTheSwitchesTheReleaseAndTheItemsBoughtElsewhere) {
    ASSERT_TRUE(live.configure({{"shop", {{"payments", true}}}}));
    ASSERT_TRUE(write_file_atomic(live.service().data_dir() / "releases/version.json",
                                  Json({{"version_code", 12}}).dump()));
    LivePlayer& phone = live.add_player();
    LivePlayer& desktop = live.add_player();
    ASSERT_EQ(live.sign_up(phone, "Ana").status, 200);
    ASSERT_EQ(live.sign_in(desktop, "Ana", "secret-Ana").status, 200);
    // Bought after the desktop signed in, so the sign-in could not have brought the hat. The
    // desktop can only learn of it from the launch below.
    ASSERT_TRUE(phone.game().buy_item("hat:top", 100));
    ASSERT_TRUE(live.settle());
    EXPECT_FALSE(desktop.game().owns_item("hat:top"));

    int banners = 0;
    int manifests = 0;
    const Connection banner = desktop.game().update_available.connect([&] { ++banners; });
    // One call starts all the launch requests. The function passed in stands where the content
    // manifest would be fetched, so it is counted and does nothing more.
    desktop.online().start([&] { ++manifests; });
    ASSERT_TRUE(live.settle());
    EXPECT_EQ(manifests, 1);
    EXPECT_EQ(banners, 1);
    EXPECT_TRUE(desktop.shop().payments_enabled());
    EXPECT_TRUE(desktop.game().owns_item("hat:top"));
}

// A pack folder as its author writes it, built by the pack tool into the service's content.
class OnlinePackTest : public OnlineShopTest {
protected:
    // The base part comes first because the steps after it need the running service's data folder
    // and address.
    void SetUp() override {
        OnlineShopTest::SetUp();
        author.write("pack.json", R"({"schema": 2, "id": "alps", "version": 2, "type": "map",
                                      "maps": [{"id": "alps_pass", "file": "maps/pass.json"}]})");
        const fs::path hill =
            fs::path(TARVENZA_SOURCE_DIR) / "tests/core/fixtures/app/content/core/maps/hill.json";
        // Borrows a map from the core fixtures, so the pack holds a real one under a file name of
        // its own.
        author.write("maps/pass.json", read_file(hill).value_or(""));
        const fs::path served = live.service().data_dir() / "content";
        // The tool writes the pack and the manifest straight into the folder the service
        // publishes. It is given the service's own address, so the links in the manifest lead back
        // here. Each path is quoted, since a folder name may hold spaces.
        const std::string command =
            "python3 " +
            server::test::shell_quoted(std::string(TARVENZA_SOURCE_DIR) +
                                       "/tools/pack_tool/pack_tool.py") +
            " " + server::test::shell_quoted(author.path().string()) + " " +
            server::test::shell_quoted(served.string()) +
            " --url=" + server::test::shell_quoted(live.service().base_url() + "/content") +
            " --manifest=" + server::test::shell_quoted((served / "manifest.json").string()) +
            " >/dev/null";
        // The call waits for the tool to end, and only an exit code of 0 lets the test go on. Its
        // normal output is discarded, its errors stay visible.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    TempDir author;
};

TEST_F(OnlinePackTest, TheManifestsPackDownloadsInstallsAndMounts) {
    LivePlayer& ana = live.add_player();
    // Uses the game's real version code and the same content store that the expectations look into
    // later.
    RemoteContent remote(live.content(), ana.game(), ana.http(), live.timers(),
                         {.manifest_url = live.service().base_url() + "/content/manifest.json",
                          .accept_gzip = true,
                          .version_code = Game::VERSION_CODE});
    int changes = 0;
    std::vector<std::pair<std::string, bool>> done;
    const Connection changed = remote.remote_changed.connect([&] { ++changes; });
    const Connection finished = remote.pack_done.connect(
        [&](const std::string& id, bool ok) { done.emplace_back(id, ok); });

    remote.check_remote();
    // Waits for the signal itself, because the manifest has been read and accepted only once it
    // arrives.
    ASSERT_TRUE(live.pump_until([&] { return changes == 1; }));
    ASSERT_NE(remote.remote().find("alps"), nullptr) << "the tool's entry is one the game takes";
    const fs::path packs = live.content().packs_dir();
    // The cached copy must equal the served file byte for byte, even though the client accepts a
    // compressed transfer.
    EXPECT_EQ(read_file(packs / "manifest_cache.json"),
              read_file(live.service().data_dir() / "content/manifest.json"));
    // Listed as available while it is not installed. The same call returns an empty list at the
    // end, once the pack is in place.
    ASSERT_EQ(remote.available("map").size(), 1u);
    EXPECT_EQ(remote.unseen("map"), std::vector<std::string>{"alps"});

    remote.download("alps");
    ASSERT_TRUE(live.pump_until([&] { return !done.empty(); }));
    // Comparing the whole list also shows that the signal came once only, for this pack and with
    // success.
    EXPECT_EQ(done, (std::vector<std::pair<std::string, bool>>{{"alps", true}}));
    const InstalledPack* installed = live.content().installed_pack("alps");
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->version, 2);
    EXPECT_NE(live.content().maps().find("alps_pass"), nullptr) << "mounted and scanned";
    // The file name joins the pack's id and version, alps and 2. The .part file must be gone, so
    // no partial download is left beside the finished pack.
    EXPECT_TRUE(fs::exists(packs / "alps-2.pck"));
    EXPECT_FALSE(fs::exists(packs / "alps-2.pck.part"));
    EXPECT_TRUE(remote.available("map").empty());
}

}  // namespace
}  // namespace tarvenza::test
