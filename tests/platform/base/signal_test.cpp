/*
 * Exercises the lifetimes around Signal: connect() returns a Connection that owns the link, and
 * the slot is called only while that object lives. Either side may go first, and slots may
 * connect, disconnect or destroy things while emit() is still walking the list.
 */
#include "platform/base/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvenza {
namespace {

TEST(Signal, CallsConnectedSlotsInOrderWithTheArguments) {
    Signal<int, const std::string&> changed;
    std::vector<std::string> seen;
    auto a = changed.connect(
        [&](int n, const std::string& s) { seen.push_back("a" + s + std::to_string(n)); });
    auto b = changed.connect(
        [&](int n, const std::string& s) { seen.push_back("b" + s + std::to_string(n)); });
    changed.emit(3, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"ax3", "bx3"}));
}

TEST(Signal, ReceiverDestroyedFirstIsNeverCalled) {
    Signal<> changed;
    int calls = 0;
    {
        // Leaving this block destroys the connection, which removes the slot.
        auto connection = changed.connect([&] { ++calls; });
        changed.emit();
    }
    changed.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(changed.connections(), 0u);
}

TEST(Signal, SignalDestroyedFirstLeavesADeadConnection) {
    Connection connection;
    {
        Signal<> changed;
        connection = changed.connect([] {});
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
    connection.disconnect();  // harmless
}

TEST(Signal, MoveAssigningAConnectionDropsTheOldOne) {
    Signal<> changed;
    int first = 0, second = 0;
    Connection c = changed.connect([&] { ++first; });
    // The new slot is connected before the assignment drops the old one, so both exist for a
    // moment.
    c = changed.connect([&] { ++second; });
    changed.emit();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Signal, DisconnectingALaterSlotDuringEmitSkipsIt) {
    Signal<> changed;
    int later_calls = 0;
    // Declared ahead of the first slot, which captures it by reference and reads it only at emit
    // time.
    Connection later;
    auto first = changed.connect([&] { later.disconnect(); });
    later = changed.connect([&] { ++later_calls; });
    changed.emit();
    EXPECT_EQ(later_calls, 0);
}

TEST(Signal, SlotConnectedDuringEmitWaitsForTheNextEmit) {
    Signal<> changed;
    int added_calls = 0;
    // Keeps the new connections alive; a discarded one would disconnect at once.
    std::vector<Connection> added;
    auto adder = changed.connect([&] { added.push_back(changed.connect([&] { ++added_calls; })); });
    changed.emit();
    EXPECT_EQ(added_calls, 0);
    // The adder runs again and connects another slot, but only the one from the first emit is
    // called.
    changed.emit();
    EXPECT_EQ(added_calls, 1);
}

TEST(Signal, ReceiverMayDestroyTheSignalWhileItIsEmitting) {
    auto changed = std::make_unique<Signal<>>();
    int later_calls = 0;
    // Once this slot returns, the Signal is gone, so emit() must finish without touching its
    // members.
    auto killer = changed->connect([&] { changed.reset(); });
    auto later = changed->connect([&] { ++later_calls; });
    changed->emit();
    EXPECT_EQ(changed, nullptr);
    EXPECT_EQ(later_calls, 0);
    EXPECT_FALSE(later.connected());
}

TEST(Signal, ReceiverMayDropItsOwnConnectionWhileCalled) {
    Signal<> changed;
    int calls = 0;
    // An optional lets the slot destroy its own connection while its callable is still running.
    std::optional<Connection> self;
    self = changed.connect([&] {
        ++calls;
        self.reset();
    });
    changed.emit();
    changed.emit();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tarvenza
