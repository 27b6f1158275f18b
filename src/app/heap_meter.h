#pragma once
// Counts the program's heap allocations while --frame-stats asks for them. The game binary's
// own operator new (counting_new.cpp, linked into the executable only) reports each one here;
// without it, or while not counting, the count stays 0 and costs one relaxed load per new.
namespace tarvenza {

class HeapMeter {
public:
    static void start();
    static bool counting();
    static void count_one();
    static long long allocations();  // since start()
};

}  // namespace tarvenza
