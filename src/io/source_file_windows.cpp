#include <algorithm>

#include <windows.h>

#include "io/source_file.hpp"
#include "io/windows_text.hpp"

namespace vor2vop {

namespace {

HANDLE handle_of(std::intptr_t native) { return reinterpret_cast<HANDLE>(native); }

// FILETIME counts 100-nanosecond steps.
file_time time_of(LARGE_INTEGER t) { return {t.QuadPart / 10'000'000, (t.QuadPart % 10'000'000) * 100}; }

// The volume's serial number and the file's index on it, its size and its
// two times; false when the system can't say.
bool identity_of(HANDLE file, file_identity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!::GetFileInformationByHandle(file, &info) ||
        !::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times)) {
        return false;
    }
    identity.device = info.dwVolumeSerialNumber;
    identity.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    identity.modified = time_of(times.LastWriteTime);
    identity.changed = time_of(times.ChangeTime);
    return true;
}

// One read of at most what a DWORD counts, at `at` when given.
bool read_once(HANDLE file, std::span<std::uint8_t> into, const std::uint64_t* at, DWORD& got) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    OVERLAPPED where{};
    if (at != nullptr) {
        where.Offset = static_cast<DWORD>(*at);
        where.OffsetHigh = static_cast<DWORD>(*at >> 32);
    }
    got = 0;
    if (::ReadFile(file, into.data(), want, &got, at != nullptr ? &where : nullptr)) return true;
    // Reading at or past the end of the file says so instead of reading
    // nothing; a pipe whose writer has gone or disconnected ends so too.
    const DWORD err = ::GetLastError();
    if (err == ERROR_HANDLE_EOF || err == ERROR_BROKEN_PIPE || err == ERROR_PIPE_NOT_CONNECTED) {
        got = 0;
        return true;
    }
    return false;
}

int last_error() {
    const DWORD err = ::GetLastError();
    return err != 0 ? static_cast<int>(err) : ERROR_READ_FAULT;
}

}  // namespace

bool source_file::open(const std::string& path) {
    close();
    not_regular_ = false;
    error_ = 0;
    const std::wstring name = windows_path(path);
    // A folder can't be opened as a file; say what it is.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        not_regular_ = true;
        return false;
    }
    // Others may go on reading, writing, renaming and removing it, as on any
    // POSIX system; the identity tells whether they did.
    const HANDLE file =
        ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = last_error();
        return false;
    }
    // A console, a printer port, NUL or a pipe is no file to read twice.
    file_identity opened;
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        not_regular_ = true;
        ::CloseHandle(file);
        return false;
    }
    if (!identity_of(file, opened)) {
        error_ = last_error();
        ::CloseHandle(file);
        return false;
    }
    native_ = reinterpret_cast<std::intptr_t>(file);
    regular_ = true;
    size_ = static_cast<std::uint64_t>(opened.size);
    identity_ = opened;
    return true;
}

bool source_file::open_any(const std::string& path) {
    close();
    not_regular_ = false;
    error_ = 0;
    const HANDLE file =
        ::CreateFileW(windows_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = last_error();
        return false;
    }
    native_ = reinterpret_cast<std::intptr_t>(file);
    file_identity opened;
    if (::GetFileType(file) == FILE_TYPE_DISK && identity_of(file, opened)) {
        regular_ = true;
        size_ = static_cast<std::uint64_t>(opened.size);
        identity_ = opened;
    }
    return true;
}

std::int64_t source_file::read(std::span<std::uint8_t> into) {
    DWORD got = 0;
    if (!read_once(handle_of(native_), into, nullptr, got)) {
        read_error_ = last_error();
        return -1;
    }
    return got;
}

std::int64_t source_file::read_at(std::uint64_t at, std::span<std::uint8_t> into) const {
    std::size_t done = 0;
    while (done < into.size()) {
        const std::uint64_t from = at + done;
        DWORD got = 0;
        if (!read_once(handle_of(native_), into.subspan(done), &from, got)) {
            read_error_ = last_error();
            return -1;
        }
        if (got == 0) break;  // the end of the file
        done += got;
    }
    return static_cast<std::int64_t>(done);
}

bool source_file::unchanged() const {
    file_identity now;
    return is_open() && identity_of(handle_of(native_), now) && same_file(identity_, now);
}

void source_file::close() {
    if (is_open()) ::CloseHandle(handle_of(native_));
    native_ = closed_handle;
    regular_ = false;
    size_ = 0;
    identity_ = {};
}

}  // namespace vor2vop
