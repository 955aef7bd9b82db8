// Memory running out anywhere in a program ends the run with one line on
// standard error and an exit status, never with an abort: where the
// std::bad_alloc can be caught (main) and where it can't (a noexcept function
// that allocates, or an exception object that can't be had, both of which
// end in std::terminate). The programs' own, not the library's.
#pragma once

#include <new>

#include "programs/common/exit_status.hpp"

namespace vor2vop {

// From now on std::terminate for memory running out writes
// "PROGRAM: out of memory" and ends the process with `status`, after calling
// clean_up when given (the process ends without unwinding, so an output
// file's destructor never runs); any other cause of std::terminate aborts as
// before. program must stay alive; clean_up must be async-signal-safe.
void end_on_out_of_memory(const char* program, exit_status status, void (*clean_up)() noexcept = nullptr) noexcept;

// Writes that line, allocating nothing.
void report_out_of_memory() noexcept;

// A program's whole run, giving main's exit code: body() gives the exit
// status; memory running out anywhere, in body or where it can't be caught,
// ends with the line and `status`. Whatever body holds (an output file) goes
// with the unwinding.
template <typename Body>
int run_reporting_out_of_memory(const char* program, exit_status status, Body body,
                                void (*clean_up)() noexcept = nullptr) {
    end_on_out_of_memory(program, status, clean_up);
    try {
        return exit_code(body());
    } catch (const std::bad_alloc&) {
        report_out_of_memory();
        return exit_code(status);
    }
}

}  // namespace vor2vop
