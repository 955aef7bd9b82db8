#include "convert/vop_to_vor.hpp"

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/diagnostics.hpp"
#include "convert/conversion_steps.hpp"
#include "convert/vop_source.hpp"
#include "io/whole_file.hpp"
#include "vop/check_vop.hpp"
#include "vop/parse_vop.hpp"
#include "vop/sample_range.hpp"
#include "vop/vop_format.hpp"
#include "vor/file_kind.hpp"
#include "vor/save_vor.hpp"
#include "vor/vor_content.hpp"
#include "vor/vor_placement.hpp"

namespace vor2vop {

namespace {

// One byte more than a VOP file can take, so that the check sees one that is longer.
constexpr std::size_t read_limit = vop_max_file_bytes + 1;

// What the strict check finds in a file, as vor2vop::check_vop gives it.
std::vector<vop_problem> check(std::span<const std::uint8_t> file) {
    return strict_check(file, looks_like_vor(file)).problems;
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
    static_cast<void>(
        sink.deliver({message_kind::error, name, first->offset, diagnostics::damaged(first->what, errors - 1)}));
}

// The song of a VOP file in its VOR form, given what the check found in it,
// or nothing after an error.
std::unique_ptr<vor_song> read_back(std::unique_ptr<vor_song> back, std::span<const std::uint8_t> file,
                                    const std::vector<vop_problem>& problems, const std::string& name,
                                    message_sink& sink) {
    if (any_error(problems)) {
        complain_of_damage(problems, name, sink);
        return nullptr;
    }
    std::string problem;
    if (!parse_vop(file, *back->the_song, problem, sample_copies::left_out)) {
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
            sink.complain(name, diagnostics::sample_past_end(slot + 1));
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
        const std::vector<vop_problem> problems = check(partial->bytes());
        if (!any_error(problems)) {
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
    return warned_of_changes(read_back(std::move(back), bytes, check(bytes), path, sink), path, sink);
}

// The source read back: a file as above, bytes as they stand.
std::unique_ptr<vor_song> read_source_back(const input& source, message_sink& sink) {
    if (source.is_file()) return read_file_back(source.name(), sink);
    const std::span<const std::uint8_t> bytes = source.bytes();
    return warned_of_changes(read_back(std::make_unique<vor_song>(), bytes, check(bytes), source.name(), sink),
                             source.name(), sink);
}

}  // namespace

conversion_result convert_vop_to_vor(const input& source, output_target& target, message_sink& sink) {
    std::unique_ptr<vor_song> back;
    const auto read = [&] {
        back = read_source_back(source, sink);
        return back ? load_outcome::loaded : load_outcome::failed;
    };
    const auto save = [&] {
        if (!back->partial) return save_vor(back->samples, back->content, nullptr, target, sink);
        const sample_copies_from copies{back->partial->file(), source.name(), back->sample_at, back->partial->bytes()};
        return save_vor(back->samples, back->content, &copies, target, sink);
    };
    return take_conversion_steps(source, target, sink, read, save);
}

}  // namespace vor2vop
