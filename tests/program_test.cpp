#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "output_capture.hpp"

extern char** environ;

namespace {

enum class stdin_kind { null_device, closed };
enum class stdout_kind { captured, full_device, closed, pipe_without_reader };
enum class environment_kind { inherited, empty };

struct run_options {
    std::vector<std::string> arguments;
    stdin_kind input;
    stdout_kind output;
    environment_kind environment;
};

// No arguments, stdin at end of file, the test's own environment.
run_options plain_run(stdout_kind output) {
    return {{}, stdin_kind::null_device, output, environment_kind::inherited};
}

struct run_result {
    std::string out;
    std::string err;
    int wait_status = 0;
};

void check(int posix_result, const char* what) {
    if (posix_result != 0) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(posix_result));
    }
}

// Starts the built program with the given arguments and standard streams and waits for it.
// SIGPIPE is reset to its default in the child whatever the test runner does with it, so the
// program meets a closed pipe as it would from a shell.
run_result run_program(const run_options& options) {
    const temporary_file out = open_temporary_file();
    const temporary_file err = open_temporary_file();

    posix_spawn_file_actions_t actions;
    check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    if (options.input == stdin_kind::closed) {
        check(posix_spawn_file_actions_addclose(&actions, STDIN_FILENO), "addclose");
    } else {
        check(posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0),
              "addopen");
    }
    int pipe_ends[2] = {-1, -1};
    switch (options.output) {
        case stdout_kind::captured:
            check(posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO),
                  "adddup2");
            break;
        case stdout_kind::full_device:
            check(
                posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0),
                "addopen");
            break;
        case stdout_kind::closed:
            check(posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO), "addclose");
            break;
        case stdout_kind::pipe_without_reader:
            if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
                throw std::runtime_error("cannot create a pipe");
            }
            close(pipe_ends[0]);
            check(posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO),
                  "adddup2");
            break;
    }
    check(posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO), "adddup2");

    posix_spawnattr_t attributes;
    check(posix_spawnattr_init(&attributes), "posix_spawnattr_init");
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    check(posix_spawnattr_setsigdefault(&attributes, &default_signals), "setsigdefault");
    check(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF), "setflags");

    std::string program = SUBARRAY_SCAN_PROGRAM;
    std::vector<char*> argv{program.data()};
    std::vector<std::string> arguments = options.arguments;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    char* no_environment[] = {nullptr};

    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(),
                    options.environment == environment_kind::empty ? no_environment : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pipe_ends[1] >= 0) {
        close(pipe_ends[1]);
    }
    check(spawned, "posix_spawn");

    run_result result;
    while (waitpid(child, &result.wait_status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    result.out = read_from_start(out.get());
    result.err = read_from_start(err.get());
    return result;
}

int exit_status(const run_result& result) {
    return WIFEXITED(result.wait_status) ? WEXITSTATUS(result.wait_status) : -1;
}

struct success_case {
    const char* name;
    run_options options;
};

TEST(Program, PrintsSixAndSucceedsWhateverItIsGiven) {
    const std::vector<success_case> cases = {
        {"no arguments", plain_run(stdout_kind::captured)},
        {"arguments",
         {{"10", "-h", "--help", "-", ""},
          stdin_kind::null_device,
          stdout_kind::captured,
          environment_kind::inherited}},
        {"stdin closed",
         {{}, stdin_kind::closed, stdout_kind::captured, environment_kind::inherited}},
        {"empty environment",
         {{}, stdin_kind::null_device, stdout_kind::captured, environment_kind::empty}},
    };
    for (const success_case& test : cases) {
        SCOPED_TRACE(test.name);
        const run_result result = run_program(test.options);
        EXPECT_EQ(exit_status(result), 0);
        EXPECT_EQ(result.out, "6\n");
        EXPECT_EQ(result.err, "");
    }
}

struct failure_case {
    const char* name;
    stdout_kind output;
    int reason;
};

TEST(Program, ReportsALostLineAndFails) {
    const std::vector<failure_case> cases = {
        {"stdout on a full device", stdout_kind::full_device, ENOSPC},
        {"stdout closed", stdout_kind::closed, EBADF},
    };
    for (const failure_case& test : cases) {
        SCOPED_TRACE(test.name);
        const run_result result = run_program(plain_run(test.output));
        EXPECT_EQ(exit_status(result), 1);
        EXPECT_EQ(result.err,
                  std::string("subarray-scan: write error: ") + std::strerror(test.reason) + "\n");
    }
}

TEST(Program, DiesOfSigpipeWhenItsReaderHasGone) {
    const run_result result = run_program(plain_run(stdout_kind::pipe_without_reader));
    ASSERT_TRUE(WIFSIGNALED(result.wait_status)) << "wait status " << result.wait_status;
    EXPECT_EQ(WTERMSIG(result.wait_status), SIGPIPE);
    EXPECT_EQ(result.err, "");
}

}  // namespace
