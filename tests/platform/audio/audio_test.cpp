/*
 * Tests Audio's mixing, voice handling and opening of a device against three outputs. The mixing
 * tests use a fake output that writes its sources into a map owned by the fixture, so a test can
 * read the gain and pitch that arrived and end a source by hand. The silent output runs on a clock
 * the test moves. The device tests go through OpenAL itself and therefore wait in real time.
 */
#include "platform/audio/audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <thread>

#include "platform/audio/audio_output.h"
#include "platform/audio/silent_output.h"

namespace tarvenza {
namespace {

// Records what Audio asks of its output; the test decides when a source has finished.
struct FakeOutput final : AudioOutput {
    struct Source {
        double gain = 0, pitch = 0;
        bool loop = false, playing = true;
    };
    std::map<SourceId, Source>* sources;
    std::size_t capacity = 1000;
    // Numbers only go up and are not reused after a release, so the map's first entry is the
    // oldest living source and its last the newest.
    SourceId next = 1;

    explicit FakeOutput(std::map<SourceId, Source>& s) : sources(&s) {}
    bool silent() const override { return false; }
    SourceId start(const std::shared_ptr<const Sound>&, double gain, double pitch,
                   bool loop) override {
        // A full output answers NO_SOURCE instead of throwing.
        if (sources->size() >= capacity) return NO_SOURCE;
        (*sources)[next] = {gain, pitch, loop, true};
        return next++;
    }
    // The at() calls throw for a released source, so a test fails if Audio still adjusts one it
    // has given back.
    void set_gain(SourceId s, double g) override { sources->at(s).gain = g; }
    void set_pitch(SourceId s, double p) override { sources->at(s).pitch = p; }
    bool playing(SourceId s) const override { return sources->count(s) && sources->at(s).playing; }
    void release(SourceId s) override { sources->erase(s); }
};

// A constant level is enough, as only the length matters: 0.02 s at 22050 Hz makes 441 samples.
std::shared_ptr<const Sound> tone(double seconds, int rate = 8000) {
    return Sound::from_samples(
        std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 1000), 1, rate);
}

class AudioMixing : public ::testing::Test {
protected:
    // Must be declared before audio: members are destroyed in reverse order, and the output inside
    // audio keeps a pointer to this map.
    std::map<SourceId, FakeOutput::Source> sources;
    Audio audio{std::make_unique<FakeOutput>(sources)};
    FakeOutput::Source& source_of_last() { return sources.rbegin()->second; }
};

TEST_F(AudioMixing, VoiceGainAddsItsLevelAndEveryBusAbove) {
    audio.set_bus_volume_db("Master", -6);
    audio.set_bus_volume_db("Music", -6);
    // Decibels add up along the way: -8 for the voice, -6 for Music and -6 for Master make -20, a
    // gain of 0.1.
    const VoiceId music = audio.play(tone(1), "Music", -8);
    EXPECT_NEAR(source_of_last().gain, std::pow(10.0, -20.0 / 20), 1e-12);
    const VoiceId sfx = audio.play(tone(1), "SFX", -3);
    EXPECT_NEAR(source_of_last().gain, std::pow(10.0, -9.0 / 20), 1e-12);
    EXPECT_NEAR(audio.voice_gain(music), std::pow(10.0, -20.0 / 20), 1e-12);
    EXPECT_NEAR(audio.voice_gain(sfx), std::pow(10.0, -9.0 / 20), 1e-12);
    EXPECT_DOUBLE_EQ(audio.bus_chain_db("Music"), -12);
}

TEST_F(AudioMixing, BusChangeReachesVoicesAlreadyPlaying) {
    const VoiceId engine = audio.play(tone(1), "SFX", -30, 1.0, true);
    // The running voice is given a new gain at once, without an update: -30 - 20 = -50 dB, then
    // -44 when Master goes up by 6.
    audio.set_bus_volume_db("SFX", -20);
    EXPECT_NEAR(audio.voice_gain(engine), std::pow(10.0, -50.0 / 20), 1e-12);
    audio.set_bus_volume_db("Master", 6);
    EXPECT_NEAR(sources.begin()->second.gain, std::pow(10.0, -44.0 / 20), 1e-12);
}

TEST_F(AudioMixing, MinusEightyDecibelsIsQuietButNotMuted) {
    audio.set_bus_volume_db("SFX", -80);
    audio.play(tone(1), "SFX");
    // 10^(-80/20) = 0.0001, so the lowest level is still passed on as a gain above zero.
    EXPECT_NEAR(source_of_last().gain, 1e-4, 1e-12);
    EXPECT_NEAR(Audio::db_to_gain(-6.0206), 0.5, 1e-4);
}

TEST_F(AudioMixing, NamedBusesSendWhereTheyAreTold) {
    EXPECT_TRUE(audio.has_bus("Master") && audio.has_bus("Music") && audio.has_bus("SFX"));
    // A name already taken is refused, and the existing bus stays as it is.
    EXPECT_FALSE(audio.add_bus("Music"));
    EXPECT_TRUE(audio.add_bus("Jingles", "Music"));
    EXPECT_TRUE(audio.add_bus("Stray", "NoSuchBus"));  // falls back to Master
    audio.set_bus_volume_db("Music", -10);
    audio.set_bus_volume_db("Master", -1);
    EXPECT_DOUBLE_EQ(audio.bus_chain_db("Jingles"), -11);
    EXPECT_DOUBLE_EQ(audio.bus_chain_db("Stray"), -1);
    audio.play(tone(1), "Ambience");  // unknown: made on the spot under Master
    EXPECT_TRUE(audio.has_bus("Ambience"));
    EXPECT_NEAR(source_of_last().gain, Audio::db_to_gain(-1), 1e-12);
    // Asking for the volume of an unknown bus gives 0 dB.
    EXPECT_DOUBLE_EQ(audio.bus_volume_db("Nothing"), 0.0);
}

TEST_F(AudioMixing, PitchAndLevelChangeWhilePlaying) {
    const VoiceId engine = audio.play(tone(1), "SFX", -30, 0.62, true);
    EXPECT_DOUBLE_EQ(source_of_last().pitch, 0.62);
    audio.set_voice_pitch(engine, 2.5);
    // Replaces the voice's level instead of adding to it: the result is -17 dB, not -47.
    audio.set_voice_level_db(engine, -17);
    EXPECT_DOUBLE_EQ(source_of_last().pitch, 2.5);
    EXPECT_NEAR(source_of_last().gain, Audio::db_to_gain(-17), 1e-12);
    audio.set_voice_pitch(engine, 0.0);  // never a pitch the device refuses
    EXPECT_GT(source_of_last().pitch, 0.0);
    // NaN falls back to normal pitch, whereas zero is raised to something above zero.
    audio.set_voice_pitch(engine, std::nan(""));
    EXPECT_DOUBLE_EQ(source_of_last().pitch, 1.0);
}

TEST_F(AudioMixing, FinishedOneShotsAreFreedAndStaleIdsAreHarmless) {
    const VoiceId a = audio.play(tone(1), "SFX");
    const VoiceId b = audio.play(tone(1), "SFX");
    EXPECT_NE(a, b);
    // Voice a was started first, so its source is the first in the map.
    sources.begin()->second.playing = false;  // a ended
    audio.update();
    EXPECT_EQ(audio.voice_count(), 1u);
    EXPECT_FALSE(audio.playing(a));
    EXPECT_TRUE(audio.playing(b));
    // Stopping releases the source straight away, without waiting for update.
    audio.stop(b);
    EXPECT_TRUE(sources.empty());
    for (VoiceId gone : {a, b, NO_VOICE}) {
        audio.stop(gone);
        audio.set_voice_pitch(gone, 2);
        audio.set_voice_level_db(gone, -3);
        EXPECT_FALSE(audio.playing(gone));
    }
    EXPECT_EQ(audio.play(nullptr, "SFX"), NO_VOICE);
}

TEST_F(AudioMixing, ABurstOfEffectsStealsOldOneShotsButNeverLoops) {
    // The loop is older than every effect, so choosing the voice to steal by age alone would end
    // the music.
    const VoiceId music = audio.play(tone(1), "Music", -8, 1, true);
    VoiceId first_effect = NO_VOICE;
    // The music holds one place and MAX_VOICES - 1 effects fill the rest; each of the last 11
    // effects then has to take the place of an earlier one.
    for (std::size_t i = 0; i < Audio::MAX_VOICES + 10; ++i) {
        const VoiceId v = audio.play(tone(1), "SFX");
        EXPECT_NE(v, NO_VOICE);
        if (i == 0) first_effect = v;
    }
    EXPECT_EQ(audio.voice_count(), Audio::MAX_VOICES);
    EXPECT_TRUE(audio.playing(music));
    EXPECT_FALSE(audio.playing(first_effect));
}

TEST(AudioSilent, EveryCallWorksAndOneShotsEndAfterTheirDurationAtTheirPitch) {
    double now = 100.0;
    Audio audio(std::make_unique<SilentOutput>([&] { return now; }));
    EXPECT_TRUE(audio.is_silent());
    const VoiceId shot = audio.play(tone(0.5), "SFX", -6, 2.0);
    const VoiceId loop = audio.play(tone(0.5), "Music", -8, 1.0, true);
    EXPECT_TRUE(audio.playing(shot));
    now += 0.2;
    audio.set_voice_pitch(shot, 1.0);  // 0.4 s of the sound played; 0.1 s left at pitch 1
    // Leaves 0.01 s of the sound, so it must still be playing; the next 0.02 s go past its end.
    now += 0.09;
    audio.update();
    EXPECT_TRUE(audio.playing(shot));
    now += 0.02;
    audio.update();
    EXPECT_FALSE(audio.playing(shot));
    // Two hundred times the length of the loop, which still may not end by itself.
    now += 100;
    audio.update();
    EXPECT_TRUE(audio.playing(loop));
    audio.stop(loop);
    EXPECT_EQ(audio.voice_count(), 0u);
}

// Runs on the real OpenAL Soft path; the test environment selects its null backend, so this
// passes on machines without any sound card.
TEST(AudioDevice, OpensAndPlaysWithoutASoundCard) {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto audio = Audio::open();
    ASSERT_NE(audio, nullptr);
    audio->set_bus_volume_db("SFX", -6);
    const auto click = tone(0.02, 22050);
    const VoiceId shot = audio->play(click, "SFX", -6, 1.3);
    const VoiceId loop = audio->play(tone(0.1), "Music", -8, 1.0, true);
    EXPECT_NE(shot, NO_VOICE);
    EXPECT_TRUE(audio->playing(loop));
    audio->set_voice_pitch(loop, 2.0);
    audio->set_voice_level_db(loop, -20);
    // The short click ends on its own (the null device still mixes in real time).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The deadline turns a sound that never ends into a failed check instead of a hanging test.
    while (audio->playing(shot) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio->update();
    }
    EXPECT_FALSE(audio->playing(shot));
    EXPECT_TRUE(audio->playing(loop));
    audio->stop(loop);
    audio->update();
    EXPECT_EQ(audio->voice_count(), 0u);
    // Many plays of one sound share its buffer; the sound can go while the device stays.
    for (int i = 0; i < 20; ++i) audio->play(click, "SFX");
    // Closes the device while click is still held here and some of its voices may still be
    // sounding.
    audio.reset();
}

// A machine without a sound card: the search through ALSA fails, and the game alone tells so,
// on stdout; nothing of the sound libraries' own reports reaches stderr.
TEST(AudioDevice, AFailedSearchThroughAlsaPrintsNoLibraryErrors) {
    // A fresh process: OpenAL reads its drivers and log level once, at its first call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so its setenv does not reach the other tests. Exit code 0
    // means that open still returned an Audio although no device was found, and the last matcher
    // demands that the child's stderr stayed empty.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "alsa", 1);
            const auto audio = Audio::open();
            std::exit(audio ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tarvenza
