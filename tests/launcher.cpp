// Starts a program in a state that only the kernel or the system can otherwise produce, so that
// the program tests reach its rarer failure paths:
//
//   launcher close-of-stdout-fails PROGRAM [ARG...]
//       every close of descriptor 1 fails with EIO, as a close does when it reports a write error
//       that the file system deferred (NFS does this);
//   launcher sigpipe-ignored PROGRAM [ARG...]
//       SIGPIPE is ignored, as some services and shells leave it, so a write to a pipe without a
//       reader fails with EPIPE instead of killing the program.
//
// Exits with status 77 when the state cannot be set up here, saying why on stderr, so that a test
// can skip instead of failing for a reason that is not the program's.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

namespace {

constexpr int cannot_set_up = 77;
constexpr int cannot_execute = 127;

[[noreturn]] void give_up(const char* what) {
    static_cast<void>(std::fprintf(stderr, "launcher: %s: %s\n", what, std::strerror(errno)));
    std::_Exit(cannot_set_up);
}

// A seccomp filter that answers close(1) with EIO and lets every other call through. The
// descriptor then stays open, which the program cannot tell from a close that failed.
void make_close_of_stdout_fail() {
    // close() takes an int, so its descriptor is the low half of the first argument (x86-64 is
    // little-endian).
    constexpr std::uint32_t arch = offsetof(seccomp_data, arch);
    constexpr std::uint32_t number = offsetof(seccomp_data, nr);
    constexpr std::uint32_t first_argument = offsetof(seccomp_data, args);
    std::array<sock_filter, 8> instructions{{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arch),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 4),  // else allow
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, number),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close, 0, 2),  // else allow
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, first_argument),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, STDOUT_FILENO, 1, 0),  // fail it, else allow
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
    }};
    const sock_fprog filter{static_cast<unsigned short>(instructions.size()), instructions.data()};
    // Without this flag an unprivileged process may not install a filter.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        give_up("the kernel refused PR_SET_NO_NEW_PRIVS");
    }
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        give_up("the kernel refused the seccomp filter");
    }
}

void ignore_sigpipe() {
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        give_up("cannot ignore SIGPIPE");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() < 3) {
        static_cast<void>(std::fputs(
            "usage: launcher close-of-stdout-fails|sigpipe-ignored PROGRAM [ARG...]\n", stderr));
        return cannot_execute;
    }
    const std::string_view mode = arguments[1];
    if (mode == "close-of-stdout-fails") {
        make_close_of_stdout_fail();
    } else if (mode == "sigpipe-ignored") {
        ignore_sigpipe();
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
