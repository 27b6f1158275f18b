// Pack downloads: resumed after interruptions, verified, installed, retried, and never
// leaving a file outside the packs folder or a pack that is not the announced one.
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
namespace fs = std::filesystem;

using Serving = test::FakeHttpClient::PackFile;

// Serves the file in pieces of the given size, so a test can watch a download halfway through.
// With cut_after the transfer breaks off once that many bytes have been sent.
Serving in_pieces(std::size_t piece, std::optional<std::size_t> cut_after = std::nullopt) {
    Serving how;
    how.piece = piece;
    how.cut_after = cut_after;
    return how;
}

// A server that answers a request for the rest of a file with the whole file.
Serving ignoring_ranges() {
    Serving how;
    how.ranges = false;
    return how;
}

Serving failing_with(int status) {
    Serving how;
    how.status = status;
    return how;
}

// Fixture around a pack called "tracks". Its entry is manual unless a test changes that, so
// nothing is fetched until the test calls download().
class Download : public test::RemoteWorld {
protected:
    // Lists the pack "tracks" (bytes, entry changes) and returns its entry.
    Json offer(const std::string& bytes, const Json& changes = {},
               test::FakeHttpClient::PackFile how = {}) {
        // The entry is computed from the bytes and then changed, so a test can announce a size or
        // checksum that differs from what is served, or leave one out with null.
        const Json entry = entry_for("tracks", bytes, changes);
        serve(entry, bytes, how);
        remote().apply_manifest(manifest_of({entry}), false);
        return entry;
    }
    // Named after the pack's id and version. A test can write this file before the download to
    // play the part of an earlier attempt.
    fs::path part() const { return packs_dir() / "tracks-1.pck.part"; }
    const std::string pack = test::pack_file("tracks");
};

TEST_F(Download, InterruptedDownloadResumesFromTheSavedBytesAndInstallsVerified) {
    const Json entry = offer(pack, {}, in_pieces(64, pack.size() / 3));
    remote().download("tracks");
    http.settle();
    ASSERT_THAT(done, ElementsAre(std::pair<std::string, bool>{"tracks", false}));
    // A broken connection keeps the bytes received so far, unlike a finished transfer that fails
    // its check, which leaves no file behind.
    EXPECT_EQ(fs::file_size(part()), pack.size() / 3);
    EXPECT_FALSE(installed("tracks"));

    // A new process finds the part file and asks only for the rest.
    restart();
    serve(entry, pack, in_pieces(64));
    remote().apply_manifest(manifest_of({entry}), false);
    remote().download("tracks");
    std::vector<double> progress;
    // Polls step by step instead of settling, to sample the progress while the download is still
    // running.
    while (remote().is_downloading("tracks")) {
        progress.push_back(remote().download_progress("tracks"));
        http.poll();
    }
    ASSERT_EQ(http.downloads.size(), 2u);
    EXPECT_EQ(http.downloads[1].range_from, static_cast<std::int64_t>(pack.size() / 3));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The saved third counts as progress from the start, so the bar does not jump back to zero on
    // a resume.
    EXPECT_NEAR(progress.front(), 1.0 / 3, 0.01);
    EXPECT_GT(progress.back(), 0.9);
    // Back to zero once nothing is running; a finished pack is recognised by being installed, not
    // by a progress of one.
    EXPECT_EQ(remote().download_progress("tracks"), 0.0);

    EXPECT_EQ(done.back(), (std::pair<std::string, bool>{"tracks", true}));
    EXPECT_TRUE(content().maps().contains("tracks_map"));
    EXPECT_EQ(read_file(packs_dir() / "tracks-1.pck"), pack);
    const auto saved =
        InstalledPack::parse_registry(read_file(packs_dir() / "installed.json").value_or(""));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].file, "user://packs/tracks-1.pck");
    EXPECT_EQ(saved[0].sha256, jget(entry, "sha256", ""));
    EXPECT_EQ(saved[0].type, "map");
    EXPECT_THAT(data_files(), ElementsAre("packs/installed.json", "packs/tracks-1.pck"));
}

TEST_F(Download, FullReplyToARangedRequestRestartsTheFile) {
    // Half a file of wrong bytes. If the full reply were appended to it, the result would be too
    // long and fail its check, so an exact copy of the pack proves that the file was begun again.
    ASSERT_TRUE(write_file_atomic(part(), std::string(pack.size() / 2, 'x')));
    offer(pack, {}, ignoring_ranges());
    remote().download("tracks");
    http.settle();
    EXPECT_GT(http.downloads[0].range_from, 0);
    EXPECT_TRUE(installed("tracks"));
    EXPECT_EQ(read_file(packs_dir() / "tracks-1.pck"), pack);
}

TEST_F(Download, CompletePartFileInstallsWithoutARequest) {
    ASSERT_TRUE(write_file_atomic(part(), pack));
    offer(pack);
    remote().download("tracks");
    // Checked without polling the client first: the part file already matches the entry, so the
    // installation is finished when download() returns.
    EXPECT_TRUE(installed("tracks"));
    EXPECT_THAT(http.downloads, IsEmpty());
    EXPECT_THAT(done, ElementsAre(std::pair<std::string, bool>{"tracks", true}));
}

TEST_F(Download, ResumeOfAPackWithoutSizeIsNotStuckOnRangeNotSatisfiable) {
    // The server answers 416: the part file already holds the whole file.
    ASSERT_TRUE(write_file_atomic(part(), pack));
    // Without a size the client cannot tell that the part file is complete. It has to ask for the
    // bytes after its end, and the checksum then decides whether what it holds is the pack.
    offer(pack, {{"size", nullptr}});
    remote().download("tracks");
    http.settle();
    EXPECT_EQ(http.downloads.size(), 1u);
    EXPECT_TRUE(installed("tracks"));
    EXPECT_FALSE(fs::exists(part()));

    // A part file longer than the server's file is thrown away, so the next try starts over.
    restart();
    const std::string other = test::pack_file("second");
    const Json entry = entry_for("second", other, {{"size", nullptr}});
    serve(entry, other);
    // This part file also starts beyond the end of the served file, but its checksum does not
    // match. Keeping it would lead to the same answer on each new try.
    ASSERT_TRUE(write_file_atomic(packs_dir() / "second-1.pck.part", other + "garbage"));
    remote().apply_manifest(manifest_of({entry}), false);
    remote().download("second");
    http.settle();
    EXPECT_FALSE(installed("second"));
    EXPECT_FALSE(fs::exists(packs_dir() / "second-1.pck.part"));
    remote().download("second");
    http.settle();
    EXPECT_EQ(http.downloads.back().range_from, 0);
    EXPECT_TRUE(installed("second"));
}

TEST_F(Download, ErrorStatusKeepsTheBytesOfEarlierAttempts) {
    ASSERT_TRUE(write_file_atomic(part(), pack.substr(0, 100)));
    offer(pack, {}, failing_with(404));
    remote().download("tracks");
    http.settle();
    EXPECT_FALSE(installed("tracks"));
    // The body of an error reply must not be written into the part file either, or the next resume
    // would continue from foreign bytes.
    EXPECT_EQ(read_file(part()), pack.substr(0, 100));
}

TEST_F(Download, WrongBytesNeverInstallAndLeaveNoTemporaryFile) {
    std::string corrupt = pack;
    // Changes one byte in the middle and keeps the length, so the size check passes and the
    // checksum has to catch it.
    corrupt[corrupt.size() / 2] ^= 0x5a;
    const struct {
        const char* name;
        std::string served;
        test::FakeHttpClient::PackFile how;
    } cases[] = {
        {"corrupted", corrupt, {}},
        {"announced size, then far more", pack + std::string(1 << 20, 'z'), in_pieces(16 << 10)},
        {"shorter than announced", pack.substr(0, pack.size() - 10), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        done.clear();
        http.cancelled = 0;
        const Json entry = entry_for("tracks", pack);
        serve(entry, c.served, c.how);
        remote().apply_manifest(manifest_of({entry}), false);
        remote().download("tracks");
        http.settle();
        EXPECT_FALSE(installed("tracks"));
        EXPECT_THAT(done, ElementsAre(std::pair<std::string, bool>{"tracks", false}));
        EXPECT_THAT(data_files(), IsEmpty());
    }
}

TEST_F(Download, OversizedDownloadIsStoppedEarly) {
    // Announced with its size, the cap is that size and a margin; without one, a hard cap.
    const std::string oversized = pack + std::string(1 << 20, 'z');
    for (const bool sized : {true, false}) {
        SCOPED_TRACE(sized);
        // Builds its own RemoteContent because the cap for packs without a size must be set before
        // construction. It is lowered to 128 KiB so that a small file can exceed it.
        RemoteSetup setup{std::string(test::MANIFEST_URL), true, test::APP_VERSION};
        setup.unsized_max = 128 << 10;
        RemoteContent remote(content(), game(), http, timers, setup);
        const Json entry = entry_for("tracks", pack, sized ? Json() : Json{{"size", nullptr}});
        serve(entry, oversized, in_pieces(16 << 10));
        remote.apply_manifest(manifest_of({entry}), false);
        http.cancelled = 0;
        remote.download("tracks");
        int polls = 0;
        while (remote.is_downloading("tracks")) {
            http.poll();
            ++polls;
        }
        EXPECT_EQ(http.cancelled, 1);
        // With pieces of 16 KiB, eight make exactly 128 KiB and the ninth goes past the cap, so
        // the download ends within nine polls even for the pack without a size.
        EXPECT_LT(polls, 10);  // of the 65 pieces the server would send
        EXPECT_FALSE(installed("tracks"));
        EXPECT_THAT(data_files(), IsEmpty());
    }
}

TEST_F(Download, UnsafeEntriesNeverWriteAnything) {
    // Both the id and the version become part of the file name, so a path hidden in either could
    // lead out of the packs folder. The last entry has a harmless name but a plain http address.
    const Json unsafe[] = {
        entry_for("../outside", pack),
        entry_for("a/b", pack),
        entry_for("..", pack),
        entry_for("tracks", pack, {{"version", "1/../../x"}}),
        entry_for("tracks", pack, {{"version", 1.5}}),
        entry_for("tracks", pack, {{"url", "http://cdn.example/tracks.pck"}}),
    };
    for (const Json& entry : unsafe) {
        SCOPED_TRACE(entry.dump());
        serve(entry, pack);
        remote().apply_manifest(manifest_of({entry}), false);
        remote().download(jget(entry, "id", ""));
        http.settle();
        EXPECT_THAT(http.downloads, IsEmpty());
        EXPECT_THAT(data_files(), IsEmpty());
        EXPECT_THAT(done, IsEmpty());
    }
    // Looks at the data folder itself, because a file written for "../outside" would land beside
    // the packs folder and not in it.
    std::vector<std::string> top;
    for (const auto& item : fs::directory_iterator(data.path()))
        top.push_back(item.path().filename().string());
    EXPECT_THAT(top, ElementsAre("packs"));
}

TEST_F(Download, FailedAutomaticPackIsRetriedThreeTimesAfterGrowingPauses) {
    // The announced checksum does not belong to these bytes, so each attempt downloads completely
    // and then fails its check.
    offer(pack, {{"delivery", "auto"}, {"sha256", std::string(64, '0')}});
    http.settle();
    ASSERT_EQ(http.downloads.size(), 1u);
    for (const double pause : {5.0, 10.0, 15.0}) {
        wait(pause - 0.1);
        http.settle();
        // Counted just before the pause ends. A retry that came too early would already be in this
        // number, and the comparison below would then miss its increase.
        const std::size_t before = http.downloads.size();
        wait(0.2);
        http.settle();
        EXPECT_EQ(http.downloads.size(), before + 1) << pause;
    }
    wait(60);
    http.settle();
    // The first attempt and three retries; after the last one even a full minute brings no more.
    EXPECT_EQ(http.downloads.size(), 4u);
    EXPECT_EQ(done.size(), 4u);
    EXPECT_FALSE(installed("tracks"));
    EXPECT_THAT(data_files(), IsEmpty());
}

TEST_F(Download, FailedManualPackWaitsForThePlayer) {
    offer(pack, {{"sha256", std::string(64, '0')}});
    remote().download("tracks");
    http.settle();
    // Longer than the 5, 10 and 15 seconds an automatic pack would wait between its attempts,
    // taken together.
    wait(60);
    http.settle();
    EXPECT_EQ(http.downloads.size(), 1u);
}

TEST_F(Download, LockedOrUnlistedPacksAreNotFetchedAndOneDownloadRunsAtATime) {
    remote().apply_manifest(
        manifest_of({entry_for("locked", pack, {{"delivery", "locked"}, {"price", {{"coins", 5}}}}),
                     entry_for("tracks", pack)}),
        false);
    remote().download("locked");
    remote().download("unlisted");
    EXPECT_THAT(http.downloads, IsEmpty());
    remote().download("tracks");
    // The second call finds the pack already downloading and does not start another request for
    // it.
    remote().download("tracks");
    EXPECT_EQ(http.downloads.size(), 1u);
}

TEST_F(Download, InstalledVersionIsNotFetchedAgain) {
    offer(pack);
    remote().download("tracks");
    http.settle();
    ASSERT_TRUE(installed("tracks"));
    // Asks for the version that is already installed, so the count of requests stays at one.
    remote().download("tracks");
    http.settle();
    EXPECT_EQ(http.downloads.size(), 1u);
    EXPECT_TRUE(content().maps().contains("tracks_map"));
}

}  // namespace
}  // namespace tarvenza
