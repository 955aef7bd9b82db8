// Writing a song as a VOR file, its content composed beforehand
// (vor_content.hpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/output_file.hpp"
#include "io/source_file.hpp"
#include "vor/vor_content.hpp"
#include "vor/vor_placement.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// Places the samples behind content (which compose_vor_content gave without
// a refusal, for the song whose samples they are) and writes the file to
// path, whole or not at all. Samples that can't all be placed are refused
// before any file is created, with a diagnostic naming path; so is an
// existing file at path when existing says to refuse it. Returns save_ok or
// save_failed (io/write_output.hpp).
[[nodiscard]] int save_vor(const vor_samples& samples, vor_content& content, const std::string& path,
                           existing_output existing, message_sink& out);

// The same file, each sample copied to it from the source file (open, named
// source_path), where it begins at byte sample_at[slot]. source_bytes are the
// source's bytes as read, whose samples may be left out: of those only the
// bytes that the comparison for sharing a block reads are used, and the
// filler between samples that follow each other, which go in one copy. The
// source failing, or changing before the copy is done, fails the save as
// write_output_copying says.
[[nodiscard]] int save_vor_copying(const vor_samples& samples, const vor_sample_offsets& sample_at,
                                   std::span<const std::uint8_t> source_bytes, vor_content& content,
                                   const std::string& path, existing_output existing, const source_file& source,
                                   const std::string& source_path, message_sink& out);

// The same file's bytes, appended to bytes; name is the subject of a refusal.
[[nodiscard]] int save_vor_to_bytes(const vor_samples& samples, vor_content& content, const std::string& name,
                                    message_sink& out, std::vector<std::uint8_t>& bytes);

}  // namespace vor2vop
