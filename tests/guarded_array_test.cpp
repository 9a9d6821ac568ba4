#include "guarded_array.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "output_capture.hpp"

// The scan tests believe the guarded array: that a write into it, or a read one element past the
// end it is flush against, faults. These rows prove it, so that a fixture which left its pages
// writable or its elements away from the guard page cannot pass a stray access unseen.

namespace {

// A stray access ends the process: killed by SIGSEGV, or, under AddressSanitizer, exited after
// its report of one.
bool ended_by_a_fault(const captured_output& run) {
    if (WIFSIGNALED(run.wait_status)) {
        return WTERMSIG(run.wait_status) == SIGSEGV;
    }
    return !run.returned() && run.err.find("AddressSanitizer: SEGV") != std::string::npos;
}

enum class access_kind : std::uint8_t { read, write };

}  // namespace

struct access_case {
    const char* name;
    guard_side side;
    std::ptrdiff_t index;  // from the first element; -1 lies before it
    access_kind access;
    bool faults;
};

TEST(GuardedArray, FaultsOnAWriteAndOnAReadPastItsGuardedEnd) {
    const std::vector<std::int32_t> values{5, 0, -7};
    const auto count = static_cast<std::ptrdiff_t>(values.size());
    const std::vector<access_case> cases = {
        {"reading the last element", guard_side::after_last, count - 1, access_kind::read, false},
        {"writing the first element", guard_side::after_last, 0, access_kind::write, true},
        {"reading one past the last", guard_side::after_last, count, access_kind::read, true},
        {"reading the first element", guard_side::before_first, 0, access_kind::read, false},
        {"writing the last element", guard_side::before_first, count - 1, access_kind::write, true},
        {"reading one before the first", guard_side::before_first, -1, access_kind::read, true},
    };
    for (const access_case& test : cases) {
        SCOPED_TRACE(test.name);
        const guarded_array array(values, test.side);
        const captured_output run = capture_output([&] {
            // The access is the test's point; volatile keeps the compiler from dropping it.
            volatile std::int32_t* const element =
                array.data() +
                test.index;  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
            if (test.access == access_kind::write) {
                *element = 1;
            } else {
                const std::int32_t read = *element;
                static_cast<void>(std::printf("%d", read));
            }
        });
        if (test.faults) {
            EXPECT_TRUE(ended_by_a_fault(run))
                << "the access did not fault: its process " << describe_wait_status(run.wait_status)
                << ", writing on stderr: " << run.err;
        } else {
            EXPECT_TRUE(run.returned()) << "its process " << describe_wait_status(run.wait_status)
                                        << ", writing on stderr: " << run.err;
            EXPECT_EQ(run.out, std::to_string(values.at(static_cast<std::size_t>(test.index))));
        }
    }
}
