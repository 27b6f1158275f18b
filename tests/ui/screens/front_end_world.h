#pragma once
// What the front end's tests build on: the kit's world (a GL context, the game's font, a
// test-mode Game over the game's own content) with the front end's root in the tree, laid out
// over a 1280 x 720 canvas. Races it starts are counted, not run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../kit/kit_world.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/screens/boards.h"
#include "ui/screens/main.h"

namespace tarvenza::test {

class FrontEndWorld : public KitWorld {
protected:
    FrontEndWorld() { content().start(); }

    // The front end as a race hands it over: straight to `screen`, no intro.
    Main& open(std::string_view screen = Main::MENU) {
        game().set_menu_screen(std::string(screen));
        return start();
    }
    // A fresh start of the game: the menu under the intro.
    Main& start() {
        FrontEndLinks links;
        links.start_race = [this] { ++races; };
        links.start_ads = [this] { ++ads_started; };
        links.boards = boards;
        links.online = online;
        main_ = &tree.root().add(std::make_unique<Main>(ui(), tree, std::move(links)));
        tree.update(CANVAS);
        main_->start();
        run(0.1);
        return *main_;
    }
    Main& main() { return *main_; }

    // Every control of that type below c, in tree order.
    template <class T>
    static void collect(const Control& c, std::vector<T*>& out) {
        for (const auto& child : c.children()) {
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
            collect(*child, out);
        }
    }
    // The first visible button showing that text (a translation key is looked up first).
    Button* button(std::string_view text) {
        const std::string shown = ui().tr(text);
        std::vector<Button*> all;
        collect(tree.root(), all);
        for (Button* b : all)
            if (b->visible_in_tree() && (b->text() == shown || b->text() == text)) return b;
        return nullptr;
    }
    // Whether any visible label shows that text, whole.
    bool shows(std::string_view text) {
        std::vector<Label*> all;
        collect(tree.root(), all);
        for (Label* l : all)
            if (l->visible_in_tree() && l->text() == text) return true;
        return false;
    }
    // A click at the middle of the control as it is laid out now.
    void click_on(Control* c) {
        ASSERT_NE(c, nullptr);
        tree.update(CANVAS);
        click(c->global_bounds().center());
        run(1.0 / 60.0);
    }
    // Presses a button as a click at its middle would, then lets a frame pass.
    void press(Button* b) {
        ASSERT_NE(b, nullptr);
        b->press();
        run(1.0 / 60.0);
    }

    int races = 0;
    int ads_started = 0;
    // The leaderboards the front end is started with; none: offline.
    Boards* boards = nullptr;
    // The web service's client it is started with; none: offline.
    OnlineServices* online = nullptr;

private:
    Main* main_ = nullptr;
};

}  // namespace tarvenza::test
