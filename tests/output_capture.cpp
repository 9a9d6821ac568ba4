/*
 * Runs an action in a forked child and hands its output and its end back to the parent as plain
 * values. Two temporary files are opened before the fork, so parent and child share them: the
 * child puts them on descriptors 1 and 2, and the parent reads them once the child has been
 * reaped. The functions that wait for a child and describe its end do not depend on how it was
 * started.
 */
#include "output_capture.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

temporary_file open_temporary_file() {
    temporary_file file(std::tmpfile());
    if (!file) {
        throw std::runtime_error("cannot create a temporary file");
    }
    return file;
}

std::string read_from_start(std::FILE* file) {
    // The offset is shared with the process that wrote through an inherited descriptor, so it
    // stands after the last byte written until this moves it back.
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        throw std::runtime_error(std::string("cannot rewind a temporary file: ") +
                                 std::strerror(errno));
    }
    std::string text;
    std::array<char, 256> chunk{};
    // End of file shows only after a read runs into it: 300 bytes come as 256 and 44, while
    // exactly 256 need a second read that gets 0 and appends nothing.
    while (std::feof(file) == 0) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        text.append(chunk.data(), got);
        if (std::ferror(file) != 0) {
            throw std::runtime_error("cannot read a temporary file");
        }
    }
    return text;
}

int wait_for(pid_t child) {
    int wait_status = 0;
    // A signal handled during the wait interrupts it with EINTR while the child is still to be
    // reaped, so the call is repeated.
    while (waitpid(child, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
        }
    }
    return wait_status;
}

std::optional<int> wait_at_most(pid_t child, std::chrono::milliseconds limit) {
    using std::chrono::steady_clock;
    const steady_clock::time_point deadline = steady_clock::now() + limit;
    for (;;) {
        int wait_status = 0;
        const pid_t ended = waitpid(child, &wait_status, WNOHANG);
        if (ended == child) {
            return wait_status;
        }
        if (ended < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
        }
        // Checked after the poll, so even a limit of zero looks at the child once.
        if (steady_clock::now() >= deadline) {
            static_cast<void>(kill(child, SIGKILL));
            // Reaps the killed child so that no zombie stays behind. If it ended by itself just
            // before the kill, its status is dropped and it still counts as timed out.
            static_cast<void>(wait_for(child));
            return std::nullopt;
        }
        // Short enough to add nothing noticeable to a run that ends at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string describe_wait_status(int wait_status) {
    if (WIFEXITED(wait_status)) {
        return "exited with status " + std::to_string(WEXITSTATUS(wait_status));
    }
    if (WIFSIGNALED(wait_status)) {
        const int signal = WTERMSIG(wait_status);
        // Gives the name without its prefix, such as SEGV, or null for a signal that has none,
        // which is then shown by number.
        const char* abbreviation = sigabbrev_np(signal);
        const std::string name = abbreviation != nullptr ? std::string("SIG") + abbreviation
                                                         : "signal " + std::to_string(signal);
        return "killed by " + name + " (" + strsignal(signal) + ")";
    }
    return "ended with wait status " + std::to_string(wait_status);
}

bool captured_output::returned() const {
    return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
}

namespace {

// Exit status of a child that could not run the action to its end without crashing: its
// streams could not be set up or flushed, or the action threw.
constexpr int child_failed = 125;

[[noreturn]] void run_as_child(const std::function<void()>& action, int out, int err) {
    if (dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
        _exit(child_failed);
    }
    try {
        action();
    } catch (const std::exception& error) {
        static_cast<void>(std::fprintf(stderr, "the action threw: %s\n", error.what()));
        static_cast<void>(std::fflush(stderr));
        // _exit flushes no stdio buffers, so stderr is flushed by hand above, and text still in
        // stdout's buffer is lost.
        _exit(child_failed);
    }
    // _exit, not exit: the test runner's own exit handlers belong to the parent.
    const bool flushed = std::fflush(stdout) == 0 && std::fflush(stderr) == 0;
    _exit(flushed ? EXIT_SUCCESS : child_failed);
}

}  // namespace

captured_output capture_output(const std::function<void()>& action) {
    const temporary_file out = open_temporary_file();
    const temporary_file err = open_temporary_file();
    static_cast<void>(std::fflush(stdout));
    static_cast<void>(std::fflush(stderr));

    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (child == 0) {
        // run_as_child never returns, so only the parent goes on to the wait below.
        run_as_child(action, fileno(out.get()), fileno(err.get()));
    }
    captured_output result;
    result.wait_status = wait_for(child);
    result.out = read_from_start(out.get());
    result.err = read_from_start(err.get());
    return result;
}
