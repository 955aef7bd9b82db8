// The packer on arbitrary grids: packed_size agrees with pack_pattern, the
// length field holds the length, a buffer one byte short is refused without a
// byte written past it, and unpacking gives back the grid.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "codec/packed_pattern.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace vor2vop;

// The first byte chooses the layout of the rest: even, the cells in row order
// (row 0 channels 0 to 31, then row 1, ...), 5 bytes each; odd, records of a
// channel byte, a row byte and 5 cell bytes, for sparse grids. Cells that the
// input does not reach stay empty.
cell_grid grid_from(std::span<const std::uint8_t> in) {
    cell_grid grid;
    grid.fill(empty_cell);
    if (in.empty()) return grid;
    const bool sparse = (in[0] & 1) != 0;
    in = in.subspan(1);
    const auto cell_at = [&](std::size_t at) { return cell{in[at], in[at + 1], in[at + 2], in[at + 3], in[at + 4]}; };
    if (sparse) {
        for (std::size_t at = 0; in.size() - at >= 7; at += 7) {
            grid[grid_index(in[at] & 31u, in[at + 1] & 63u)] = cell_at(at + 2);
        }
    } else {
        for (std::size_t n = 0; n < grid_cell_count && in.size() - 5 * n >= 5; ++n) {
            grid[grid_index(n % grid_channels, n / grid_channels)] = cell_at(5 * n);
        }
    }
    return grid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cell_grid grid = grid_from({data, size});
    const std::uint16_t size_counted = packed_size(grid);
    FUZZ_CHECK(size_counted >= 66 && size_counted <= largest_packed_pattern, std::to_string(size_counted));

    // Exactly the room it needs: packs, and says so in its first two bytes.
    const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[size_counted]);
    const std::uint16_t packed = pack_pattern(grid, {exact.get(), size_counted});
    FUZZ_CHECK(packed == size_counted,
               std::to_string(packed) + " packed, " + std::to_string(size_counted) + " counted");
    FUZZ_CHECK((exact[0] | (exact[1] << 8)) == packed, "length field");

    // One byte less: refused, and nothing written past the end (the sanitizer
    // sees a write into the missing byte).
    const std::size_t short_room = size_counted - 1u;
    const std::unique_ptr<std::uint8_t[]> too_small(new std::uint8_t[short_room]);
    FUZZ_CHECK(pack_pattern(grid, {too_small.get(), short_room}) == 0, "packed into a buffer too small");

    cell_grid back;
    back.fill(cell{1, 2, 3, 4, 5});
    FUZZ_CHECK(unpack_pattern({exact.get(), size_counted}, back) == unpacked_grid_bytes, "unpack result");
    FUZZ_CHECK(back == grid, "the grid does not come back");
    return 0;
}
