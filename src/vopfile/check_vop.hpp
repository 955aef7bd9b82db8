// The strict check of a VOP file held in memory: every block where the
// writer's layout puts it, every field as the converter writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vor2vop {

// One finding, at the byte offset where it shows. An error makes the file
// not well formed; a warning marks something the format allows but that no
// file converted from a VOR song holds (a fifth channel, command 16, ...).
struct vop_problem {
    std::size_t offset = 0;
    std::string what;
    bool warning = false;

    friend bool operator==(const vop_problem&, const vop_problem&) = default;
};

// Every problem found in file, ordered by offset (findings at the same
// offset keep the order in which they were found). A file that is not a VOP
// file at all (shorter than the header, or whose header has neither the
// signature nor the fixed values) gets one problem that says so and no
// other. Reads nothing outside file, whatever it holds.
std::vector<vop_problem> check_vop(std::span<const std::uint8_t> file);

bool has_errors(const std::vector<vop_problem>& problems);

}  // namespace vor2vop
