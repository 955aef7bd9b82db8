// The song a VOP file holds, as the public interface gives it.
#include <memory>

#include "vopfile/parse_vop.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

vop_reading read_vop(std::span<const std::uint8_t> file) {
    vop_reading reading;
    auto the_song = std::make_unique<song>();
    // The song is handed over only on success; otherwise the pointer stays null and problem holds
    // the reason, so callers never get a partly filled song.
    if (parse_vop(file, *the_song, reading.problem) == parse_ok) reading.the_song = std::move(the_song);
    return reading;
}

}  // namespace vor2vop
