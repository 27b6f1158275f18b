/*
 * Starts the shared heap meter on construction and stops it on destruction, so two counters must
 * not overlap.
 */
#include "support/allocation_counter.h"

#include "platform/base/heap_meter.h"

namespace tarvenza::test {

AllocationCounter::AllocationCounter() { HeapMeter::start(); }

AllocationCounter::~AllocationCounter() { HeapMeter::stop(); }

long AllocationCounter::count() const { return static_cast<long>(HeapMeter::allocations()); }

}  // namespace tarvenza::test
