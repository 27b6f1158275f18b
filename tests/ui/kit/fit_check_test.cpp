// The fit check that the screens' tests rely on: what it reports as an overflow, what it lets
// be (scrolled content, hidden controls, a tree that fits), and that a report names the
// control and its sizes.
#include "support/fit_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit_world.h"
#include "ui/kit/box_container.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/ui.h"

namespace tarvenza::test {
namespace {

// Lays trees out in a window much smaller than KitWorld's canvas and collects what the fit check
// reports about them.
class FitCheckTest : public KitWorld {
protected:
    // A small window, so that ordinary texts overflow it.
    static constexpr Vec2 WINDOW{300, 300};

    std::unique_ptr<Label> text(const std::string& words) {
        return std::make_unique<Label>(font(), words, UI::font_bold(28.0));
    }
    // A row or a column as large as the window.
    BoxContainer& box(Axis axis, std::string name) {
        auto& c = tree.root().add(std::make_unique<BoxContainer>(axis, 10.0));
        c.set_name(std::move(name));
        c.set_fills_parent(true);
        return c;
    }
    std::vector<Overflow> checked() {
        // The layout has to run first, at the same size the check is given, because the check is
        // about where controls ended up and how large they became.
        tree.update(WINDOW);
        return FitCheck(font(), WINDOW).check(tree.root());
    }
};

TEST_F(FitCheckTest, ReportsEachKindOfOverflowAndLetsTheRestBe) {
    // `build` fills an empty root. The number of reports has to equal the number of `problems`, so
    // an empty list means that the tree must pass without a report.
    struct Case {
        const char* name;
        std::function<void()> build;
        std::vector<std::string> problems;  // a part of each report expected, in order
    };
    // A bare control that asks for a size and leaves its place to the box it is put in; `placed`
    // instead fixes a rectangle directly under the root.
    const auto sized = [](Vec2 size) {
        auto c = std::make_unique<Control>();
        c->set_min_size(size);
        return c;
    };
    const auto placed = [&](const Rect& r) -> Control& {
        auto& c = tree.root().add(std::make_unique<Control>());
        c.set_rect(r);
        return c;
    };
    const Case cases[] = {
        {"a text wider than its label",
         [&] { box(Axis::Column, "Column").add(text("A line far too long for the window")); },
         {"in a label of 300.0 x"}},
        {"a button squeezed below its text",
         [&] {
             box(Axis::Column, "Column")
                 .add(UI::button(ui(), "Continue the race", {}, {.font_size = 40.0}));
         },
         {"in a button of 300.0 x"}},
        {"a row longer than its box",
         [&] {
             // 200 + 10 + 200 makes 410 in a box 300 wide, so the second control ends at 410. The
             // box is as large as the window, which is why that control is reported twice, against
             // the canvas and against the box.
             auto& row = box(Axis::Row, "Row");
             row.add(sized({200.0, 40.0}));
             row.add(sized({200.0, 40.0}));
         },
         {"outside the canvas", "outside its BoxContainer of 300.0 x 300.0"}},
        {"a control off the canvas",
         [&] {
             // Spans 250 to 450 across, so the right edge alone cuts it, which counts as an
             // overflow.
             placed({250.0, 10.0, 200.0, 40.0});
         },
         {"outside the canvas"}},
        {"a backdrop cut by every edge",
         [&] {
             // Runs from -20 to 320 across and from -40 to 340 down, past all four edges of the
             // 300 x 300 window, and is let be for that reason.
             placed({-20.0, -40.0, 340.0, 380.0});
         },
         {}},
        {"a hidden control off the canvas",
         [&] {
             // The rectangle reported above, so that being hidden is the one difference; the next
             // case does the same with opacity 0.
             placed({250.0, 10.0, 200.0, 40.0}).set_visible(false);
         },
         {}},
        {"a faded-out control off the canvas",
         [&] {
             placed({250.0, 10.0, 200.0, 40.0}).set_opacity(0.0);
         },
         {}},
        {"a translation key shown as it is",
         [&] { box(Axis::Column, "Column").add(text("MENU_PLAY")); },
         {"shows a translation key"}},
        {"a long list that scrolls below the window",
         [&] {
             // Forty lines run far below the box, which ends at y 280, and below the window too.
             // That is let be because scrolling brings them into view.
             auto& scroll = tree.root().add(std::make_unique<ScrollBox>());
             scroll.set_rect({20.0, 200.0, 260.0, 80.0});
             auto& list = scroll.add(std::make_unique<BoxContainer>(Axis::Column, 8.0));
             for (int i = 0; i < 40; ++i) list.add(text("Line " + std::to_string(i)));
         },
         {}},
        {"scrolled content wider than its box",
         [&] {
             auto& scroll = tree.root().add(std::make_unique<ScrollBox>());
             scroll.set_rect({20.0, 20.0, 260.0, 80.0});
             auto& content = scroll.add(std::make_unique<Control>());
             // The y of 900 is no problem, as scrolling down reaches it. Across, the control runs
             // from 200 to 400 in a box 260 wide, and that is the single report.
             content.add(std::make_unique<Control>()).set_rect({200.0, 900.0, 200.0, 40.0});
         },
         {"outside what its clipping box shows"}},
        {"a tree that fits",
         [&] {
             auto& column = box(Axis::Column, "Column");
             column.add(text("Short"));
             column.add(UI::button(ui(), "Go", {}, {.size = {200.0, 56.0}}));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one tree, so what the previous case built has to go first.
        tree.root().clear_children();
        c.build();
        const auto overflows = checked();
        // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(overflows.size(), c.problems.size()) << FitCheck::report(overflows);
        for (std::size_t i = 0; i < overflows.size(); ++i)
            EXPECT_NE(overflows[i].problem.find(c.problems[i]), std::string::npos)
                << FitCheck::report(overflows);
    }
}

TEST_F(FitCheckTest, AReportNamesTheControlItsTextAndTheSizes) {
    auto& column = box(Axis::Column, "Column");
    // A sibling without a problem, there to show that the single report is about the label and
    // that this control adds none.
    column.add(std::make_unique<Control>());
    column.add(text("Far too long for this window")).set_name("Title");
    const auto overflows = checked();
    ASSERT_EQ(overflows.size(), 1u) << FitCheck::report(overflows);
    // The path runs from the root down to the control. The root has no name and appears with an
    // index, while the other two show their type and the name they were given.
    EXPECT_EQ(overflows[0].path, "Control[0]/BoxContainer:Column/Label:Title");
    const std::string line = FitCheck::report(overflows);
    EXPECT_NE(line.find("\"Far too long for this window\""), std::string::npos) << line;
    EXPECT_NE(line.find("in a label of 300.0 x"), std::string::npos) << line;
}

}  // namespace
}  // namespace tarvenza::test
