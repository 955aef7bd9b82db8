// Shared by the fuzz targets: a fatal check that both libFuzzer and the
// regression replay report.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vor2vop::fuzzing {

// Ends the process with a message when cond is false; libFuzzer keeps the
// input that did it, and the replay names the file.
#define FUZZ_CHECK(cond, what)                                                            \
    do {                                                                                  \
        if (!(cond)) ::vor2vop::fuzzing::check_failed(__FILE__, __LINE__, #cond, (what)); \
    } while (false)

[[noreturn]] inline void check_failed(const char* file, int line, const char* cond, const std::string& what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, cond, what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace vor2vop::fuzzing
