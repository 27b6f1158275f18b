/*
 * Sizes columns and rows from the visible children, then uses those tracks both to report a
 * minimum size and to place the cells. Both passes refill one shared buffer through tracks(), so
 * the reference it returns is good only until the next call. Hidden children take no cell, and
 * measuring and placing must skip them alike or their indices would disagree.
 */
#include "ui/kit/grid.h"

#include <algorithm>
#include <numeric>

namespace tarvenza {

// At least one column, because the count divides the child index in tracks() and arrange().
Grid::Grid(int columns, double h_spacing, double v_spacing)
    : columns_(std::max(columns, 1)), h_spacing_(h_spacing), v_spacing_(v_spacing) {
    set_mouse_filter(MouseFilter::Ignore);
}

void Grid::set_columns(int columns) { columns_ = std::max(columns, 1); }

const Grid::Tracks& Grid::tracks() const {
    Tracks& t = tracks_;
    t.widths.clear();
    t.heights.clear();
    std::size_t i = 0;
    for (const auto& c : children()) {
        if (!c->visible()) continue;
        // With 3 columns the fifth visible child (i = 4) lands in column 1, row 1.
        const std::size_t col = i % static_cast<std::size_t>(columns_);
        const std::size_t row = i / static_cast<std::size_t>(columns_);
        if (t.widths.size() <= col) t.widths.resize(col + 1, 0.0);
        if (t.heights.size() <= row) t.heights.resize(row + 1, 0.0);
        const Vec2 m = c->minimum_size();
        t.widths[col] = std::max(t.widths[col], m.x);
        t.heights[row] = std::max(t.heights[row], m.y);
        ++i;
    }
    return t;
}

Vec2 Grid::content_minimum() const {
    const Tracks& t = tracks();
    // Three tracks have two gaps; none is handled apart because size() - 1 would wrap round on an
    // unsigned zero.
    const auto gaps = [](const std::vector<double>& v, double gap) {
        return v.empty() ? 0.0 : gap * static_cast<double>(v.size() - 1);
    };
    return {std::accumulate(t.widths.begin(), t.widths.end(), 0.0) + gaps(t.widths, h_spacing_),
            std::accumulate(t.heights.begin(), t.heights.end(), 0.0) + gaps(t.heights, v_spacing_)};
}

void Grid::arrange() {
    const Tracks& t = tracks();
    std::size_t i = 0;
    double y = 0.0;
    double x = 0.0;
    for (const auto& c : children()) {
        if (!c->visible()) continue;
        const std::size_t col = i % static_cast<std::size_t>(columns_);
        const std::size_t row = i / static_cast<std::size_t>(columns_);
        if (col == 0) {
            x = 0.0;
            if (row > 0) y += t.heights[row - 1] + v_spacing_;
        }
        c->set_rect({x, y, t.widths[col], t.heights[row]});
        x += t.widths[col] + h_spacing_;
        ++i;
    }
}

}  // namespace tarvenza
