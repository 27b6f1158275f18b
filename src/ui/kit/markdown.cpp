/*
 * Cuts the text at newlines and turns each line into a styled one by its prefix, which is dropped.
 */
#include "ui/kit/markdown.h"

namespace tarvenza {

std::vector<RichLine> Markdown::parse(std::string_view text) {
    std::vector<RichLine> lines;
    // With `<=`, empty text still yields one empty body line, and a text ending in a newline
    // yields a last empty one.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        // Lines ending in "\r\n" would otherwise keep the '\r' in their text.
        if (line.ends_with('\r')) line.remove_suffix(1);
        start = end + 1;
        // "## " before "# ": a heading is not a title with a hash in front.
        if (line.starts_with("## ")) {
            lines.push_back({});
            lines.push_back({RichStyle::Heading, std::string(line.substr(3))});
        } else if (line.starts_with("# ")) {
            lines.push_back({RichStyle::Title, std::string(line.substr(2))});
        } else if (line.starts_with("- ")) {
            lines.push_back({RichStyle::Body, std::string(BULLET) + std::string(line.substr(2))});
        } else {
            lines.push_back({RichStyle::Body, std::string(line)});
        }
        if (end == text.size()) break;
    }
    return lines;
}

}  // namespace tarvenza
