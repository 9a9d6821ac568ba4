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

// One access to the element at `index` from the first (-1 lies before it), in a child process;
// a read prints the value it found.
captured_output access_guarded(const std::vector<std::int32_t>& values, guard_side side,
                               std::ptrdiff_t index, access_kind access) {
    const guarded_array array(values, side);
    return capture_output([&] {
        // The access is the test's point; volatile keeps the compiler from dropping it.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        volatile std::int32_t* const element = array.data() + index;
        if (access == access_kind::write) {
            *element = 1;
        } else {
            const std::int32_t read = *element;
            static_cast<void>(std::printf("%d", read));
        }
    });
}

std::string how_it_ended(const captured_output& run) {
    return "its process " + describe_wait_status(run.wait_status) +
           (run.err.empty() ? " and wrote nothing on stderr" : ", writing on stderr:\n" + run.err);
}

// The read returned and printed the element's value.
void expect_read(const captured_output& run, std::int32_t value) {
    EXPECT_TRUE(run.returned()) << how_it_ended(run);
    EXPECT_EQ(run.out, std::to_string(value));
}

}  // namespace

struct access_case {
    const char* name;
    guard_side side;
    std::ptrdiff_t index;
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
        const captured_output run = access_guarded(values, test.side, test.index, test.access);
        if (test.faults) {
            EXPECT_TRUE(ended_by_a_fault(run)) << "the access did not fault: " << how_it_ended(run);
        } else {
            expect_read(run, values.at(static_cast<std::size_t>(test.index)));
        }
    }
}
