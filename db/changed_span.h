// Where two byte ranges of equal length differ, compared eight bytes at a
// time: writers use it to put down only the bytes that changed.
#pragma once
#include <cstdint>
#include <cstring>

namespace db {

// Where a and b first differ in [0, n), or n.
inline long firstDifference(const std::uint8_t* a, const std::uint8_t* b, long n) {
    long i = 0;
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// One past where a and b last differ in [0, n), or 0.
inline long lastDifference(const std::uint8_t* a, const std::uint8_t* b, long n) {
    long i = n;
    for (std::uint64_t x, y; i >= 8; i -= 8) {
        std::memcpy(&x, a + i - 8, 8);
        std::memcpy(&y, b + i - 8, 8);
        if (x != y) break;
    }
    while (i > 0 && a[i - 1] == b[i - 1]) --i;
    return i;
}

}  // namespace db
