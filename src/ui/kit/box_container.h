#pragma once
// A row or a column: children one after another along the axis at their minimum size, with
// spacing between them. Children that expand share the room left over; without any, the
// group sits at the start, the middle or the end. Across the axis each child is stretched
// to the full width (Fill) or placed at its minimum size.
#include "ui/kit/control.h"

namespace tarvenza {

enum class Axis { Row, Column };
enum class Align { Begin, Center, End, Fill };

class BoxContainer : public Control {
public:
    explicit BoxContainer(Axis axis, double spacing = 0.0);

    Axis axis() const { return axis_; }
    double spacing() const { return spacing_; }
    void set_spacing(double s) { spacing_ = s; }
    // Where the children sit along the axis when none expands (Fill counts as Begin).
    Align align() const { return align_; }
    void set_align(Align a) { align_ = a; }
    Align cross_align() const { return cross_align_; }
    void set_cross_align(Align a) { cross_align_ = a; }

    bool places_children() const override { return true; }

protected:
    Vec2 content_minimum() const override;
    void arrange() override;

private:
    // Component along the axis and across it.
    double along(Vec2 v) const { return axis_ == Axis::Row ? v.x : v.y; }
    double across(Vec2 v) const { return axis_ == Axis::Row ? v.y : v.x; }
    Vec2 compose(double a, double c) const { return axis_ == Axis::Row ? Vec2{a, c} : Vec2{c, a}; }

    Axis axis_;
    double spacing_;
    Align align_ = Align::Begin;
    Align cross_align_ = Align::Fill;
};

}  // namespace tarvenza
