// A console that keeps what the program says, standard output and
// diagnostics apart, for callers that check it: the tests and the fuzz
// targets.
#pragma once

#include <string>
#include <string_view>

#include "io/console.hpp"

namespace vor2vop {

class recording_console final : public console {
public:
    int print(std::string_view text) override {
        out += text;
        return 0;
    }
    void complain(std::string_view subject, std::string_view what) override {
        err += std::string(subject) + ": " + std::string(what) + "\n";
    }
    std::string out;
    std::string err;
};

}  // namespace vor2vop
