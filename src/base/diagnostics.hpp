// The project's own diagnostics: the words after "PROGRAM: SUBJECT: " on
// standard error, each built here from the values it names. Where a system
// error belongs in the line, its text (system_error_text) is passed in. The
// texts of the system itself are in system_texts.hpp. Each takes plain
// values (numbers, texts); the format facts that bound them (the largest
// instrument, the header's length...) are passed in by the room that owns
// them. Inline, so that the programs' own code uses them without reaching
// into the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vor2vop::diagnostics {

// Places in a song or a file, as the texts below name them.
inline std::string pattern(std::size_t j) { return "pattern " + std::to_string(j); }
inline std::string instrument(std::size_t number_from_1) { return "instrument " + std::to_string(number_from_1); }
inline std::string order_entry(std::size_t i) { return "order entry " + std::to_string(i); }
inline std::string cell(std::size_t pattern_number, std::size_t row, std::size_t channel) {
    return pattern(pattern_number) + ", row " + std::to_string(row) + ", channel " + std::to_string(channel);
}
// "paragraph P (byte B)": a paragraph and the byte it begins at.
inline std::string paragraph(std::uint32_t para, std::uint64_t byte) {
    return "paragraph " + std::to_string(para) + " (byte " + std::to_string(byte) + ")";
}
// The bytes from begin up to end, end not included.
inline std::string byte_range(std::size_t begin, std::size_t end) {
    return "bytes " + std::to_string(begin) + " to " + std::to_string(end - 1);
}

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
// What the output file was doing when it failed: its failed_action.
inline constexpr const char* creating_output = "cannot create";
inline constexpr const char* writing_existing_output = "cannot write";
inline constexpr const char* writing_output = "write error";
inline constexpr const char* renaming_output = "cannot rename the finished file";
inline constexpr const char* output_taken = "already exists";
// The text of a system error that the system has none for.
inline std::string system_error_number(unsigned long number) { return "system error " + std::to_string(number); }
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
// The subject of a line about the programs' standard output.
inline constexpr std::string_view standard_output = "standard output";
// A file the program could not go on with, out of memory.
inline constexpr std::string_view out_of_memory = "out of memory";

// vopdump's command line and views.
namespace vopdump {

// --pattern with no number after it (an option rule's missing_value).
inline constexpr const char* pattern_needs_a_number = "--pattern takes a pattern number 0 to 63";
inline std::string not_a_pattern_number(std::string_view quoted_value) {
    return std::string(pattern_needs_a_number) + ", not " + std::string(quoted_value);
}
inline std::string cannot_go_together(std::string_view option, std::string_view other) {
    return std::string(option) + " and " + std::string(other) + " cannot be given together";
}
inline constexpr std::string_view compare_takes_two = "--compare takes a VOR file and a VOP file";
inline constexpr std::string_view no_file_given = "no file given";
inline std::string no_such_pattern(std::size_t j, std::size_t count) {
    return "there is no pattern " + std::to_string(j) + "; the file holds patterns 0 to " + std::to_string(count - 1);
}

}  // namespace vopdump

// The strict check of a VOP file: its findings, each about the byte at the
// offset it is reported at.
namespace check {

// The blocks and fields the findings name.
inline constexpr std::string_view header = "the header";
inline constexpr std::string_view pattern_table = "the pattern pointer table";
inline constexpr std::string_view instrument_table = "the instrument pointer table";
inline constexpr std::string_view order_block = "the order block";
inline constexpr std::string_view order_prefix = "the order prefix";
inline constexpr std::string_view records_area = "the records area";
inline std::string record_of(std::size_t instrument_from_1) { return "the record of " + instrument(instrument_from_1); }
inline std::string sample_of(std::size_t instrument_from_1) { return "the sample of " + instrument(instrument_from_1); }
// The header's counts, as count_outside names them.
inline constexpr std::string_view pattern_count = "pattern";
inline constexpr std::string_view instrument_count = "instrument";
inline constexpr std::string_view order_count = "order";
inline std::string filler_before(std::string_view block) { return "the filler before " + std::string(block); }

// A byte of what (a block or field) that must be zero.
inline std::string not_zero(std::string_view what, std::size_t at, std::size_t value) {
    return std::string(what) + " at byte " + std::to_string(at) + " is " + std::to_string(value) + "; it must be zero";
}
// The file ends before a block of no known length that begins at byte begin.
inline std::string ends_before(std::size_t ends_at, std::string_view block, std::size_t begin) {
    return "the file ends at byte " + std::to_string(ends_at) + ", before " + std::string(block) + " at byte " +
           std::to_string(begin);
}
// The file ends inside the block of bytes [begin, end).
inline std::string ends_inside(std::size_t ends_at, std::string_view block, std::size_t begin, std::size_t end) {
    return "the file ends at byte " + std::to_string(ends_at) + ", inside " + std::string(block) + " (" +
           byte_range(begin, end) + ")";
}
inline std::string longer_than_vop(std::size_t most_bytes) {
    return "the file is longer than the " + std::to_string(most_bytes) + " bytes that a VOP file can take";
}
inline std::string bytes_follow(std::size_t extra, std::size_t last_block_end) {
    return std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
           " the last block, which ends at byte " + std::to_string(last_block_end);
}

// A pointer that does not point where the layout puts the block: where it
// points (placed_at, a paragraph), whether that is past the end of the file
// or inside another block, and where the layout puts it.
inline std::string placed_at(std::string_view block, std::string_view paragraph_text) {
    return std::string(block) + " is placed at " + std::string(paragraph_text);
}
inline constexpr std::string_view placed_past_end = ", past the end of the file";
inline std::string placed_inside(std::string_view other, std::size_t begin, std::size_t end) {
    return ", inside " + std::string(other) + " (" + byte_range(begin, end) + ")";
}
inline std::string layout_puts_at(std::size_t para) {
    return "; the layout puts it at paragraph " + std::to_string(para);
}

// The header.
inline std::string not_vop_short(std::size_t ends_at, std::size_t header_bytes) {
    return "not a VOP file: the file ends at byte " + std::to_string(ends_at) + ", inside the " +
           std::to_string(header_bytes) + "-byte header";
}
inline std::string not_vop_header(bool vor_lookalike) {
    std::string what =
        "not a VOP file: its header has neither the signature \"BOLK\" nor the fixed values of a VOP header";
    if (vor_lookalike) what += "; it looks like a VOR song";
    return what;
}
// The signature's bytes, shown as text.
inline std::string signature_is(std::string_view shown) {
    return "the signature is \"" + std::string(shown) + "\", not \"BOLK\"";
}
inline std::string header_byte(std::size_t at, std::size_t value, std::size_t must) {
    return "header byte " + std::to_string(at) + " is " + std::to_string(value) + "; it must be " +
           std::to_string(must);
}
inline std::string header_word(std::size_t at, std::size_t value, std::size_t must) {
    return "header bytes " + std::to_string(at) + " and " + std::to_string(at + 1) + " hold " + std::to_string(value) +
           "; they must hold " + std::to_string(must);
}
// A count ("pattern", "instrument", "order") outside least..most.
inline std::string count_outside(std::string_view count, std::size_t value, std::size_t least, std::size_t most) {
    return "the " + std::string(count) + " count is " + std::to_string(value) + "; it must be " +
           std::to_string(least) + " to " + std::to_string(most);
}
// Warnings: counts a VOR song never gives.
inline std::string counts_instruments(std::size_t count, std::size_t vor_count) {
    return "the header counts " + std::to_string(count) + " instruments; VOR songs have " + std::to_string(vor_count);
}
inline std::string counts_orders(std::size_t count, std::size_t vor_most) {
    return "the header counts " + std::to_string(count) + " order entries; VOR songs give at most " +
           std::to_string(vor_most);
}

// The order block.
// A warning: an entry a VOR song reads as no entry.
inline std::string order_reads_as_none(std::size_t i, std::size_t value) {
    return order_entry(i) + " is " + std::to_string(value) + ", which a VOR song reads as no entry";
}
inline std::string last_order_entry(std::size_t last, std::size_t value, std::size_t end_mark) {
    return "the last order entry (" + std::to_string(last) + ") is " + std::to_string(value) + "; the list ends with " +
           std::to_string(end_mark);
}
inline std::string order_count_past_end(std::size_t count, std::size_t entry, std::size_t end_mark) {
    return "the order count is " + std::to_string(count) + ", but entry " + std::to_string(entry) + " is already " +
           std::to_string(end_mark) + "; the count ends one past the last used entry";
}
inline std::string order_count_full(std::size_t count, std::size_t entry, std::size_t end_mark) {
    return "the order count is " + std::to_string(count) + ", but entries " + std::to_string(entry) + " and " +
           std::to_string(entry + 1) + " are both " + std::to_string(end_mark);
}

// The instrument records.
// A warning: a sample in a slot past the VOR song's instruments.
inline std::string sample_beyond_vor(std::size_t instrument_from_1, std::size_t vor_count) {
    return instrument(instrument_from_1) + " has a sample; VOR songs have " + std::to_string(vor_count) +
           " instruments";
}
inline std::string last_instrument_empty(std::size_t instrument_from_1) {
    return instrument(instrument_from_1) +
           " is the last one counted but has no sample; the count ends at the last instrument with one";
}
inline std::string record_type(std::size_t instrument_from_1, std::size_t type, std::size_t empty, std::size_t sample) {
    return instrument(instrument_from_1) + " has type " + std::to_string(type) + "; only " + std::to_string(empty) +
           " (no sample) and " + std::to_string(sample) + " (sample) occur";
}
inline std::string empty_record_byte(std::size_t instrument_from_1, std::size_t k, std::size_t value,
                                     std::size_t volume, std::size_t speed) {
    return instrument(instrument_from_1) + " has no sample, but byte " + std::to_string(k) + " of its record is " +
           std::to_string(value) + "; an empty record is zero except volume " + std::to_string(volume) + " and speed " +
           std::to_string(speed);
}
inline std::string empty_record_data_para(std::size_t instrument_from_1, std::size_t para) {
    return instrument(instrument_from_1) + " has no sample, but its data paragraph is " + std::to_string(para);
}
inline std::string sample_length(std::size_t instrument_from_1, std::size_t length, std::size_t largest) {
    return instrument(instrument_from_1) + " has a sample length of " + std::to_string(length) + "; it must be 1 to " +
           std::to_string(largest);
}
inline std::string loop_start(std::size_t instrument_from_1, std::size_t value, std::size_t largest) {
    return instrument(instrument_from_1) + " has a loop start of " + std::to_string(value) + "; it is at most " +
           std::to_string(largest);
}
inline std::string loop_flags(std::size_t instrument_from_1, std::size_t flags, std::size_t loop) {
    return instrument(instrument_from_1) + " has loop flags " + std::to_string(flags) + "; only 0 (no loop) and " +
           std::to_string(loop) + " (loop) occur";
}
inline std::string loop_end_without_loop(std::size_t instrument_from_1, std::size_t value) {
    return instrument(instrument_from_1) + " does not loop, but its loop end is " + std::to_string(value) +
           "; it must be 0";
}
inline std::string loop_end(std::size_t instrument_from_1, std::size_t value, std::size_t largest) {
    return instrument(instrument_from_1) + " loops, but its loop end is " + std::to_string(value) + "; it is at most " +
           std::to_string(largest);
}
inline std::string speed(std::size_t instrument_from_1, std::size_t value, std::size_t largest) {
    return instrument(instrument_from_1) + " has a speed of " + std::to_string(value) + "; it is at most " +
           std::to_string(largest);
}
// A warning: the format allows it, a VOR song never gives it.
inline std::string names_differ(std::size_t instrument_from_1, std::size_t k) {
    return instrument(instrument_from_1) + ": byte " + std::to_string(k) +
           " of its file name differs from its sample name";
}
inline std::string record_byte_not_zero(std::size_t instrument_from_1, std::size_t k, std::size_t value) {
    return instrument(instrument_from_1) + ": byte " + std::to_string(k) + " of its record is " +
           std::to_string(value) + "; it holds no field and must be zero";
}

// The pattern blocks.
inline std::string first_length_but_empty(std::size_t stated) {
    return "the header gives pattern 0 a length of " + std::to_string(stated) + ", but its block is empty";
}
inline std::string first_length_differs(std::size_t in_header, std::size_t stated) {
    return "the header gives pattern 0 a length of " + std::to_string(in_header) + ", its block states " +
           std::to_string(stated);
}
inline std::string last_pattern_empty(std::size_t j) {
    return pattern(j) + ", the last one counted, is empty; the count ends at the last pattern the song holds";
}
// A warning.
inline std::string pattern_empty(std::size_t j) {
    return pattern(j) + " is empty; VOR songs hold every pattern up to their count";
}
inline std::string ends_where_pattern_begins(std::size_t ends_at, std::size_t j) {
    return "the file ends at byte " + std::to_string(ends_at) + ", where " + pattern(j) + " should begin";
}
inline std::string ends_inside_pattern(std::size_t ends_at, std::size_t j, std::size_t rows, std::size_t all_rows) {
    return "the file ends at byte " + std::to_string(ends_at) + " inside " + pattern(j) + ", after " +
           std::to_string(rows) + " of its " + std::to_string(all_rows) + " rows";
}
inline std::string no_last_row_end(std::size_t j, std::size_t all_rows, std::size_t most_bytes) {
    return pattern(j) + " has no " + std::to_string(all_rows) + "th row end within " + std::to_string(most_bytes) +
           " bytes";
}
inline std::string stated_length_differs(std::size_t j, std::size_t stated, std::size_t all_rows, std::size_t walked) {
    return pattern(j) + " states a length of " + std::to_string(stated) + " bytes, but its " +
           std::to_string(all_rows) + " rows end after " + std::to_string(walked);
}
// The records of a block, each named by its cell (cell above).
inline std::string flag_without_field(std::string_view record, std::size_t flag) {
    return std::string(record) + ": record flag " + std::to_string(flag) + " carries no field";
}
inline std::string channel_order(std::string_view record, int previous_channel) {
    return std::string(record) + ": record follows one for channel " + std::to_string(previous_channel) +
           "; records stand in ascending channel order, one per channel";
}
inline std::string no_note_no_instrument(std::string_view record) {
    return std::string(record) + ": the record stores no note and no instrument";
}
inline std::string stores_empty_volume(std::string_view record, std::size_t volume) {
    return std::string(record) + ": the record stores the empty volume " + std::to_string(volume);
}
inline std::string no_command_no_info(std::string_view record) {
    return std::string(record) + ": the record stores no command and no info";
}
// Warnings: values no VOR song gives, each reported once per pattern with
// the number of records that have it (records_in_pattern, appended).
inline std::string channel_beyond_vor(std::string_view record, int channel, std::size_t largest) {
    return std::string(record) + ": channel " + std::to_string(channel) + " is used; VOR songs have channels 0 to " +
           std::to_string(largest);
}
inline std::string note_reads_as_none(std::string_view record, std::size_t note) {
    return std::string(record) + ": note " + std::to_string(note) + ", which a VOR song reads as no note";
}
inline std::string instrument_beyond_vor(std::string_view record, std::size_t value, std::size_t largest) {
    return std::string(record) + ": instrument " + std::to_string(value) + "; VOR songs have instruments 1 to " +
           std::to_string(largest);
}
inline std::string volume_not_from_vor(std::string_view record, std::size_t volume) {
    return std::string(record) + ": volume " + std::to_string(volume) + ", which no VOR song gives";
}
inline std::string command_beyond_vor(std::string_view record, std::size_t value, std::size_t largest) {
    return std::string(record) + ": command " + std::to_string(value) + "; VOR songs have commands 0 to " +
           std::to_string(largest);
}
inline std::string records_in_pattern(std::size_t count) {
    return " (" + std::to_string(count) + " records in this pattern)";
}

}  // namespace check

// Why the parse of a VOP file stopped.
namespace parse {

inline std::string shorter_than_header(std::size_t bytes, std::size_t header_bytes) {
    return "the file is " + std::to_string(bytes) + " bytes long, shorter than its " + std::to_string(header_bytes) +
           "-byte header";
}
inline constexpr std::string_view counts_outside = "the header's counts lie outside what a song holds";
inline std::string order_block_past_end(std::string_view paragraph_text) {
    return "the order block at " + std::string(paragraph_text) + " runs past the end of the file";
}
inline constexpr std::string_view instrument_table_past_end =
    "the instrument pointer table runs past the end of the file";
inline std::string record_past_end(std::size_t instrument_from_1) {
    return "the record of " + instrument(instrument_from_1) + " runs past the end of the file";
}
inline std::string sample_past_end(std::size_t instrument_from_1, std::size_t length, std::string_view paragraph_text) {
    return "the sample of " + instrument(instrument_from_1) + " (" + std::to_string(length) + " bytes at " +
           std::string(paragraph_text) + ") runs past the end of the file";
}
inline constexpr std::string_view pattern_table_past_end = "the pattern pointer table runs past the end of the file";
inline std::string pattern_past_end(std::size_t j, std::string_view paragraph_text) {
    return pattern(j) + " at " + std::string(paragraph_text) + " lies past the end of the file";
}
inline std::string pattern_length_unfit(std::size_t j, std::size_t length) {
    return pattern(j) + " states a length of " + std::to_string(length) + " bytes, which does not fit the file";
}

}  // namespace parse

// Why a song cannot be written as a VOP file.
namespace vop_layout {

inline std::string pattern_too_long(std::size_t j, std::size_t bytes, std::size_t most) {
    return pattern(j) + " is " + std::to_string(bytes) + " bytes packed; the VOP format allows at most " +
           std::to_string(most);
}
inline std::string pattern_short(std::size_t j) { return pattern(j) + " holds fewer bytes than its size"; }
inline std::string sample_too_long(std::size_t number_from_1, std::size_t bytes, std::size_t most) {
    return "sample " + std::to_string(number_from_1) + " is " + std::to_string(bytes) +
           " bytes long; the VOP format allows at most " + std::to_string(most);
}
inline std::string sample_short(std::size_t number_from_1) {
    return "sample " + std::to_string(number_from_1) + " holds fewer bytes than its length";
}
inline std::string beyond_paragraphs(std::size_t reach_bytes) {
    return "the song does not fit the VOP format, whose blocks must begin within its first " +
           std::to_string(reach_bytes) + " bytes";
}

}  // namespace vop_layout

// The way back: why a song has no VOR form, and what changes on the way.
namespace way_back {

// The numbers of an instrument's entry, as too_large names them.
inline constexpr std::string_view sample_length = "sample length";
inline constexpr std::string_view loop_start = "loop start";
inline constexpr std::string_view loop_end = "loop end";
inline constexpr std::string_view speed = "speed";
inline std::string too_large(std::size_t instrument_from_1, std::string_view field, std::size_t value,
                             std::size_t largest) {
    return instrument(instrument_from_1) + ": " + std::string(field) + " " + std::to_string(value) +
           "; a VOR entry holds at most " + std::to_string(largest);
}
inline std::string no_vor_form(std::size_t instrument_from_1, std::size_t type, std::size_t flags) {
    return instrument(instrument_from_1) + ": record type " + std::to_string(type) + ", loop flags " +
           std::to_string(flags) + "; only types 0 and 1 and flags 0 and 1 have a VOR form";
}
inline std::string sample_beyond_vor(std::size_t instrument_from_1, std::size_t vor_count) {
    return instrument(instrument_from_1) + " has a sample; a VOR song has " + std::to_string(vor_count) +
           " instruments";
}
inline std::string order_beyond_vor(std::size_t i, std::size_t value, std::size_t vor_count) {
    return order_entry(i) + " is " + std::to_string(value) + "; a VOR song has " + std::to_string(vor_count) +
           " order entries";
}
// A cell's instrument, command or channel past what a VOR song has; the
// cell named by the place (cell above).
inline std::string instrument_beyond_vor(std::string_view place, std::size_t value, std::size_t largest) {
    return std::string(place) + ": instrument " + std::to_string(value) + "; a VOR song has instruments 1 to " +
           std::to_string(largest);
}
inline std::string command_beyond_vor(std::string_view place, std::size_t value, std::size_t largest) {
    return std::string(place) + ": command " + std::to_string(value) + "; a VOR song has commands 0 to " +
           std::to_string(largest);
}
inline std::string channel_beyond_vor(std::string_view place, std::size_t channel, std::size_t largest) {
    return std::string(place) + ": an event in channel " + std::to_string(channel) + "; a VOR song has channels 0 to " +
           std::to_string(largest);
}
inline std::string pattern_missing(std::size_t j, std::size_t last) {
    return pattern(j) + " is missing below the last pattern (" + std::to_string(last) +
           "); a VOR song holds every pattern up to its count";
}
inline std::string pattern_not_whole(std::size_t j, std::size_t rows) {
    return pattern(j) + " does not unpack into " + std::to_string(rows) + " rows";
}
// The samples' paragraphs: sample number (from 1) would begin at para, not
// below limit (byte limit_byte).
inline std::string samples_beyond(std::size_t limit, std::size_t limit_byte, std::size_t number_from_1,
                                  std::size_t para) {
    return "the samples cannot all begin below paragraph " + std::to_string(limit) + " (byte " +
           std::to_string(limit_byte) + "), as a VOR data paragraph must: sample " + std::to_string(number_from_1) +
           " would begin at paragraph " + std::to_string(para);
}

// The changes, each a warning: what the song holds and how it is written.
inline std::string note_written_as_none(std::string_view place, std::size_t value) {
    return std::string(place) + ": note " + std::to_string(value) +
           ", which a VOR song reads as no note; written as no note";
}
inline std::string volume_written_as_none(std::string_view place, std::size_t value) {
    return std::string(place) + ": volume " + std::to_string(value) +
           ", which a VOR song reads as no volume; written as no volume";
}
inline std::string volume_above(std::string_view place, std::size_t value, std::size_t largest) {
    return std::string(place) + ": volume " + std::to_string(value) + ", above the " + std::to_string(largest) +
           " a VOR song holds; written as no volume";
}
inline std::string order_written_as_none(std::size_t i, std::size_t value) {
    return order_entry(i) + " is " + std::to_string(value) +
           ", which a VOR song reads as no entry; written as no entry";
}
inline std::string sample_name_kept(std::size_t instrument_from_1) {
    return instrument(instrument_from_1) + ": its file name differs from its sample name; the sample name is kept";
}

}  // namespace way_back

// The comparison of two songs: each difference, the source's value first.
namespace compare {

// What the differences name: the fields of the song, of an order entry, of
// an instrument and of a cell.
inline constexpr std::string_view song_name = "song name";
inline constexpr std::string_view tracker_name = "tracker name";
inline constexpr std::string_view tempo = "tempo";
inline constexpr std::string_view order_pattern = "pattern";
inline constexpr std::string_view type = "type";
inline constexpr std::string_view file_name = "file name";
inline constexpr std::string_view data_paragraph = "data paragraph";
inline constexpr std::string_view length = "length";
inline constexpr std::string_view loop_start = "loop start";
inline constexpr std::string_view loop_end = "loop end";
inline constexpr std::string_view volume = "volume";
inline constexpr std::string_view disk = "disk";
inline constexpr std::string_view loop_flags = "loop flags";
inline constexpr std::string_view speed = "speed";
inline constexpr std::string_view sample_name = "sample name";
inline constexpr std::string_view cell_note = "note";
inline constexpr std::string_view cell_instrument = "instrument";
inline constexpr std::string_view cell_volume = "volume";
inline constexpr std::string_view cell_command = "command";
inline constexpr std::string_view cell_info = "info";

// A field of an owner (an order entry, an instrument), and byte k of a field.
inline std::string field_of(std::string_view owner, std::string_view field) {
    return std::string(owner) + " " + std::string(field);
}
inline std::string field_byte(std::string_view field, std::size_t k) {
    return std::string(field) + " byte " + std::to_string(k);
}
inline std::string sample_of(std::size_t instrument_from_1) { return "sample of " + instrument(instrument_from_1); }

inline std::string field_differs(std::string_view field, std::size_t source, std::size_t output) {
    return std::string(field) + ": " + std::to_string(source) + " in the source, " + std::to_string(output) +
           " in the output";
}
// A cell's differing fields, each with the values as shown, after its place.
struct cell_field {
    std::string_view field;
    std::string source, output;
};
inline std::string cell_differs(std::string_view place, std::span<const cell_field> fields) {
    std::string text = std::string(place) + ":";
    const char* separator = " ";
    for (const cell_field& f : fields) {
        text += separator;
        text += std::string(f.field) + " " + f.source + " in the source, " + f.output + " in the output";
        separator = "; ";
    }
    return text;
}
// A pattern or sample that only one of the songs holds.
inline std::string only_in(std::string_view what, bool in_source) {
    return std::string(what) + ": in the " + (in_source ? "source" : "output") + " only";
}
inline std::string fewer_rows(std::string_view what, bool source_short, std::size_t rows) {
    return std::string(what) + ": the " + (source_short ? "source" : "output") + " holds fewer than " +
           std::to_string(rows) + " rows";
}
inline std::string packed_differently(std::string_view what, std::size_t source_bytes, std::size_t output_bytes) {
    return std::string(what) + ": the same cells, packed differently (" + std::to_string(source_bytes) +
           " bytes in the source, " + std::to_string(output_bytes) + " in the output)";
}
inline std::string sample_bytes_differ(std::string_view what, std::size_t first, std::size_t source, std::size_t output,
                                       std::size_t differing) {
    return std::string(what) + ": byte " + std::to_string(first) + " is " + std::to_string(source) +
           " in the source, " + std::to_string(output) + " in the output (" + std::to_string(differing) +
           (differing == 1 ? " byte differs)" : " bytes differ)");
}

}  // namespace compare

// The pattern view's words for a pattern it cannot show.
namespace pattern_view {

inline std::string no_such_pattern(std::size_t j) {
    return pattern(j) + ": empty block, the song holds no such pattern\n";
}
inline std::string ends_early(std::size_t j, std::size_t packed_bytes, std::size_t rows) {
    return pattern(j) + ": " + std::to_string(packed_bytes) + " bytes packed, which end before its " +
           std::to_string(rows) + "th row\n";
}

}  // namespace pattern_view

}  // namespace vor2vop::diagnostics
