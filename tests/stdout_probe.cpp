#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>

// Started as the program tests start the program with its standard output closed, it tells
// whether that premise holds in main: it exits 0 when descriptor 1 is closed, and otherwise says
// on stderr what holds it and exits 1. Something loaded before main (a preloaded library such as
// libfaketime, which opens a file) can take the lowest free descriptor, 1, and the program would
// then write its line there and rightly succeed.
int main() {
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        return 0;
    }
    std::array<char, 512> held{};
    const ssize_t length = readlink("/proc/self/fd/1", held.data(), held.size() - 1);
    static_cast<void>(
        std::fprintf(stderr, "descriptor 1 is open in main, on %s\n",
                     length > 0 ? held.data() : "something that /proc does not name"));
    return 1;
}
