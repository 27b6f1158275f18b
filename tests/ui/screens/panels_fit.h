/*
 * Flattens the controls under an area, takes the parent of each scroll box found as a panel, and
 * flattens each scroll box again to measure its contents. The first misfit ends the check with a
 * message naming it. Sizes and bounds are read as they stand, so the layout must have run before
 * the call.
 */
#pragma once
// Whether a screen of two panels fits its canvas: each panel inside the canvas with nothing
// to scroll, and every control of a panel inside it across, wide enough for its own text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/kit/label.h"
#include "ui/kit/scroll_box.h"

namespace tarvenza::test {

// Adds parents before their children and leaves out the control it is given. The pointers belong
// to the tree and die with it.
inline void collect_all(const Control& c, std::vector<const Control*>& out) {
    for (const auto& child : c.children()) {
        out.push_back(child.get());
        collect_all(*child, out);
    }
}

inline std::string described(const Control& c) {
    if (const auto* label = dynamic_cast<const Label*>(&c))
        return "label \"" + label->text() + "\"";
    return c.name().empty() ? "a control" : c.name();
}

inline ::testing::AssertionResult fits_in_panels(const Control& area, Vec2 canvas) {
    constexpr double SLACK = 0.5;
    std::vector<const Control*> all;
    collect_all(area, all);
    int panels = 0;
    for (const Control* c : all) {
        const auto* scroll = dynamic_cast<const ScrollBox*>(c);
        if (!scroll || !scroll->parent()) continue;
        ++panels;
        const Rect panel = scroll->parent()->global_bounds();
        if (panel.x < -SLACK || panel.x + panel.w > canvas.x + SLACK ||
            panel.y + panel.h > canvas.y + SLACK)
            return ::testing::AssertionFailure() << "a panel leaves the canvas";
        // With nothing to scroll the height is settled, so the parts below are measured across
        // only.
        if (scroll->max_offset() > 0.0)
            return ::testing::AssertionFailure()
                   << "a panel needs " << scroll->max_offset() << " px of scrolling";
        std::vector<const Control*> inside;
        collect_all(*scroll, inside);
        for (const Control* part : inside) {
            if (!part->visible_in_tree()) continue;
            const Rect r = part->global_bounds();
            if (r.x < panel.x - SLACK || r.x + r.w > panel.x + panel.w + SLACK)
                return ::testing::AssertionFailure() << described(*part) << " leaves its panel";
            // A squeezed label can lie inside its panel and still lose text, so its bounds alone
            // don't prove a fit.
            if (part->minimum_size().x > part->size().x + SLACK)
                return ::testing::AssertionFailure() << described(*part) << " is squeezed";
        }
    }
    // Without this count an area with no scroll box would skip the whole loop and pass.
    if (panels != 2) return ::testing::AssertionFailure() << panels << " panels instead of two";
    return ::testing::AssertionSuccess();
}

}  // namespace tarvenza::test
