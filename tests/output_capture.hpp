#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

struct file_closer {
    void operator()(std::FILE* file) const { static_cast<void>(std::fclose(file)); }
};
using temporary_file = std::unique_ptr<std::FILE, file_closer>;

// A temporary file that vanishes when closed; throws when none can be made.
temporary_file open_temporary_file();

// Everything the file holds, read from its first byte.
std::string read_from_start(std::FILE* file);

struct captured_output {
    std::string out;
    std::string err;
};

// Runs action with file descriptors 1 and 2 sent to temporary files and returns what reached
// them, stdio buffers flushed. Bytes still buffered before the call are flushed first, so they
// are not counted.
captured_output capture_output(const std::function<void()>& action);
