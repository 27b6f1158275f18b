#pragma once
// The little Markdown the legal texts are written in, line by line: "## " a heading after an
// empty line, "# " a title, "- " a bullet, anything else the line as it stands. Nothing else is
// markup: brackets, stars and underscores stay in the text as typed.
#include <string>
#include <string_view>
#include <vector>

namespace tarvenza {

enum class RichStyle { Body, Heading, Title };

struct RichLine {
    RichStyle style = RichStyle::Body;
    std::string text;
    bool operator==(const RichLine&) const = default;
};

class Markdown {
public:
    static constexpr std::string_view BULLET = "  \u2022 ";

    static std::vector<RichLine> parse(std::string_view text);
};

}  // namespace tarvenza
