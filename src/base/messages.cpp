#include "vor2vop/messages.hpp"

#include "base/quoted_name.hpp"

namespace vor2vop {

std::string format_message(std::string_view program, const message& m) {
    if (m.kind == message_kind::progress) return m.text;
    std::string line(program);
    line += ": ";
    if (!m.subject.empty()) {
        line += quoted_name(m.subject);
        line += ": ";
    }
    if (m.offset) {
        line += "offset ";
        line += std::to_string(*m.offset);
        line += ": ";
    }
    if (m.kind == message_kind::warning) line += "warning: ";
    line += m.text;
    line += '\n';
    return line;
}

}  // namespace vor2vop
