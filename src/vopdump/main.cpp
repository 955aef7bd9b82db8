// vopdump: checks a VOP file and shows the song it holds.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "io/console.hpp"
#include "vopdump/run_vopdump.hpp"

namespace {

// The process's standard streams, remembering why standard output first
// failed: a long report fails inside fwrite, and the flush at the end then
// has nothing left to write and no error of its own to tell.
class vopdump_console final : public vor2vop::console {
public:
    void print(std::string_view text) override {
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) note_failure();
    }
    void complain(std::string_view subject, std::string_view what) override { streams_.complain(subject, what); }

    // status, or 1 with a diagnostic when standard output did not take it all.
    int finish(int status) {
        errno = 0;
        if (std::fflush(stdout) != 0) note_failure();
        if (write_error_ == 0 && !std::ferror(stdout)) return status;
        complain("standard output", "write error: " + vor2vop::system_error_text(write_error_ != 0 ? write_error_ : EIO));
        return 1;
    }

private:
    void note_failure() {
        if (write_error_ == 0) write_error_ = errno != 0 ? errno : EIO;
    }

    vor2vop::stdio_console streams_{"vopdump"};
    int write_error_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    vopdump_console console;
    return console.finish(vor2vop::run_vopdump(args, console));
}
