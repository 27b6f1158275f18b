/*
 * Builds a pack's card once, in the constructor, from its manifest entry: a tinted picture, then a
 * centred column with the badge, name, size and download button. The entry is only read here; the
 * id copied from it names the card and tells the button which pack it serves.
 */
#include "ui/screens/pack_card.h"

#include <cmath>
#include <memory>

#include "content/content.h"
#include "packs/manifest_entry.h"
#include "ui/kit/box_container.h"
#include "ui/kit/label.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/cover_picture.h"
#include "ui/screens/download_button.h"
#include "ui/screens/main.h"

namespace tarvenza {

namespace {

constexpr double PADDING = 12.0;
constexpr double NAME_SIZE = 34.0;
constexpr double SIZE_SIZE = 24.0;
constexpr double BADGE_SIZE = 22.0;

}  // namespace

PackCard::PackCard(Main& main, RemoteContent& remote, const Json& entry, double width) {
    const UIContext& ui = main.ui();
    const std::string id = ManifestEntry::id(entry);
    set_name(id);
    set_min_size({width, 0.0});
    auto& picture = add(std::make_unique<CoverPicture>(ui.content.tex(PICTURE)));
    // The tint goes on the picture alone, a sibling of the column, so the white text keeps its
    // full brightness.
    picture.set_modulate(PICTURE_TINT);

    auto column = std::make_unique<BoxContainer>(Axis::Column, 14.0);
    column->set_align(Align::Center);
    column->set_cross_align(Align::Center);
    column->set_mouse_filter(MouseFilter::Ignore);

    auto badge = std::make_unique<Panel>(UI::box(UI::RED, 12.0, 2.0, UI::WHITE),
                                         Margins{14.0, 4.0, 14.0, 4.0});
    badge->set_name(std::string(BADGE));
    badge->set_mouse_filter(MouseFilter::Ignore);
    badge->add(UI::label(ui, "NEW_BADGE", {.size = BADGE_SIZE}));
    column->add(std::move(badge));

    // Takes the padding and the frame's border off both sides, so that a long name wraps inside
    // the card.
    const double text_width = width - 2 * (PADDING + BORDER);
    const auto text = [&](std::string s, double size, Color col) {
        auto label = std::make_unique<Label>(ui.font, std::move(s), UI::font_bold(size, 4.0), col);
        label->set_align(TextAlign::Center);
        label->set_wrap_width(text_width);
        label->set_mouse_filter(MouseFilter::Ignore);
        return label;
    };
    column->add(text(UIText::upper(DownloadButton::pack_name(ui, entry)), NAME_SIZE, UI::WHITE));
    column->add(text(megabytes(ManifestEntry::size(entry)), SIZE_SIZE, UI::WHITE))
        .set_name(std::string(SIZE));
    column->add(std::make_unique<DownloadButton>(main, remote, id, BUTTON_SIZE));
    add(std::move(column));
}

std::string PackCard::megabytes(std::int64_t bytes) {
    // Tenths counted in whole numbers: the decimal point is the same in every language.
    const auto tenths = static_cast<std::int64_t>(
        std::llround(static_cast<double>(bytes) * 10.0 / ManifestEntry::MIB));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

}  // namespace tarvenza
