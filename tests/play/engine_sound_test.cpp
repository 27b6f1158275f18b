/*
 * Checks the engine sound at two levels. EngineSound::mix_for is tested as a plain formula from
 * engine input to pitches and levels. The fixture tests then run whole EngineSound objects on a
 * silent mixer with sounds from the source tree, calling update() frame by frame and comparing
 * rev(), mix() and the mixer's own voices. Voice gains are converted back to dB so they can be set
 * against the mix.
 */
#include "play/engine_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "content/content.h"
#include "platform/audio/sound.h"
#include "platform/io/vfs.h"

namespace tarvenza {
namespace {

constexpr double FRAME = 1.0 / 60.0;

EngineInput driving(double rpm, double throttle, bool airborne = false) {
    return {.running = true, .rpm = rpm, .throttle = throttle, .airborne = airborne};
}

TEST(EngineMixFormula, PitchesAndLevelsAtPointsOfTheRevRange) {
    struct Case {
        const char* name;
        EngineInput in;
        // Given separately from the throttle because it is smoothed over time by update(), while
        // the formula itself keeps no state.
        double rev;
        double pitch_factor;
        double volume_offset;
        EngineMix want;
    };
    // The high loop plays at 0.8 of the low loop's pitch, taken before limits: at factor 2 the low
    // pitch 1.85 * 2 = 3.7 is held at 3.0, while the high one is 3.7 * 0.8 = 2.96. Each loop's
    // level is the volume plus 20 * log10 of its share, with the high loop 2 dB lower. A share of
    // 0 counts as -60 dB, so at idle the high loop sits at -17 - 2 - 60 = -79.
    const Case cases[] = {
        {"idle: all low loop", driving(0, 0), 0, 1, 0, {0.62, 0.496, 0, -17, -17, -79}},
        {"flat out: all high loop", driving(1, 1), 1, 1, 0, {1.85, 1.48, 1, -8, -68, -10}},
        {"mid range in the air",
         driving(0.5, 1, true),
         0.5,
         1,
         0,
         {1.485, 1.188, 2.0 / 3.0, -15.5, -15.5 + 20 * std::log10(1.0 / 3.0),
          -17.5 + 20 * std::log10(2.0 / 3.0)}},
        {"braking", driving(0.2, -1), 0, 1, 0, {0.81, 0.648, 0, -19.6, -19.6, -81.6}},
        {"the car's pitch and volume", driving(0, 0), 0, 1.5, 4, {0.93, 0.744, 0, -13, -13, -75}},
        {"pitch held at its top", driving(1, 1), 1, 2, 0, {3.0, 2.96, 1, -8, -68, -10}},
        {"pitch held at its bottom", driving(0, 0), 0, 0.3, 0, {0.3, 0.3, 0, -17, -17, -79}},
        {"stopped: -40 dB whatever the pedal",
         {.running = false, .rpm = 0.35, .throttle = 1},
         1,
         1,
         0,
         {1.2325, 0.986, 2.0 / 3.0, -40, -40 + 20 * std::log10(1.0 / 3.0),
          -42 + 20 * std::log10(2.0 / 3.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineMix got = EngineSound::mix_for(c.in, c.rev, c.pitch_factor, c.volume_offset);
        EXPECT_NEAR(got.low_pitch, c.want.low_pitch, 1e-9);
        EXPECT_NEAR(got.high_pitch, c.want.high_pitch, 1e-9);
        EXPECT_NEAR(got.high_share, c.want.high_share, 1e-9);
        EXPECT_NEAR(got.volume_db, c.want.volume_db, 1e-9);
        EXPECT_NEAR(got.low_db, c.want.low_db, 1e-9);
        EXPECT_NEAR(got.high_db, c.want.high_db, 1e-9);
    }
}

class EngineSoundTest : public ::testing::Test {
protected:
    EngineSoundTest() {
        ContentSetup cs;
        // Decodes from the bytes already read, so no audio device or separate file access is
        // needed.
        cs.load_sound = [](const AssetFile& file, bool) {
            return Sound::decode(std::as_bytes(std::span(file.bytes.data(), file.bytes.size())));
        };
        content_ = std::make_unique<Content>(*vfs_, std::move(cs));
        content_->start();
    }

    // The result refers to the fixture's mixer and content and must not outlive them. The default
    // empty car record gives the neutral pitch and volume.
    EngineSound engine(const Json& car = Json::object()) { return {*audio_, *content_, car}; }

    // The mixer's gain of a voice, back in dB without the bus volumes.
    double voice_db(VoiceId voice) const {
        // A gain of 0.1 is -20 dB; with the bus chain at -6 dB, the voice itself is at -14 dB.
        return 20 * std::log10(audio_->voice_gain(voice)) - audio_->bus_chain_db("SFX");
    }

    // The order of these members matters: the file system is open before the constructor body
    // builds the content on it, and the content is destroyed first.
    std::optional<Vfs> vfs_ = Vfs::open(std::filesystem::path(TARVENZA_SOURCE_DIR));
    std::unique_ptr<Audio> audio_ = Audio::silent();
    std::unique_ptr<Content> content_;
};

TEST_F(EngineSoundTest, BothLoopsStartQuietAndStopWithTheEngine) {
    {
        // The inner scope ends the object's life before the last count, so its destructor has to
        // stop both loops.
        EngineSound sound = engine();
        EXPECT_TRUE(audio_->playing(sound.low_voice()));
        EXPECT_TRUE(audio_->playing(sound.high_voice()));
        EXPECT_NEAR(voice_db(sound.low_voice()), EngineSound::START_DB, 1e-6);
        EXPECT_EQ(audio_->voice_count(), 2u);
    }
    EXPECT_EQ(audio_->voice_count(), 0u);
}

TEST_F(EngineSoundTest, TheCarsSoundRecordSetsPitchAndVolumeAndMissingFilesFallBack) {
    const EngineSound plain = engine();
    EXPECT_DOUBLE_EQ(plain.pitch_factor(), 1.0);
    EXPECT_DOUBLE_EQ(plain.volume_offset_db(), 0.0);

    const Json car = {
        {"sound",
         {{"low", "audio/no_such_loop.wav"}, {"high", 7}, {"pitch", 1.2}, {"volume", -3.0}}}};
    const EngineSound odd = engine(car);
    EXPECT_DOUBLE_EQ(odd.pitch_factor(), 1.2);
    EXPECT_DOUBLE_EQ(odd.volume_offset_db(), -3.0);
    // Neither named file plays, yet the engine is heard: both on the default low loop.
    EXPECT_TRUE(audio_->playing(odd.low_voice()));
    EXPECT_TRUE(audio_->playing(odd.high_voice()));
}

TEST_F(EngineSoundTest, TheRevRisesTwiceAsFastAsItFalls) {
    EngineSound sound = engine();
    sound.update(driving(0, 1), 0.05);
    const double risen = sound.rev();
    // The rev climbs 6 per second, so 0.05 s gives 0.3. Falling runs at 3 per second, so the same
    // time below takes off 0.15.
    EXPECT_NEAR(risen, 0.3, 1e-12);

    EngineSound other = engine();
    other.update(driving(0, 1), 1.0);  // a long frame lands on the pedal, never past it
    EXPECT_DOUBLE_EQ(other.rev(), 1.0);
    other.update(driving(0, 0), 0.05);
    EXPECT_NEAR(1.0 - other.rev(), risen / 2, 1e-12);
}

TEST_F(EngineSoundTest, GasAgainstAStuckWheelStillRaisesPitchAndVolume) {
    EngineSound sound = engine();
    sound.update(driving(0, 0), FRAME);
    const EngineMix idle = sound.mix();
    // The engine speed stays at 0 and the pedal is down for one second, so a change in the sound
    // can come from the rev alone.
    for (int i = 0; i < 60; ++i) sound.update(driving(0, 1), FRAME);
    EXPECT_GT(sound.rev(), 0.9);
    EXPECT_GT(sound.mix().low_pitch, idle.low_pitch + 0.2);
    EXPECT_GT(sound.mix().volume_db, idle.volume_db + 6);
    EXPECT_NEAR(voice_db(sound.low_voice()), sound.mix().low_db, 1e-6);
}

TEST_F(EngineSoundTest, AnEmptyTankCutsTheEngineToMinusFortyAtOnce) {
    EngineSound sound = engine();
    for (int i = 0; i < 120; ++i) sound.update(driving(0.8, 1), FRAME);
    // Makes sure the engine is loud before the cut; otherwise the drop to -40 dB would prove
    // little.
    ASSERT_GT(sound.mix().volume_db, -12);

    sound.update({.running = false, .rpm = 0.8, .throttle = 1}, FRAME);
    // Reached within a single frame, so the volume jumps and does not fade.
    EXPECT_DOUBLE_EQ(sound.mix().volume_db, EngineSound::STOPPED_DB);
    EXPECT_NEAR(voice_db(sound.high_voice()), sound.mix().high_db, 1e-6);
    // The pedal no longer reaches the engine: the rev winds down.
    const double rev = sound.rev();
    sound.update({.running = false, .rpm = 0.8, .throttle = 1}, FRAME);
    EXPECT_LT(sound.rev(), rev);
}

TEST_F(EngineSoundTest, NitroWhooshesOnceEachTimeItComesOn) {
    EngineSound sound = engine();
    // The count is taken as the base because the two loops already hold voices; a whoosh then
    // shows up as one more.
    const std::size_t loops = audio_->voice_count();
    EngineInput in = driving(0.5, 1);
    sound.update(in, FRAME);
    in.nitro_active = true;
    sound.update(in, FRAME);
    EXPECT_EQ(audio_->voice_count(), loops + 1);
    sound.update(in, FRAME);  // held: no second whoosh
    EXPECT_EQ(audio_->voice_count(), loops + 1);
    in.nitro_active = false;
    // This frame with nitro off is needed: the whoosh starts on the change from off to on, seen
    // from one update to the next.
    sound.update(in, FRAME);
    in.nitro_active = true;
    sound.update(in, FRAME);
    EXPECT_EQ(audio_->voice_count(), loops + 2);
}

}  // namespace
}  // namespace tarvenza
