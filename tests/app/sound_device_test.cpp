// The game's sounds reach the mixer by path, decoded once by the content registry.
#include "app/sound_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "content/content.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound.h"
#include "platform/io/vfs.h"

namespace tarvenza::test {
namespace {

// Plays sounds through a SoundDevice that joins a silent mixer to the content registry, and reads
// the effect back from the mixer. The constructor gives the registry its decoder and starts it
// before a test asks for a path. The file system and the mixer are initialised before the
// constructor's body and outlive the registry, as members are destroyed in reverse order.
class SoundDeviceTest : public ::testing::Test {
protected:
    SoundDeviceTest() {
        ContentSetup cs;
        cs.load_sound = [](const AssetFile& file, bool) {
            return Sound::decode(std::as_bytes(std::span(file.bytes.data(), file.bytes.size())));
        };
        content_ = std::make_unique<Content>(*vfs_, std::move(cs));
        content_->start();
    }

    std::optional<Vfs> vfs_ = Vfs::open(std::filesystem::path(TARVENZA_SOURCE_DIR));
    std::unique_ptr<Audio> audio_ = Audio::silent();
    std::unique_ptr<Content> content_;
};

TEST_F(SoundDeviceTest, PlaysTheGamesSoundsAndNothingForAMissingFile) {
    SoundDevice device(*audio_, *content_);
    const SoundOut::Voice click = device.play("audio/click.wav", "SFX", -6.0, 1.2, false);
    EXPECT_NE(click, SoundOut::NO_VOICE);
    EXPECT_TRUE(device.playing(click));
    EXPECT_EQ(device.play("audio/no_such_sound.wav", "SFX", 0.0, 1.0, false), SoundOut::NO_VOICE);
    // Only the click holds a voice: the refused sound must not take one up.
    EXPECT_EQ(audio_->voice_count(), 1u);
    device.stop(click);
    EXPECT_FALSE(device.playing(click));
}

TEST_F(SoundDeviceTest, BusVolumesReachTheMixer) {
    SoundDevice device(*audio_, *content_);
    device.set_bus_volume_db("Music", -12.0);
    // Read from the mixer and not from the device, which shows that the value was passed on.
    EXPECT_DOUBLE_EQ(audio_->bus_volume_db("Music"), -12.0);
}

}  // namespace
}  // namespace tarvenza::test
