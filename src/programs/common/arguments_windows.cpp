#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "io/windows_text.hpp"
#include "programs/common/arguments.hpp"

namespace vor2vop {

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // The C runtime's split, should the system's fail or disagree on the count.
    if (wide == nullptr || count != argc) {
        if (wide != nullptr) ::LocalFree(wide);
        return {argv, argv + argc};
    }
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) args.push_back(utf8_from_wide(wide[i]));
    ::LocalFree(wide);
    return args;
}

}  // namespace vor2vop
