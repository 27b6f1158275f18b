/*
 * Feeds Sound both good and bad input and checks what comes back. WAV bytes are built in memory
 * with WaveFixture, while Ogg bytes are read from the source tree by fixture(). Sound::decode and
 * Sound::from_samples report failure as a null pointer, so the decoding tests assert on the
 * pointer before they use it. samples_of() then copies the samples out for comparison as a whole.
 */
#include "platform/audio/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wave_fixture.h"

namespace tarvenza {
namespace {

using test::WaveFixture;

std::vector<std::int16_t> samples_of(const Sound& s) {
    return {s.samples().begin(), s.samples().end()};
}

TEST(SoundWav, DecodesMonoAndStereoSixteenBit) {
    // Six samples split evenly into six mono or three stereo frames, and both ends of the 16-bit
    // range are among them.
    const std::vector<std::int16_t> ramp = {0, 1000, -1000, 32767, -32768, 7};
    auto mono = Sound::decode(WaveFixture::simple(1, 22050, ramp));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sample_rate(), 22050);
    EXPECT_EQ(mono->frames(), 6u);
    EXPECT_EQ(samples_of(*mono), ramp);

    auto stereo = Sound::decode(WaveFixture::simple(2, 44100, ramp));
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frames(), 3u);
    // Duration counts frames, not samples: six stereo samples last 3 / 44100 s.
    EXPECT_DOUBLE_EQ(stereo->duration(), 3.0 / 44100);
    EXPECT_EQ(samples_of(*stereo), ramp);
}

TEST(SoundWav, SkipsOtherChunksWithTheirPaddingInAnyOrder) {
    // The LIST size field says 3 but the chunk takes 4 bytes, so a reader that skips only 3
    // misreads the next tag. Here data also comes before fmt, so its meaning is known only later.
    const auto bytes = WaveFixture()
                           .chunk("LIST", {1, 2, 3})  // odd length: padded to even
                           .chunk("data", WaveFixture::pcm16({5, -5}))
                           .fmt(1, 1, 8000, 16)
                           .bytes();
    auto sound = Sound::decode(bytes);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(samples_of(*sound), (std::vector<std::int16_t>{5, -5}));
}

TEST(SoundWav, ReadsAnOverstatedDataChunkAsFarAsWholeFramesGo) {
    auto body = WaveFixture::pcm16({1, 2, 3, 4, 5});
    // Nine bytes remain, and a stereo 16-bit frame takes four, so two frames (four samples) can be
    // read.
    body.pop_back();  // half a sample at the end
    const auto bytes = WaveFixture().fmt(1, 2, 8000, 16).chunk("data", body, 0xFFFFFFFFu).bytes();
    auto sound = Sound::decode(bytes);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(samples_of(*sound), (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(SoundWav, WidensEightBitSamples) {
    // Eight-bit WAV samples are unsigned with silence at 128, so each becomes (v - 128) * 256: 255
    // gives 32512 and 0 gives -32768.
    auto sound =
        Sound::decode(WaveFixture().fmt(1, 1, 8000, 8).chunk("data", {128, 255, 0}).bytes());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(samples_of(*sound), (std::vector<std::int16_t>{0, 127 * 256, -128 * 256}));
}

TEST(SoundWav, RejectsWhatItCannotPlay) {
    const auto data = WaveFixture::pcm16({1, 2, 3, 4});
    // "no whole frame" holds 2 bytes where a stereo frame needs 4, and "truncated fmt" has 4 of
    // the 16 bytes that fmt() writes.
    const struct {
        const char* name;
        std::vector<std::byte> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage",
         {std::byte{0x12}, std::byte{0x34}, std::byte{0x56}, std::byte{0x78}, std::byte{0x9a}}},
        {"header only", WaveFixture().bytes()},
        {"float samples", WaveFixture().fmt(3, 1, 8000, 32).chunk("data", data).bytes()},
        {"24-bit", WaveFixture().fmt(1, 1, 8000, 24).chunk("data", data).bytes()},
        {"three channels", WaveFixture().fmt(1, 3, 8000, 16).chunk("data", data).bytes()},
        {"rate far too low", WaveFixture().fmt(1, 1, 10, 16).chunk("data", data).bytes()},
        {"no data chunk", WaveFixture().fmt(1, 1, 8000, 16).bytes()},
        {"no fmt chunk", WaveFixture().chunk("data", data).bytes()},
        {"no whole frame", WaveFixture().fmt(1, 2, 8000, 16).chunk("data", {1, 0}).bytes()},
        {"truncated fmt", WaveFixture().chunk("fmt ", {1, 0, 1, 0}).chunk("data", data).bytes()},
    };
    for (const auto& c : cases) EXPECT_EQ(Sound::decode(c.bytes), nullptr) << c.name;
}

// A file that cannot be opened yields an empty vector rather than an error, so the caller's
// assertions are what catch it.
std::vector<std::byte> fixture(const std::string& name) {
    std::ifstream in(std::string(TARVENZA_SOURCE_DIR) + "/tests/platform/audio/fixtures/" + name,
                     std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return std::byte(c); });
    return bytes;
}

TEST(SoundOgg, DecodesMonoAndStereoVorbisFromMemory) {
    // Made with: sox -n -r 22050 -c 1 tone_mono.ogg synth 0.25 sine 440
    auto mono = Sound::decode(fixture("tone_mono.ogg"));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sample_rate(), 22050);
    // A quarter of a second at 22050 Hz is 5512.5 frames, of which 5512 are whole.
    EXPECT_EQ(mono->frames(), 5512u);
    // A 440 Hz sine at full scale: loud samples, not silence or noise of the wrong width.
    const auto peak = *std::max_element(mono->samples().begin(), mono->samples().end());
    // Vorbis is lossy, so the bound sits well under 32767 instead of asking for the exact peak.
    EXPECT_GT(peak, 20000);

    // Made with: sox -n -r 44100 -c 2 tone_stereo.ogg synth 0.1 sine 440 sine 660
    auto stereo = Sound::decode(fixture("tone_stereo.ogg"));
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->sample_rate(), 44100);
    EXPECT_EQ(stereo->frames(), 4410u);
}

TEST(SoundOgg, RejectsABrokenStream) {
    auto bytes = fixture("tone_mono.ogg");
    // The copies below take the first 200 bytes by iterator, which would run past the end of a
    // shorter or missing file.
    ASSERT_GT(bytes.size(), 200u);
    const std::vector<std::byte> head(bytes.begin(), bytes.begin() + 200);
    EXPECT_EQ(Sound::decode(head), nullptr);
    // The four bytes are the Ogg page marker: enough to recognise the format, with nothing behind
    // it to decode.
    const std::vector<std::byte> magic_only(bytes.begin(), bytes.begin() + 4);
    EXPECT_EQ(Sound::decode(magic_only), nullptr);
}

TEST(Sound, FromSamplesChecksItsShape) {
    EXPECT_NE(Sound::from_samples({1, 2}, 1, 44100), nullptr);
    EXPECT_EQ(Sound::from_samples({1, 2}, 3, 44100), nullptr);
    EXPECT_EQ(Sound::from_samples({1, 2}, 1, 0), nullptr);
    EXPECT_EQ(Sound::from_samples({}, 1, 44100), nullptr);
    // One sample cannot fill a stereo frame.
    EXPECT_EQ(Sound::from_samples({1}, 2, 44100), nullptr);
}

}  // namespace
}  // namespace tarvenza
