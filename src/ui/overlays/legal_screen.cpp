/*
 * Builds a modal viewer for one legal text and takes it down again. The constructor lays out
 * everything at once: a backdrop, then an inset panel with a header row above the scrolling text.
 * The text is looked up through a short fixed list of languages and read during construction, so a
 * later change of locale does not alter an open viewer. Both the close button and an owner go
 * through the same guarded close().
 */
#include "ui/overlays/legal_screen.h"

#include <algorithm>
#include <array>
#include <memory>

#include "content/content.h"
#include "core/game.h"
#include "ui/kit/box_container.h"
#include "ui/kit/label.h"
#include "ui/kit/margin.h"
#include "ui/kit/panel.h"
#include "ui/kit/rich_text.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/ui.h"

namespace tarvenza {

namespace {

// The language asked for when it is one of the game's, then the two every release ships.
std::array<std::string_view, 3> languages_to_try(std::string_view language) {
    // substr clamps the length, so an empty or one-letter language does not throw here.
    const std::string_view wanted = language.substr(0, 2);
    const auto known = std::find(Game::LOCALES.begin(), Game::LOCALES.end(), wanted);
    // A language outside LOCALES gives en, en, pt, and "pt_BR" gives pt, en, pt when pt is listed.
    // The repeat only costs a second failed read, once the earlier files turned out to be absent.
    return {known != Game::LOCALES.end() ? *known : std::string_view("en"), "en", "pt"};
}

}  // namespace

LegalScreen::LegalScreen(const UIContext& ui, LegalDocument document)
    : ui_(ui), document_(document) {
    set_fills_parent(true);
    set_on_top(true);
    set_mouse_filter(MouseFilter::Stop);
    set_modal(true);
    build();
}

LegalScreen& LegalScreen::open(Control& parent, const UIContext& ui, LegalDocument document) {
    return parent.add(std::make_unique<LegalScreen>(ui, document));
}

std::string_view LegalScreen::name(LegalDocument document) {
    return document == LegalDocument::Terms ? "terms" : "privacy";
}

// The first file that reads wins. For the terms in an unlisted language it tries
// legal/terms_en.txt twice, then legal/terms_pt.txt.
std::string LegalScreen::text_of(const Content& content, std::string_view language,
                                 LegalDocument document) {
    for (const std::string_view lang : languages_to_try(language)) {
        const std::string path =
            "legal/" + std::string(name(document)) + "_" + std::string(lang) + ".txt";
        if (auto text = content.read_text(path, MAX_TEXT_BYTES)) return std::move(*text);
    }
    return "";
}

std::string LegalScreen::web_address(const Game& game, LegalDocument document) {
    return game.service_url() + "/" + std::string(name(document));
}

void LegalScreen::close() {
    if (closing_) return;
    // Raised before the signal goes out, so a handler that calls close() again returns at once and
    // `closed` is emitted a single time.
    closing_ = true;
    queue_free();
    closed.emit();
}

void LegalScreen::build() {
    auto backdrop = std::make_unique<Panel>(UI::box(BACKDROP, 0.0));
    backdrop->set_fills_parent(true);
    add(std::move(backdrop));

    auto header = std::make_unique<BoxContainer>(Axis::Row, 14.0);
    header->set_cross_align(Align::Center);
    auto& title = header->add(
        UI::label(ui_, document_ == LegalDocument::Terms ? "LEGAL_TERMS" : "LEGAL_PRIVACY",
                  {.size = TITLE_SIZE, .col = UI::GOLD}));
    title.set_expands(true);
    // A long title takes two lines rather than push the buttons off a narrow window.
    title.set_wrap_width(TITLE_WRAP);
    // The address is put together at the press, not while building, so it follows the service URL
    // of that moment.
    header->add(UI::wood_button(ui_, "BTN_OPEN_WEB",
                                [this] { ui_.open(web_address(ui_.game, document_)); },
                                {.size = {220.0, 56.0}}));
    header->add(UI::button(ui_, "BTN_CLOSE", [this] { close(); }, {.size = {180.0, 56.0}}));

    auto scroll = std::make_unique<ScrollBox>();
    scroll->set_expands(true);
    scroll->add(
        std::make_unique<RichText>(ui_.font, text_of(ui_.content, ui_.game.locale(), document_)));

    auto column = std::make_unique<BoxContainer>(Axis::Column, 14.0);
    column->add(std::move(header));
    column->add(std::move(scroll));

    auto panel = UI::panel();
    panel->add(std::move(column));
    auto inset = std::make_unique<Margin>(INSET);
    inset->set_fills_parent(true);
    inset->set_mouse_filter(MouseFilter::Ignore);
    inset->add(std::move(panel));
    add(std::move(inset));
}

}  // namespace tarvenza
