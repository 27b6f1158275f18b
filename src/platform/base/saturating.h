#pragma once
// Sums of counts and coins that stop at the ends of their type instead of wrapping: a
// record that already holds a number near the limit (a hand-edited save, a hostile pack)
// must never turn a reward into a debt.
#include <concepts>
#include <limits>

namespace tarvenza {

template <std::integral T>
constexpr T add_sat(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace tarvenza
