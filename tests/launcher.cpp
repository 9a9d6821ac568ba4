// Starts a program in a state that only the kernel or the system can otherwise produce, so that
// the program tests reach its rarer failure paths:
//
//   launcher close-of-stdout-fails PROGRAM [ARG...]
//       every close of descriptor 1 fails with EIO, as a close does when it reports a write error
//       that the file system deferred (NFS does this);
//   launcher sigpipe-ignored PROGRAM [ARG...]
//       SIGPIPE is ignored, as some services and shells leave it, so a write to a pipe without a
//       reader fails with EPIPE instead of killing the program;
//   launcher terminal-gone PROGRAM [ARG...]
//       standard output is a pseudo-terminal whose other side has gone, as when a remote session
//       drops, so every write to it fails (for CI's quick-start check, which compares README's
//       Output errors table with the program: no shell sets this case up).
//
// When the state cannot be set up here, it says why and exits as launcher_protocol.hpp says, so
// that a test can skip instead of failing for a reason that is not the program's.
#include <fcntl.h>
#include <seccomp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "launcher_protocol.hpp"

namespace {

constexpr int cannot_execute = 127;

[[noreturn]] void give_up(const char* what, int error) {
    static_cast<void>(std::fprintf(stderr, "launcher: %s: %s\n", what, std::strerror(error)));
    std::_Exit(launcher_cannot_set_up);
}

struct filter_releaser {
    void operator()(void* filter) const { seccomp_release(filter); }
};

// A seccomp filter that answers close(1) with EIO and lets every other call through. The
// descriptor then stays open, which the program cannot tell from a close that failed.
//
// libseccomp writes the filter for the machine the launcher was built for: its audit token, its
// number for close(), and where the low half of the first argument lies (offset 16 in the
// kernel's record on a little-endian machine, 20 on a big-endian one). Only that half is
// compared, since close() takes an int and the kernel ignores the rest.
void make_close_of_stdout_fail() {
    const std::unique_ptr<void, filter_releaser> filter(seccomp_init(SCMP_ACT_ALLOW));
    if (!filter) {
        // seccomp_init gives no reason.
        static_cast<void>(std::fputs("launcher: libseccomp cannot make a filter here\n", stderr));
        std::_Exit(launcher_cannot_set_up);
    }
    // libseccomp reports failures as negative errno values; this asks for the kernel's own when
    // it refuses the filter, rather than ECANCELED.
    int result = seccomp_attr_set(filter.get(), SCMP_FLTATR_API_SYSRAWRC, 1);
    if (result != 0) {
        give_up("libseccomp cannot pass on the kernel's errors", -result);
    }
    // Spelt out rather than with libseccomp's SCMP_A0 macro, which is a C compound literal.
    const scmp_arg_cmp first_argument_is_stdout{
        .arg = 0, .op = SCMP_CMP_MASKED_EQ, .datum_a = 0xffffffffU, .datum_b = STDOUT_FILENO};
    result = seccomp_rule_add_array(filter.get(), SCMP_ACT_ERRNO(EIO), SCMP_SYS(close), 1,
                                    &first_argument_is_stdout);
    if (result != 0) {
        give_up("libseccomp cannot make close(1) fail on this machine", -result);
    }
    // Loading also sets PR_SET_NO_NEW_PRIVS, without which an unprivileged process may not
    // install a filter. qemu's user-mode emulation refuses the filter.
    result = seccomp_load(filter.get());
    if (result != 0) {
        static_cast<void>(std::fprintf(stderr, "launcher: %s: the kernel refused the filter: %s\n",
                                       launcher_seccomp_refused, std::strerror(-result)));
        std::_Exit(launcher_cannot_set_up);
    }
}

void ignore_sigpipe() {
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        give_up("cannot ignore SIGPIPE", errno);
    }
}

// The terminal is not the launcher's controlling one (O_NOCTTY), so the hang-up sends the program
// no SIGHUP: what it meets is the failing write alone.
void give_stdout_a_terminal_that_has_gone() {
    const int other_side = posix_openpt(O_RDWR | O_NOCTTY);
    if (other_side < 0 || grantpt(other_side) != 0 || unlockpt(other_side) != 0) {
        give_up("cannot open a pseudo-terminal", errno);
    }
    std::array<char, 128> name{};
    const int named = ptsname_r(other_side, name.data(), name.size());
    if (named != 0) {
        give_up("cannot name the pseudo-terminal", named);
    }
    const int terminal = open(name.data(), O_WRONLY | O_NOCTTY);
    if (terminal < 0 || dup2(terminal, STDOUT_FILENO) < 0) {
        give_up("cannot put standard output on the pseudo-terminal", errno);
    }
    if (terminal != STDOUT_FILENO) {
        static_cast<void>(close(terminal));
    }
    static_cast<void>(close(other_side));  // the session drops
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() < 3) {
        static_cast<void>(
            std::fputs("usage: launcher close-of-stdout-fails|sigpipe-ignored|terminal-gone "
                       "PROGRAM [ARG...]\n",
                       stderr));
        return cannot_execute;
    }
    const std::string_view mode = arguments[1];
    if (mode == "close-of-stdout-fails") {
        make_close_of_stdout_fail();
    } else if (mode == "sigpipe-ignored") {
        ignore_sigpipe();
    } else if (mode == "terminal-gone") {
        give_stdout_a_terminal_that_has_gone();
    } else {
        static_cast<void>(std::fprintf(stderr, "launcher: unknown mode '%s'\n", arguments[1]));
        return cannot_execute;
    }
    const std::span<char*> command = arguments.subspan(2);  // argv's closing null stays after it
    execv(command[0], command.data());
    static_cast<void>(std::fprintf(stderr, "launcher: cannot execute %s: %s\n", command[0],
                                   std::strerror(errno)));
    return cannot_execute;
}
