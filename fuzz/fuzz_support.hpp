// Shared by the fuzz targets: a fatal check that both libFuzzer and the
// regression replay report, and a console that keeps what the run printed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "io/console.hpp"

namespace vor2vop::fuzzing {

// Ends the process with a message when cond is false; libFuzzer keeps the
// input that did it, and the replay names the file.
#define FUZZ_CHECK(cond, what)                                                                  \
    do {                                                                                        \
        if (!(cond)) ::vor2vop::fuzzing::check_failed(__FILE__, __LINE__, #cond, (what));       \
    } while (false)

[[noreturn]] inline void check_failed(const char* file, int line, const char* cond,
                                      const std::string& what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, cond, what.c_str());
    std::fflush(stderr);
    std::abort();
}

class keeping_console final : public console {
public:
    void print(std::string_view text) override { out += text; }
    void complain(std::string_view subject, std::string_view what) override {
        err += std::string(subject) + ": " + std::string(what) + "\n";
    }
    std::string out;
    std::string err;
};

}  // namespace vor2vop::fuzzing
