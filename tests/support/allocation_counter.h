#pragma once
// Counts the heap allocations made while one lives, to hold a steady frame to allocating
// nothing. A program that links "tv_allocation_counter" has every form of operator new
// replaced; only one counter may live at a time.
namespace tarvenza::test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since this counter was made.
    long count() const;
};

}  // namespace tarvenza::test
