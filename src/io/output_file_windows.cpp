#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include <windows.h>

#include "base/diagnostics.hpp"
#include "base/fault_seams.hpp"
#include "io/open_temporaries_windows.hpp"
#include "io/output_file.hpp"
#include "io/signal_hold.hpp"
#include "io/temporary_name.hpp"
#include "io/windows_text.hpp"

namespace vor2vop {

namespace {

// "An operation is not supported on a directory", which older headers lack.
constexpr int directory_not_supported = 336;

HANDLE handle_of(void* handle) { return static_cast<HANDLE>(handle); }

int last_error(DWORD otherwise = ERROR_WRITE_FAULT) {
    const DWORD err = ::GetLastError();
    return static_cast<int>(err != 0 ? err : otherwise);
}

// Letters and digits at the end of name, different on every call in this
// process and unlikely to repeat another process's.
void fill_random_suffix(std::string& name) {
    static std::atomic<std::uint64_t> calls{0};
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    const std::uint64_t seed = static_cast<std::uint64_t>(now.QuadPart) ^
                               (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 40) ^
                               (calls.fetch_add(1) * 0x9E3779B97F4A7C15u);
    fill_temporary_suffix(name, seed);
}

// Where the folder part of a path ends: after its last '/' or '\', or after
// a drive's colon ("C:SONG.VOP"); 0 when it has none.
std::size_t folder_length(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) return slash + 1;
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// Writes all of bytes at offset at.
bool write_at(HANDLE file, std::span<const std::uint8_t> bytes, std::uint64_t at) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD wrote = 0;
        if (!::WriteFile(file, bytes.data(), want, &wrote, &where)) return false;
        if (wrote == 0) {  // no progress and no reason: never loop on it
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes = bytes.subspan(wrote);
        at += wrote;
    }
    return true;
}

}  // namespace

void output_file::fail(const char* action, int err) {
    if (error_ != 0) return;
    error_ = err != 0 ? err : ERROR_WRITE_FAULT;
    failed_action_ = action;
}

output_file::~output_file() {
    try {
        discard();
    } catch (const std::bad_alloc&) {
        // Only the leftover's name was being kept, for a caller that is gone.
    }
}

bool output_file::refuse_existing() {
    refused_existing_ = true;
    fail(diagnostics::output_taken, ERROR_FILE_EXISTS);
    return false;
}

bool output_file::create(const std::string& final_path, existing_output existing_rule) {
    existing_ = existing_rule;
    const std::size_t folder = folder_length(final_path);
    if (folder == final_path.size()) {  // "folder\" names the folder itself
        fail(diagnostics::creating_output, directory_not_supported);
        return false;
    }
    final_ = windows_path(final_path);
    const DWORD attributes = ::GetFileAttributesW(final_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (existing_ == existing_output::refuse) return refuse_existing();
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            fail(diagnostics::creating_output, directory_not_supported);
            return false;
        }
        // The rename would replace a read-only file; its owner said no.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            fail(diagnostics::writing_existing_output, ERROR_ACCESS_DENIED);
            return false;
        }
        replacing_ = true;
    }
    return create_temporary(final_path);
}

bool output_file::create_temporary(const std::string& final_path) {
    temp_name_ = final_path.substr(0, folder_length(final_path));
    const std::size_t name_at = temp_name_.size();
    temp_name_ += temporary_pattern();
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < creation_attempts; ++attempt) {
        std::string name = temp_name_.substr(name_at);
        fill_random_suffix(name);
        temp_name_.replace(name_at, name.size(), name);
        temp_ = windows_path(temp_name_);
        // DELETE, for marking, unmarking and renaming by the handle; delete
        // sharing, so that the Ctrl-C handler can remove an unmarked one.
        file = ::CreateFileW(temp_.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        fail(diagnostics::creating_output, last_error(ERROR_CANNOT_MAKE));
        return false;
    }
    handle_ = file;
    // Marked, it goes with its handle whatever ends the run. Where the file
    // system can't mark it, the handler's table knows it instead.
    if (!mark_for_deletion(true)) {
        const signal_hold held;
        table_entry_ = open_temporaries::enter(temp_.c_str());
    }
    return true;
}

bool output_file::mark_for_deletion(bool marked) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = marked ? TRUE : FALSE;
    if (!::SetFileInformationByHandle(handle_of(handle_), FileDispositionInfo, &disposition, sizeof disposition)) {
        return false;
    }
    marked_ = marked;
    return true;
}

bool output_file::write(std::span<const std::span<const std::uint8_t>> ranges) {
    if (failed()) return false;
    if (handle_ == nullptr) {
        fail(diagnostics::writing_output, ERROR_INVALID_HANDLE);
        return false;
    }
    for (const std::span<const std::uint8_t> range : ranges) {
        if (!write_at(handle_of(handle_), range, position_)) {
            fail(diagnostics::writing_output, last_error());
            return false;
        }
        position_ += range.size();
    }
    return true;
}

output_file::copy_outcome output_file::copy(const source_file& source, std::uint64_t from, std::uint64_t to,
                                            std::size_t length, int& source_error) {
    if (failed()) return copy_outcome::output_failed;
    if (handle_ == nullptr) {
        fail(diagnostics::writing_output, ERROR_INVALID_HANDLE);
        return copy_outcome::output_failed;
    }
    std::array<std::uint8_t, 65536> buffer;
    while (length > 0) {
        const std::span<std::uint8_t> into = std::span(buffer).first(std::min(length, buffer.size()));
        const std::int64_t got = source.read_at(from, into);
        if (got < 0) {
            source_error = source.read_error();
            return copy_outcome::source_failed;
        }
        if (got == 0) return copy_outcome::source_ended;
        const auto n = static_cast<std::size_t>(got);
        if (!write_at(handle_of(handle_), into.first(n), to)) {
            fail(diagnostics::writing_output, last_error());
            return copy_outcome::output_failed;
        }
        from += n;
        to += n;
        length -= n;
    }
    return copy_outcome::copied;
}

bool output_file::commit() {
    if (handle_ == nullptr) {
        fail(diagnostics::writing_output, ERROR_INVALID_HANDLE);
        discard();
        return false;
    }
    if (seams::close_fails()) fail(diagnostics::writing_output, ERROR_WRITE_FAULT);
    // Everything on the disk before the file takes the output's place.
    if (!failed() && !::FlushFileBuffers(handle_of(handle_))) fail(diagnostics::writing_output, last_error());
    if (failed()) {
        discard();
        return false;
    }
    // From the unmarking until the rename, a Ctrl-C waits: the output is then
    // the old file or the whole new one, and nothing is left beside it.
    const signal_hold held;
    if (marked_ && !mark_for_deletion(false)) {
        fail(diagnostics::renaming_output, last_error());
        discard();
        return false;
    }
    if (!put_in_place()) {
        const DWORD err = ::GetLastError();
        if ((err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) && existing_ == existing_output::refuse) {
            refuse_existing();
        } else {
            fail(diagnostics::renaming_output, static_cast<int>(err != 0 ? err : ERROR_ACCESS_DENIED));
        }
        discard();
        return false;
    }
    open_temporaries::leave(table_entry_);
    table_entry_ = -1;
    close_handle();
    return true;
}

// Renames the open temporary over the output by its handle, replacing it
// unless refusing; where the file system can't rename by handle, closes the
// file and moves it by name. A file that another program holds open without
// delete sharing can't be replaced either way: the rename fails, and the old
// output stays as it was.
bool output_file::put_in_place() {
    const std::size_t name_bytes = final_.size() * sizeof(wchar_t);
    std::vector<std::uint8_t> room(sizeof(FILE_RENAME_INFO) + name_bytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(room.data());
    rename->ReplaceIfExists = existing_ == existing_output::replace ? TRUE : FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->FileName, final_.data(), name_bytes);
    if (::SetFileInformationByHandle(handle_of(handle_), FileRenameInfo, rename, static_cast<DWORD>(room.size()))) {
        return true;
    }
    const DWORD err = ::GetLastError();
    if (err != ERROR_NOT_SUPPORTED && err != ERROR_INVALID_PARAMETER && err != ERROR_INVALID_FUNCTION) return false;
    close_handle();
    const DWORD flags =
        MOVEFILE_WRITE_THROUGH | (existing_ == existing_output::replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return ::MoveFileExW(temp_.c_str(), final_.c_str(), flags) != 0;
}

void output_file::close_handle() {
    if (handle_ != nullptr) ::CloseHandle(handle_of(handle_));
    handle_ = nullptr;
    marked_ = false;
}

void output_file::discard() {
    if (handle_ == nullptr && table_entry_ < 0) return;
    const signal_hold held;
    // Marked again where it can be, so that closing it removes it; else
    // removed by name, which its delete sharing allows while it is open.
    const bool marked = handle_ != nullptr && (marked_ || mark_for_deletion(true));
    const bool removed = marked || ::DeleteFileW(temp_.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
    const int removal_error = removed ? 0 : last_error();
    close_handle();
    open_temporaries::leave(table_entry_);
    table_entry_ = -1;
    if (!removed) {
        leftover_error_ = removal_error;
        leftover_ = temp_name_;
    }
}

}  // namespace vor2vop
