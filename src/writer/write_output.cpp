/*
 * Takes a list of byte ranges through creating, writing and committing an output file, and reports
 * the first failure along with any temporary that could not be removed.
 */
#include "writer/write_output.hpp"

#include "io/system_error_text.hpp"

namespace vor2vop {

namespace {

void complain_about(const output_file& file, const std::string& path, message_sink& out) {
    // A refused existing file gets its own wording instead of an action and a system error text.
    if (file.refused_existing()) {
        out.complain(path, output_exists_text);
    } else {
        out.complain(path, std::string(file.failed_action()) + ": " + system_error_text(file.error()));
    }
    if (!file.leftover().empty()) {
        out.complain(file.leftover(), "cannot remove the temporary file: " + system_error_text(file.leftover_error()));
    }
}

}  // namespace

bool write_output(const std::string& path, std::span<const std::span<const std::uint8_t>> ranges,
                  existing_output existing, message_sink& out) {
    output_file file;
    if (!file.create(path, existing)) {
        complain_about(file, path, out);
        return false;
    }
    if (!file.write(ranges) || !file.commit()) {
        // Discarding comes before the complaint because it is what sets leftover.
        file.discard();
        complain_about(file, path, out);
        return false;
    }
    return true;
}

}  // namespace vor2vop
