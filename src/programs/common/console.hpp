// The programs' standard streams as each platform has them. One interface;
// console_posix.cpp and console_windows.cpp hold each platform's calls.
#pragma once

#include <cstddef>
#include <string_view>

namespace vor2vop {

// Makes the standard streams carry bytes as they are: on Windows binary
// (no "\r" before each "\n") and, on a console, UTF-8; elsewhere they are so
// already.
void prepare_standard_streams();

// Whether standard output is a terminal (on Windows: a console; NUL and
// other devices are not).
bool standard_output_is_terminal();

// Writes all of text to standard output, past the C library's buffer, in one
// write where the system takes it whole: 0, or the system's error number of
// the write that failed.
int write_standard_output(std::string_view text);

// Writes text to standard error straight, allocating nothing, as far as it
// goes: for the last words of a run that can't go on.
void write_standard_error(const char* text, std::size_t length) noexcept;

// The system's error number of the C library's last failed write to a
// standard stream (never 0).
int standard_stream_error();

}  // namespace vor2vop
