// Measuring, wrapping and rasterising text with accents (no GL needed: atlases upload lazily).
#include <gtest/gtest.h>

#include <numeric>

#include "platform/gfx/font.h"
#include "platform/gfx/glyph_atlas.h"
#include "platform/gfx/utf8.h"

namespace tarvenza {
namespace {

const std::string FONT = std::string(TARVENZA_SOURCE_DIR) + "/assets/fonts/Fredoka.ttf";

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = Font::open(FONT);
        ASSERT_NE(font_, nullptr);
    }
    std::unique_ptr<Font> font_;
    TextStyle style_{.size = 28, .embolden = 0.3f};
};

TEST(Utf8, DecodesAccentsAndReplacesMalformedBytes) {
    const std::string_view text = "Aç€😀\xff\xc3";
    std::size_t pos = 0;
    const char32_t expected[] = {U'A', U'ç', U'€', U'😀', U'\uFFFD', U'\uFFFD'};
    for (const char32_t cp : expected) {
        ASSERT_LT(pos, text.size());
        EXPECT_EQ(next_code_point(text, pos), cp);
    }
    EXPECT_EQ(pos, text.size()) << "a cut-off sequence never reads past the end";
}

TEST_F(TextTest, AccentedCapitalsCarryTheirMarksAboveTheLetter) {
    GlyphAtlas& atlas = font_->atlas(style_);
    const char32_t pairs[][2] = {
        {U'A', U'Á'}, {U'E', U'É'}, {U'N', U'Ñ'}, {U'O', U'Ô'}, {U'A', U'Ã'}};
    for (const auto& [plain, accented] : pairs) {
        const Glyph a = atlas.glyph(plain), b = atlas.glyph(accented);
        EXPECT_LT(b.offset.y, a.offset.y - 2) << "the accent rises above the capital";
        EXPECT_GT(b.h, a.h);
    }
    // The cedilla hangs below the baseline, where a plain c ends at it.
    const Glyph c = atlas.glyph(U'c'), cedilla = atlas.glyph(U'ç');
    EXPECT_GT(cedilla.offset.y + cedilla.h, c.offset.y + c.h + 2);
}

TEST_F(TextTest, MeasureIsTheSumOfItsLinesAndGrowsWithEmboldening) {
    const std::string_view line = "Piloto — Défi, Ação, Año";
    const Vec2 one = font_->measure(line, style_);
    EXPECT_GT(one.x, 200);
    EXPECT_DOUBLE_EQ(one.y, font_->line_height(style_));
    const Vec2 two = font_->measure("Piloto — Défi, Ação, Año\n¿Œuvre?", style_);
    EXPECT_DOUBLE_EQ(two.x, one.x);
    EXPECT_DOUBLE_EQ(two.y, 2 * font_->line_height(style_));
    TextStyle bold = style_;
    bold.embolden = 0.75f;
    EXPECT_GT(font_->measure(line, bold).x, one.x);
    EXPECT_EQ(font_->measure("", style_).x, 0.0);
}

TEST_F(TextTest, WrappedLinesFitAndKeepEveryWord) {
    const std::string text = "Piloto — Défi, Ação, Año, ¿Cómo está? ¡Olé! Œuvre à côté";
    const double width = font_->line_width("Piloto — Défi,", style_) + 1;
    const auto lines = font_->wrap(text, style_, width);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Piloto — Défi,");
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(font_->line_width(l, style_), width) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextTest, WrapKeepsLineBreaksAndCutsWordsTooLongForTheWidth) {
    const auto kept = font_->wrap("Ação\n\nAño", style_, 1000);
    EXPECT_EQ(kept, (std::vector<std::string>{"Ação", "", "Año"}));
    const double narrow = font_->line_width("Ação", style_);
    const auto cut = font_->wrap("AçãoAçãoAção", style_, narrow + 0.5);
    EXPECT_EQ(cut, (std::vector<std::string>{"Ação", "Ação", "Ação"}))
        << "cut between characters, never inside one";
}

TEST_F(TextTest, EmboldeningThickensAndTheOutlineSurroundsTheFill) {
    auto ink = [](GlyphAtlas& atlas, char32_t cp, int channel) {
        const Glyph g = atlas.glyph(cp);
        double sum = 0;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                sum += atlas.image()
                           .pixels()[((g.y + y) * atlas.image().width() + g.x + x) * 4 + channel];
        return sum;
    };
    GlyphAtlas& thin = font_->atlas({.size = 40, .embolden = 0.0f});
    GlyphAtlas& bold = font_->atlas({.size = 40, .embolden = 0.75f});
    GlyphAtlas& outlined = font_->atlas({.size = 40, .embolden = 0.75f, .outline = 6});
    EXPECT_GT(ink(bold, U'é', 0), ink(thin, U'é', 0) * 1.1);
    EXPECT_NEAR(ink(outlined, U'é', 0), ink(bold, U'é', 0), ink(bold, U'é', 0) * 0.01)
        << "the outline does not change the fill";
    EXPECT_GT(ink(outlined, U'é', 1), ink(outlined, U'é', 0) * 1.5);
    const Glyph g = outlined.glyph(U'é');
    const Glyph b = bold.glyph(U'é');
    EXPECT_NEAR(g.w, b.w + 12, 2) << "six pixels of outline on each side";
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const auto* p =
                &outlined.image().pixels()[((g.y + y) * outlined.image().width() + g.x + x) * 4];
            ASSERT_GE(p[1], p[0]) << "the outline covers the fill everywhere";
        }
}

TEST(Font, AFileThatIsNotAFontGivesNothing) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Font::open(std::string(TARVENZA_SOURCE_DIR) +
                         "/tests/platform/gfx/fixtures/not_a_picture.png"),
              nullptr);
    EXPECT_EQ(Font::open("/no/such/font.ttf"), nullptr);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
}

}  // namespace
}  // namespace tarvenza
