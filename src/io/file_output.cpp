/*
 * Passes the output's steps on to an output_file and turns its recorded failures into messages. A
 * failed append or copy says nothing here; the file keeps its first error, and commit reports it.
 */
#include "io/file_output.hpp"

#include "base/diagnostics.hpp"
#include "io/path_queries.hpp"
#include "io/system_error_text.hpp"

namespace vor2vop {

bool file_output::admits(const input& source) {
    // Both names existing and naming one file, also through links. (Where
    // either is missing the call reports an error and the answer is no.)
    if (source.is_file() && names_same_file(source.name(), name())) {
        out_.complain(name(), diagnostics::refusing_to_overwrite_source);
        return false;
    }
    if (existing_ == existing_output::refuse && name_taken(name())) {
        out_.complain(name(), diagnostics::output_exists);
        return false;
    }
    return true;
}

bool file_output::begin(std::uint64_t) {
    if (file_.create(name(), existing_)) return true;
    complain_about_file();
    return false;
}

// The size grows only once all the ranges are written, so a failed call leaves it unchanged.
bool file_output::append(std::span<const byte_range> ranges) {
    if (!file_.write(ranges)) return false;
    for (const auto& range : ranges) written_ += range.size();
    return true;
}

copy_outcome file_output::copy(const source_file& source, const copied_stretch& stretch, int& source_error) {
    switch (file_.copy(source, stretch.from, stretch.to, stretch.length, source_error)) {
    // The size becomes the stretch's end, which counts a gap before it: 20 bytes copied to 100
    // give 120.
    case output_file::copy_outcome::copied: written_ = stretch.to + stretch.length; return copy_outcome::copied;
    case output_file::copy_outcome::source_ended: return copy_outcome::source_ended;
    case output_file::copy_outcome::source_failed: return copy_outcome::source_failed;
    case output_file::copy_outcome::output_failed: break;
    }
    return copy_outcome::output_failed;
}

bool file_output::commit() {
    // An earlier failed write is caught before the file could get its final name.
    if (!file_.failed() && file_.commit()) return true;
    // Discarding comes before the complaint, since only the removal shows whether a temporary is
    // left to report.
    file_.discard();
    complain_about_file();
    return false;
}

void file_output::discard() {
    file_.discard();
    complain_of_leftover();
}

void file_output::complain_of_leftover() {
    if (!file_.leftover().empty()) {
        out_.complain(file_.leftover(),
                      diagnostics::cannot_remove_temporary(system_error_text(file_.leftover_error())));
    }
}

// A refused existing file has its own message, without a system error text. The leftover, if there
// is one, is a second message under the temporary's own name.
void file_output::complain_about_file() {
    if (file_.refused_existing()) {
        out_.complain(name(), diagnostics::output_exists);
    } else {
        out_.complain(name(), diagnostics::output_failed(file_.failed_action(), system_error_text(file_.error())));
    }
    complain_of_leftover();
}

}  // namespace vor2vop
