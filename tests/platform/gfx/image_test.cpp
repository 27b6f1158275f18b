// Decoding pictures and the failure side of the texture cache (no GL needed for either).
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/image.h"
#include "platform/gfx/texture_cache.h"
#include "platform/io/atomic_file.h"

namespace tarvenza {
namespace {

const std::string FIXTURES = std::string(TARVENZA_SOURCE_DIR) + "/tests/platform/gfx/fixtures/";

std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Image, SvgIsRasterisedAtTheSizeAsked) {
    std::string error;
    const Image natural = Image::load(FIXTURES + "badge.svg", {}, error);
    ASSERT_FALSE(natural.empty()) << error;
    EXPECT_EQ(natural.width(), 10);
    const Image big = Image::load(FIXTURES + "badge.svg", {80, 80}, error);
    ASSERT_EQ(big.width(), 80);
    ASSERT_EQ(big.height(), 80);
    const Color centre = big.pixel(40, 40);
    EXPECT_NEAR(centre.g, 0xc0 / 255.0, 0.02);
    EXPECT_EQ(big.pixel(0, 0).a, 0.0f) << "outside the circle stays clear";
}

TEST(Image, PngRoundTripKeepsPixelsAndRowOrder) {
    Image img(3, 2, {0, 0, 1, 1});
    img.set_pixel(0, 0, {1, 0, 0, 1});
    img.set_pixel(2, 1, {0, 1, 0, 0.5f});
    const std::string path = ::testing::TempDir() + "gfx_roundtrip.png";
    ASSERT_TRUE(img.save_png(path));
    std::string error;
    const Image back = Image::load(path, {}, error);
    ASSERT_EQ(back.width(), 3);
    EXPECT_EQ(back.pixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(back.pixel(1, 0), (Color{0, 0, 1, 1}));
    EXPECT_NEAR(back.pixel(2, 1).a, 0.5f, 0.01f);
    img.flip_vertically();
    EXPECT_EQ(img.pixel(0, 1), (Color{1, 0, 0, 1}));
}

TEST(Image, UndecodableBytesGiveAnEmptyImageAndAReason) {
    std::string error;
    EXPECT_TRUE(Image::decode(bytes_of("garbage bytes"), {}, error).empty());
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_TRUE(Image::decode({}, {}, error).empty());
    EXPECT_FALSE(error.empty());
}

struct FailureCase {
    const char* name;
    bool from_memory;
    std::string source;
};

TEST(TextureCache, AFailedPictureIsReportedOnceAndThenGivesNothingSilently) {
    const FailureCase cases[] = {
        {"missing file", false, FIXTURES + "no_such_picture.png"},
        {"not a picture", false, FIXTURES + "not_a_picture.png"},
        {"bad bytes", true, "pack/maps/broken.webp"},
    };
    for (const FailureCase& c : cases) {
        TextureCache cache;
        auto load = [&] {
            return c.from_memory ? cache.load_texture_from_memory(bytes_of("\x89PNG broken"), c.source)
                                 : cache.load_texture(c.source);
        };
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(load(), nullptr) << c.name;
        EXPECT_EQ(load(), nullptr) << c.name;
        EXPECT_EQ(load(), nullptr) << c.name;
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
        EXPECT_TRUE(out.starts_with("GFX ")) << out;
        EXPECT_NE(out.find(c.source), std::string::npos) << "the line names the picture";
    }
}

}  // namespace
}  // namespace tarvenza
