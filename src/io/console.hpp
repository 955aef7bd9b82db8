// Where the program talks: standard output carries the system's own texts,
// standard error one line per problem.
#pragma once

#include <string>
#include <string_view>

namespace vor2vop {

class console {
public:
    virtual ~console() = default;
    // Text for standard output, exactly as given.
    virtual void print(std::string_view text) = 0;
    // One diagnostic line for standard error: "PROGRAM: SUBJECT: what".
    virtual void complain(std::string_view subject, std::string_view what) = 0;
};

// The process's standard streams. Standard output is flushed before every
// diagnostic so a terminal shows both in order.
class stdio_console final : public console {
public:
    explicit stdio_console(std::string program) : program_(std::move(program)) {}
    void print(std::string_view text) override;
    void complain(std::string_view subject, std::string_view what) override;

private:
    std::string program_;
};

// The text of errno value err, for diagnostics.
std::string system_error_text(int err);

}  // namespace vor2vop
