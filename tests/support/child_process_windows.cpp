// The Windows side of the child-process helper: programs started with
// CreateProcessW, their standard streams captured through pipes that threads
// drain while they run (so a program never waits on a full pipe), killed at
// their deadline with TerminateProcess.
#include <stdexcept>
#include <string>
#include <thread>

#include <io.h>
#include <windows.h>

#include "child_process.hpp"

namespace vor2vop::testing {

namespace {

// UTF-8 to UTF-16. The early return is needed because MultiByteToWideChar rejects a length of 0.
std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    // With no buffer the call only measures. The size is passed explicitly, so n counts no
    // terminator and matches the string's length.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// One argument quoted as the C runtime and CommandLineToArgvW split them.
std::wstring quoted(const std::wstring& arg) {
    // An empty argument still needs its quotes, or it would vanish from the command line.
    // Backslashes alone need none, since they are special only in front of a quote.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    // Backslashes are held back until the next character shows whether they must be doubled.
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: a\"b is
        // written as "a\\\"b". Before any other character they stay as they are.
        if (c == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

// The handle must be inheritable, since the child receives it as a standard stream.
HANDLE null_device(bool for_writing) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(L"NUL", for_writing ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &inherit, OPEN_EXISTING, 0, nullptr);
}

// The child's end of one standard stream: NUL, a pipe whose read end comes
// back in `ours`, or a duplicate of the C runtime's descriptor fd.
HANDLE child_end_of(int fd, bool for_writing, HANDLE& ours) {
    ours = nullptr;
    if (fd == -1) return null_device(for_writing);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // CreatePipe makes both ends inheritable; the flag is then taken off the read end, so that
    // only the write end reaches the child.
    if (fd == capture) {
        HANDLE read_end = nullptr;
        HANDLE write_end = nullptr;
        if (!::CreatePipe(&read_end, &write_end, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
        ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
        ours = read_end;
        return write_end;
    }
    // The duplicate is inheritable whatever the original is, and the constructor closes only the
    // duplicate, so fd stays open and the caller's.
    HANDLE given = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    HANDLE copy = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), given, ::GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
    return copy;
}

// Reads until ReadFile fails, which it does once the last write end of the pipe is closed, or
// returns no bytes.
void drain_into(HANDLE from, std::string& into) {
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) into.append(buffer, got);
}

// Readers of the captured pipes, running while the program does.
struct drains {
    std::string out, err;
    std::thread out_thread, err_thread;
};

}  // namespace

std::string program_path() { return VOR2VOP_PROGRAM; }

std::string vopdump_path() { return VOPDUMP_PROGRAM; }

std::string vop2vor_program_path() { return VOP2VOR_PROGRAM; }

started_program::started_program(const program_start& start) {
    std::wstring command;
    for (const std::string& arg : start.args) {
        if (!command.empty()) command += L' ';
        command += quoted(wide(arg));
    }
    HANDLE out_read = nullptr;
    HANDLE err_read = nullptr;
    HANDLE unused = nullptr;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_end_of(start.stdin_fd, false, unused);
    startup.hStdOutput = child_end_of(start.stdout_fd, true, out_read);
    startup.hStdError = child_end_of(start.stderr_fd, true, err_read);
    PROCESS_INFORMATION process{};
    const std::wstring folder = wide(start.folder);
    // Under a loaded wine a start now and then fails for a moment; a few
    // more tries tell that apart from a program that cannot be started.
    BOOL created = FALSE;
    DWORD start_error = 0;
    // Up to five tries, with pauses of 100, 200, 300 and 400 ms between them, so a program that
    // cannot start costs about one second.
    for (int attempt = 0; attempt < 5 && !created; ++attempt) {
        if (attempt > 0) ::Sleep(static_cast<DWORD>(100 * attempt));
        std::wstring line = command;  // CreateProcessW may write into it
        created = ::CreateProcessW(wide(start.args.at(0)).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.empty() ? nullptr : folder.c_str(), &startup, &process);
        // Kept at once, because the later CloseHandle calls may overwrite the thread's last error.
        if (!created) start_error = ::GetLastError();
    }
    // The child has its own copies by now. This process must close its write ends, started or not,
    // because drain_into sees no end of stream while one is open.
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (h != nullptr && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
    if (!created) {
        if (out_read != nullptr) ::CloseHandle(out_read);
        if (err_read != nullptr) ::CloseHandle(err_read);
        throw std::runtime_error("cannot start " + start.args.at(0) + " (error " + std::to_string(start_error) + ")");
    }
    ::CloseHandle(process.hThread);
    process_ = process.hProcess;
    pid_ = static_cast<pid_t>(process.dwProcessId);
    // The descriptor takes over the handle: _close on it closes the handle too, so the handle is
    // never closed separately.
    out_ = out_read != nullptr ? _open_osfhandle(reinterpret_cast<intptr_t>(out_read), 0) : -1;
    err_ = err_read != nullptr ? _open_osfhandle(reinterpret_cast<intptr_t>(err_read), 0) : -1;
}

// After wait has run, process_ is null and only the descriptors are left to close. Otherwise the
// program is killed first; TerminateProcess returns before the process is gone, hence the wait.
started_program::~started_program() {
    if (process_ != nullptr) {
        ::TerminateProcess(static_cast<HANDLE>(process_), 1);
        ::WaitForSingleObject(static_cast<HANDLE>(process_), INFINITE);
        ::CloseHandle(static_cast<HANDLE>(process_));
    }
    if (out_ >= 0) _close(out_);
    if (err_ >= 0) _close(err_);
}

// To be called once per object, since it closes the process handle at its end. The reader threads
// start before the wait, so a program that prints more than a pipe holds can still finish.
program_result started_program::wait(int seconds) {
    program_result result;
    drains d;
    if (out_ >= 0) {
        d.out_thread = std::thread(drain_into, reinterpret_cast<HANDLE>(_get_osfhandle(out_)), std::ref(d.out));
    }
    if (err_ >= 0) {
        d.err_thread = std::thread(drain_into, reinterpret_cast<HANDLE>(_get_osfhandle(err_)), std::ref(d.err));
    }
    const HANDLE process = static_cast<HANDLE>(process_);
    // The deadline is in milliseconds here: 10 seconds become 10000. Any result but a signalled
    // process, a failed wait included, counts as timed out.
    if (::WaitForSingleObject(process, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0) {
        result.end.timed_out = true;
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, INFINITE);
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    // After a kill, exit_code stays -1 and exited false, so the 1 given to TerminateProcess is not
    // taken for the program's own exit code.
    if (!result.end.timed_out) {
        result.end.exited = true;
        result.end.exit_code = static_cast<int>(code);
    }
    ::CloseHandle(process);
    process_ = nullptr;
    // The threads write into d.out and d.err, so both must be joined before the strings are moved
    // out.
    if (d.out_thread.joinable()) d.out_thread.join();
    if (d.err_thread.joinable()) d.err_thread.join();
    result.out = std::move(d.out);
    result.err = std::move(d.err);
    return result;
}

program_result run_to_end(const program_start& start, int seconds) {
    started_program program(start);
    return program.wait(seconds);
}

}  // namespace vor2vop::testing
