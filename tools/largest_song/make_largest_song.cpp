// Writes the largest convertible song (see largest_song.hpp) for measuring
// whole runs of the converter.
#include <cstdio>

#include "largest_song.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_largest_song OUTPUT.VOR\n");
        return 1;
    }
    const std::vector<std::uint8_t> bytes = vor2vop::tools::build_vor(vor2vop::tools::largest_song());
    if (!vor2vop::tools::write_bytes(argv[1], bytes)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
