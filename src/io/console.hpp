// Where the program talks: standard output carries the system's own texts,
// standard error one line per problem.
#pragma once

#include <string>
#include <string_view>

namespace vor2vop {

class console {
public:
    virtual ~console() = default;
    // Text for standard output, exactly as given, delivered before the call
    // returns. Returns 0, or the errno of the write that failed.
    virtual int print(std::string_view text) = 0;
    // One diagnostic line for standard error: "PROGRAM: SUBJECT: what".
    virtual void complain(std::string_view subject, std::string_view what) = 0;
};

// The process's standard streams. Each text for standard output is flushed
// as it is printed, so a terminal shows it while the work it announces goes
// on, and diagnostics come in order with it.
class stdio_console final : public console {
public:
    explicit stdio_console(std::string program) : program_(std::move(program)) {}
    int print(std::string_view text) override;
    void complain(std::string_view subject, std::string_view what) override;

private:
    std::string program_;
};

// The text of errno value err, for diagnostics.
std::string system_error_text(int err);

}  // namespace vor2vop
