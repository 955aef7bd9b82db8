// Writing a song as a VOR file, its content composed beforehand
// (vor_content.hpp).
#pragma once

#include <span>
#include <string>

#include "io/output_target.hpp"
#include "io/source_file.hpp"
#include "vor/vor_content.hpp"
#include "vor/vor_placement.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// Where the samples' bytes come from when the file is written by copying
// them from the source file rather than from memory: the source (open, and
// named name), where each slot's sample begins in it, and its bytes as read,
// whose samples may be left out. Of those only the bytes that the comparison
// for sharing a block reads are used, and the filler between samples that
// follow each other, which go in one copy.
struct sample_copies_from {
    const source_file& file;
    const std::string& name;
    const vor_sample_offsets& sample_at;
    std::span<const std::uint8_t> bytes;
};

// Places the samples behind content (which compose_vor_content gave without
// a refusal, for the song whose samples they are) and writes the file to
// target, whole or not at all: the samples from memory, or copied from the
// source where copies is given. Samples that can't all be placed are refused
// before the target is begun, with a diagnostic naming it. Copying, the
// source failing or changing before the copy is done fails the save with a
// diagnostic naming the source. True when the file is complete and in place.
[[nodiscard]] bool save_vor(const vor_samples& samples, vor_content& content, const sample_copies_from* copies,
                            output_target& target, message_sink& out);

}  // namespace vor2vop
