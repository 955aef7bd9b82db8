// What a conversion or a check says, and where it goes. The programs print
// each message as format_message gives it (vor2vop, when its standard output
// is not a terminal, keeps its progress texts for one write at the end of the
// run); other callers collect them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vor2vop/export.hpp"

namespace vor2vop {

enum class message_kind {
    progress,  // text the converter prints on standard output, exactly as given
    warning,   // a damaged but usable input; the run goes on
    error,     // why the run ended
};

struct message {
    message_kind kind = message_kind::progress;
    std::string subject;                // the file the message is about; empty for none
    std::optional<std::size_t> offset;  // the byte of that file a finding is about
    std::string text;                   // progress: the whole text; otherwise the words after the subject
};

// Receives the messages of one call. deliver returns false when the message
// could not be passed on; a conversion then ends as failed before its output
// is committed, or after it when only the last progress text was lost. The
// vor2vop program's own sink refuses nothing: it converts whatever becomes of
// its standard output, and reports a lost one when the run ends.
class VOR2VOP_EXPORT message_sink {
public:
    virtual ~message_sink() = default;
    [[nodiscard]] virtual bool deliver(const message& m) = 0;

    [[nodiscard]] bool print(std::string_view text) {
        return deliver({message_kind::progress, {}, {}, std::string(text)});
    }
    void warn(std::string_view subject, std::string_view text) {
        static_cast<void>(deliver({message_kind::warning, std::string(subject), {}, std::string(text)}));
    }
    void complain(std::string_view subject, std::string_view text) {
        static_cast<void>(deliver({message_kind::error, std::string(subject), {}, std::string(text)}));
    }
};

// Keeps every message, for callers that show them later.
class VOR2VOP_EXPORT message_log final : public message_sink {
public:
    [[nodiscard]] bool deliver(const message& m) override {
        messages.push_back(m);
        return true;
    }
    std::vector<message> messages;
};

// The line a program prints for m: progress text as it stands; an error as
// "PROGRAM: SUBJECT: offset N: TEXT\n" and a warning with "warning: " before
// TEXT ("SUBJECT: " and "offset N: " only where the message has them). A
// SUBJECT holding a control character is quoted as a shell writes it
// ('a'$'\n''b'), so that the line stays one line.
[[nodiscard]] VOR2VOP_EXPORT std::string format_message(std::string_view program, const message& m);

}  // namespace vor2vop
