#include <gtest/gtest.h>

#include <cstdlib>

// Skips when SUBARRAY_SCAN_SKIP_PROBE is set, and passes otherwise. It gives each check that
// looks for GoogleTest's skip marker (CTest's skip pattern, the kernel runner's) a skip that is
// known to happen, so that a marker gone wrong fails at once instead of hiding every skip.
TEST(skip_probe, skips_when_asked) {
    if (std::getenv("SUBARRAY_SCAN_SKIP_PROBE") != nullptr) {
        GTEST_SKIP() << "asked to by SUBARRAY_SCAN_SKIP_PROBE";
    }
}
