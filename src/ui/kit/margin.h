#pragma once
// Keeps its children inside margins of its own rectangle; each child fills the rest.
#include "ui/kit/control.h"
#include "ui/kit/margins.h"

namespace tarvenza {

class Margin : public Control {
public:
    explicit Margin(Margins margins) : margins_(margins) {}

    const Margins& margins() const { return margins_; }
    void set_margins(const Margins& m) { margins_ = m; }

    bool places_children() const override { return true; }

protected:
    Vec2 content_minimum() const override { return children_minimum() + margins_.total(); }
    void arrange() override {
        for (const auto& c : children()) c->set_rect(margins_.inside(size()));
    }

private:
    Margins margins_;
};

}  // namespace tarvenza
