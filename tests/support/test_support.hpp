// Helpers shared by the tests: a console that records, scratch folders,
// whole-file reads and writes, child processes and failure injection.
#pragma once

#include <sys/types.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "fault_scope.hpp"
#include "programs/common/exit_status.hpp"
#include "recording_console.hpp"
#include "scratch_dir.hpp"
#include "vor/reader_workspace.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop::testing {

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

#if !defined(_WIN32)
// The user and group that as_ordinary_user switches to (nobody).
inline constexpr uid_t ordinary_user_id = 65534;

// Runs body as an ordinary user when the tests run as root, since root may
// read and write any file. The child's exit status carries body's result.
template <typename Body>
int as_ordinary_user(Body body) {
    if (::geteuid() != 0) return body();
    const child_end end = run_in_child([&] {
        if (::setgid(ordinary_user_id) != 0 || ::setuid(ordinary_user_id) != 0) return 99;
        return body();
    });
    return end.exited ? end.exit_code : 98;
}
#endif

// A song in the state the conversion hands to load_song: initial.
std::unique_ptr<song> fresh_song();
// A reader's workspace as the conversion makes it, its packing buffer taken.
std::unique_ptr<reader_workspace> fresh_workspace();

// save_song to the file at path, or to bytes (appended), as the converter
// writes them.
bool save_to_file(const song& s, const std::string& path, message_sink& out);
bool save_to_bytes(const song& s, std::vector<std::uint8_t>& bytes, message_sink& out);

// A source loaded from the given bytes, with what the reader said about the
// file at path (gone by the time the caller looks).
struct loaded_source {
    std::string path;
    load_outcome result = load_outcome::loaded;
    std::unique_ptr<song> s;
    std::unique_ptr<reader_workspace> workspace;  // as the reader left it
    recording_console console;
};
loaded_source load_source(const std::vector<std::uint8_t>& bytes);

// What one run of a program's entry printed and returned.
struct run_result {
    int status = 0;
    std::string out, err;
};
using program_entry = exit_status (*)(std::span<const std::string> args, message_sink& out);
// Runs entry with the program name before args, recording its output.
run_result run_program(program_entry entry, const std::string& program, std::vector<std::string> args);

// The system's texts, as diagnostics quote them: for a name that does not
// exist, and for a folder where a file is to be written.
std::string missing_file_text();
std::string folder_in_the_way_text();
// The system's text for a write to a pipe whose reader has gone.
std::string closed_pipe_text();

// A pipe between this process and the programs it starts, its ends C
// runtime descriptors that no child inherits unless it is given one: pipe2
// with O_CLOEXEC, or on Windows _pipe without inheritance.
void open_pipe(int ends[2]);
// read and close of such a descriptor: the bytes read, 0 at the end, or -1.
std::ptrdiff_t read_some(int fd, void* into, std::size_t size);
void close_descriptor(int fd);

// Reads a little-endian u16 or u32 at offset.
std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t offset);

}  // namespace vor2vop::testing
