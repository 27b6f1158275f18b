/*
 * Builds a narrow column from a manifest entry, the pack's name over its download button, all in
 * the constructor. The id read from the entry both names the chip and tells the button which pack
 * to serve.
 */
#include "ui/screens/pack_chip.h"

#include <memory>
#include <string>

#include "packs/manifest_entry.h"
#include "ui/kit/label.h"
#include "ui/kit/ui.h"
#include "ui/screens/download_button.h"
#include "ui/screens/main.h"

namespace tarvenza {

PackChip::PackChip(Main& main, RemoteContent& remote, const Json& entry)
    : BoxContainer(Axis::Column, 4.0) {
    const UIContext& ui = main.ui();
    const std::string id = ManifestEntry::id(entry);
    set_name(id);
    set_cross_align(Align::Center);
    set_mouse_filter(MouseFilter::Ignore);
    // The pack's name is the manifest's text, shown as it came.
    auto name = std::make_unique<Label>(
        ui.font, ui.tr("NEW_BADGE") + " " + DownloadButton::pack_name(ui, entry),
        UI::font_bold(NAME_SIZE, 3.0), UI::GOLD);
    name->set_align(TextAlign::Center);
    // The wrap width of 240 exceeds the button's 176, so centring across keeps the two in line.
    name->set_wrap_width(NAME_WIDTH);
    name->set_mouse_filter(MouseFilter::Ignore);
    add(std::move(name));
    add(std::make_unique<DownloadButton>(main, remote, id, BUTTON_SIZE));
}

}  // namespace tarvenza
