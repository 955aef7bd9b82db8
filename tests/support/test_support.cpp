/*
 * Implements the shared helpers: whole-file access, pipes, saving and loading songs, and running a
 * program's entry inside the test process. Pipe and error-text helpers have a Windows and a POSIX
 * version with the same signatures. File and pipe failures are thrown as exceptions, while results
 * of saving, loading and running are returned for the test to check.
 */
#include "test_support.hpp"

#if defined(_WIN32)
#include <fcntl.h>

#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

#include "io/bytes_output.hpp"
#include "io/file_output.hpp"
#include "io/system_error_text.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"

namespace vor2vop::testing {

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

#if defined(_WIN32)
std::string missing_file_text() { return system_error_text(2); }         // ERROR_FILE_NOT_FOUND
std::string folder_in_the_way_text() { return system_error_text(336); }  // ERROR_DIRECTORY_NOT_SUPPORTED
std::string closed_pipe_text() { return system_error_text(232); }        // ERROR_NO_DATA

void open_pipe(int ends[2]) {
    if (::_pipe(ends, 65536, _O_BINARY | _O_NOINHERIT) != 0) throw std::runtime_error("cannot make a pipe");
}

std::ptrdiff_t read_some(int fd, void* into, std::size_t size) {
    // _read takes an unsigned count and rejects those above INT_MAX, so a request is cut to 1 GiB;
    // a short read is therefore not the end.
    return ::_read(fd, into, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

void close_descriptor(int fd) { ::_close(fd); }
#else
std::string missing_file_text() { return system_error_text(ENOENT); }
std::string folder_in_the_way_text() { return system_error_text(EISDIR); }
std::string closed_pipe_text() { return system_error_text(EPIPE); }

void open_pipe(int ends[2]) {
    // Without O_CLOEXEC a started program could keep a stray write end open, and the reader would
    // never reach the end.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
}

std::ptrdiff_t read_some(int fd, void* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, into, size);
        // A read interrupted by a signal is tried again; other errors return -1.
        if (n >= 0 || errno != EINTR) return n;
    }
}

void close_descriptor(int fd) { ::close(fd); }
#endif

std::unique_ptr<song> fresh_song() { return std::make_unique<song>(); }

std::unique_ptr<reader_workspace> fresh_workspace() {
    auto workspace = make_reader_workspace();
    // A null workspace becomes an exception, so callers need no check.
    if (!workspace) throw std::bad_alloc();
    return workspace;
}

bool save_to_file(const song& s, const std::string& path, message_sink& out) {
    file_output target(path, existing_output::replace, out);
    return save_song(s, target, out);
}

bool save_to_bytes(const song& s, std::vector<std::uint8_t>& bytes, message_sink& out) {
    bytes_output target("X.VOP");
    // On failure bytes is left as it was; on success the file is appended after what it already
    // holds.
    if (!save_song(s, target, out)) return false;
    const std::vector<std::uint8_t> written = target.take();
    bytes.insert(bytes.end(), written.begin(), written.end());
    return true;
}

loaded_source load_source(const std::vector<std::uint8_t>& bytes) {
    // The folder goes when this function returns, so loaded.path is then only a name to compare
    // messages with. A failed load is not thrown but left in loaded.result.
    scratch_dir dir;
    loaded_source loaded;
    loaded.path = dir.file("SONG.VOR");
    write_file(loaded.path, bytes);
    loaded.s = fresh_song();
    loaded.workspace = fresh_workspace();
    loaded.result = load_song(*loaded.s, *loaded.workspace, input::file(loaded.path), loaded.console);
    return loaded;
}

run_result run_program(program_entry entry, const std::string& program, std::vector<std::string> args) {
    recording_console console(program);
    // The entry finds its program name in args[0], as in argv.
    args.insert(args.begin(), program);
    const exit_status status = entry(args, console);
    return {exit_code(status), console.out, console.err};
}

// Low byte first: 0x34, 0x12 gives 0x1234. at() throws when either byte lies past the end.
std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// The upper half is widened before the shift, since shifting a promoted int by 16 could overflow
// it.
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return u16_at(bytes, offset) | (static_cast<std::uint32_t>(u16_at(bytes, offset + 2)) << 16);
}

}  // namespace vor2vop::testing
