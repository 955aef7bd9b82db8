// The steps every conversion takes, either way: the loading text, the
// reading of the source, the target's admission of the output, the saving
// text, the save to the target, the completion text (system_texts.hpp).
// Nothing is committed before both progress texts are out; a lost last text
// still fails the run, with the output in place.
#pragma once

#include "base/system_texts.hpp"
#include "io/input.hpp"
#include "io/output_target.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"

namespace vor2vop {

// read() gives a load_outcome, save() whether the output is complete and in place.
template <typename Read, typename Save>
conversion_result take_conversion_steps(const input& source, output_target& target, message_sink& sink, Read read,
                                        Save save) {
    if (!sink.print(system_texts::loading(source.name()))) return {conversion_outcome::sink_error};
    const load_outcome loaded = read();
    if (loaded != load_outcome::loaded) return {conversion_outcome::load_error, loaded};
    if (!target.admits(source)) return {conversion_outcome::save_error};
    if (!sink.print(system_texts::saving(target.name()))) return {conversion_outcome::sink_error};
    if (!save()) return {conversion_outcome::save_error};
    if (!sink.print(system_texts::done)) return {conversion_outcome::sink_error, load_outcome::loaded, true};
    return {conversion_outcome::converted, load_outcome::loaded, true};
}

}  // namespace vor2vop
