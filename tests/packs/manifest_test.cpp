// The manifest: which entries this application accepts, the cached copy, what is fetched on
// its own, what is dropped, unlocking with coins and the announcement of new packs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/installed_pack.h"
#include "platform/io/atomic_file.h"
#include "remote_world.h"

namespace tarvenza {
namespace {

using test::entry_for;
using test::manifest_of;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> ids_of(const std::vector<Json>& entries) {
    std::vector<std::string> ids;
    for (const Json& e : entries) ids.push_back(jget(e, "id", ""));
    return ids;
}

std::vector<std::string> remote_ids(const RemoteContent& remote) {
    std::vector<std::string> ids;
    for (const auto& [id, entry] : remote.remote()) ids.push_back(id);
    return ids;
}

// A type that is not empty wins over the older-looking "kind"; without a usable one the pack is an
// "extra". If the delivery is missing or unknown, the type decides: maps and cars are manual,
// events and extras automatic. A map marked "auto" is still held back as manual at 16 MiB but not
// at 15, whereas an extra of 40 MiB with no delivery given stays automatic.
TEST(ManifestEntryTest, TypeAndDeliveryFollowTheEntryAndItsSize) {
    constexpr std::int64_t MB = ManifestEntry::MIB;
    const struct {
        Json entry;
        std::string type;
        Delivery delivery;
    } cases[] = {
        {{{"type", "car"}, {"kind", "extra"}}, "car", Delivery::manual},
        {{{"type", ""}, {"kind", "tournament"}}, "event", Delivery::automatic},
        {{{"kind", "official"}}, "extra", Delivery::automatic},
        {{{"kind", "cars"}}, "car", Delivery::manual},
        {Json::object(), "extra", Delivery::automatic},
        {{{"type", "map"}, {"delivery", "sometimes"}}, "map", Delivery::manual},
        {{{"type", "map"}, {"delivery", "auto"}, {"size", 16 * MB}}, "map", Delivery::manual},
        {{{"type", "map"}, {"delivery", "auto"}, {"size", 15 * MB}}, "map", Delivery::automatic},
        {{{"type", "extra"}, {"size", 40 * MB}}, "extra", Delivery::automatic},
        {{{"type", "extra"}, {"delivery", "locked"}}, "extra", Delivery::locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        EXPECT_EQ(ManifestEntry::pack_type(c.entry), c.type);
        EXPECT_EQ(ManifestEntry::delivery(c.entry), c.delivery);
    }
}

TEST(ManifestEntryTest, OnlySafeEntriesForThisVersionAreAccepted) {
    // Each row below changes one field of this valid entry, so a refusal can be put down to that
    // field.
    const Json good = entry_for("tracks_a", "bytes");
    const struct {
        Json changes;
        bool accepted;
    } cases[] = {
        {Json::object(), true},
        {{{"version", 3.0}}, true},
        {{{"min_version_code", 5}}, true},
        {{{"url", "http://127.0.0.1:8080/p.pck"}}, true},
        {{{"id", "../evil"}}, false},
        {{{"id", "a/b"}}, false},
        {{{"id", "a\\b"}}, false},
        {{{"id", ".."}}, false},
        {{{"id", "Caps"}}, false},
        {{{"id", "core"}}, false},
        {{{"id", ""}}, false},
        {{{"id", std::string(65, 'a')}}, false},
        {{{"id", 7}}, false},
        {{{"url", nullptr}}, false},
        {{{"url", "http://cdn.example/p.pck"}}, false},
        {{{"url", "file:///etc/passwd"}}, false},
        {{{"version", "2"}}, false},
        {{{"version", 1.5}}, false},
        {{{"version", -1}}, false},
        {{{"version", 1e30}}, false},
        {{{"min_version_code", 4}}, false},
        {{{"min_version_code", 10}}, false},
        {{{"min_version_code", "x"}}, false},  // the default, 1, is too old
    };
    for (const auto& c : cases) {
        Json entry = good;
        entry.update(c.changes);
        // refusal() yields a value when the entry is turned down and nothing when it is accepted,
        // hence the negation.
        EXPECT_EQ(!ManifestEntry::refusal(entry, test::APP_VERSION), c.accepted) << entry.dump();
    }
    EXPECT_TRUE(ManifestEntry::refusal(Json::array(), test::APP_VERSION));
    // The second argument is the answer for an entry that has no version.
    EXPECT_EQ(ManifestEntry::version(Json::object(), 7), 7);
}

class Manifest : public test::RemoteWorld {};

TEST_F(Manifest, FetchedManifestIsCachedByteForByteAndApplied) {
    // The line break and the unknown "extra" key are there on purpose: a cache written from the
    // parsed manifest would lose the spacing and no longer equal the body.
    const std::string body =
        "{\"packs\": [" + entry_for("tracks_a", "x").dump() + "],\n \"extra\": 1}";
    http.replies[std::string(test::MANIFEST_URL)] = {200, body};
    remote().check_remote();
    http.poll();
    EXPECT_EQ(read_file(packs_dir() / "manifest_cache.json"), body);
    EXPECT_THAT(remote_ids(remote()), ElementsAre("tracks_a"));
    EXPECT_EQ(remote_changes, 1);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].url, test::MANIFEST_URL);
    EXPECT_TRUE(http.sent[0].secure);
    EXPECT_TRUE(http.sent[0].gzip);
    EXPECT_EQ(http.sent[0].timeout, std::chrono::seconds(8));
}

TEST_F(Manifest, FailedFetchKeepsTheCacheAndUsesIt) {
    const std::string pack = test::pack_file("tracks_a");
    const Json entry = entry_for("tracks_a", pack, {{"delivery", "auto"}});
    serve(entry, pack);
    remote().apply_manifest(manifest_of({entry}), false);
    http.settle();
    ASSERT_TRUE(installed("tracks_a"));
    // Lists a different pack from the installed one. If this cache were treated like a fresh
    // manifest, "tracks_a" would be dropped, and the check at the end of the loop would show it.
    const std::string cache = manifest_of({entry_for("other", "x")}).dump();
    const struct {
        int status;
        std::string body;
    } failures[] = {
        {0, ""},
        {500, cache},
        {200, "not json"},
        {200, R"({"packs": {"tracks_a": {}}})"},
        {200, R"({"packs": null})"},
        {200, R"({"version": 2})"},
        {200, "[]"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.body);
        // Written again for each row, so a bad reply that overwrote the cache in one row cannot
        // affect the next.
        ASSERT_TRUE(write_file_atomic(packs_dir() / "manifest_cache.json", cache));
        http.replies[std::string(test::MANIFEST_URL)] = {failure.status, failure.body};
        remote_changes = 0;
        remote().check_remote();
        http.settle();
        EXPECT_EQ(read_file(packs_dir() / "manifest_cache.json"), cache);
        EXPECT_THAT(remote_ids(remote()), ElementsAre("other"));
        EXPECT_EQ(remote_changes, 1);
        // The cache alone never drops a pack nor starts a download.
        EXPECT_TRUE(installed("tracks_a"));
        // The one download is the installation at the start of the test.
        EXPECT_EQ(http.downloads.size(), 1u);
    }
}

TEST_F(Manifest, InsecureManifestAddressFallsBackToTheCache) {
    ASSERT_TRUE(write_file_atomic(packs_dir() / "manifest_cache.json",
                                  manifest_of({entry_for("other", "x")}).dump()));
    const std::string plain = "http://service.example/content/manifest.json";
    // The server would answer here with an empty manifest. Finding "other" afterwards therefore
    // proves that the list came from the cache.
    http.replies[plain] = {200, manifest_of({}).dump()};
    RemoteContent remote(content(), game(), http, timers, {plain, true, test::APP_VERSION});
    remote.check_remote();
    http.poll();
    EXPECT_THAT(remote_ids(remote), ElementsAre("other"));
}

TEST_F(Manifest, WithoutCacheAFailedFetchChangesNothing) {
    remote().check_remote();
    http.poll();
    EXPECT_THAT(remote_ids(remote()), IsEmpty());
    EXPECT_EQ(remote_changes, 0);
}

TEST_F(Manifest, OnlyFreeAutomaticPacksAndUpdatesAreFetchedOnTheirOwn) {
    const std::string pack = test::pack_file("p");
    // The first and third entries are to be fetched. "auto_big" is turned into a manual pack by
    // its size, "extra_big" has no delivery and so follows its type, and "no_version" stays behind
    // although it is marked as automatic.
    const Json entries[] = {
        entry_for("auto_free", pack, {{"delivery", "auto"}}),
        entry_for("auto_big", pack, {{"delivery", "auto"}, {"size", 16 * ManifestEntry::MIB}}),
        entry_for("extra_big", pack,
                  {{"delivery", nullptr}, {"type", "extra"}, {"size", 40 * ManifestEntry::MIB}}),
        entry_for("manual", pack),
        entry_for("locked", pack, {{"delivery", "locked"}, {"price", {{"coins", 10}}}}),
        entry_for("no_version", pack, {{"delivery", "auto"}, {"version", nullptr}}),
    };
    remote().apply_manifest(manifest_of({std::begin(entries), std::end(entries)}), false);
    std::vector<std::string> fetched;
    for (const auto& asked : http.downloads) fetched.push_back(asked.url);
    // Nothing has been polled yet: apply_manifest itself starts the downloads, and two different
    // packs may run side by side.
    EXPECT_THAT(fetched, ElementsAre("https://cdn.example/auto_free.pck",
                                     "https://cdn.example/extra_big.pck"));
    for (const auto& asked : http.downloads) {
        EXPECT_TRUE(asked.secure);
        EXPECT_EQ(asked.timeout, std::chrono::seconds(180));
    }
    EXPECT_TRUE(remote().is_downloading("auto_free"));
    EXPECT_FALSE(remote().is_downloading("manual"));
}

TEST_F(Manifest, InstalledPacksUpdateAndThoseNoLongerListedAreDropped) {
    const std::string v1 = test::pack_file("kept");
    const std::string gone = test::pack_file("gone");
    const Json kept_v1 = entry_for("kept", v1);
    const Json gone_v1 = entry_for("gone", gone);
    serve(kept_v1, v1);
    serve(gone_v1, gone);
    remote().apply_manifest(manifest_of({kept_v1, gone_v1}), false);
    remote().download("kept");
    remote().download("gone");
    http.settle();
    ASSERT_TRUE(installed("kept"));
    ASSERT_TRUE(installed("gone"));

    // A manual pack updates by itself once installed; one that needs a newer app is dropped.
    const std::string v2 = test::pack_file("kept", "kept_map_2");
    // The new version has its own address and another map inside, so the checks below can tell the
    // two versions apart by file and by content.
    const Json kept_v2 = entry_for("kept", v2, {{"version", 2}, {"url", "https://cdn.example/k2"}});
    serve(kept_v2, v2);
    remote().apply_manifest(
        manifest_of({kept_v2, entry_for("gone", gone, {{"min_version_code", 10}})}), false);
    // Dropped within apply_manifest, before any download has run. An entry this application
    // refuses counts as not listed.
    EXPECT_FALSE(installed("gone"));
    // The pack is no longer in use, but its file stays on the disk, unlike the old version of an
    // updated pack, which is deleted below.
    EXPECT_TRUE(std::filesystem::exists(packs_dir() / "gone-1.pck"));
    http.settle();
    ASSERT_TRUE(installed("kept"));
    EXPECT_EQ(content().installed_pack("kept")->version, 2);
    // Checked after the new version is installed, when the old file is no longer needed.
    EXPECT_FALSE(std::filesystem::exists(packs_dir() / "kept-1.pck"));
    EXPECT_TRUE(std::filesystem::exists(packs_dir() / "kept-2.pck"));
    EXPECT_TRUE(content().maps().contains("kept_map_2"));
    EXPECT_FALSE(content().maps().contains("kept_map"));
}

TEST_F(Manifest, AvailableListsUninstalledPacksOfTheTypeByOrder) {
    const std::string pack = test::pack_file("have");
    // With order 1 it would come first in the list, so its absence below is due to its being
    // installed.
    const Json have = entry_for("have", pack, {{"order", 1}});
    serve(have, pack);
    remote().apply_manifest(manifest_of({entry_for("late", "x", {{"order", 300}}), have,
                                         entry_for("early", "x", {{"order", 5}}),
                                         entry_for("plain", "x", {{"order", nullptr}}),
                                         entry_for("a_car", "x", {{"type", "car"}, {"order", 1}})}),
                            false);
    remote().download("have");
    http.settle();
    ASSERT_TRUE(installed("have"));
    // The entry without an order lands between 5 and 300, so a missing value is given a middle
    // place and not the first or last.
    EXPECT_THAT(ids_of(remote().available("map")), ElementsAre("early", "plain", "late"));
    EXPECT_THAT(ids_of(remote().available("car")), ElementsAre("a_car"));
}

TEST_F(Manifest, UnlockWithCoinsSpendsOnceAndRecordsTheItem) {
    remote().apply_manifest(
        manifest_of(
            {entry_for("gold", "x", {{"delivery", "locked"}, {"price", {{"coins", 300}}}}),
             entry_for("shop", "x",
                       {{"delivery", "locked"}, {"price", {{"coins", 0}, {"label", "1,99 €"}}}})}),
        false);
    // Brings the purse to exactly 1000, whatever a new game starts with.
    game().add_coins(1000 - game().coins());
    EXPECT_FALSE(remote().is_unlocked("gold"));
    // There is nothing to unlock for a pack the manifest does not name, yet buying it further down
    // fails all the same.
    EXPECT_TRUE(remote().is_unlocked("not_listed"));

    EXPECT_TRUE(remote().unlock_with_coins("gold"));
    // Succeeds again because the pack is already owned, and costs nothing: 1000 less one price of
    // 300 leaves 700.
    EXPECT_TRUE(remote().unlock_with_coins("gold"));
    EXPECT_EQ(game().coins(), 700);
    EXPECT_TRUE(game().owns_item("pack:gold"));
    EXPECT_TRUE(remote().is_unlocked("gold"));

    // A pack sold only on the service cannot be bought with coins; owning it unlocks it.
    EXPECT_FALSE(remote().unlock_with_coins("shop"));
    EXPECT_FALSE(remote().unlock_with_coins("not_listed"));
    EXPECT_EQ(game().coins(), 700);
    EXPECT_FALSE(remote().is_unlocked("shop"));
    game().settings()["owned_items"].push_back("pack:shop");
    EXPECT_TRUE(remote().is_unlocked("shop"));

    // Leaves exactly 100 coins. That is less than the price of 300, so the purchase must fail
    // without taking a part of it or recording the item.
    game().add_coins(-game().coins() + 100);
    remote().apply_manifest(
        manifest_of(
            {entry_for("dear", "x", {{"delivery", "locked"}, {"price", {{"coins", 300}}}})}),
        false);
    EXPECT_FALSE(remote().unlock_with_coins("dear"));
    EXPECT_EQ(game().coins(), 100);
    EXPECT_FALSE(game().owns_item("pack:dear"));
}

TEST_F(Manifest, MarkSeenClearsUnseenOfItsTypeUntilANewVersion) {
    const auto apply = [&](int map_version) {
        remote().apply_manifest(manifest_of({entry_for("map_a", "x", {{"version", map_version}}),
                                             entry_for("car_a", "x", {{"type", "car"}}),
                                             entry_for("extra_a", "x", {{"type", "extra"}})}),
                                true);
    };
    apply(2);
    // Extras are left out of the announcement even though the entry is new and listed.
    EXPECT_THAT(remote().unseen(), ElementsAre("map_a", "car_a"));
    EXPECT_THAT(remote().unseen("map"), ElementsAre("map_a"));
    EXPECT_TRUE(remote().is_new("car_a"));
    EXPECT_FALSE(remote().is_new("extra_a"));

    remote().mark_seen("map");
    EXPECT_THAT(remote().unseen("map"), IsEmpty());
    EXPECT_THAT(remote().unseen(), ElementsAre("car_a"));
    // What is remembered is the id together with the version, and just for the type that was
    // marked; the car is not in the list.
    EXPECT_EQ(game().settings()["packs_seen"], OrderedJson::array({"map_a@2"}));
    // Marking again must not add a second record, or the settings would grow with each visit.
    remote().mark_seen("map");
    EXPECT_EQ(game().settings()["packs_seen"].size(), 1u);

    // "map_a@3" is not among the records, so the same pack is announced once more.
    apply(3);
    EXPECT_THAT(remote().unseen("map"), ElementsAre("map_a"));
}

}  // namespace
}  // namespace tarvenza
