#pragma once
// Children in rows of a fixed number of columns, filled left to right: each column as wide as
// its widest child, each row as tall as its tallest, every child filling its cell.
#include <vector>

#include "ui/kit/control.h"

namespace tarvenza {

class Grid : public Control {
public:
    explicit Grid(int columns, double h_spacing = 0.0, double v_spacing = 0.0);

    int columns() const { return columns_; }
    void set_columns(int columns);

    bool places_children() const override { return true; }

protected:
    Vec2 content_minimum() const override;
    void arrange() override;

private:
    struct Tracks {
        std::vector<double> widths, heights;
    };
    // Measured into the grid's own buffers, which keep their room from one layout to the next:
    // a screen lays itself out every frame and a steady frame allocates nothing.
    const Tracks& tracks() const;

    int columns_;
    double h_spacing_;
    double v_spacing_;
    mutable Tracks tracks_;
};

}  // namespace tarvenza
