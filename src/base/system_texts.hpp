// The texts the programs print as the system defines them, byte for byte:
// the progress line of a conversion, the reader's out-of-memory texts, and
// the usage lines. Every one of them is written here and nowhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vor2vop::system_texts {

// The progress line, "Loading SOURCE... Saving OUTPUT... Done!\n", in its three parts.
inline std::string loading(std::string_view source) { return "Loading " + std::string(source) + "... "; }
inline std::string saving(std::string_view output) { return "Saving " + std::string(output) + "... "; }
inline constexpr std::string_view done = "Done!\n";

// The reader's texts when memory runs out, on the loading line: the pattern
// counted from 0 with its packed length, the sample counted from 1 with its
// length. No line end follows.
inline std::string out_of_memory_loading_pattern(unsigned pattern, std::uint32_t packed_length) {
    return "Out of memory while loading pattern " + std::to_string(pattern) + ". (" + std::to_string(packed_length) +
           ")";
}
inline std::string out_of_memory_loading_sample(std::size_t number, std::uint32_t length) {
    return "Out of memory while loading sample " + std::to_string(number) + ". (" + std::to_string(length) + ")";
}

// The usage texts, title and usage line, of each program.
inline constexpr const char* vor2vop_usage = "VOR->VOP V1.0\nusage: VOR2VOP sourcefile[.VOR]\n";
inline constexpr const char* vop2vor_usage = "VOP->VOR V1.0\nusage: VOP2VOR [-f] sourcefile[.VOP]\n";
inline constexpr const char* vopdump_usage =
    "usage: vopdump FILE.VOP...\n"
    "       vopdump --pattern N FILE.VOP...\n"
    "       vopdump --patterns FILE.VOP...\n"
    "       vopdump --compare SONG.VOR SONG.VOP\n"
    "       vopdump --help | --version\n";

}  // namespace vor2vop::system_texts
