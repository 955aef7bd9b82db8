// The way back's public calls: a file to a file, or bytes to bytes, both
// over the one sequence (convert/vop_to_vor.hpp).
#include "vor2vop/vop2vor.hpp"

#include "convert/file_names.hpp"
#include "convert/vop_to_vor.hpp"
#include "io/bytes_output.hpp"
#include "io/file_output.hpp"
#include "io/input.hpp"

namespace vor2vop {

std::string vop_source_name_for(std::string_view argument) {
    return with_default_extension(std::string(argument), vop_extension);
}

std::string vor_output_name_for(std::string_view source_name) {
    return with_extension(std::string(source_name), vor_extension);
}

conversion_result vop_to_vor_file(const std::string& source_path, const std::string& output_path,
                                  const vop_to_vor_options& options, message_sink& sink) {
    // The default options refuse an existing output, and only replace_existing lets it be
    // replaced. The choice is fixed when the target is built, before the sequence is given the
    // source.
    file_output target(output_path, options.replace_existing ? existing_output::replace : existing_output::refuse,
                       sink);
    return convert_vop_to_vor(input::file(source_path), target, sink);
}

vor_bytes_conversion vop_to_vor_bytes(std::span<const std::uint8_t> source, std::string_view display_name,
                                      message_sink& sink) {
    // The output name and the memory input both start from this one copy, so the messages' source
    // and output_name belong together.
    const std::string name(display_name);
    bytes_output target(vor_output_name_for(name));
    vor_bytes_conversion converted;
    converted.result = convert_vop_to_vor(input::memory(source, name), target, sink);
    converted.output_name = target.name();
    // On failure vor stays empty but output_name is still filled, so a caller must go by
    // result.output_written and not by the name.
    if (converted.result.output_written) converted.vor = target.take();
    return converted;
}

}  // namespace vor2vop
