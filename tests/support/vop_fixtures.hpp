// VOR songs converted by the real reader and writer, for the vopdump tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "test_support.hpp"
#include "vor2vop/song.hpp"
#include "vor_builder.hpp"

namespace vor2vop::testing {

struct conversion {
    std::unique_ptr<song> source;  // as load_song left it
    std::vector<std::uint8_t> vop;
    std::string warnings;  // what the reader said on standard error
};

// Loads the VOR bytes and saves them as a VOP file, both through files.
conversion convert(const std::vector<std::uint8_t>& vor);

// Two patterns (pattern 0 packs into 82 bytes, so filler follows it), three
// instrument slots of which the middle one is empty, orders 0 1 0, tempo 96.
tools::vor_source small_source();

// The song parse_vop reads from a VOP file; fails the test when it can't.
std::unique_ptr<song> parsed(const std::vector<std::uint8_t>& vop);

// vopdump in this process as its main runs it: the usage text follows on
// standard error where the run asks for it.
run_result run_vopdump_as_program(std::vector<std::string> args);

}  // namespace vor2vop::testing
