// Pictures and sounds are decoded once per process and per key, failures included.
#include <gtest/gtest.h>

#include "content/content.h"
#include "pack_world.h"

namespace tarvenza {
namespace {

class Assets : public ::testing::Test {
protected:
    // The files are written before the world starts on their folder. Their bodies are mere tokens:
    // the tests look at whether an object comes back and how often the decoders were asked.
    void SetUp() override {
        app.write("content/core/pack.json", R"({"schema": 2})");
        app.write("audio/engine.wav", "RIFF");
        app.write("audio/music.ogg", "OggS");
        app.write("audio/notes.txt", "text");
        app.write("assets/paint/sky.jpg", "jpeg");
        app.write("assets/items/sign.svg", "<svg/>");
        world.start(app.path());
    }
    Content& content() { return world.content(); }
    // Counts decodes by cache key, which is the path, with #loop added for a looping sound. A key
    // that was not decoded reads as 0.
    int loads(const char* key) { return world.decoders.loads[key]; }

    // Declared before world, so it is destroyed after it and the folder outlives the world that
    // was started on it.
    test::TempDir app;
    test::PackWorld world;
};

TEST_F(Assets, SoundWithAndWithoutLoopAreTwoCachedObjects) {
    const auto plain = content().sound("audio/engine.wav", false);
    const auto looping = content().sound("audio/engine.wav", true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(looping, nullptr);
    EXPECT_NE(plain, looping);
    // The same path and flag give back the same object, so the counts below stay at 1 after two
    // requests each.
    EXPECT_EQ(content().sound("audio/engine.wav", false), plain);
    EXPECT_EQ(content().sound("audio/engine.wav", true), looping);
    EXPECT_EQ(loads("audio/engine.wav"), 1);
    EXPECT_EQ(loads("audio/engine.wav#loop"), 1);
    EXPECT_NE(content().sound("audio/music.ogg", true), nullptr);
}

TEST_F(Assets, SoundsNeedAPathAFileAndAKnownFormat) {
    EXPECT_EQ(content().sound("", false), nullptr);
    EXPECT_EQ(content().sound("audio/notes.txt", false), nullptr);
    EXPECT_EQ(content().sound("audio/absent.wav", false), nullptr);
    EXPECT_EQ(content().sound("../outside/engine.wav", false), nullptr);
    // A count of 0 shows that these were turned away before any decoder was called.
    EXPECT_EQ(loads("audio/notes.txt"), 0);
    EXPECT_EQ(loads("audio/absent.wav"), 0);
}

TEST_F(Assets, FailedDecodeIsRememberedAndReportedOnce) {
    world.decoders.fail = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(content().tex("assets/paint/sky.jpg"), nullptr);
    EXPECT_EQ(content().tex("assets/paint/sky.jpg"), nullptr);
    EXPECT_EQ(content().sound("audio/engine.wav", false), nullptr);
    EXPECT_EQ(content().sound("audio/engine.wav", false), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CONTENT could not decode picture assets/paint/sky.jpg\n"
              "CONTENT could not decode sound audio/engine.wav\n");
    // Decoding would work from here on, yet the picture stays null and its count stays at 1: the
    // failure itself was cached.
    world.decoders.fail = false;
    EXPECT_EQ(content().tex("assets/paint/sky.jpg"), nullptr);
    EXPECT_EQ(loads("assets/paint/sky.jpg"), 1);
}

TEST_F(Assets, ApplicationVectorArtLoadsButPackPicturesArePlainFormatsOnly) {
    EXPECT_NE(content().tex("assets/items/sign.svg"), nullptr);
    EXPECT_NE(content().tex("assets/paint/sky.jpg"), nullptr);
    // Comparing the pointers shows that the second request returns the cached texture.
    EXPECT_EQ(content().tex("assets/paint/sky.jpg"), content().tex("assets/paint/sky.jpg"));
    EXPECT_EQ(content().tex(""), nullptr);
}

TEST_F(Assets, TextureMissingAtFirstStaysAbsentAfterItsPackArrives) {
    // This early request is what matters: it stores the miss under the path before the pack
    // exists.
    EXPECT_EQ(content().tex("content/late/pic.png"), nullptr);
    const auto pack = world.install("late", {{"content/late/pack.json", R"({"schema": 2})"},
                                             {"content/late/pic.png", "png"},
                                             {"content/late/vector.svg", "<svg/>"}});
    ASSERT_TRUE(world.vfs().mount_pack(pack, "late"));
    // Proves that the file can now be seen, so the null below comes from the remembered miss and
    // not from a failed mount. Even a rescan does not clear it.
    ASSERT_TRUE(world.vfs().exists("content/late/pic.png"));
    content().rescan();
    EXPECT_EQ(content().tex("content/late/pic.png"), nullptr);
    EXPECT_EQ(loads("content/late/pic.png"), 0);
    EXPECT_EQ(content().tex("content/late/vector.svg"), nullptr);  // a pack's vector art is refused
}

}  // namespace
}  // namespace tarvenza
