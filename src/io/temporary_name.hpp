// The name an output file's temporary has beside the output, on every
// platform: ".vor2vop-" and six letters or digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vor2vop {

inline constexpr const char* temporary_prefix = ".vor2vop-";
inline constexpr std::size_t temporary_suffix_length = 6;
// How many names are tried before creating a temporary gives up.
inline constexpr int creation_attempts = 100;

// The temporary's name, its last characters to be filled in.
inline std::string temporary_pattern() {
    std::string name = temporary_prefix;
    name.append(temporary_suffix_length, 'X');
    return name;
}

// Fills the last characters of name from seed, which the caller makes
// different on every call (time, process, a counter).
inline void fill_temporary_suffix(std::string& name, std::uint64_t seed) {
    // splitmix64, so that neighbouring seeds give unrelated names
    std::uint64_t x = seed + 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t i = name.size() - temporary_suffix_length; i < name.size(); ++i) {
        name[i] = letters[x % (sizeof letters - 1)];
        x /= sizeof letters - 1;
    }
}

}  // namespace vor2vop
