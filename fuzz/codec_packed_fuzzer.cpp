// The unpacker on arbitrary bytes: it reads nothing outside what it is given
// (the sanitizers watch the exact-size input) and does what a plain reading of
// the format says: the grid and the result of a separate, simple unpacker.
#include <cstdint>

#include "codec/packed_pattern.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace vor2vop;

// The format read the simplest way: 10240 after 64 row ends, 0 when the
// bytes end first.
std::uint32_t reference_unpack(std::span<const std::uint8_t> in, cell_grid& grid) {
    grid.fill(empty_cell);
    if (in.size() < 2) return 0;
    std::size_t at = 2;
    const auto next = [&](std::uint8_t& to) {
        if (at >= in.size()) return false;
        to = in[at++];
        return true;
    };
    for (std::size_t row = 0; row < 64;) {
        std::uint8_t flag = 0;
        if (!next(flag)) return 0;
        if (flag == 0) {
            ++row;
            continue;
        }
        cell c = grid[(flag & 31u) * 64 + row];
        if ((flag & 0x20) && !(next(c.note) && next(c.instrument))) return 0;
        if ((flag & 0x40) && !next(c.volume)) return 0;
        if ((flag & 0x80) && !(next(c.command) && next(c.info))) return 0;
        grid[(flag & 31u) * 64 + row] = c;
    }
    return 10240;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cell_grid grid;
    grid.fill(cell{7, 7, 7, 7, 7});
    const std::uint32_t result = unpack_pattern({data, size}, grid);
    cell_grid expected;
    const std::uint32_t expected_result = reference_unpack({data, size}, expected);
    FUZZ_CHECK(result == expected_result, "unpack result " + std::to_string(result));
    if (result == 0) return 0;  // the rows read so far are not promised
    FUZZ_CHECK(grid == expected, "unpacked grid");

    // What came out packs and unpacks to itself.
    std::uint8_t repacked[largest_packed_pattern];
    const std::uint16_t length = pack_pattern(grid, repacked);
    FUZZ_CHECK(length == packed_size(grid), "packed size of the unpacked grid");
    cell_grid again;
    FUZZ_CHECK(unpack_pattern({repacked, length}, again) == unpacked_grid_bytes && again == grid, "repack");
    return 0;
}
