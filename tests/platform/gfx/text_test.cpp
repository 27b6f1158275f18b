// Measuring, wrapping and rasterising text with accents (no GL needed: atlases upload lazily).
#include <gtest/gtest.h>

#include <numeric>
#include <string_view>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/glyph_atlas.h"
#include "platform/gfx/utf8.h"

namespace tarvenza {
namespace {

// The path starts at the source directory rather than the working one, so the typeface is found
// wherever the tests are started.
const std::string FONT = std::string(TARVENZA_SOURCE_DIR) + "/assets/fonts/Fredoka.ttf";
// A system path, not one in the source tree: on a machine without this file the SymbolTextTest
// cases stop in SetUp, at the add_fallback assertion.
const std::string SYMBOL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Drawn by the symbol face only, and by neither face.
constexpr std::string_view SYMBOLS = "★✓✗☐☑➜⚠";
constexpr std::string_view NOWHERE = "🔒\U0010FFFD";

// One decoded character with the bytes it came from, kept for failure messages. The text is a view
// into the string that was split, so that string has to outlive the list.
struct Character {
    char32_t code_point;
    std::string_view text;
};

// Splits UTF-8 by letting next_code_point move pos past each character; the bytes between start
// and pos are that character's text. "Aç" gives two entries, A with one byte and ç with two.
std::vector<Character> characters(std::string_view text) {
    std::vector<Character> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(text, pos);
        out.push_back({cp, text.substr(start, pos - start)});
    }
    return out;
}

// The sum of one channel over a glyph's cell: red is the fill, green the outline.
double ink(GlyphAtlas& atlas, char32_t cp, int channel) {
    // The glyph is asked for before the picture is read, since a new glyph may be drawn into the
    // sheet and make it grow. A row is as wide as the whole sheet, so the cell's own x and y are
    // added to reach it, four bytes a pixel. An empty cell sums to 0.
    const Glyph g = atlas.glyph(cp);
    double sum = 0;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            sum +=
                atlas.image().pixels()[((g.y + y) * atlas.image().width() + g.x + x) * 4 + channel];
    return sum;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = Font::open(FONT);
        ASSERT_NE(font_, nullptr);
    }
    std::unique_ptr<Font> font_;
    TextStyle style_{.size = 28, .embolden = 0.3f};
};

// Holds one typeface twice, font_ alone and symbols_ with a fallback, so a test can ask both for
// the same character and put any difference down to the fallback.
class SymbolTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        symbols_ = Font::open(FONT);
        ASSERT_NE(symbols_, nullptr);
        ASSERT_TRUE(symbols_->add_fallback(SYMBOL_FONT));
    }
    std::unique_ptr<Font> symbols_;  // the same face with the symbol face behind it
};

// The text is 12 bytes: 1, 2, 3 and 4 for the valid characters, then two malformed ones. 0xff can
// start no sequence and 0xc3 lacks its second byte; each costs one byte and yields U+FFFD, so
// decoding goes on after an error.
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
    // y grows downwards, so a higher top is a smaller offset.y. The margin of 2 pixels keeps a
    // rounding difference from passing as an accent.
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
    // The second line is the shorter one, so the width stays that of the first: a text is as wide
    // as its widest line and as tall as its lines together.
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
    // Joining the lines with single spaces must rebuild the text, so a break may swallow the space
    // it falls on but no other character.
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(font_->line_width(l, style_), width) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextTest, WrapKeepsLineBreaksAndCutsWordsTooLongForTheWidth) {
    // At 1000 pixels nothing has to wrap, so the three entries come from the two line breaks
    // alone, the empty line included.
    const auto kept = font_->wrap("Ação\n\nAño", style_, 1000);
    EXPECT_EQ(kept, (std::vector<std::string>{"Ação", "", "Año"}));
    // Half a pixel of slack leaves room for four characters but not a fifth. Ação is four
    // characters in six bytes, so a cut counted in bytes would show here.
    const double narrow = font_->line_width("Ação", style_);
    const auto cut = font_->wrap("AçãoAçãoAção", style_, narrow + 0.5);
    EXPECT_EQ(cut, (std::vector<std::string>{"Ação", "Ação", "Ação"}))
        << "cut between characters, never inside one";
}

TEST_F(TextTest, EmboldeningThickensAndTheOutlineSurroundsTheFill) {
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

// Every size and outline of a typeface packs into one sheet, so a screen's labels draw from
// one texture; one variant's cells must never land on another's.
TEST_F(TextTest, EveryVariantSharesOneSheetWithoutOverlappingCells) {
    const TextStyle variants[] = {{.size = 18},
                                  {.size = 40, .embolden = 0.75f},
                                  {.size = 40, .embolden = 0.75f, .outline = 6},
                                  {.size = 64, .outline = 3}};
    struct Cell {
        Glyph glyph;
        const GlyphAtlas* atlas;
    };
    // Thirteen characters in four variants make 52 cells, and the loops below compare each of the
    // 1326 pairs once.
    std::vector<Cell> cells;
    for (const TextStyle& style : variants) {
        GlyphAtlas& atlas = font_->atlas(style);
        EXPECT_EQ(&atlas.image(), &font_->atlas(variants[0]).image());
        for (const char32_t cp : std::u32string_view(U"Wgé0123456789"))
            cells.push_back({atlas.glyph(cp), &atlas});
    }
    // Cells are half-open rectangles: one that ends at x 20 and one that starts at x 20 touch
    // without overlapping, so neighbours may be packed edge to edge.
    const auto overlap = [](const Glyph& a, const Glyph& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            ASSERT_FALSE(overlap(cells[i].glyph, cells[j].glyph)) << i << " and " << j;
    // The sheet grew while the big variants arrived; the first cells kept their ink.
    EXPECT_GT(ink(font_->atlas(variants[0]), U'W', 0), 0.0);
}

TEST_F(SymbolTextTest, SymbolsTheMainFaceLacksComeFromTheFallback) {
    GlyphAtlas& plain = font_->atlas(style_);
    GlyphAtlas& backed = symbols_->atlas(style_);
    for (const auto& [cp, text] : characters(SYMBOLS)) {
        // If the main face had the symbol, the checks on the backed atlas would pass without the
        // fallback being used at all.
        EXPECT_EQ(plain.glyph(cp).advance, 0.0) << text << " is not in the main face";
        EXPECT_GT(backed.glyph(cp).advance, style_.size * 0.4) << text;
        // A fully covered pixel counts 255, so the cell needs the ink of more than twenty; a glyph
        // with an advance but a blank cell fails here.
        EXPECT_GT(ink(backed, cp, 0), 20 * 255.0) << text << " has ink";
    }
    // The faces' ascents differ: each glyph is placed by its own, so the box stands on the
    // letters' baseline as the flat-bottomed H does.
    GlyphAtlas& thin = symbols_->atlas({.size = 28, .embolden = 0.0f});
    for (const char32_t cp : {U'☐', U'H'}) {
        const Glyph g = thin.glyph(cp);
        EXPECT_NEAR(g.offset.y + g.h, 0.0, 1.0) << static_cast<int>(cp);
    }
    for (const auto& [cp, text] : characters("Ação7")) {
        const Glyph a = plain.glyph(cp), b = backed.glyph(cp);
        // The cell's x and y are left out: its place in a sheet tells nothing about the face it
        // came from.
        EXPECT_EQ(std::tie(a.w, a.h, a.advance), std::tie(b.w, b.h, b.advance))
            << text << " still comes from the main face";
    }
    EXPECT_EQ(backed.line_height(), plain.line_height()) << "the main face sets the lines";
    EXPECT_EQ(backed.ascent(), plain.ascent());
}

TEST_F(SymbolTextTest, MeasuringAndWrappingCountTheSymbols) {
    const std::string_view mixed = "Pista ★★ ✓ Feito ✗ Falhou ☐ ☑ ➜ Seguinte ⚠";
    double symbols = 0;
    // The same eight symbols as in the mixed text, the star twice. The main face alone gives them
    // no advance, so its measure covers just the letters and spaces, and adding these advances
    // must reach the width measured with the fallback.
    for (const auto& [cp, text] : characters("★★✓✗☐☑➜⚠"))
        symbols += symbols_->atlas(style_).glyph(cp).advance;
    EXPECT_NEAR(symbols_->measure(mixed, style_).x, font_->measure(mixed, style_).x + symbols, 1.0);

    const double width = symbols_->line_width("★★★ ✓", style_) + 1;
    const auto lines = symbols_->wrap("★★★ ✓ ☑☑ ➜ ⚠⚠⚠ ✗", style_, width);
    EXPECT_EQ(lines, (std::vector<std::string>{"★★★ ✓", "☑☑ ➜", "⚠⚠⚠ ✗"}));
    for (const auto& line : lines) EXPECT_LE(symbols_->line_width(line, style_), width) << line;
}

TEST_F(SymbolTextTest, SymbolsAreEmboldenedAndOutlinedLikeLetters) {
    GlyphAtlas& thin = symbols_->atlas({.size = 40, .embolden = 0.0f});
    GlyphAtlas& bold = symbols_->atlas({.size = 40, .embolden = 0.75f});
    GlyphAtlas& outlined = symbols_->atlas({.size = 40, .embolden = 0.75f, .outline = 6});
    for (const auto& [cp, text] : characters("★✓➜")) {
        EXPECT_GT(ink(bold, cp, 0), ink(thin, cp, 0) * 1.1) << text;
        EXPECT_GT(bold.glyph(cp).advance, thin.glyph(cp).advance) << text;
        EXPECT_NEAR(ink(outlined, cp, 0), ink(bold, cp, 0), ink(bold, cp, 0) * 0.01) << text;
        EXPECT_NEAR(outlined.glyph(cp).w, bold.glyph(cp).w + 12, 2) << text;
    }
}

// Both typefaces are tried because the fallback adds a second place to look: a character missing
// there too must end up like one the main face alone lacks.
TEST_F(SymbolTextTest, ACharacterNoFaceHasTakesNoRoom) {
    for (Font* font : {font_.get(), symbols_.get()}) {
        GlyphAtlas& atlas = font->atlas(style_);
        for (const auto& [cp, text] : characters(NOWHERE)) {
            const Glyph g = atlas.glyph(cp);
            EXPECT_EQ(g.w * g.h, 0) << text;
            EXPECT_EQ(g.advance, 0.0) << text;
            const std::string between = "A" + std::string(text) + "B";
            EXPECT_DOUBLE_EQ(font->line_width(between, style_),
                             font->line_width("A", style_) + font->line_width("B", style_));
        }
    }
}

// Each of the four refusals, two by open and two by add_fallback, must print exactly one line,
// which the newline count at the end checks. The successful open in between falls inside the
// capture too, so it has to stay silent.
TEST(Font, AFileThatIsNotAFontGivesNothing) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Font::open(std::string(TARVENZA_SOURCE_DIR) +
                         "/tests/platform/gfx/fixtures/not_a_picture.png"),
              nullptr);
    EXPECT_EQ(Font::open("/no/such/font.ttf"), nullptr);
    // Nor as a fallback, and the typeface stays as it was.
    const auto font = Font::open(FONT);
    ASSERT_NE(font, nullptr);
    // Measured before the failed fallbacks; the same width and a still missing star afterwards
    // show that neither attempt left anything behind.
    const double width = font->line_width("Ação", {});
    EXPECT_FALSE(font->add_fallback(std::string(TARVENZA_SOURCE_DIR) +
                                    "/tests/platform/gfx/fixtures/not_a_picture.png"));
    EXPECT_FALSE(font->add_fallback("/no/such/font.ttf"));
    EXPECT_EQ(font->line_width("Ação", {}), width);
    EXPECT_EQ(font->atlas({}).glyph(U'★').advance, 0.0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << out;
}

}  // namespace
}  // namespace tarvenza
