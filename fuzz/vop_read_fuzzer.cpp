// Fuzz target for vopdump's reading of VOP files: the strict check and the
// reader run on any bytes, stay inside them, and agree with each other.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "codec/packed_pattern.hpp"
#include "fuzz_support.hpp"
#include "vop/parse_vop.hpp"
#include "vor2vop/song.hpp"
#include "vor2vop/vopfile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vor2vop;
    const std::span<const std::uint8_t> file(data, size);
    const bool well_formed = !has_errors(check_vop(file));

    auto s = std::make_unique<song>();
    std::string problem;
    const bool read = parse_vop(file, *s, problem);
    // A file the check passes is one the reader reads, with whole patterns.
    FUZZ_CHECK(!well_formed || read, "a well-formed file the reader refuses: " + problem);
    if (!well_formed) return 0;
    auto grid = std::make_unique<cell_grid>();
    for (std::size_t j = 0; j < pattern_capacity; ++j) {
        if (!s->pattern_data[j]) continue;
        FUZZ_CHECK(unpack_pattern(s->packed_pattern(j), *grid) == unpacked_grid_bytes,
                   "pattern " + std::to_string(j) + " of a well-formed file has fewer than 64 rows");
    }
    return 0;
}
