#include "vop/save_song.hpp"

#include "base/diagnostics.hpp"
#include "vop/vop_layout.hpp"
#include "vop/vop_ranges.hpp"

namespace vor2vop {

bool save_song(const song& s, output_target& target, message_sink& out) {
    // Whether the song fits is known before any file exists.
    const layout_result plan = plan_layout(s);
    if (!plan.problem.empty()) {
        out.complain(target.name(), diagnostics::cannot_write(plan.problem));
        return false;
    }
    const vop_ranges ranges(s, plan.layout);
    if (!target.begin(plan.layout.file_bytes)) return false;
    target.append(ranges.list());
    return target.commit();
}

}  // namespace vor2vop
