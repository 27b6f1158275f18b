// Switching screens: requests wait for the gap between frames, a screen left is destroyed
// before the next one is made, and a screen asking for a switch outlives its own call.
#include "ui/kit/screen_stack.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ui/kit/scene.h"

namespace tarvenza {
namespace {

using Log = std::vector<std::string>;

// A screen that writes its making and its end in the log; `on_update` lets a test act from
// inside the screen's own frame.
class Probe : public Scene {
public:
    // The log is held by reference and written again on destruction, so it has to outlive the
    // screen; the tests declare it before the stack for that reason.
    Probe(std::string name, Log& log) : name_(std::move(name)), log_(log) {
        log_.push_back("+" + name_);
    }
    ~Probe() override { log_.push_back("-" + name_); }

    // The hook runs before the log line, so a screen destroyed by its own request would be touched
    // here after its end.
    void update(const FrameTime&) override {
        if (on_update) on_update();
        log_.push_back("update " + name_);
    }
    void draw(Renderer&, double) override {}
    const std::string& name() const { return name_; }

    std::function<void()> on_update;

private:
    std::string name_;
    Log& log_;
};

// The name is copied into the maker because the screen is built later, when the stack applies the
// request; the log is captured by reference.
ScreenStack::Maker probe(const std::string& name, Log& log) {
    return [name, &log] { return std::make_unique<Probe>(name, log); };
}

// Casting a null top gives null too, so an empty stack and a screen that is no Probe both yield
// the empty name.
std::string top_name(const ScreenStack& screens) {
    const auto* top = dynamic_cast<const Probe*>(screens.top());
    return top ? top->name() : "";
}

struct SwitchCase {
    const char* what;
    const char* script;  // words: "push X", "replace X", "pop", "apply"
    Log log;
    std::size_t size;
    const char* top;
};

class ScreenSwitches : public ::testing::TestWithParam<SwitchCase> {};

// Runs the script word by word; push and replace also take the next word as the screen's name. The
// log is compared while the stack is still alive, so screens left on it have no "-" entry.
TEST_P(ScreenSwitches, HappenInOrderAndDestroyTheScreenLeftFirst) {
    const SwitchCase& c = GetParam();
    Log log;
    ScreenStack screens;
    std::istringstream words(c.script);
    for (std::string word; words >> word;) {
        std::string name;
        if (word == "push" && words >> name) screens.push(probe(name, log));
        if (word == "replace" && words >> name) screens.replace(probe(name, log));
        if (word == "pop") screens.pop();
        if (word == "apply") screens.apply();
    }
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(screens.size(), c.size);
    EXPECT_EQ(top_name(screens), c.top);
}

// In the last case b is made and then popped, and the replace therefore acts on a: "-a" comes
// before "+c" and one screen remains. Replacing touches the top alone, so in the second-to-top
// position a survives when c takes b's place.
INSTANTIATE_TEST_SUITE_P(
    ScreenStack, ScreenSwitches,
    ::testing::Values(
        SwitchCase{"nothing happens before the frame ends", "push a", {}, 0, ""},
        SwitchCase{"push", "push a apply push b apply", {"+a", "+b"}, 2, "b"},
        SwitchCase{
            "replace", "push a push b apply replace c apply", {"+a", "+b", "-b", "+c"}, 2, "c"},
        SwitchCase{"replace on an empty stack", "replace a apply", {"+a"}, 1, "a"},
        SwitchCase{"pop", "push a push b apply pop apply", {"+a", "+b", "-b"}, 1, "a"},
        SwitchCase{"the last pop empties the stack", "push a apply pop apply", {"+a", "-a"}, 0, ""},
        SwitchCase{"a pop with nothing to pop",
                   "pop apply push a apply pop pop apply",
                   {"+a", "-a"},
                   0,
                   ""},
        SwitchCase{"one frame's requests in order",
                   "push a apply push b pop replace c apply",
                   {"+a", "+b", "-b", "-a", "+c"},
                   1,
                   "c"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique, so two descriptions may not differ by punctuation alone.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The hook lives inside the screen it asks to replace. The request only waits, so the title is
// still on top after its update and goes when apply is called.
TEST(ScreenStack, AScreenThatAsksToBeReplacedFinishesItsFrame) {
    Log log;
    ScreenStack screens;
    screens.push(probe("title", log));
    screens.apply();
    auto& title = static_cast<Probe&>(*screens.top());
    title.on_update = [&] { screens.replace(probe("race", log)); };
    screens.top()->update({});
    EXPECT_EQ(top_name(screens), "title");
    screens.apply();
    EXPECT_EQ(log, (Log{"+title", "update title", "-title", "+race"}));
}

// The maker asks for the consent screen before it has built the menu, yet the menu is logged
// first: the inner request joins the queue and the same apply call carries it out afterwards,
// which leaves consent on top.
TEST(ScreenStack, AScreenMadeBySwitchingMayAskForAnother) {
    Log log;
    ScreenStack screens;
    // The front end opening straight onto an overlay, as on a first launch.
    screens.push([&] {
        screens.push(probe("consent", log));
        return std::make_unique<Probe>("menu", log);
    });
    screens.apply();
    EXPECT_EQ(log, (Log{"+menu", "+consent"}));
    EXPECT_EQ(top_name(screens), "consent");
}

TEST(ScreenStack, GoesFromTheTopDownWhenDestroyed) {
    Log log;
    {
        ScreenStack screens;
        screens.push(probe("menu", log));
        screens.push(probe("race", log));
        screens.apply();
        // Dropping the two "+" entries leaves only what the stack's destructor writes at the end
        // of this scope.
        log.clear();
    }
    EXPECT_EQ(log, (Log{"-race", "-menu"}));
}

}  // namespace
}  // namespace tarvenza
