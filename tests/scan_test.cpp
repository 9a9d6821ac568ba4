#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "guarded_array.hpp"
#include "output_capture.hpp"
#include "subarray_scan.hpp"

namespace {

constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

constexpr std::array<guard_side, 2> both_sides{guard_side::after_last, guard_side::before_first};

const char* side_name(guard_side side) {
    return side == guard_side::after_last ? "guard page after the last element"
                                          : "guard page before the first element";
}

// What one call prints when the elements sit on read-only pages flush against an unreadable
// one, so that a write or a read outside the array crashes the call instead of passing. The call
// runs in a child process, so a crash fails only the row that caused it.
captured_output scan_guarded(const std::vector<std::int32_t>& values, std::int32_t n,
                             guard_side side) {
    const guarded_array array(values, side);
    return capture_output([&] { length_of_the_longest_non_zero_subarray(array.data(), n); });
}

// The call returned, printed exactly `expected` and nothing on stderr. A call that did not
// return is reported with how its process ended and what it wrote on stderr, where a sanitizer
// or the C library says what went wrong.
void expect_printed(const captured_output& printed, const std::string& expected) {
    if (!printed.returned()) {
        ADD_FAILURE() << "the call did not return: its process "
                      << describe_wait_status(printed.wait_status)
                      << (printed.err.empty() ? " and wrote nothing on stderr"
                                              : ", writing on stderr:\n" + printed.err);
        return;
    }
    EXPECT_EQ(printed.out, expected);
    EXPECT_EQ(printed.err, "");
}

TEST(NonZeroSubarrayScan, SamplePrintsItsNonZeroCountNotItsLongestRun) {
    for (const guard_side side : both_sides) {
        SCOPED_TRACE(side_name(side));
        expect_printed(scan_guarded({1, 0, 0, 1, 1, 1, 0, 1, 0, 1}, 10, side), "6\n");
    }
}

struct scan_case {
    const char* name;
    std::vector<std::int32_t> values;  // all of the memory the routine is given
    std::int32_t n;
    const char* expected;
};

TEST(NonZeroSubarrayScan, PrintsTheNonZeroCountOfTheFirstNElements) {
    const std::vector<scan_case> cases = {
        {"zeros only", {0, 0, 0, 0, 0}, 5, "0\n"},
        {"no zeros", {3, 9, 1, 4}, 4, "4\n"},
        {"a single non-zero element", {5}, 1, "1\n"},
        {"a single zero", {0}, 1, "0\n"},
        {"negative elements count", {-3, 0, -1}, 3, "2\n"},
        {"extreme values count", {int32_min, 0, int32_max, -1, 0}, 5, "3\n"},
        {"non-zero only at both ends", {7, 0, 0, 0, 7}, 5, "2\n"},
        {"zeros do not split a range", {1, 1, 0, 1, 1, 0, 1}, 7, "5\n"},
        {"a two-digit result", std::vector<std::int32_t>(12, 2), 12, "12\n"},
        {"elements past n are ignored", {1, 0, 1, 1, 1, 1}, 3, "2\n"},
        // A count that an 8-bit counter would wrap; 300 elements cost milliseconds.
        {"a count above 255", std::vector<std::int32_t>(300, 1), 300, "300\n"},
        // Whether nothing is read then is the null-array test's to show.
        {"n of 0 prints 0 over non-zero elements", {1, 1}, 0, "0\n"},
        {"negative n prints 0 over non-zero elements", {1, 1, 1}, -2, "0\n"},
        {"the most negative n prints 0 over non-zero elements", {1, 1, 1}, int32_min, "0\n"},
    };
    for (const scan_case& test : cases) {
        for (const guard_side side : both_sides) {
            SCOPED_TRACE(std::string(test.name) + ", " + side_name(side));
            expect_printed(scan_guarded(test.values, test.n, side), test.expected);
        }
    }
}

TEST(NonZeroSubarrayScan, NullArrayIsNeverTouchedWhenNIsNotPositive) {
    for (const std::int32_t n : {0, -1, int32_min}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        expect_printed(capture_output([n] { length_of_the_longest_non_zero_subarray(nullptr, n); }),
                       "0\n");
    }
}

TEST(NonZeroSubarrayScan, EachCallPrintsItsOwnLineComputedAfresh) {
    const guarded_array three_non_zero(std::vector<std::int32_t>{4, 0, 4, 4},
                                       guard_side::after_last);
    const guarded_array one_zero(std::vector<std::int32_t>{0}, guard_side::after_last);
    const auto printed = capture_output([&] {
        length_of_the_longest_non_zero_subarray(three_non_zero.data(), 4);
        length_of_the_longest_non_zero_subarray(one_zero.data(), 1);
        length_of_the_longest_non_zero_subarray(three_non_zero.data(), 2);
    });
    expect_printed(printed, "3\n0\n1\n");
}

// Every range's count is at most the whole array's, so the answer must be the plain number of
// non-zero elements: check that against arrays of every density, lengths and value.
TEST(NonZeroSubarrayScan, AgreesWithAPlainCountOnRandomArrays) {
    // A fixed seed, so that a failing round fails again on the next run.
    std::mt19937 random(20261230U);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    std::uniform_int_distribution<std::int32_t> length(0, 48);
    std::uniform_int_distribution<std::int32_t> any_value(int32_min, int32_max);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::array<double, 5> zero_shares{0.0, 0.1, 0.5, 0.9, 1.0};

    for (int round = 0; round < 400; ++round) {
        const double zero_share =
            zero_shares.at(static_cast<std::size_t>(round) % zero_shares.size());
        std::vector<std::int32_t> values(static_cast<std::size_t>(length(random)));
        for (std::int32_t& value : values) {
            value = unit(random) < zero_share ? 0 : any_value(random);
        }
        const auto non_zero = std::count_if(values.begin(), values.end(),
                                            [](std::int32_t value) { return value != 0; });

        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(values.size()) +
                     " elements");
        const auto printed =
            scan_guarded(values, static_cast<std::int32_t>(values.size()), guard_side::after_last);
        expect_printed(printed, std::to_string(non_zero) + "\n");
        if (testing::Test::HasFailure()) {
            return;  // one failing round says it; 400 would bury it
        }
    }
}

}  // namespace
