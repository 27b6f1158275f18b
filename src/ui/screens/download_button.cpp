/*
 * Chooses one form for a pack when the control is built and adds either a progress column or a
 * single button for it. The form does not change afterwards: an action that alters the pack's
 * state rebuilds the screen, and a new control then chooses again. Buying asks for confirmation,
 * unlocks with coins and goes on into the same start() that the plain download button uses. A
 * running download's label and bar are handed to Main, which keeps them up to date.
 */
#include "ui/screens/download_button.h"

#include <utility>

#include "content/content.h"
#include "core/game.h"
#include "packs/manifest_entry.h"
#include "packs/remote_content.h"
#include "ui/kit/label.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/main.h"

namespace tarvenza {

namespace {

constexpr double PERCENT_SIZE = 26.0;

// Returns a reference, so a pack the manifest does not list needs an object that outlives the
// call: the static empty one.
const Json& entry_of(const RemoteContent& remote, std::string_view pack_id) {
    static const Json none = Json::object();
    const Json* entry = remote.remote().find(pack_id);
    return entry ? *entry : none;
}

}  // namespace

DownloadButton::DownloadButton(Main& main, RemoteContent& remote, std::string pack_id, Vec2 size)
    : BoxContainer(Axis::Row),
      main_(main),
      remote_(remote),
      pack_id_(std::move(pack_id)),
      form_(form_of(remote, pack_id_)) {
    set_align(Align::Center);
    set_cross_align(Align::Center);
    set_mouse_filter(MouseFilter::Ignore);
    if (form_ == Form::progress)
        add_progress(size);
    else
        add_button(size);
}

// The order matters: a running download shows its progress whatever the lock says, and an unlocked
// pack never shows a price. A locked pack with a coin price of 0 falls to the shop form.
DownloadButton::Form DownloadButton::form_of(const RemoteContent& remote,
                                             std::string_view pack_id) {
    if (remote.is_downloading(pack_id)) return Form::progress;
    if (remote.is_unlocked(pack_id)) return Form::download;
    return ManifestEntry::coin_price(entry_of(remote, pack_id)) > 0 ? Form::coins : Form::shop;
}

// The name is looked up as raw Json, because the content's own lookup picks the language from it.
std::string DownloadButton::pack_name(const UIContext& ui, const Json& entry) {
    std::string name = ui.content.loc(jget<Json>(entry, "name", Json()));
    return name.empty() ? ManifestEntry::id(entry) : name;
}

void DownloadButton::add_progress(Vec2 size) {
    const UIContext& ui = main_.ui();
    auto column = std::make_unique<BoxContainer>(Axis::Column, 6.0);
    column->set_mouse_filter(MouseFilter::Ignore);
    // As tall as the button it stands for, so a card's texts keep their place when a
    // download starts and stand level with the cards beside it.
    column->set_min_size(size);
    column->set_align(Align::Center);
    // Shown as it stands now; the front end's frame loop keeps it up to date from here on.
    const double progress = remote_.download_progress(pack_id_);
    // The percentage is cut, not rounded: 0.999 shows 99%, and 100% appears only when the progress
    // reaches 1.
    auto percent =
        std::make_unique<Label>(ui.font, std::to_string(static_cast<int>(progress * 100.0)) + "%",
                                UI::font_bold(PERCENT_SIZE, 3.0), UI::GOLD);
    percent->set_name(std::string(PERCENT));
    percent->set_align(TextAlign::Center);
    percent->set_mouse_filter(MouseFilter::Ignore);
    auto bar = std::make_unique<ProgressBar>(progress,
                                             ProgressLook{.fill = UI::GREEN, .height = BAR_HEIGHT});
    bar->set_name(std::string(BAR));
    Label& shown = column->add(std::move(percent));
    ProgressBar& filled = column->add(std::move(bar));
    // Main gets references to the label and the bar themselves; moving the column's pointer into
    // this control below does not move either of them.
    main_.watch_download(pack_id_, shown, filled);
    add(std::move(column));
}

void DownloadButton::add_button(Vec2 size) {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    RemoteContent* remote = &remote_;
    // A copy for the button actions to capture, because the member is freed with this control when
    // the screen is rebuilt.
    const std::string id = pack_id_;
    const Json& entry = entry_of(remote_, pack_id_);
    std::unique_ptr<Button> button;
    if (form_ == Form::coins) {
        button = UI::button(ui, UI::fmt(ui, ManifestEntry::coin_price(entry)),
                            [main, remote, id] { buy(*main, *remote, id); },
                            {.col = DARK_GOLD, .size = size, .icon = "lock"});
    } else if (form_ == Form::shop) {
        // A missing price or label ends up as an empty string, which the plain money sign
        // replaces.
        std::string label = jget(jobject(entry, "price"), "label", "");
        if (label.empty()) label = MONEY_LABEL;
        button = UI::button(ui, "", [main] { main->toast("SHOP_SOON", UI::GOLD); },
                            {.col = GREY_BROWN, .size = size, .icon = "lock"});
        // The shop's own text, shown as it came: never read as a key.
        button->set_text(std::move(label));
    } else {
        button =
            UI::button(ui, "BTN_DOWNLOAD_PACK", [main, remote, id] { start(*main, *remote, id); },
                       {.col = UI::GREEN, .size = size, .icon = "plus"});
    }
    button->set_name(std::string(BUTTON));
    add(std::move(button));
}

void DownloadButton::buy(Main& main, RemoteContent& remote, const std::string& pack_id) {
    const UIContext& ui = main.ui();
    const Json& entry = entry_of(remote, pack_id);
    const std::int64_t price = ManifestEntry::coin_price(entry);
    // Having exactly the price is enough; with less, the player gets a message and a beep and no
    // question is asked.
    if (ui.game.coins() < price) {
        main.toast("NO_COINS", UI::RED);
        ui.sfx("beep", BEEP_DB);
        return;
    }
    const std::string question =
        UIText::filled(ui.tr("CONFIRM_BUY"), {pack_name(ui, entry), UI::fmt(ui, price)});
    Main* root = &main;
    RemoteContent* registry = &remote;
    // The question is answered later, so the action keeps pointers and its own copy of the id, not
    // the entry or the price read above.
    main.confirm(question, [root, registry, pack_id] {
        // If the unlock is refused, nothing follows: no sound, no download and no rebuild.
        if (!registry->unlock_with_coins(pack_id)) return;
        root->ui().sfx("upgrade", UNLOCKED_DB);
        start(*root, *registry, pack_id);
    });
}

// The download is requested before the rebuild so that the new control can find it running and
// show its progress. The rebuild stays last: it can free the button whose captured id this
// reference points to, so nothing may use the id after it.
void DownloadButton::start(Main& main, RemoteContent& remote, const std::string& pack_id) {
    remote.download(pack_id);
    main.rebuild();
}

}  // namespace tarvenza
