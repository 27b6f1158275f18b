// The legal viewer: which shipped text it finds for a language (and that nothing from outside
// names a file), the text shown as the styled lines of its Markdown, the web and close
// buttons, viewers stacked, and frames of both documents in the four languages.
#include "ui/overlays/legal_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "platform/io/vfs.h"
#include "screen_world.h"
#include "support/temp_dir.h"
#include "ui/kit/label.h"
#include "ui/kit/markdown.h"
#include "ui/kit/rich_text.h"

namespace tarvenza::test {
namespace {

// Checks the legal texts at two levels. The first test builds a small game folder and asks
// text_of() directly, which shows the order of fallback: the language asked for, then English,
// then Portuguese, then an empty string. The others open real viewers in the headless tree on the
// game's own content, with a browser that only records addresses, and compare what the controls
// show with what text_of() and the Markdown parser give. The language must be set before a viewer
// is opened.
TEST(LegalText, FallsBackToEnglishThenPortugueseAndNeverLeavesTheKnownFiles) {
    TempDir app;
    app.write("legal/terms_en.txt", "# Terms\nin English");
    app.write("legal/terms_pt.txt", "# Termos\nem portugu\u00eas");
    app.write("legal/privacy_pt.txt", "# Privacidade");
    // This file exists, yet "de" must still get the English text: being present in the folder does
    // not make a language one of the game's.
    app.write("legal/terms_de.txt", "not shipped by the game");
    app.write("legal/terms_fr.txt.bak", "stray");
    app.write("secret.txt", "not a legal text");
    for (const char* dir : {"content", "assets", "audio"})
        app.write(std::string(dir) + "/.keep", "");
    std::optional<Vfs> vfs = Vfs::open(app.path());
    ASSERT_TRUE(vfs);
    const Content content(*vfs, {});

    // There is no French file here, so "fr" gets the English terms. The privacy text exists only
    // in Portuguese, so "es" passes over English as well and ends there.
    const struct {
        const char* language;
        LegalDocument document;
        const char* text;
    } cases[] = {
        {"fr", LegalDocument::Terms, "# Terms\nin English"},
        {"fr_CA", LegalDocument::Terms, "# Terms\nin English"},
        {"pt", LegalDocument::Terms, "# Termos\nem portugu\u00eas"},
        {"es", LegalDocument::Privacy, "# Privacidade"},
        {"", LegalDocument::Terms, "# Terms\nin English"},
        // A language from the profile is looked up only when it is one of the game's.
        {"de", LegalDocument::Terms, "# Terms\nin English"},
        {"../../secret", LegalDocument::Terms, "# Terms\nin English"},
        {"/s", LegalDocument::Privacy, "# Privacidade"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegalScreen::text_of(content, c.language, c.document), c.text) << c.language;

    app.write("legal/terms_pt.txt", "");  // an empty file is still the text found
    // The files change after the content was built and the answers change with them, so text_of()
    // reads the folder at each call. With the English terms gone, "fr" falls through to the
    // emptied Portuguese file.
    std::filesystem::remove(app / "legal/terms_en.txt");
    EXPECT_EQ(LegalScreen::text_of(content, "fr", LegalDocument::Terms), "");
    std::filesystem::remove(app / "legal/terms_pt.txt");
    std::filesystem::remove(app / "legal/privacy_pt.txt");
    // With no file left the answer is an empty string, not an error.
    EXPECT_EQ(LegalScreen::text_of(content, "en", LegalDocument::Terms), "");
    EXPECT_EQ(LegalScreen::text_of(content, "en", LegalDocument::Privacy), "");
}

class LegalScreenTest : public ScreenWorld {
protected:
    LegalScreen& open(LegalDocument document) {
        LegalScreen& viewer = LegalScreen::open(tree.root(), opening_ui(), document);
        // Presses aim at the centre of a button's bounds, so the viewer has to be laid out before
        // a test can click in it.
        run(0.1);
        return viewer;
    }
    // The kit's context with a browser that only notes what it was asked to open.
    const UIContext& opening_ui() {
        // Made at the first call as a copy of the kit's context and kept for the whole test, so
        // all viewers share it and their addresses gather in `opened`. Returning true tells the
        // caller that the page was opened.
        if (!opening_) {
            opening_.emplace(ui());
            opening_->open_url = [this](std::string_view url) {
                opened.emplace_back(url);
                return true;
            };
        }
        return *opening_;
    }
    static const RichText& text(const LegalScreen& viewer) {
        const auto texts = all<RichText>(viewer);
        // The whole document is held by a single RichText, so its lines can be compared with the
        // parsed text in one step.
        EXPECT_EQ(texts.size(), 1u);
        return *texts.front();
    }

    std::vector<std::string> opened;

private:
    std::optional<UIContext> opening_;
};

TEST_F(LegalScreenTest, ShowsTheShippedTextOfTheLanguageAsStyledLines) {
    for (const char* language : {"pt", "en", "fr", "es"}) {
        SCOPED_TRACE(language);
        game().set_locale(language);
        for (const LegalDocument document : {LegalDocument::Terms, LegalDocument::Privacy}) {
            // Removes the viewer of the previous round, so that each document is checked on its
            // own.
            tree.root().clear_children();
            const LegalScreen& viewer = open(document);
            const std::string shipped = LegalScreen::text_of(content(), language, document);
            ASSERT_FALSE(shipped.empty()) << "the game ships every document in every language";
            // Both sides go through the same parser, so the wording of the documents can change
            // without touching this test.
            EXPECT_EQ(text(viewer).lines(), Markdown::parse(shipped));
            EXPECT_EQ(text(viewer).lines().front().style, RichStyle::Title);

            const char* title = document == LegalDocument::Terms ? "LEGAL_TERMS" : "LEGAL_PRIVACY";
            bool titled = false;
            // The title's place in the viewer is left open: it is enough that one label shows the
            // translated name.
            for (const Label* l : all<Label>(viewer))
                titled = titled || l->text() == game().tr(title);
            EXPECT_TRUE(titled);
        }
    }
}

TEST_F(LegalScreenTest, TheWebButtonOpensTheDocumentsPageAndCloseRemovesOnlyItsViewer) {
    // A deployment names its own service; the pages are the ones it serves.
    game().settings()["service_url"] = "https://service.example/";
    LegalScreen& terms = open(LegalDocument::Terms);
    // Opened second, so it lies above the terms. Its buttons are the ones pressed, and the viewer
    // below must stay.
    LegalScreen& privacy = open(LegalDocument::Privacy);
    int closed = 0;
    const Connection watch = privacy.closed.connect([&] { ++closed; });

    press(*button(privacy, game().tr("BTN_OPEN_WEB")));
    EXPECT_EQ(opened, std::vector<std::string>{"https://service.example/privacy"});
    EXPECT_EQ(LegalScreen::web_address(game(), LegalDocument::Terms),
              "https://service.example/terms");

    press(*button(privacy, game().tr("BTN_CLOSE")));
    run(0.05);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(tree.root().children().size(), 1u);
    EXPECT_EQ(tree.root().children().front().get(), &terms);
}

TEST_F(LegalScreenTest, LooksFinishedInEveryLanguage) {
    for (const char* language : {"pt", "en", "fr", "es"}) {
        SCOPED_TRACE(language);
        game().set_locale(language);
        for (const LegalDocument document : {LegalDocument::Terms, LegalDocument::Privacy}) {
            tree.root().clear_children();
            const LegalScreen& viewer = open(document);
            // The document and the language are part of the name, so the eight frames do not
            // overwrite each other.
            frame("legal_" + std::string(LegalScreen::name(document)) + "_" + language + ".png");
            // A translation can be longer than the space its button was given. The width the
            // button needs must not exceed the width it got.
            for (const Button* b : all<Button>(viewer))
                EXPECT_LE(b->minimum_size().x, b->size().x) << b->text();
        }
    }
}

}  // namespace
}  // namespace tarvenza::test
