#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "subarray_scan.hpp"

namespace {

// Straight to descriptor 2 rather than through stderr: naming the stderr stream is one more
// symbol that the loader binds on every run, even a successful one that never writes a
// diagnostic, and the start-up budget has no room for it. stderr is unbuffered, so the bytes
// and their order on descriptor 2 are the same.
int report_write_error(int reason) {
    if (reason != 0) {
        static_cast<void>(
            dprintf(STDERR_FILENO, "subarray-scan: write error: %s\n", std::strerror(reason)));
    } else {
        static_cast<void>(dprintf(STDERR_FILENO, "subarray-scan: write error\n"));
    }
    return EXIT_FAILURE;
}

// The scan routine ignores printf's result and may leave its line in stdout's buffer
// (subarray_scan.hpp says when), so this is the one place where a line that never arrived (a full
// disk, a closed descriptor, a terminal gone) can be seen. Left to exit(), such a failure would
// be dropped and the status would still say success.
int close_standard_output() {
    bool failed = false;
    int reason = 0;
    if (std::fflush(stdout) != 0) {
        failed = true;
        reason = errno;
    } else if (ferror_unlocked(stdout) != 0) {
        // A write inside printf failed (on a terminal the line is written at once) and its bytes
        // were dropped. errno said why at the time, but the routine ignores printf's result and
        // any call since may have overwritten errno, so no reason can be trusted now.
        //
        // The unlocked form on purpose: the program has one thread, and glibc reads the flag
        // inline, where ferror() is one more symbol for the loader to bind on every run. Leaving
        // the flush to fclose() would save as much, but when both fail fclose() reports the
        // close's errno over the flush's, and the first failure is the one worth naming.
        failed = true;
    }
    // stdout is the C library's stream, not an owned resource; closing it is what surfaces an
    // error that only the final close reports.
    if (std::fclose(stdout) != 0 && !failed) {  // NOLINT(cppcoreguidelines-owning-memory)
        failed = true;
        reason = errno;
    }
    return failed ? report_write_error(reason) : EXIT_SUCCESS;
}

}  // namespace

int main() {
    constexpr std::int32_t sample_count = 10;
    std::array<std::int32_t, sample_count> sample{1, 0, 0, 1, 1, 1, 0, 1, 0, 1};
    length_of_the_longest_non_zero_subarray(sample.data(), sample_count);
    return close_standard_output();
}
