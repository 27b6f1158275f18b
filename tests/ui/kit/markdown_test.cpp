// The legal texts' Markdown: four kinds of line, nothing else read as markup.
#include "ui/kit/markdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvenza {
namespace {

// Feeds short Markdown texts to Markdown::parse and compares the whole list of styled lines it
// returns, so a missing, extra or reordered line fails as well as a wrong style. Each case holds
// its input beside the expected lines, and its name is printed when they differ.
struct MarkdownCase {
    const char* name;
    const char* text;
    std::vector<RichLine> want;
};

class MarkdownParse : public ::testing::TestWithParam<MarkdownCase> {};

TEST_P(MarkdownParse, GivesOneStyledLinePerLine) {
    EXPECT_EQ(Markdown::parse(GetParam().text), GetParam().want) << GetParam().name;
}

using S = RichStyle;
// A heading brings an empty body line of its own before it. In the Windows-endings case the
// source's blank line comes out as well, so two empty lines stand before "H", and no carriage
// return may remain in any text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownParse,
    ::testing::Values(
        MarkdownCase{"title", "# Terms", {{S::Title, "Terms"}}},
        MarkdownCase{
            "heading after an empty line", "## 1. Data", {{S::Body, ""}, {S::Heading, "1. Data"}}},
        MarkdownCase{"bullet", "- coins", {{S::Body, "  \u2022 coins"}}},
        MarkdownCase{"three hashes stay", "### Deep", {{S::Body, "### Deep"}}},
        MarkdownCase{"a hash without a space stays", "#hashtag", {{S::Body, "#hashtag"}}},
        MarkdownCase{"a dash without a space stays", "-5 coins", {{S::Body, "-5 coins"}}},
        MarkdownCase{"other markup stays literal",
                     "**bold** [b]x[/b] _i_ [url]",
                     {{S::Body, "**bold** [b]x[/b] _i_ [url]"}}},
        MarkdownCase{"only at the start of a line", "see # this", {{S::Body, "see # this"}}},
        MarkdownCase{"several lines, Windows endings",
                     "# T\r\nplain\r\n- a\r\n\r\n## H",
                     {{S::Title, "T"},
                      {S::Body, "plain"},
                      {S::Body, "  \u2022 a"},
                      {S::Body, ""},
                      {S::Body, ""},
                      {S::Heading, "H"}}},
        MarkdownCase{"empty text", "", {{S::Body, ""}}}));

}  // namespace
}  // namespace tarvenza
