#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct file_closer {
    // The unique_ptr below is the stream's owner; this only ends what it owns.
    void operator()(std::FILE* file) const {
        static_cast<void>(std::fclose(file));  // NOLINT(cppcoreguidelines-owning-memory)
    }
};
using temporary_file = std::unique_ptr<std::FILE, file_closer>;

// A temporary file that vanishes when closed; throws when none can be made.
temporary_file open_temporary_file();

// Everything the file holds, read from its first byte.
std::string read_from_start(std::FILE* file);

// Waits for the child to end and returns its wait status; throws when it cannot.
int wait_for(pid_t child);

// Waits at most `limit` for the child to end and returns its wait status. A child still running
// then is killed, reaped, and reported as std::nullopt, so that a hang fails one check instead of
// stalling the whole run.
std::optional<int> wait_at_most(pid_t child, std::chrono::milliseconds limit);

// How a child process ended, in words: "exited with status 1", "killed by SIGSEGV
// (Segmentation fault)".
std::string describe_wait_status(int wait_status);

struct captured_output {
    std::string out;
    std::string err;
    int wait_status = 0;  // of the child process that ran the action

    // The action returned, so its process exited with status 0.
    [[nodiscard]] bool returned() const;
};

// Runs action in a child process with file descriptors 1 and 2 sent to temporary files, and
// returns what reached them and how the child ended. A crash (a stray read into a guard page,
// a sanitizer's abort) thus ends only the child, and the caller still gets its stderr, where a
// sanitizer writes its report. Bytes buffered before the call are flushed first, so the child
// does not write them again.
captured_output capture_output(const std::function<void()>& action);
