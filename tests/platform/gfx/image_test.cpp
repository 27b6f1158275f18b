// Decoding pictures and the failure side of the texture cache (no GL needed for either).
#include "platform/gfx/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/image_prefetch.h"
#include "platform/gfx/texture_cache.h"
#include "platform/io/atomic_file.h"

namespace tarvenza {
namespace {

// Ends in a slash because the tests append a bare file name to it.
const std::string FIXTURES = std::string(TARVENZA_SOURCE_DIR) + "/tests/platform/gfx/fixtures/";

// The span only views the string's bytes, so the string must outlive it. A temporary passed inside
// a call, as the tests here do, lives until that whole expression is done.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Image, SvgIsRasterisedAtTheSizeAsked) {
    std::string error;
    // An empty size asks for the picture's own size, which the next checks expect to be 10 wide.
    const Image natural = Image::load(FIXTURES + "badge.svg", {}, error);
    ASSERT_FALSE(natural.empty()) << error;
    EXPECT_EQ(natural.width(), 10);
    const Image big = Image::load(FIXTURES + "badge.svg", {80, 80}, error);
    ASSERT_EQ(big.width(), 80);
    ASSERT_EQ(big.height(), 80);
    const Color centre = big.pixel(40, 40);
    // The tolerance of 0.02 is about five steps of an 8-bit channel, enough for rounding in the
    // rasteriser but not for a wrong colour.
    EXPECT_NEAR(centre.g, 0xc0 / 255.0, 0.02);
    EXPECT_EQ(big.pixel(0, 0).a, 0.0f) << "outside the circle stays clear";
}

// The marked pixels sit in opposite corners of a picture that is not square, so swapped rows,
// swapped axes or a mixed-up channel order would each move or recolour one of them.
TEST(Image, PngRoundTripKeepsPixelsAndRowOrder) {
    Image img(3, 2, {0, 0, 1, 1});
    img.set_pixel(0, 0, {1, 0, 0, 1});
    // Half alpha has no exact 8-bit value (127/255 is 0.498, 128/255 is 0.502), which is why it is
    // compared with a tolerance below while the full-strength colours are compared exactly.
    img.set_pixel(2, 1, {0, 1, 0, 0.5f});
    const std::string path = ::testing::TempDir() + "gfx_roundtrip.png";
    ASSERT_TRUE(img.save_png(path));
    std::string error;
    const Image back = Image::load(path, {}, error);
    ASSERT_EQ(back.width(), 3);
    EXPECT_EQ(back.pixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(back.pixel(1, 0), (Color{0, 0, 1, 1}));
    EXPECT_NEAR(back.pixel(2, 1).a, 0.5f, 0.01f);
    // With two rows, flipping sends row 0 to row 1, so the red pixel set at (0, 0) is looked for
    // at (0, 1).
    img.flip_vertically();
    EXPECT_EQ(img.pixel(0, 1), (Color{1, 0, 0, 1}));
}

// Red channel only, rows top first; alpha stays opaque.
struct HalvingCase {
    int width, height;
    std::vector<int> red;
    // Each side is halved rounding down but never below one: 5 gives 2, 3 gives 1 and 1 stays 1.
    int half_width, half_height;
    std::vector<int> half_red;
};

class ImageHalving : public ::testing::TestWithParam<HalvingCase> {};

// Pixels are four bytes each with red first and alpha last, so index i * 4 is red and i * 4 + 3 is
// alpha. The red list must hold width * height values, since the loop reads that many.
TEST_P(ImageHalving, EachPixelIsTheMeanOfTheBlockItCovers) {
    const HalvingCase& c = GetParam();
    Image img(c.width, c.height, {0, 0, 0, 1});
    for (int i = 0; i < c.width * c.height; ++i)
        img.pixels()[i * 4] = static_cast<std::uint8_t>(c.red[i]);
    Image half = img;
    half.halve();
    ASSERT_EQ(half.width(), c.half_width);
    ASSERT_EQ(half.height(), c.half_height);
    for (int i = 0; i < c.half_width * c.half_height; ++i) {
        EXPECT_EQ(half.pixels()[i * 4], c.half_red[i]) << "pixel " << i;
        // The mean of opaque pixels must still be 255; a sum divided by the wrong block size would
        // show here too.
        EXPECT_EQ(half.pixels()[i * 4 + 3], 255);
    }
}

// In the first case the left block is (0 + 100 + 100 + 200) / 4 = 100 and the right one (200 + 200
// + 40 + 40) / 4 = 120. For odd sides the divisor grows with the block: 3x3 gives 90 / 9 = 10, and
// the 1x5 column gives (10 + 20) / 2 = 15, then (30 + 60 + 90) / 3 = 60.
INSTANTIATE_TEST_SUITE_P(
    Image, ImageHalving,
    ::testing::Values(
        // Even: plain 2x2 blocks.
        HalvingCase{4, 2, {0, 100, 200, 200, 100, 200, 40, 40}, 2, 1, {100, 120}},
        // In place: the second row of results reads past the first's.
        HalvingCase{4,
                    4,
                    {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150},
                    2,
                    2,
                    {25, 45, 105, 125}},
        // Odd: the last column and row fold into the block beside them.
        HalvingCase{3, 3, {90, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, {10}},
        HalvingCase{1, 5, {10, 20, 30, 60, 90}, 1, 2, {15, 60}},
        // The last level stays one pixel.
        HalvingCase{1, 1, {77}, 1, 1, {77}}));

TEST(Image, OpaqueOnlyWhenEveryPixelCovers) {
    Image img(3, 2, {0.2f, 0.4f, 0.6f, 1});
    EXPECT_TRUE(img.opaque());
    // Only the last pixel changes, so the scan has to reach the end. An alpha of 0.99 is about 252
    // of 255, which is already not opaque.
    img.set_pixel(2, 1, {0.2f, 0.4f, 0.6f, 0.99f});
    EXPECT_FALSE(img.opaque());
}

// The middle pixel tells rounding from truncation: 7 * 128 / 255 is 3.51 and must become 4, while
// 100 * 128 / 255 is 50.2 and becomes 50. Alpha itself is left alone, and zero alpha clears the
// colour.
TEST(Image, PremultiplyScalesColoursByAlphaAndRounds) {
    Image img(3, 1);
    const std::uint8_t straight[] = {255, 100, 7, 255, /**/ 255, 100, 7, 128, /**/ 255, 100, 7, 0};
    std::copy(std::begin(straight), std::end(straight), img.pixels().begin());
    img.premultiply();
    const std::vector<int> want = {255, 100, 7, 255, /**/ 128, 50, 4, 128, /**/ 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int>(img.pixels().begin(), img.pixels().end()), want);
}

TEST(Image, UndecodableBytesGiveAnEmptyImageAndAReason) {
    std::string error;
    EXPECT_TRUE(Image::decode(bytes_of("garbage bytes"), {}, error).empty());
    EXPECT_FALSE(error.empty());
    // Cleared so that the reason checked next must come from the second call and not be left over
    // from the first.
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
        // A new cache for each case, so a failure remembered from one cannot silence the report
        // expected from the next.
        TextureCache cache;
        auto load = [&] {
            return c.from_memory
                       ? cache.load_texture_from_memory(bytes_of("\x89PNG broken"), c.source)
                       : cache.load_texture(c.source);
        };
        ::testing::internal::CaptureStdout();
        // The first call fails and reports; the two after it must still return null but add no
        // line to the captured output.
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

namespace tarvenza {
namespace {

// Binary mode keeps the bytes exactly as stored, which matters because the prefetch compares them.
// A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The first screen's pictures decoded ahead: each is handed over once, and only for the bytes
// it was decoded from, so a file a pack replaced is never shown as the original.
TEST(ImagePrefetch, HandsOverAPictureOnceAndOnlyForItsOwnBytes) {
    const std::string dir = ::testing::TempDir() + "gfx_prefetch/";
    std::filesystem::create_directories(dir);
    // Both pictures have the same size and differ only in colour, so the pixel checks show which
    // one was handed over.
    Image red(4, 2, {1, 0, 0, 1});
    Image blue(4, 2, {0, 0, 1, 1});
    ASSERT_TRUE(red.save_png(dir + "red.png"));
    ASSERT_TRUE(blue.save_png(dir + "blue.png"));
    const std::vector<std::uint8_t> red_bytes = file_bytes(dir + "red.png");
    const std::vector<std::uint8_t> blue_bytes = file_bytes(dir + "blue.png");

    // The files must be on disk before this is built. The missing name sits in the middle of the
    // list to show that it does not stop the one after it.
    ImagePrefetch prefetch(dir, {"red.png", "missing.png", "blue.png"});
    // A refused request must not use the picture up: the same name is taken successfully below
    // with the right bytes.
    EXPECT_TRUE(prefetch.take("red.png", blue_bytes).empty()) << "other bytes than decoded";
    EXPECT_TRUE(prefetch.take("missing.png", {}).empty());
    const Image taken = prefetch.take("red.png", red_bytes);
    ASSERT_EQ(taken.width(), 4);
    EXPECT_EQ(taken.pixel(3, 1), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(prefetch.take("red.png", red_bytes).empty()) << "handed over once";
    EXPECT_EQ(prefetch.take("blue.png", blue_bytes).pixel(0, 0), (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace tarvenza
