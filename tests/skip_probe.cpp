#include <gtest/gtest.h>

// A test that always skips. It gives each check that looks for GoogleTest's skip marker (CTest's
// skip pattern) a skip that is known to happen, so that a marker gone wrong fails at once instead
// of hiding every skip.
TEST(skip_probe, skips) { GTEST_SKIP() << "the skip probe always skips"; }
