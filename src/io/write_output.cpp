#include "io/write_output.hpp"

#include "io/system_error_text.hpp"

namespace vor2vop {

namespace {

void complain_of_leftover(const output_file& file, message_sink& out) {
    if (!file.leftover().empty()) {
        out.complain(file.leftover(), "cannot remove the temporary file: " + system_error_text(file.leftover_error()));
    }
}

void complain_about(const output_file& file, const std::string& path, message_sink& out) {
    if (file.refused_existing()) {
        out.complain(path, output_exists_text);
    } else {
        out.complain(path, std::string(file.failed_action()) + ": " + system_error_text(file.error()));
    }
    complain_of_leftover(file, out);
}

}  // namespace

void append_ranges(std::vector<std::uint8_t>& bytes, std::span<const byte_range> ranges) {
    for (const byte_range range : ranges) bytes.insert(bytes.end(), range.begin(), range.end());
}

bool write_output(const std::string& path, std::span<const byte_range> ranges, existing_output existing,
                  message_sink& out) {
    output_file file;
    if (!file.create(path, existing)) {
        complain_about(file, path, out);
        return false;
    }
    if (!file.write(ranges) || !file.commit()) {
        file.discard();
        complain_about(file, path, out);
        return false;
    }
    return true;
}

bool write_output_copying(const std::string& path, std::span<const std::uint8_t> front,
                          std::span<const copied_stretch> copies, const source_file& source,
                          const std::string& source_path, existing_output existing, message_sink& out) {
    output_file file;
    if (!file.create(path, existing)) {
        complain_about(file, path, out);
        return false;
    }
    const auto source_fault = [&](const std::string& what) {
        file.discard();
        out.complain(source_path, what);
        complain_of_leftover(file, out);
        return false;
    };
    const std::span<const std::uint8_t> ranges[] = {front};
    bool written = file.write(ranges);
    for (const copied_stretch& c : copies) {
        if (!written) break;
        int source_error = 0;
        switch (file.copy(source.fd(), c.from, c.to, c.length, source_error)) {
        case output_file::copy_outcome::copied: break;
        case output_file::copy_outcome::source_ended: return source_fault(changed_while_read);
        case output_file::copy_outcome::source_failed:
            return source_fault("read error: " + system_error_text(source_error));
        case output_file::copy_outcome::output_failed: written = false; break;
        }
    }
    if (written && !source.unchanged()) return source_fault(changed_while_read);
    if (!written || !file.commit()) {
        file.discard();
        complain_about(file, path, out);
        return false;
    }
    return true;
}

}  // namespace vor2vop
