// Converting a VOR song into a VOP file, from a file to a file or from bytes
// to bytes. Every call works on its own song and its own files, changes no
// process-wide state, and may run concurrently with other calls on other
// inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vor2vop/export.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"

namespace vor2vop {

// The source name the program reads for a command-line argument: ".VOR" is
// appended when the name's last component has no '.' after its first
// character.
[[nodiscard]] VOR2VOP_EXPORT std::string source_name_for(std::string_view argument);

// The output name for a source name: cut at that same '.', then ".VOP".
[[nodiscard]] VOR2VOP_EXPORT std::string output_name_for(std::string_view source_name);

// Converts the VOR file at source_path into output_path, as the program does:
// "Loading SOURCE... ", "Saving OUTPUT... " and "Done!\n" as progress, the
// reader's warnings, and one error on failure, all to sink. The output gets
// its name only when complete: until then it has none where the folder's file
// system allows (O_TMPFILE), else a temporary one beside it. A song that does
// not fit is refused before any file is created, and an output naming the
// source itself is refused. On any failure an existing output is untouched
// and no temporary is left; so too when memory runs out outside the song's
// buffers, which throws std::bad_alloc.
VOR2VOP_EXPORT conversion_result convert_file(const std::string& source_path, const std::string& output_path,
                                              message_sink& sink);

// Removes every temporary output file of a convert_file or vop_to_vor_file
// call in progress, in any thread. Meant for a program's handler of a signal that ends the process:
// it is async-signal-safe (no allocation, no locks; only unlinkat), and the
// library never calls it itself. A file that is being created or named in
// another thread is waited for, since its thread holds signals off for those
// steps.
VOR2VOP_EXPORT void remove_open_temporaries() noexcept;

struct [[nodiscard]] bytes_conversion {
    conversion_result result;
    std::string output_name;        // output_name_for(display_name)
    std::vector<std::uint8_t> vop;  // the whole VOP file when result.output_written, else empty
};

// Converts a VOR song held in memory, touching no file: the messages are the
// program's for a source named display_name (whose output is named by
// output_name_for), and vop holds every byte the program would write. The
// sample pass reads from source as it would from the file's second opening.
VOR2VOP_EXPORT bytes_conversion convert_bytes(std::span<const std::uint8_t> source, std::string_view display_name,
                                              message_sink& sink);

}  // namespace vor2vop
