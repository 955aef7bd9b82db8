// The way back, from a file to a file or from bytes to bytes: the loading
// text; the strict check, the reading and the VOR content of the song; the
// saving text; the placement of the samples and the write (from a file, the
// samples copied from it); the completion text.
#include "vor2vop/vop2vor.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "convert/file_names.hpp"
#include "convert/vop_source.hpp"
#include "io/whole_file.hpp"
#include "io/write_output.hpp"
#include "vop/parse_vop.hpp"
#include "vop/sample_range.hpp"
#include "vop/save_song.hpp"
#include "vop/vop_format.hpp"
#include "vor/load_song.hpp"
#include "vor/save_vor.hpp"
#include "vor/vor_content.hpp"
#include "vor/vor_placement.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

namespace {

// One byte more than a VOP file can take, so that the check sees one that is longer.
constexpr std::size_t read_limit = vop_max_file_bytes + 1;

conversion_result ended(conversion_outcome outcome, bool written = false) {
    return {outcome, outcome == conversion_outcome::load_error ? load_failed : load_ok, written};
}

// A VOP file read back: the song and its VOR content, the samples as views
// of the file's bytes and where they begin, and those bytes where the call
// read them itself: the whole file, or all but the samples' insides, which
// the output then copies from the file.
struct vor_song {
    std::unique_ptr<file_in_memory> file;
    std::unique_ptr<partial_file> partial;
    std::unique_ptr<song> the_song = std::make_unique<song>();
    vor_content content;
    vor_samples samples;
    vor_sample_offsets sample_at{};
};

// The first error of the check, with its offset, and how many more there are.
void complain_of_damage(const std::vector<vop_problem>& problems, const std::string& name, message_sink& sink) {
    std::size_t errors = 0;
    const vop_problem* first = nullptr;
    for (const vop_problem& p : problems) {
        if (p.warning) continue;
        if (errors++ == 0) first = &p;
    }
    std::string text = first->what;
    if (errors > 1) text += " (and " + std::to_string(errors - 1) + " more; vopdump lists them all)";
    static_cast<void>(sink.deliver({message_kind::error, name, first->offset, text}));
}

// The song of a VOP file in its VOR form, given what the check found in it,
// or nothing after an error.
std::unique_ptr<vor_song> read_back(std::unique_ptr<vor_song> back, std::span<const std::uint8_t> file,
                                    const std::vector<vop_problem>& problems, const std::string& name,
                                    message_sink& sink) {
    if (has_errors(problems)) {
        complain_of_damage(problems, name, sink);
        return nullptr;
    }
    std::string problem;
    if (parse_vop(file, *back->the_song, problem, sample_copies::left_out) != parse_ok) {
        sink.complain(name, problem);
        return nullptr;
    }
    back->content = compose_vor_content(*back->the_song);
    if (!back->content.refusal.empty()) {
        sink.complain(name, back->content.refusal);
        return nullptr;
    }
    for (std::size_t slot = 0; slot < vor_instrument_count; ++slot) {
        const instrument_record& r = back->the_song->instruments[slot];
        if (r.type != 1) continue;
        const sample_range range(r);
        const std::optional<std::span<const std::uint8_t>> sample = range.in(file);
        if (!sample) {
            sink.complain(name,
                          "the sample of instrument " + std::to_string(slot + 1) + " runs past the end of the file");
            return nullptr;
        }
        back->samples[slot] = *sample;
        back->sample_at[slot] = range.begin();
    }
    return back;
}

// The changes the VOR form makes are warnings.
std::unique_ptr<vor_song> warned_of_changes(std::unique_ptr<vor_song> back, const std::string& name,
                                            message_sink& sink) {
    if (back) {
        for (const vor_change& change : back->content.changes) sink.warn(name, describe(change));
    }
    return back;
}

// The file at path read back. First without the samples' insides; where the
// check finds an error there, or a read comes short, the file is read whole
// and checked again, so that every finding is the one the whole file gives.
std::unique_ptr<vor_song> read_file_back(const std::string& path, message_sink& sink) {
    auto back = std::make_unique<vor_song>();
    bool failed = false;
    if (std::unique_ptr<partial_file> partial = read_all_but_samples(path, read_limit, sink, failed)) {
        const std::vector<vop_problem> problems = check_vop(partial->bytes());
        if (!has_errors(problems)) {
            back = read_back(std::move(back), partial->bytes(), problems, path, sink);
            if (!back) return nullptr;
            if (fill_samples_alike(*partial, back->samples, back->sample_at)) {
                back->partial = std::move(partial);
                return warned_of_changes(std::move(back), path, sink);
            }
            back = std::make_unique<vor_song>();
        }
    } else if (failed) {
        return nullptr;
    }
    back->file = read_whole_file(path, read_limit, sink);
    if (!back->file) return nullptr;
    const std::span<const std::uint8_t> bytes = back->file->bytes();
    return warned_of_changes(read_back(std::move(back), bytes, check_vop(bytes), path, sink), path, sink);
}

// The sequence both calls share around their own reading, check of the
// output name and save.
template <typename Read, typename Check, typename Save>
conversion_result run(const std::string& source, const std::string& output, message_sink& sink, Read read,
                      Check output_allowed, Save save) {
    if (!sink.print("Loading " + source + "... ")) return ended(conversion_outcome::sink_error);
    const std::unique_ptr<vor_song> back = read();
    if (!back) return ended(conversion_outcome::load_error);
    if (!output_allowed()) return ended(conversion_outcome::save_error);
    if (!sink.print("Saving " + output + "... ")) return ended(conversion_outcome::sink_error);
    if (!save(*back)) return ended(conversion_outcome::save_error);
    if (!sink.print("Done!\n")) return ended(conversion_outcome::sink_error, true);
    return ended(conversion_outcome::converted, true);
}

}  // namespace

std::string vop_source_name_for(std::string_view argument) {
    return with_default_extension(std::string(argument), vop_extension);
}

std::string vor_output_name_for(std::string_view source_name) {
    return with_extension(std::string(source_name), vor_extension);
}

conversion_result vop_to_vor_file(const std::string& source_path, const std::string& output_path,
                                  const vop_to_vor_options& options, message_sink& sink) {
    const auto read = [&] { return read_file_back(source_path, sink); };
    const auto output_allowed = [&] {
        std::error_code unknown;
        if (std::filesystem::equivalent(source_path, output_path, unknown)) {
            sink.complain(output_path, "refusing to overwrite the source with its own conversion");
            return false;
        }
        // Asked before anything is written; the rename asks again.
        struct stat named {};
        if (!options.replace_existing && ::lstat(output_path.c_str(), &named) == 0) {
            sink.complain(output_path, output_exists_text);
            return false;
        }
        return true;
    };
    const auto save = [&](vor_song& back) {
        const existing_output existing = options.replace_existing ? existing_output::replace : existing_output::refuse;
        if (back.partial) {
            return save_vor_copying(back.samples, back.sample_at, back.partial->bytes(), back.content, output_path,
                                    existing, back.partial->file(), source_path, sink) == save_ok;
        }
        return save_vor(back.samples, back.content, output_path, existing, sink) == save_ok;
    };
    return run(source_path, output_path, sink, read, output_allowed, save);
}

vor_bytes_conversion vop_to_vor_bytes(std::span<const std::uint8_t> source, std::string_view display_name,
                                      message_sink& sink) {
    vor_bytes_conversion converted;
    const std::string name(display_name);
    converted.output_name = vor_output_name_for(name);
    const auto read = [&] {
        return warned_of_changes(read_back(std::make_unique<vor_song>(), source, check_vop(source), name, sink), name,
                                 sink);
    };
    const auto save = [&](vor_song& back) {
        return save_vor_to_bytes(back.samples, back.content, converted.output_name, sink, converted.vor) == save_ok;
    };
    converted.result = run(
        name, converted.output_name, sink, read, [] { return true; }, save);
    return converted;
}

}  // namespace vor2vop
