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
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
