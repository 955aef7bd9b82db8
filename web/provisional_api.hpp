// TEMPORARY: the in-memory calls the page needs, declared as the library's
// public header (include/vor2vop/vor2vop.hpp) will declare them. This file and
// provisional_api.cpp go away when that header lands; binding.cpp then
// includes it instead, unchanged otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vor2vop {

enum class message_kind { progress, warning, error };

struct message {
    message_kind kind;
    std::string subject;
    std::string text;
};

// The line a program prints for m: progress text as is (standard output);
// "PROGRAM: SUBJECT: warning: TEXT\n" or "PROGRAM: SUBJECT: TEXT\n" (standard error).
std::string format_message(std::string_view program, const message& m);

struct bytes_conversion {
    bool converted;
    std::vector<std::uint8_t> vop;
    std::vector<message> messages;
    std::string output_name;
};

// VOR bytes in; the VOP bytes and every message the program would give for a
// source named display_name ("Loading NAME... " etc.).
[[nodiscard]] bytes_conversion convert_bytes(std::span<const std::uint8_t> vor, std::string_view display_name);

// vopdump's texts: what it prints (standard output), its problem lines
// (standard error) and its exit status.
struct vop_inspection {
    int status;
    std::string out;
    std::string err;
};

// vopdump NAME
[[nodiscard]] vop_inspection inspect_vop(std::span<const std::uint8_t> vop, std::string_view display_name);
// vopdump --pattern N NAME
[[nodiscard]] vop_inspection inspect_vop_pattern(std::span<const std::uint8_t> vop, std::string_view display_name,
                                                 unsigned pattern);

// One block of a VOP file: "header", "pattern pointers", "instrument
// pointers", "order block", "records", "pattern N", "sample N".
struct vop_block {
    std::string what;
    std::uint32_t paragraph;
    std::uint32_t bytes;
};

// Every block in file order; empty when the file is not well formed enough to
// place its blocks.
[[nodiscard]] std::vector<vop_block> vop_block_map(std::span<const std::uint8_t> vop);

}  // namespace vor2vop
