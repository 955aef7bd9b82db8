// The song a VOP file holds, as the public interface gives it.
#include <memory>

#include "vop/parse_vop.hpp"
#include "vop/vop_format.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

vop_reading read_vop(std::span<const std::uint8_t> file) {
    vop_reading reading;
    // A newly made song is in the initial state that parse_vop asks for.
    auto the_song = std::make_unique<song>();
    if (parse_vop(file, *the_song, reading.problem) == parse_ok) reading.the_song = std::move(the_song);
    return reading;
}

vop_partial_reading read_vop_partly(std::span<const std::uint8_t> file) {
    vop_partial_reading reading;
    reading.the_song = std::make_unique<song>();
    // The returned bool is dropped because read and problem already tell the caller how far the
    // parse came and why it stopped.
    static_cast<void>(parse_vop(file, *reading.the_song, reading.problem, sample_copies::made, &reading.read));
    // Any part beyond nothing means the header was read, so the file has the 64 bytes that first
    // requires, and its counts passed their test.
    if (reading.read != vop_part::nothing) {
        const vop_header h = decode_header(file.first<vop_header_bytes>());
        reading.pattern_count = h.pattern_count;
        reading.instrument_count = h.instrument_count;
        reading.order_count = h.order_count;
    }
    return reading;
}

}  // namespace vor2vop
