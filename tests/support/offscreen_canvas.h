#pragma once
// A headless GL context and an offscreen target to draw into and read back (SDL offscreen
// video, llvmpipe): the fixture of the tests that check pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/gfx/image.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/window.h"

namespace tarvenza {

class OffscreenCanvasTest : public ::testing::Test {
protected:
    // The context and a target of the given size; SetUp calls it under ASSERT_NO_FATAL_FAILURE.
    void open(int target_width, int target_height) {
        window_ = Window::create({.width = 64, .height = 64, .headless = true, .hidden = true});
        ASSERT_NE(window_, nullptr);
        renderer_ = std::make_unique<Renderer>();
        target_ = std::make_unique<RenderTarget>(target_width, target_height);
    }

    // One frame into the target, cleared to transparent black, read back.
    Image render(const std::function<void(Renderer&)>& draw) {
        renderer_->begin_frame(*target_, Color{0, 0, 0, 0});
        draw(*renderer_);
        renderer_->end_frame();
        return renderer_->capture();
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace tarvenza
