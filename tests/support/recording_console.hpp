// A message sink that keeps what a program would print, standard output and
// standard error apart, each line exactly as the program prints it.
#pragma once

#include <string>

#include "vor2vop/messages.hpp"

namespace vor2vop::testing {

class recording_console final : public message_sink {
public:
    explicit recording_console(std::string program = "vor2vop") : program_(std::move(program)) {}
    [[nodiscard]] bool deliver(const message& m) override {
        if (m.kind == message_kind::progress) {
            out += m.text;
        } else {
            err += format_message(program_, m);
        }
        return true;
    }
    std::string out;
    std::string err;

private:
    std::string program_;
};

}  // namespace vor2vop::testing
