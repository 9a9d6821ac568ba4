#pragma once

// How the tests' launcher (launcher.cpp) tells the program tests that it cannot set up its state
// on this machine, so that they skip the row instead of failing it: it says why on stderr, in a
// line that starts with "launcher: ", and exits with this status.
inline constexpr int launcher_cannot_set_up = 77;

// The word that starts that reason when the kernel refused the launcher's seccomp filter, as qemu's
// user-mode emulator does. It is the one reason for which CI's emulated cross builds accept a
// skipped row, and .ci/checks/cross.sh matches the word rather than the prose around it (the build
// writes it to tests/launcher_seccomp_refused for that).
inline constexpr const char* launcher_seccomp_refused = "seccomp-refused";
