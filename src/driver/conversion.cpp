#include "driver/conversion.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include "driver/file_names.hpp"
#include "reader/load_song.hpp"
#include "song/song.hpp"
#include "writer/save_song.hpp"

namespace vor2vop {

namespace {
constexpr int exit_ok = 0;
constexpr int exit_failure = 1;
}  // namespace

int run_conversion(std::span<const std::string> args, console& out) {
    if (args.size() <= 1) {
        out.print(usage_text);
        return exit_ok;
    }

    // The song is large (its grid alone is 10 KiB), so it lives on the heap.
    auto the_song = std::make_unique<song>();
    the_song->scratch = alloc_paragraphs(scratch_bytes);
    if (!the_song->scratch) {
        out.complain(args[1], "out of memory for the packing buffer");
        return exit_failure;
    }

    const std::string source = complete_source_name(args[1]);
    out.print("Loading " + source + "... ");
    if (load_song(*the_song, source, out) != load_ok) return exit_failure;

    const std::string output = derive_output_name(source);
    // Both names existing and naming one file, also through links. (Where
    // either is missing the call reports an error and the answer is no.)
    std::error_code unknown;
    if (std::filesystem::equivalent(source, output, unknown)) {
        out.complain(output, "refusing to overwrite the source with its own conversion");
        return exit_failure;
    }
    out.print("Saving " + output + "... ");
    if (save_song(*the_song, output, out) != save_ok) return exit_failure;
    out.print("Done!\n");
    return exit_ok;
}

}  // namespace vor2vop
