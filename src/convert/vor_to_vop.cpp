#include "convert/vor_to_vop.hpp"

#include <memory>

#include "base/diagnostics.hpp"
#include "convert/conversion_steps.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"

namespace vor2vop {

conversion_result convert_vor_to_vop(const input& source, output_target& target, message_sink& sink) {
    // The song is large, so it lives on the heap; so does the reader's
    // workspace, with its packing buffer.
    const auto the_song = std::make_unique<song>();
    const auto workspace = make_reader_workspace();
    if (!workspace) {
        sink.complain(source.name(), diagnostics::out_of_memory_for_packing_buffer);
        return {conversion_outcome::load_error, load_outcome::failed};
    }
    return take_conversion_steps(
        source, target, sink, [&] { return load_song(*the_song, *workspace, source, sink); },
        [&] { return save_song(*the_song, target, sink); });
}

}  // namespace vor2vop
