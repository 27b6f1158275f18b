/*
 * Fits a text to whatever width its cell is laid out at, showing it through one child label. The
 * whole name stays stored, and arrange cuts afresh from it whenever the width differs from the
 * last one cut for, so a cell that widens gets its letters back.
 */
#include "ui/screens/name_cell.h"

#include <algorithm>
#include <memory>

#include "platform/gfx/font.h"
#include "ui/kit/label.h"

namespace tarvenza {

namespace {

// The start of the last UTF-8 character of a non-empty text.
std::size_t last_char(std::string_view text) {
    // Steps back over continuation bytes (binary 10xxxxxx): "aé" is 61 C3 A9, so it starts at 2,
    // passes A9 and stops at 1. An empty text would wrap this index round.
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

NameCell::NameCell(Font& font, std::string name, TextStyle style, Color col)
    : font_(font), name_(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    auto label = std::make_unique<Label>(font, name_, style, col);
    label->set_mouse_filter(MouseFilter::Ignore);
    label_ = &add(std::move(label));
}

const std::string& NameCell::shown() const { return label_->text(); }

std::string NameCell::fitted(Font& font, std::string_view name, const TextStyle& style,
                             double width) {
    if (font.line_width(name, style) <= width) return std::string(name);
    std::string_view kept = name;
    std::string cut;
    while (!kept.empty()) {
        kept = kept.substr(0, last_char(kept));
        // No space left hanging before the ellipsis.
        while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
        cut.assign(kept);
        cut += ELLIPSIS;
        if (font.line_width(cut, style) <= width) return cut;
    }
    // Reached when not even the bare ellipsis fits; it is returned all the same.
    return std::string(ELLIPSIS);
}

Vec2 NameCell::content_minimum() const { return {0.0, children_minimum().y}; }

void NameCell::arrange() {
    // Cut again only when the column changes width: a steady frame measures nothing.
    if (size().x != fitted_to_) {
        fitted_to_ = size().x;
        label_->set_text(fitted(font_, name_, label_->style(), size().x));
    }
    const Vec2 m = label_->minimum_size();
    label_->set_rect({0.0, (size().y - m.y) * 0.5, std::min(m.x, size().x), m.y});
}

}  // namespace tarvenza
