// The conversion sequence, from a file to a file or from bytes to bytes:
// the reader's workspace, the loading text, the load, the saving text, the save,
// the completion text.
#include "vor2vop/convert.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include "convert/file_names.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"

namespace vor2vop {

namespace {

conversion_result ended(conversion_outcome outcome, int load_code = 0, bool written = false) {
    return {outcome, load_code, written};
}

// The reader's workspace with its packing buffer, or nothing after a
// diagnostic.
std::unique_ptr<reader_workspace> new_workspace(std::string_view subject, message_sink& sink) {
    auto workspace = make_reader_workspace();
    if (!workspace) sink.complain(subject, "out of memory for the packing buffer");
    return workspace;
}

// What every conversion shares around its own load, its check of the output
// name and its save.
template <typename Load, typename Check, typename Save>
conversion_result convert(const std::string& source, const std::string& output, message_sink& sink, Load load,
                          Check output_allowed, Save save) {
    // The song is large, so it lives on the heap.
    const auto the_song = std::make_unique<song>();
    const auto workspace = new_workspace(source, sink);
    if (!workspace) return ended(conversion_outcome::load_error, load_failed);
    if (!sink.print("Loading " + source + "... ")) return ended(conversion_outcome::sink_error);
    const int loaded = load(*the_song, *workspace);
    if (loaded != load_ok) return ended(conversion_outcome::load_error, loaded);
    if (!output_allowed()) return ended(conversion_outcome::save_error);
    // Nothing is committed before both progress texts are out.
    if (!sink.print("Saving " + output + "... ")) return ended(conversion_outcome::sink_error);
    if (!save(*the_song)) return ended(conversion_outcome::save_error);
    // The output is in place by now; a lost last text still fails the run.
    if (!sink.print("Done!\n")) return ended(conversion_outcome::sink_error, load_ok, true);
    return ended(conversion_outcome::converted, load_ok, true);
}

}  // namespace

std::string source_name_for(std::string_view argument) { return complete_source_name(std::string(argument)); }

std::string output_name_for(std::string_view source_name) { return derive_output_name(std::string(source_name)); }

conversion_result convert_file(const std::string& source_path, const std::string& output_path, message_sink& sink) {
    const auto load = [&](song& s, reader_workspace& workspace) { return load_song(s, workspace, source_path, sink); };
    const auto output_allowed = [&] {
        // Both names existing and naming one file, also through links. (Where
        // either is missing the call reports an error and the answer is no.)
        std::error_code unknown;
        if (!std::filesystem::equivalent(source_path, output_path, unknown)) return true;
        sink.complain(output_path, "refusing to overwrite the source with its own conversion");
        return false;
    };
    const auto save = [&](const song& s) { return save_song(s, output_path, sink) == save_ok; };
    return convert(source_path, output_path, sink, load, output_allowed, save);
}

bytes_conversion convert_bytes(std::span<const std::uint8_t> source, std::string_view display_name,
                               message_sink& sink) {
    bytes_conversion converted;
    const std::string name(display_name);
    converted.output_name = output_name_for(name);
    const auto load = [&](song& s, reader_workspace& workspace) {
        return load_song_from_bytes(s, workspace, source, name, sink);
    };
    const auto save = [&](const song& s) {
        return save_song_to_bytes(s, converted.output_name, sink, converted.vop) == save_ok;
    };
    // Only a save that succeeds appends the bytes.
    converted.result = convert(
        name, converted.output_name, sink, load, [] { return true; }, save);
    return converted;
}

}  // namespace vor2vop
