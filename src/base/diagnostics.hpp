// The project's own diagnostics: the words after "PROGRAM: SUBJECT: " on
// standard error, each built here from the values it names. Where a system
// error belongs in the line, its text (system_error_text) is passed in. The
// texts of the system itself are in system_texts.hpp; the strict check's
// findings are built beside the structure each one is about. Inline, so
// that the programs' own code uses them without reaching into the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vor2vop::diagnostics {

// Opening and reading a file.
inline constexpr std::string_view not_a_regular_file = "not a regular file";
inline constexpr std::string_view changed_while_read = "changed while it was being read";
inline std::string cannot_open(std::string_view system_text) { return "cannot open: " + std::string(system_text); }
inline std::string cannot_open_again_for_samples(std::string_view system_text) {
    return "cannot open again for the samples: " + std::string(system_text);
}
inline std::string read_error(std::string_view system_text) { return "read error: " + std::string(system_text); }
inline std::string no_memory_for_file(std::uint64_t bytes) {
    return "out of memory for the " + std::to_string(bytes) + " bytes of the file";
}

// The VOR reader.
inline std::string not_vor_too_short(std::uint32_t bytes) {
    return "not a VOR song: the file is only " + std::to_string(bytes) + " bytes long";
}
inline std::string not_vor_marks(unsigned type, unsigned version) {
    return "not a VOR song: type byte " + std::to_string(type) + ", version byte " + std::to_string(version) +
           " (both must be 2)";
}
inline std::string truncated_before_patterns(std::uint32_t ends_at, std::size_t patterns_at) {
    return "truncated: the file ends at byte " + std::to_string(ends_at) +
           ", before the end of its order list at byte " + std::to_string(patterns_at);
}
inline std::string too_many_patterns(unsigned count, std::size_t capacity) {
    return "the song has " + std::to_string(count) + " patterns; at most " + std::to_string(capacity) +
           " can be converted";
}
inline std::string read_error_in_pattern(unsigned pattern, std::string_view system_text) {
    return "read error in pattern " + std::to_string(pattern) + ": " + std::string(system_text);
}
// A warning: the file ends where pattern `pattern` of `count` should begin
// (at_start) or inside it.
inline std::string ends_in_patterns(std::uint32_t ends_at, bool at_start, unsigned pattern, unsigned count) {
    return "the file ends at byte " + std::to_string(ends_at) + (at_start ? ", where pattern " : ", inside pattern ") +
           std::to_string(pattern) + " of " + std::to_string(count) + (at_start ? " should begin" : "") +
           "; the missing bytes are converted as end-of-file values";
}
inline std::string out_of_memory_storing_pattern(unsigned pattern) {
    return "out of memory while storing pattern " + std::to_string(pattern);
}
inline std::string out_of_memory_storing_sample(std::size_t number_from_1) {
    return "out of memory while storing sample " + std::to_string(number_from_1);
}
inline std::string read_error_in_sample(std::size_t number_from_1, std::string_view system_text) {
    return "read error in sample " + std::to_string(number_from_1) + ": " + std::string(system_text);
}
// A warning: sample `number` (counted from 1), length bytes from byte at, of
// which got could be read from a file of file_bytes bytes.
inline std::string short_sample(std::size_t number_from_1, long at, std::uint32_t length, std::size_t got,
                                long file_bytes) {
    const std::string sample = "sample " + std::to_string(number_from_1) + " (" + std::to_string(length) +
                               " bytes at byte " + std::to_string(at) + ")";
    const std::string end = "the end of the file (" + std::to_string(file_bytes) + " bytes)";
    if (got == 0) return sample + " begins at or past " + end + "; all its bytes are zero";
    const std::size_t missing = length - got;
    return sample + " runs past " + end + "; its last " + std::to_string(missing) +
           (missing == 1 ? " byte is zero" : " bytes are zero");
}

// The conversion.
inline constexpr std::string_view out_of_memory_for_packing_buffer = "out of memory for the packing buffer";
// A song or its samples that the output's format can't hold: why not.
inline std::string cannot_write(std::string_view why) { return "cannot write: " + std::string(why); }

// The way back's source.
// The check's first error, and how many more it found.
inline std::string damaged(std::string_view first_error, std::size_t more_errors) {
    if (more_errors == 0) return std::string(first_error);
    return std::string(first_error) + " (and " + std::to_string(more_errors) + " more; vopdump lists them all)";
}
inline std::string sample_past_end(std::size_t instrument) {
    return "the sample of instrument " + std::to_string(instrument) + " runs past the end of the file";
}

// The output file.
inline constexpr std::string_view refusing_to_overwrite_source =
    "refusing to overwrite the source with its own conversion";
// An existing output refused; --force is the programs' way to ask for replacing it.
inline constexpr std::string_view output_exists = "already exists; use --force to replace it";
// What failed (a failed_action of the output file) and why.
inline std::string output_failed(std::string_view action, std::string_view system_text) {
    return std::string(action) + ": " + std::string(system_text);
}
inline std::string cannot_remove_temporary(std::string_view system_text) {
    return "cannot remove the temporary file: " + std::string(system_text);
}

// The command lines and the programs' streams.
inline constexpr std::string_view standard_input_refused = "- is not a source: standard input cannot be converted";
// Appended, not concatenated: GCC 12 at -O3 warns falsely (-Wrestrict) of
// a concatenation with an option name built just before it.
inline std::string unknown_option(std::string_view quoted_option) {
    std::string text = "unknown option ";
    text += quoted_option;
    return text;
}
// A shortened long option that more than one name begins with: the names,
// each with its "--", separated by " or ".
inline std::string ambiguous_option(std::string_view quoted_option, std::string_view names) {
    return "ambiguous option " + std::string(quoted_option) + " (" + std::string(names) + ")";
}
inline std::string takes_no_value(std::string_view long_name) {
    return "option --" + std::string(long_name) + " takes no value";
}
// -o or --output with no name after it (an option rule's missing_value).
inline constexpr const char* output_needs_a_name = "--output takes a file name";
// The folder an output named on the command line goes into is missing.
inline constexpr std::string_view no_such_folder = "no such folder";
inline std::string see_help(std::string_view what, std::string_view program) {
    return std::string(what) + "; see " + std::string(program) + " --help";
}
// The arguments after the source, each quoted and separated by blanks.
inline std::string ignoring_arguments(std::size_t count, std::string_view quoted_names) {
    return "ignoring " + std::to_string(count) +
           (count == 1 ? " argument after the source (" : " arguments after the source (") + std::string(quoted_names) +
           "): one run converts one song";
}
inline std::string write_error(std::string_view system_text) { return "write error: " + std::string(system_text); }

}  // namespace vor2vop::diagnostics
