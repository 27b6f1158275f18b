// The heap meter counts every form of new while it counts, and nothing before or after.
#include "platform/base/heap_meter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace tarvenza {
namespace {

TEST(HeapMeter, CountsEachFormOfNewOnlyWhileCounting) {
    auto before = std::make_unique<int>(1);  // not counted: the meter is off
    HeapMeter::start();
    EXPECT_EQ(HeapMeter::allocations(), 0);
    auto one = std::make_unique<int>(2);
    auto many = std::make_unique<int[]>(64);
    struct alignas(64) Wide {
        char bytes[64];
    };
    auto wide = std::make_unique<Wide>();
    int* quiet = new (std::nothrow) int(3);
    const long long counted = HeapMeter::allocations();
    HeapMeter::stop();
    delete quiet;
    std::vector<std::string> after(8, std::string(100, 'x'));  // off again
    EXPECT_EQ(counted, 4);
    EXPECT_EQ(HeapMeter::allocations(), 4);
}

}  // namespace
}  // namespace tarvenza
