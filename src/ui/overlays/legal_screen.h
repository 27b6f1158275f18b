#pragma once
// The terms of use or the privacy policy, read from the texts shipped with the game in the
// player's language, over a dark backdrop above everything else (the consent and account
// screens included), with a button to open the web version and one to close it. Several may
// be stacked; each lives until its own close.
//
// The documents are a closed set, and so are the languages a text is looked up in: nothing a
// caller or the profile hands over ever becomes part of a file name.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/signal.h"
#include "ui/kit/control.h"
#include "ui/kit/margins.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Content;

enum class LegalDocument { Terms, Privacy };

class LegalScreen : public Control {
public:
    static constexpr Margins INSET{60.0, 30.0, 60.0, 30.0};
    static constexpr Color BACKDROP{0.0f, 0.0f, 0.0f, 0.82f};
    static constexpr double TITLE_SIZE = 34.0;
    static constexpr double TITLE_WRAP = 420.0;
    // A legal text is a few pages; anything larger is not one of ours.
    static constexpr std::uintmax_t MAX_TEXT_BYTES = std::uintmax_t{1} << 20;

    LegalScreen(const UIContext& ui, LegalDocument document);

    // Adds a viewer of the document on top of `parent` and returns it.
    static LegalScreen& open(Control& parent, const UIContext& ui, LegalDocument document);

    // "terms" or "privacy", the name of the document's files and of its web page.
    static std::string_view name(LegalDocument document);
    // The shipped text in `language` (its first two letters, when one of the game's), else in
    // English, else in Portuguese; "" when none of them exists.
    static std::string text_of(const Content& content, std::string_view language,
                               LegalDocument document);
    // The document's page on the game's web service.
    static std::string web_address(const Game& game, LegalDocument document);

    LegalDocument document() const { return document_; }
    // Removes the viewer (its close button; an owner answering Back).
    void close();

    // Once, when the viewer closes.
    Signal<> closed;

private:
    void build();

    UIContext ui_;
    LegalDocument document_;
    bool closing_ = false;
};

}  // namespace tarvenza
