// Helpers shared by the tests: a console that records, scratch folders,
// whole-file reads and writes, and failure injection.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "io/recording_console.hpp"
#include "song/song.hpp"

namespace vor2vop::testing {

// Records what the program prints, standard output and diagnostics apart.
using vor2vop::recording_console;

// A fresh folder, removed with everything in it when the object goes.
class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Names of everything in the folder, sorted.
    std::vector<std::string> listing() const;

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The user and group that as_ordinary_user switches to (nobody).
inline constexpr uid_t ordinary_user_id = 65534;

// While alive, the allocation with the given index (0 = the next one) and every
// one after it fail as if memory had run out.
class failing_allocations {
public:
    explicit failing_allocations(int first_failing);
    ~failing_allocations();
    failing_allocations(const failing_allocations&) = delete;
    failing_allocations& operator=(const failing_allocations&) = delete;
};

// Runs body as an ordinary user when the tests run as root, since root may
// read and write any file. The child's exit status carries body's result.
template <typename Body>
int as_ordinary_user(Body body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(ordinary_user_id) != 0 || ::setuid(ordinary_user_id) != 0) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// A song in the state the driver hands to load_song: initial, with scratch.
std::unique_ptr<song> fresh_song();

// A source loaded from the given bytes, with what the reader said.
struct loaded_source {
    int result = 0;
    std::unique_ptr<song> s;
    recording_console console;
};
loaded_source load_source(const std::vector<std::uint8_t>& bytes);

// What one run of a program's entry printed and returned.
struct run_result {
    int status = 0;
    std::string out, err;
};
using program_entry = int (*)(std::span<const std::string> args, console& out);
// Runs entry with the program name before args, recording its output.
run_result run_program(program_entry entry, const std::string& program, std::vector<std::string> args);

// Reads a little-endian u16 or u32 at offset.
std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t offset);

}  // namespace vor2vop::testing
