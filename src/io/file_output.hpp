// The output target that is a file: the atomic output file (output_file.hpp)
// under its final name, its failures said on a message sink.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/output_file.hpp"
#include "io/output_target.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

class file_output final : public output_target {
public:
    // The file that becomes path; every diagnostic names it (or a temporary
    // that could not be removed) on out.
    file_output(std::string path, existing_output existing, message_sink& out)
        : output_target(std::move(path)), existing_(existing), out_(out) {}

    // Refuses path where it names the source's file (also through a link),
    // and, where an existing output is refused, where it exists already (the
    // final rename asks again).
    [[nodiscard]] bool admits(const input& source) override;
    [[nodiscard]] bool begin(std::uint64_t bytes) override;
    bool append(std::span<const byte_range> ranges) override;
    copy_outcome copy(const source_file& source, const copied_stretch& stretch, int& source_error) override;
    [[nodiscard]] bool commit() override;
    void discard() override;
    std::uint64_t size() const override { return written_; }

private:
    void complain_about_file();
    void complain_of_leftover();

    existing_output existing_;
    message_sink& out_;
    output_file file_;
    std::uint64_t written_ = 0;
};

}  // namespace vor2vop
