#pragma once
// Counts the program's heap allocations while asked to (the game's --frame-stats, the tests
// that hold a steady frame to allocating nothing). The counting operator new (counting_new.cpp,
// the object library tv_counting_new, linked by the game binary and by the tests that count)
// reports each one here; without it, or while not counting, the count stays 0 and costs one
// relaxed load per new.
namespace tarvenza {

class HeapMeter {
public:
    static void start();
    static void stop();
    static bool counting();
    static void count_one();
    static long long allocations();  // since start()
};

}  // namespace tarvenza
