// vopdump's exit statuses, which inspect_vop and compare_vor_vop give too.
#pragma once

namespace vor2vop {

inline constexpr int vopdump_ok = 0;
inline constexpr int vopdump_failed = 1;
inline constexpr int vopdump_out_of_memory = 2;  // not the files' fault

}  // namespace vor2vop
