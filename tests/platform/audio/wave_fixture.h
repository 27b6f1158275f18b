/*
 * Chained calls append chunks to one byte buffer in call order, and bytes() puts the RIFF header
 * in front at the end. Sizes and field values go in as given, without checks, which lets a test
 * build malformed files as easily as good ones.
 */
#pragma once
// Builds small RIFF/WAVE files in memory, so each test shows the exact bytes it decodes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvenza::test {

// The chaining methods return a reference to the same object, so a chain begun on a temporary has
// to reach bytes(), which returns a copy, within the same expression.
class WaveFixture {
public:
    // claimed_size goes into the header even when it differs from the body's real length.
    WaveFixture& chunk(std::string_view tag, const std::vector<std::uint8_t>& body,
                       std::uint32_t claimed_size) {
        tag4(tag);
        u32(claimed_size);
        body_.insert(body_.end(), body.begin(), body.end());
        // RIFF chunks start at even offsets. The pad byte is not counted in the size field.
        if (body.size() % 2) body_.push_back(0);
        return *this;
    }
    WaveFixture& chunk(std::string_view tag, const std::vector<std::uint8_t>& body) {
        return chunk(tag, body, static_cast<std::uint32_t>(body.size()));
    }
    WaveFixture& fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t bits) {
        std::vector<std::uint8_t> b;
        put16(b, format);
        put16(b, channels);
        put32(b, rate);
        // Bytes per second: 44100 Hz, stereo, 16-bit gives 1411200 / 8 = 176400.
        put32(b, rate * channels * bits / 8);
        put16(b, static_cast<std::uint16_t>(channels * bits / 8));
        put16(b, bits);
        return chunk("fmt ", b);
    }
    static std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> b;
        // The cast keeps the two's complement bits, so -5 becomes 0xFFFB and is stored as FB FF.
        for (auto s : samples) put16(b, static_cast<std::uint16_t>(s));
        return b;
    }
    std::vector<std::byte> bytes() const {
        std::vector<std::byte> out;
        auto add = [&](std::uint8_t v) { out.push_back(std::byte{v}); };
        for (char c : std::string_view("RIFF")) add(static_cast<std::uint8_t>(c));
        // The RIFF size covers the WAVE tag and the chunks, but not the 8 bytes of "RIFF" and the
        // size itself.
        const auto size = static_cast<std::uint32_t>(body_.size() + 4);
        for (int i = 0; i < 4; ++i) add(static_cast<std::uint8_t>(size >> (8 * i)));
        for (char c : std::string_view("WAVE")) add(static_cast<std::uint8_t>(c));
        for (auto v : body_) add(v);
        return out;
    }

    // A whole mono or stereo 16-bit file in one call.
    static std::vector<std::byte> simple(std::uint16_t channels, std::uint32_t rate,
                                         const std::vector<std::int16_t>& samples) {
        return WaveFixture().fmt(1, channels, rate, 16).chunk("data", pcm16(samples)).bytes();
    }

private:
    // Low byte first, whatever the host's byte order.
    static void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
        put16(b, static_cast<std::uint16_t>(v));
        put16(b, static_cast<std::uint16_t>(v >> 16));
    }
    // The length is not checked: a tag must have exactly four characters, hence the trailing space
    // in "fmt ".
    void tag4(std::string_view tag) {
        for (char c : tag) body_.push_back(static_cast<std::uint8_t>(c));
    }
    void u32(std::uint32_t v) { put32(body_, v); }

    // Chunks only; the header waits for bytes(), when the total is known.
    std::vector<std::uint8_t> body_;
};

}  // namespace tarvenza::test
