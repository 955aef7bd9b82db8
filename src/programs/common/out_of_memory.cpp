#include "programs/common/out_of_memory.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <typeinfo>

#include <cxxabi.h>

#include "programs/common/console.hpp"

namespace vor2vop {

namespace {

const char* program_name = "";
exit_status out_of_memory_status = exit_status::failure;
void (*clean_up_before_exit)() noexcept = nullptr;

// Without an active exception, std::terminate comes from the runtime failing
// to allocate the exception being thrown; otherwise the exception says.
bool terminating_for_memory() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type == nullptr || *type == typeid(std::bad_alloc) || *type == typeid(std::bad_array_new_length);
}

[[noreturn]] void on_terminate() {
    if (!terminating_for_memory()) std::abort();
    if (clean_up_before_exit != nullptr) clean_up_before_exit();
    report_out_of_memory();
    std::_Exit(exit_code(out_of_memory_status));
}

}  // namespace

void end_on_out_of_memory(const char* program, exit_status status, void (*clean_up)() noexcept) noexcept {
    program_name = program;
    out_of_memory_status = status;
    clean_up_before_exit = clean_up;
    std::set_terminate(on_terminate);
}

void report_out_of_memory() noexcept {
    constexpr const char tail[] = ": out of memory\n";
    write_standard_error(program_name, std::strlen(program_name));
    write_standard_error(tail, sizeof tail - 1);
}

}  // namespace vor2vop
