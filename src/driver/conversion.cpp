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

// Prints text; false, after a diagnostic, when it could not be delivered. A
// run whose messages can't be delivered has not succeeded.
bool say(console& out, std::string_view text) {
    const int err = out.print(text);
    if (err == 0) return true;
    out.complain("standard output", "write error: " + system_error_text(err));
    return false;
}

}  // namespace

int run_conversion(std::span<const std::string> args, console& out) {
    if (args.size() <= 1) return say(out, usage_text) ? exit_ok : exit_failure;

    // The song is large (its grid alone is 10 KiB), so it lives on the heap.
    auto the_song = std::make_unique<song>();
    the_song->scratch = alloc_paragraphs(scratch_bytes);
    if (!the_song->scratch) {
        out.complain(args[1], "out of memory for the packing buffer");
        return exit_failure;
    }

    const std::string source = complete_source_name(args[1]);
    if (!say(out, "Loading " + source + "... ")) return exit_failure;
    if (load_song(*the_song, source, out) != load_ok) return exit_failure;

    const std::string output = derive_output_name(source);
    // Both names existing and naming one file, also through links. (Where
    // either is missing the call reports an error and the answer is no.)
    std::error_code unknown;
    if (std::filesystem::equivalent(source, output, unknown)) {
        out.complain(output, "refusing to overwrite the source with its own conversion");
        return exit_failure;
    }
    // Nothing is committed before both progress texts are out.
    if (!say(out, "Saving " + output + "... ")) return exit_failure;
    if (save_song(*the_song, output, out) != save_ok) return exit_failure;
    // The output is in place by now; a lost last message still fails the run.
    if (!say(out, "Done!\n")) return exit_failure;
    return exit_ok;
}

}  // namespace vor2vop
