/*
 * Keeps one process-wide flag and counter, both atomic because allocations may come from several
 * threads. count_one() does not look at the flag, so callers check counting() first.
 */
#include "platform/base/heap_meter.h"

#include <atomic>

namespace tarvenza {

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
}  // namespace

void HeapMeter::start() {
    g_allocations.store(0, std::memory_order_relaxed);
    g_counting.store(true, std::memory_order_relaxed);
}

// Leaves the total readable until the next start().
void HeapMeter::stop() { g_counting.store(false, std::memory_order_relaxed); }

bool HeapMeter::counting() { return g_counting.load(std::memory_order_relaxed); }

void HeapMeter::count_one() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

long long HeapMeter::allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace tarvenza
