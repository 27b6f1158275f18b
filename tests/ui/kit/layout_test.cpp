// Rows, columns and grids place their children where the menus expect them.
#include <gtest/gtest.h>

#include <memory>

#include "support/allocation_counter.h"
#include "ui/kit/box_container.h"
#include "ui/kit/center.h"
#include "ui/kit/grid.h"
#include "ui/kit/margin.h"
#include "ui/kit/panel.h"

namespace tarvenza {
namespace {

// Checks the sizes and positions that rows, columns, grids and single-child containers give their
// children, as plain arithmetic on rectangles. The helper here makes a bare control with a fixed
// minimum size; a test hands it to a container through add and keeps the returned reference or
// pointer to read the result. Where positions matter the order is fixed: add the children, set the
// container's size, call layout, then read each rect. Minimum sizes need neither a size nor a
// layout and can be asked as soon as the children are in.
std::unique_ptr<Control> block(Vec2 min) {
    auto c = std::make_unique<Control>();
    c->set_min_size(min);
    return c;
}

// One arrangement of the same three children. align moves the group along the row, cross places
// each child in the row's height, and the three rects are the expected x, y, width and height.
struct RowCase {
    const char* name;
    Align align;
    Align cross;
    bool expand_middle;
    Rect first, middle, last;
};

class RowLayout : public ::testing::TestWithParam<RowCase> {};

// The children need 200 of the 400 units, so centring starts them at 200 / 2 = 100 and end
// alignment at 200. Across the row, a child 20 high centred in 100 lands at (100 - 20) / 2 = 40.
// When the middle child expands it grows from 100 to 300 and takes all the spare room, so the
// centring asked for in that case has nothing left to move.
TEST_P(RowLayout, PlacesChildrenWithSpacingAndAlignment) {
    const RowCase& c = GetParam();
    BoxContainer row(Axis::Row, 10);
    row.set_align(c.align);
    row.set_cross_align(c.cross);
    row.set_size({400, 100});
    Control& a = row.add(block({50, 20}));
    Control& b = row.add(block({100, 40}));
    b.set_expands(c.expand_middle);
    Control& d = row.add(block({30, 60}));
    row.layout();
    // Only the first element names std::pair, which fixes the list's type; the braced ones after
    // it convert to that type.
    for (const auto& [got, want] : {std::pair{&a, c.first}, {&b, c.middle}, {&d, c.last}}) {
        EXPECT_DOUBLE_EQ(got->rect().x, want.x) << c.name;
        EXPECT_DOUBLE_EQ(got->rect().y, want.y) << c.name;
        EXPECT_DOUBLE_EQ(got->rect().w, want.w) << c.name;
        EXPECT_DOUBLE_EQ(got->rect().h, want.h) << c.name;
    }
}

// Minimum widths 50 + 100 + 30 and two gaps of 10 leave 200 of the 400.
INSTANTIATE_TEST_SUITE_P(Cases, RowLayout,
                         ::testing::Values(RowCase{"begin, filled across",
                                                   Align::Begin,
                                                   Align::Fill,
                                                   false,
                                                   {0, 0, 50, 100},
                                                   {60, 0, 100, 100},
                                                   {170, 0, 30, 100}},
                                           RowCase{"centred both ways",
                                                   Align::Center,
                                                   Align::Center,
                                                   false,
                                                   {100, 40, 50, 20},
                                                   {160, 30, 100, 40},
                                                   {270, 20, 30, 60}},
                                           RowCase{"at the end, bottoms aligned",
                                                   Align::End,
                                                   Align::End,
                                                   false,
                                                   {200, 80, 50, 20},
                                                   {260, 60, 100, 40},
                                                   {370, 40, 30, 60}},
                                           RowCase{"the middle one takes the rest",
                                                   Align::Center,
                                                   Align::Begin,
                                                   true,
                                                   {0, 0, 50, 20},
                                                   {60, 0, 300, 40},
                                                   {370, 0, 30, 60}}));

// A column is as wide as its widest visible child and as high as their sum plus the gaps: 30 + 8 +
// 50 = 88. The hidden child must add neither its 500 nor a second gap.
TEST(ColumnLayout, NeedsTheSumOfItsChildrenAndSkipsHiddenOnes) {
    BoxContainer column(Axis::Column, 8);
    column.add(block({120, 30}));
    Control& hidden = column.add(block({500, 500}));
    hidden.set_visible(false);
    column.add(block({80, 50}));
    EXPECT_EQ(column.minimum_size(), (Vec2{120, 88}));
    // An explicit minimum works on each axis apart: the 0 leaves the width at 120, while 200
    // overrides the 88 the children need.
    column.set_min_size({0, 200});
    EXPECT_EQ(column.minimum_size(), (Vec2{120, 200}));
}

// Five cells in three columns leave the last row one short. Column widths come out as max(10, 15)
// = 15, max(30, 5) = 30 and 20, row heights as max(10, 12, 8) = 12 and max(25, 5) = 25.
TEST(GridLayout, SizesColumnsAndRowsByTheirLargestCell) {
    Grid grid(3, 4, 6);
    const Vec2 sizes[] = {{10, 10}, {30, 12}, {20, 8}, {15, 25}, {5, 5}};
    std::vector<Control*> cells;
    for (const Vec2 s : sizes) cells.push_back(&grid.add(block(s)));
    EXPECT_EQ(grid.minimum_size(), (Vec2{15 + 30 + 20 + 2 * 4, 12 + 25 + 6}));
    grid.set_size(grid.minimum_size());
    grid.layout();
    // Each cell fills its column's width and its row's height, whatever its own minimum. The third
    // column starts at 15 + 4 + 30 + 4 = 53 and the second row at 12 + 6 = 18.
    const Rect want[] = {
        {0, 0, 15, 12}, {19, 0, 30, 12}, {53, 0, 20, 12}, {0, 18, 15, 25}, {19, 18, 30, 25}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_DOUBLE_EQ(cells[i]->rect().x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(cells[i]->rect().y, want[i].y) << i;
        EXPECT_DOUBLE_EQ(cells[i]->rect().w, want[i].w) << i;
        EXPECT_DOUBLE_EQ(cells[i]->rect().h, want[i].h) << i;
    }
}

// Screens lay themselves out every frame, and a steady frame allocates nothing.
TEST(GridLayout, MeasuresAndPlacesAgainWithoutAllocating) {
    Grid grid(2, 4, 6);
    for (int i = 0; i < 12; ++i) grid.add(block({10.0 + i, 5.0 + i}));
    grid.set_size(grid.minimum_size());
    grid.layout();
    // Counting starts after one full measure and layout, so storage set up on the first pass is
    // not held against the steady frames.
    const test::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) {
        (void)grid.minimum_size();
        grid.layout();
    }
    EXPECT_EQ(counter.count(), 0);
}

// Centre keeps the child's own size and halves the spare room: (300 - 100) / 2 = 100 and (200 -
// 50) / 2 = 75.
TEST(StackingLayout, CentreMarginAndPanelPlaceTheirChild) {
    Center centre;
    centre.set_size({300, 200});
    Control& boxed = centre.add(block({100, 50}));
    centre.layout();
    EXPECT_EQ(boxed.rect().position(), (Vec2{100, 75}));

    // The margins add to the minimum, 100 + 2 * 22 = 144 by 50 + 2 * 18 = 86. Given more room than
    // that, the child stretches to what the margins leave, 200 - 44 = 156 by 100 - 36 = 64.
    Panel panel({}, Margins{22, 18, 22, 18});
    Control& inside = panel.add(block({100, 50}));
    EXPECT_EQ(panel.minimum_size(), (Vec2{144, 86}));
    panel.set_size({200, 100});
    panel.layout();
    EXPECT_EQ(inside.rect().position(), (Vec2{22, 18}));
    EXPECT_EQ(inside.rect().size(), (Vec2{156, 64}));

    // Four different values show the order left, top, right, bottom: the width left is 100 - 5 - 7
    // = 88 and the height 100 - 6 - 8 = 86.
    Margin margin(Margins{5, 6, 7, 8});
    Control& kept = margin.add(block({10, 10}));
    margin.set_size({100, 100});
    margin.layout();
    EXPECT_EQ(kept.rect().position(), (Vec2{5, 6}));
    EXPECT_EQ(kept.rect().size(), (Vec2{88, 86}));
}

}  // namespace
}  // namespace tarvenza
