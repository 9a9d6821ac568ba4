#include "output_capture.hpp"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

temporary_file open_temporary_file() {
    temporary_file file(std::tmpfile());
    if (!file) {
        throw std::runtime_error("cannot create a temporary file");
    }
    return file;
}

std::string read_from_start(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char chunk[256];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    return text;
}

namespace {

// One standard descriptor pointed at a temporary file until restore() puts it back.
class redirected_descriptor {
  public:
    explicit redirected_descriptor(int target)
        : target_(target), sink_(open_temporary_file()), saved_(dup(target)) {
        if (saved_ < 0 || dup2(fileno(sink_.get()), target_) < 0) {
            if (saved_ >= 0) {
                static_cast<void>(close(saved_));
            }
            throw std::runtime_error("cannot redirect a standard descriptor");
        }
    }
    redirected_descriptor(const redirected_descriptor&) = delete;
    redirected_descriptor& operator=(const redirected_descriptor&) = delete;
    redirected_descriptor(redirected_descriptor&&) = delete;
    redirected_descriptor& operator=(redirected_descriptor&&) = delete;

    ~redirected_descriptor() { restore(); }

    void restore() {
        if (saved_ >= 0) {
            static_cast<void>(dup2(saved_, target_));
            static_cast<void>(close(saved_));
            saved_ = -1;
        }
    }

    [[nodiscard]] std::string contents() const { return read_from_start(sink_.get()); }

  private:
    int target_;
    temporary_file sink_;
    int saved_;
};

}  // namespace

captured_output capture_output(const std::function<void()>& action) {
    static_cast<void>(std::fflush(stdout));
    static_cast<void>(std::fflush(stderr));
    redirected_descriptor out(STDOUT_FILENO);
    redirected_descriptor err(STDERR_FILENO);
    action();
    static_cast<void>(std::fflush(stdout));
    static_cast<void>(std::fflush(stderr));
    err.restore();
    out.restore();
    return {out.contents(), err.contents()};
}
