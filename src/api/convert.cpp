// The conversion's public calls: a file to a file, or bytes to bytes, both
// over the one sequence (convert/vor_to_vop.hpp).
#include "vor2vop/convert.hpp"

#include "convert/file_names.hpp"
#include "convert/vor_to_vop.hpp"
#include "io/bytes_output.hpp"
#include "io/file_output.hpp"
#include "io/input.hpp"
#include "io/open_temporaries.hpp"

namespace vor2vop {

std::string source_name_for(std::string_view argument) { return complete_source_name(std::string(argument)); }

std::string output_name_for(std::string_view source_name) { return derive_output_name(std::string(source_name)); }

conversion_result convert_file(const std::string& source_path, const std::string& output_path, message_sink& sink) {
    // An output already at this path is replaced, and this call takes no option to refuse it,
    // unlike vop_to_vor_file.
    file_output target(output_path, existing_output::replace, sink);
    return convert_vor_to_vop(input::file(source_path), target, sink);
}

bytes_conversion convert_bytes(std::span<const std::uint8_t> source, std::string_view display_name,
                               message_sink& sink) {
    // The view is copied into a string once, and both the output name and the memory input are
    // built from it.
    const std::string name(display_name);
    bytes_output target(output_name_for(name));
    bytes_conversion converted;
    converted.result = convert_vor_to_vop(input::memory(source, name), target, sink);
    converted.output_name = target.name();
    // The bytes are taken only from a written output, so vop stays empty after a failure, while
    // output_name is set either way.
    if (converted.result.output_written) converted.vop = target.take();
    return converted;
}

void remove_open_temporaries() noexcept { open_temporaries::remove_all(); }

}  // namespace vor2vop
