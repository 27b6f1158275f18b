// Text fields edit whole UTF-8 characters and keep to their limit, filter and mask.
#include "ui/kit/text_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit_world.h"

namespace tarvenza::test {
namespace {

class TextFieldTest : public KitWorld {
protected:
    TextField& field() {
        if (!field_) {
            auto made = std::make_unique<TextField>(ui());
            made->set_rect({100, 100, 400, 60});
            field_ = &tree.root().add(std::move(made));
            tree.update(CANVAS);
            tree.focus(field_);
        }
        return *field_;
    }
    void type(std::string_view typed) {
        UiEvent e;
        e.type = UiEventType::Text;
        e.text = std::string(typed);
        tree.handle(e);
    }
    void press(UiKey k) { tree.handle(key(k)); }

private:
    TextField* field_ = nullptr;
};

TEST_F(TextFieldTest, EditingMovesOverWholeCharacters) {
    TextField& f = field();
    // Two bytes, three bytes, four bytes and one.
    type("é€😀a");
    EXPECT_EQ(f.text(), "é€😀a");
    EXPECT_EQ(f.length(), 4u);

    struct Step {
        UiKey key;
        const char* text;
        std::size_t caret;
    };
    const Step steps[] = {
        {UiKey::Backspace, "é€😀", 9},  // the "a"
        {UiKey::Backspace, "é€", 5},   // all four bytes of the emoji
        {UiKey::Left, "é€", 2},        // before the euro sign, not inside it
        {UiKey::Left, "é€", 0},       {UiKey::Left, "é€", 0},  // stays at the start
        {UiKey::Delete, "€", 0},      {UiKey::End, "€", 3},
        {UiKey::Delete, "€", 3},                                   // nothing after the end
        {UiKey::Home, "€", 0},        {UiKey::Backspace, "€", 0},  // nothing before the start
        {UiKey::Right, "€", 3},       {UiKey::Right, "€", 3},
    };
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(f.text(), s.text);
        EXPECT_EQ(f.caret(), s.caret);
    }
    // Typing goes in at the caret.
    press(UiKey::Home);
    type("ç");
    EXPECT_EQ(f.text(), "ç€");
    EXPECT_EQ(f.caret(), 2u);
}

TEST_F(TextFieldTest, TheLimitCountsCharactersNotBytes) {
    TextField& f = field();
    f.set_max_length(3);
    type("ãõ");
    type("ñxyz");
    EXPECT_EQ(f.text(), "ãõñ");
    press(UiKey::Backspace);
    type("😀😀");
    EXPECT_EQ(f.text(), "ãõ😀");
    f.set_text("abcdef");
    EXPECT_EQ(f.text(), "abc") << "set_text keeps the limit too";
}

TEST_F(TextFieldTest, TheFilterAndTheMaskShapeWhatIsTypedAndShown) {
    TextField& f = field();
    f.set_filter([](char32_t c) { return (c >= '0' && c <= '9') || c == U'é'; });
    type("a1b2é\t3\n");
    EXPECT_EQ(f.text(), "12é3") << "letters and control characters stay out";
    f.set_secret(true);
    EXPECT_EQ(f.shown(), "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(f.text(), "12é3");

    // A broken byte sequence never enters the text as raw bytes.
    f.set_filter({});
    f.set_text("");
    type("x\xC3");
    EXPECT_EQ(f.text(), "x\uFFFD");
}

TEST_F(TextFieldTest, FocusAsksForTypedTextAndEnterSubmits) {
    std::vector<std::string> submitted;
    TextField& f = field();
    f.set_on_submit([&submitted](const std::string& t) { submitted.push_back(t); });
    EXPECT_EQ(text_input, std::vector<bool>{true});
    type("ana");

    UiEvent space = key(UiKey::Accept);
    space.from_space = true;
    tree.handle(space);
    type(" ");
    EXPECT_TRUE(submitted.empty()) << "space types, it does not submit";
    press(UiKey::Accept);
    EXPECT_EQ(submitted, std::vector<std::string>{"ana "});

    // Tab leaves the field (nothing else to focus here) and a click elsewhere drops focus.
    click({900, 600});
    EXPECT_FALSE(f.has_focus());
    EXPECT_EQ(text_input, (std::vector<bool>{true, false}));
    click({150, 120});
    EXPECT_TRUE(f.has_focus());
    EXPECT_EQ(text_input, (std::vector<bool>{true, false, true}));

    // Freed with focus, it gives the keyboard back.
    f.queue_free();
    tree.update(CANVAS);
    EXPECT_EQ(text_input, (std::vector<bool>{true, false, true, false}));
}

TEST_F(TextFieldTest, AClickPutsTheCaretAtTheNearestBoundary) {
    TextField& f = field();
    type("WWWW");
    click({100 + 14 + 1, 130});
    EXPECT_EQ(f.caret(), 0u);
    click({480, 130});
    EXPECT_EQ(f.caret(), 4u);
}

}  // namespace
}  // namespace tarvenza::test
