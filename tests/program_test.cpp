#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher_protocol.hpp"
#include "output_capture.hpp"

namespace {

// A read of stdin returns at once from the first two, and waits for ever on the last two, so a
// program that reads its input hangs there.
enum class stdin_kind : std::uint8_t {
    null_device,  // /dev/null: at end of file
    closed,       // no descriptor 0 at all
    silent_pipe,  // a pipe whose writer stays open and writes nothing, as in `sleep 9 | program`
    terminal,     // a pseudo-terminal that nobody types on, as at a shell's prompt
};
enum class stdout_kind : std::uint8_t {
    captured,             // a regular file
    full_device,          // /dev/full: every write fails with ENOSPC
    closed,               // no descriptor 1 at all
    pipe_without_reader,  // a write raises SIGPIPE, or fails with EPIPE where it is ignored
    terminal,             // a pseudo-terminal that the test reads, as a user's terminal
    terminal_gone,        // a pseudo-terminal whose other side has gone: writes fail with EIO
};
// The test's own environment, none, or the test's own without what preloads a library into the
// program (LD_PRELOAD) and libfaketime's settings: a packager's tools (reprotest's time
// variation) preload libfaketime into every process of a build, and it can take a descriptor
// before main. The program reads no environment, so leaving them out changes nothing else.
enum class environment_kind : std::uint8_t { inherited, empty, without_preload };
// What starts the program: the test itself, or the tests' launcher in one of its modes.
enum class launch_kind : std::uint8_t { direct, close_of_stdout_fails, sigpipe_ignored };

struct run_options {
    std::vector<std::string> arguments;
    stdin_kind input;
    stdout_kind output;
    environment_kind environment;
    launch_kind launch = launch_kind::direct;
    const char* program = SUBARRAY_SCAN_PROGRAM;
};

// No arguments, stdin at end of file, the test's own environment.
run_options plain_run(stdout_kind output, launch_kind launch = launch_kind::direct) {
    return {{}, stdin_kind::null_device, output, environment_kind::inherited, launch};
}

// A plain run into a file with one thing changed, so that a row says only what it changes.
run_options captured_run_with(std::vector<std::string> arguments) {
    run_options options = plain_run(stdout_kind::captured);
    options.arguments = std::move(arguments);
    return options;
}
run_options captured_run_with(stdin_kind input) {
    run_options options = plain_run(stdout_kind::captured);
    options.input = input;
    return options;
}
run_options captured_run_with(environment_kind environment) {
    run_options options = plain_run(stdout_kind::captured);
    options.environment = environment;
    return options;
}

// A run with standard output closed, whose premise, no descriptor 1 in the program's main, the
// stdout probe shows for the same start (stdout_premise_problem).
run_options closed_stdout_run() {
    run_options options = plain_run(stdout_kind::closed);
    options.environment = environment_kind::without_preload;
    return options;
}

// The test's environment, without LD_PRELOAD and libfaketime's variables.
std::vector<char*> environment_without_preload() {
    std::vector<char*> kept;
    // environ is a C array whose end only its null pointer marks.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (!entry.starts_with("LD_PRELOAD=") && !entry.starts_with("FAKETIME") &&
            !entry.starts_with("DONT_FAKE_MONOTONIC=")) {
            kept.push_back(*variable);
        }
    }
    kept.push_back(nullptr);
    return kept;
}

struct run_result {
    std::string out;
    std::string err;
    int wait_status = 0;
    bool timed_out = false;  // it had not ended within run_time_limit, so the test killed it
};

// Far more than a run takes even under an emulator, and short enough that a program that waits
// for its input fails its row within seconds.
constexpr std::chrono::seconds run_time_limit{5};

// How the run ended, for a failure message.
std::string how_it_ended(const run_result& result) {
    if (result.timed_out) {
        return "had not ended after " + std::to_string(run_time_limit.count()) +
               " s and was killed (is it waiting for input?)";
    }
    return describe_wait_status(result.wait_status);
}

void check(int posix_result, const char* what) {
    if (posix_result != 0) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(posix_result));
    }
}

void check_errno(bool succeeded, const char* what) {
    if (!succeeded) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

// A descriptor closed when it goes out of scope, unless released earlier.
class owned_fd {
  public:
    explicit owned_fd(int fd = -1) : fd_(fd) {}
    owned_fd(const owned_fd&) = delete;
    owned_fd& operator=(const owned_fd&) = delete;
    owned_fd(owned_fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    owned_fd& operator=(owned_fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~owned_fd() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) {
            static_cast<void>(close(fd_));
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

// The two sides of a new pseudo-terminal: the program writes to the terminal side as to a
// user's terminal, and what a terminal window would show arrives on the controlling side.
struct pseudo_terminal {
    owned_fd controlling;
    owned_fd terminal;
};

struct pipe_ends {
    owned_fd read;
    owned_fd write;
};

// Both ends close on exec: the program gets only the one given to it as a standard stream.
pipe_ends open_pipe() {
    std::array<int, 2> ends{-1, -1};
    check_errno(pipe2(ends.data(), O_CLOEXEC) == 0, "pipe2");
    return {owned_fd(ends[0]), owned_fd(ends[1])};
}

pseudo_terminal open_pseudo_terminal() {
    pseudo_terminal pair;
    pair.controlling = owned_fd(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    check_errno(pair.controlling.get() >= 0, "posix_openpt");
    check_errno(grantpt(pair.controlling.get()) == 0, "grantpt");
    check_errno(unlockpt(pair.controlling.get()) == 0, "unlockpt");
    std::array<char, 128> name{};
    check(ptsname_r(pair.controlling.get(), name.data(), name.size()), "ptsname_r");
    pair.terminal = owned_fd(open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    check_errno(pair.terminal.get() >= 0, "open the terminal side");
    return pair;
}

// Everything written to the terminal side, read once the program has ended. Closing our own copy
// of the terminal side first makes the controlling side report the end of the session after the
// last byte (the kernel hands written bytes over asynchronously, so a plain poll could miss them);
// the timeout only stops a broken fixture from hanging the test.
std::string read_what_the_terminal_shows(pseudo_terminal& pair) {
    pair.terminal.reset();
    std::string shown;
    pollfd ready{pair.controlling.get(), POLLIN, 0};
    constexpr int timeout_ms = 5000;
    std::array<char, 256> chunk{};
    while (poll(&ready, 1, timeout_ms) == 1) {
        const ssize_t got = read(pair.controlling.get(), chunk.data(), chunk.size());
        if (got <= 0) {
            break;  // EIO: the session is over and all of it has been read
        }
        shown.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return shown;
}

// What the program gets as its stdin, kept open on our side until the program has ended.
class stdin_fixture {
  public:
    explicit stdin_fixture(stdin_kind kind) : kind_(kind) {
        if (kind_ == stdin_kind::silent_pipe) {
            pipe_ = open_pipe();
            given_ = pipe_.read.get();
        } else if (kind_ == stdin_kind::terminal) {
            terminal_ = open_pseudo_terminal();
            given_ = terminal_.terminal.get();
        }
    }

    void attach(posix_spawn_file_actions_t* actions) const {
        if (kind_ == stdin_kind::null_device) {
            check(posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0),
                  "addopen");
        } else if (kind_ == stdin_kind::closed) {
            check(posix_spawn_file_actions_addclose(actions, STDIN_FILENO), "addclose");
        } else {
            check(posix_spawn_file_actions_adddup2(actions, given_, STDIN_FILENO), "adddup2");
        }
    }

  private:
    stdin_kind kind_;
    pipe_ends pipe_;  // its write end is held, never written: a read of the other end waits
    pseudo_terminal terminal_;
    int given_ = -1;
};

// Where the program's stdout goes, and what reached it once the program has ended.
class stdout_fixture {
  public:
    explicit stdout_fixture(stdout_kind kind) : kind_(kind) {
        switch (kind_) {
            case stdout_kind::captured:
                given_ = fileno(file_.get());
                break;
            case stdout_kind::full_device:
            case stdout_kind::closed:
                break;
            case stdout_kind::pipe_without_reader:
                write_end_ = open_pipe().write;  // the read end closes at once
                given_ = write_end_.get();
                break;
            case stdout_kind::terminal:
            case stdout_kind::terminal_gone:
                terminal_ = open_pseudo_terminal();
                if (kind_ == stdout_kind::terminal_gone) {
                    terminal_.controlling.reset();  // the remote session drops
                }
                given_ = terminal_.terminal.get();
                break;
        }
    }

    void attach(posix_spawn_file_actions_t* actions) const {
        if (kind_ == stdout_kind::full_device) {
            check(
                posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0),
                "addopen");
        } else if (kind_ == stdout_kind::closed) {
            check(posix_spawn_file_actions_addclose(actions, STDOUT_FILENO), "addclose");
        } else {
            check(posix_spawn_file_actions_adddup2(actions, given_, STDOUT_FILENO), "adddup2");
        }
    }

    // What the program wrote that arrived: nothing can arrive on a device, a closed descriptor
    // or a pipe without a reader. Call it once, after the program has ended.
    [[nodiscard]] std::string received() {
        switch (kind_) {
            case stdout_kind::captured:
                return read_from_start(file_.get());
            case stdout_kind::terminal:
                return read_what_the_terminal_shows(terminal_);
            default:
                return "";
        }
    }

  private:
    stdout_kind kind_;
    temporary_file file_ = open_temporary_file();
    owned_fd write_end_;
    pseudo_terminal terminal_;
    int given_ = -1;  // the descriptor the program gets as its stdout, where it gets one of ours
};

const char* launcher_mode(launch_kind launch) {
    switch (launch) {
        case launch_kind::close_of_stdout_fails:
            return "close-of-stdout-fails";
        case launch_kind::sigpipe_ignored:
            return "sigpipe-ignored";
        case launch_kind::direct:
            break;
    }
    return nullptr;
}

// Starts the built program with the given arguments and standard streams and waits for it. The
// child starts with an empty signal mask and SIGPIPE at its default whatever the test runner
// inherited, so the program meets its streams as it would from a shell.
run_result run_program(const run_options& options) {
    const stdin_fixture input(options.input);
    stdout_fixture output(options.output);
    const temporary_file err = open_temporary_file();

    posix_spawn_file_actions_t actions;
    check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    input.attach(&actions);
    output.attach(&actions);
    check(posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO), "adddup2");

    posix_spawnattr_t attributes;
    check(posix_spawnattr_init(&attributes), "posix_spawnattr_init");
    sigset_t signals;
    sigemptyset(&signals);
    check(posix_spawnattr_setsigmask(&attributes, &signals), "setsigmask");
    sigaddset(&signals, SIGPIPE);
    check(posix_spawnattr_setsigdefault(&attributes, &signals), "setsigdefault");
    check(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF),
          "setflags");

    // In a cross build each of our programs runs under the emulator, the launcher included, and
    // the launcher starts the program through it in turn.
    const std::vector<std::string> emulator{SUBARRAY_SCAN_EMULATOR};
    std::vector<std::string> words;
    if (const char* mode = launcher_mode(options.launch)) {
        words = emulator;
        words.insert(words.end(), {SUBARRAY_SCAN_LAUNCHER, mode});
    }
    words.insert(words.end(), emulator.begin(), emulator.end());
    words.emplace_back(options.program);
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::array<char*, 1> no_environment{nullptr};
    std::vector<char*> without_preload;
    char** environment = environ;
    if (options.environment == environment_kind::empty) {
        environment = no_environment.data();
    } else if (options.environment == environment_kind::without_preload) {
        without_preload = environment_without_preload();
        environment = without_preload.data();
    }

    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    check(spawned, "posix_spawn");

    run_result result;
    const std::optional<int> wait_status = wait_at_most(child, run_time_limit);
    result.timed_out = !wait_status.has_value();
    result.wait_status = wait_status.value_or(0);
    result.out = output.received();
    result.err = read_from_start(err.get());
    return result;
}

// The status it exited with, or -1 when it did not exit (a signal, or the time limit).
int exit_status(const run_result& result) {
    return !result.timed_out && WIFEXITED(result.wait_status) ? WEXITSTATUS(result.wait_status)
                                                              : -1;
}

struct success_case {
    const char* name;
    run_options options;
    const char* shown;  // what arrives where stdout goes
};

TEST(Program, PrintsSixAndSucceedsWhateverItIsGiven) {
    const std::vector<success_case> cases = {
        {"no arguments", plain_run(stdout_kind::captured), "6\n"},
        {"arguments", captured_run_with({"10", "-h", "--help", "-", ""}), "6\n"},
        // The options that a user tries first on a command-line tool, each where a program that
        // read its options would look for it.
        {"-h alone", captured_run_with({"-h"}), "6\n"},
        {"--help alone", captured_run_with({"--help"}), "6\n"},
        {"-V alone", captured_run_with({"-V"}), "6\n"},
        {"-v alone", captured_run_with({"-v"}), "6\n"},
        {"--version alone", captured_run_with({"--version"}), "6\n"},
        {"stdin closed", captured_run_with(stdin_kind::closed), "6\n"},
        {"stdin a pipe whose writer stays open and writes nothing",
         captured_run_with(stdin_kind::silent_pipe), "6\n"},
        {"stdin a terminal that nobody types on", captured_run_with(stdin_kind::terminal), "6\n"},
        {"empty environment", captured_run_with(environment_kind::empty), "6\n"},
        // The terminal's line discipline turns the newline into a carriage return and a newline.
        {"stdout on a terminal", plain_run(stdout_kind::terminal), "6\r\n"},
    };
    for (const success_case& test : cases) {
        SCOPED_TRACE(test.name);
        const run_result result = run_program(test.options);
        EXPECT_EQ(exit_status(result), 0) << how_it_ended(result);
        EXPECT_EQ(result.out, test.shown);
        EXPECT_EQ(result.err, "");
    }
}

struct failure_case {
    const char* name;
    run_options options;
    int reason;  // the errno whose text the diagnostic ends with; 0 when none can be trusted
};

std::string write_error(int reason) {
    return std::string("subarray-scan: write error: ") + std::strerror(reason) + "\n";
}

// Why a row that closes standard output cannot show what it means to, or "" where it can: the
// stdout probe, started as the row starts the program, finds descriptor 1 open in its main.
std::string stdout_premise_problem(const run_options& options) {
    if (options.output != stdout_kind::closed) {
        return "";
    }
    run_options probe = options;
    probe.program = SUBARRAY_SCAN_STDOUT_PROBE;
    const run_result result = run_program(probe);
    if (exit_status(result) == 0) {
        return "";
    }
    return "the row's premise fails: started as the row starts the program, the stdout probe " +
           how_it_ended(result) + " and said: " + result.err;
}

TEST(Program, ReportsALostLineAndFails) {
    const std::vector<failure_case> cases = {
        // The flush fails and says why.
        {"stdout on a full device", plain_run(stdout_kind::full_device), ENOSPC},
        {"stdout closed", closed_stdout_run(), EBADF},
        {"a pipe without reader while SIGPIPE is ignored",
         plain_run(stdout_kind::pipe_without_reader, launch_kind::sigpipe_ignored), EPIPE},
        // Reported without a reason (main.cpp says why).
        {"a terminal that has gone away", plain_run(stdout_kind::terminal_gone), 0},
        // The flush succeeds and the close reports a write error that the file system deferred.
        {"a close that fails after a good flush",
         plain_run(stdout_kind::captured, launch_kind::close_of_stdout_fails), EIO},
        // When both fail, the first failure is the one worth reporting.
        {"a full device whose close fails too",
         plain_run(stdout_kind::full_device, launch_kind::close_of_stdout_fails), ENOSPC},
    };
    std::string not_run;
    for (const failure_case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string premise_problem = stdout_premise_problem(test.options);
        if (!premise_problem.empty()) {
            ADD_FAILURE() << premise_problem;
            continue;
        }
        const run_result result = run_program(test.options);
        if (exit_status(result) == launcher_cannot_set_up) {
            not_run += std::string(test.name) + ": " + result.err;
            continue;
        }
        EXPECT_EQ(exit_status(result), 1) << how_it_ended(result);
        EXPECT_EQ(result.err, test.reason == 0 ? std::string("subarray-scan: write error\n")
                                               : write_error(test.reason));
    }
    if (!not_run.empty()) {
        GTEST_SKIP() << "rows this machine cannot set up:\n" << not_run;
    }
}

// What the test runner itself does with SIGPIPE, set for the life of one row and then undone.
enum class runner_sigpipe : std::uint8_t { left_alone, blocked, ignored };

class runner_sigpipe_state {
  public:
    explicit runner_sigpipe_state(runner_sigpipe state) {
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        check(pthread_sigmask(SIG_BLOCK, state == runner_sigpipe::blocked ? &pipe_only : nullptr,
                              &saved_mask_),
              "pthread_sigmask");
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        check_errno(sigaction(SIGPIPE, state == runner_sigpipe::ignored ? &ignore : nullptr,
                              &saved_action_) == 0,
                    "sigaction");
    }
    runner_sigpipe_state(const runner_sigpipe_state&) = delete;
    runner_sigpipe_state& operator=(const runner_sigpipe_state&) = delete;
    runner_sigpipe_state(runner_sigpipe_state&&) = delete;
    runner_sigpipe_state& operator=(runner_sigpipe_state&&) = delete;
    ~runner_sigpipe_state() {
        static_cast<void>(sigaction(SIGPIPE, &saved_action_, nullptr));
        static_cast<void>(pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr));
    }

  private:
    sigset_t saved_mask_{};
    struct sigaction saved_action_ = {};
};

TEST(Program, DiesOfSigpipeWhenItsReaderHasGone) {
    const std::vector<std::pair<const char*, runner_sigpipe>> cases = {
        {"the runner leaves SIGPIPE alone", runner_sigpipe::left_alone},
        {"the runner blocks SIGPIPE", runner_sigpipe::blocked},
        {"the runner ignores SIGPIPE", runner_sigpipe::ignored},
    };
    for (const auto& [name, state] : cases) {
        SCOPED_TRACE(name);
        const runner_sigpipe_state runner(state);
        const run_result result = run_program(plain_run(stdout_kind::pipe_without_reader));
        EXPECT_EQ(how_it_ended(result), "killed by SIGPIPE (Broken pipe)");
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
