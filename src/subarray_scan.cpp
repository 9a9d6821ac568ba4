#include "subarray_scan.hpp"

#include <algorithm>
#include <cstdio>

// The parameter stays a pointer to non-const: that is the routine's published interface.
void length_of_the_longest_non_zero_subarray(
    std::int32_t* arr,  // NOLINT(readability-non-const-parameter)
    std::int32_t n) {
    std::int32_t max = 0;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        for (std::int32_t j = i; j < n; ++j) {
            for (std::int32_t k = i; k <= j; ++k) {
                // A raw pointer and a count is the interface; k stays below n by construction.
                if (arr[k] != 0) {  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
                    ++count;
                }
            }
            max = std::max(max, count);
            count = 0;
        }
    }
    // A failed write is not this routine's to report: main checks stdout once all output is done.
    static_cast<void>(std::printf("%d\n", max));
}
