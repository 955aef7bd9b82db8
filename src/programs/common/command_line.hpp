// The programs' command lines, parsed by getopt_long under each program's
// rules: where options may stand, whether long names may be shortened, and
// how a diagnostic names an option it refuses.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vor2vop {

struct option_rule {
    const char* long_name;      // without the leading "--"
    char short_name;            // 0 for none
    int id;                     // what the parse gives for it: short_name where there is one, else 256 and up
    const char* missing_value;  // for an option that takes a value, the diagnostic when none follows; else null
};

enum class option_order {
    before_operands,  // the first operand ends the options; it and all after it are operands
    anywhere,         // options may stand among the operands, as getopt_long reorders them
};

// How a diagnostic names an option it refuses.
enum class refused_naming {
    as_given,         // the whole argument as given: -qx, --bogus=1
    letter_or_given,  // a short option by its letter (-x), a long one as given (--bogus=1)
    letter_or_name,   // a short option by its letter, a long one up to '=' (--bogus)
};

struct command_line_rules {
    std::span<const option_rule> options;
    option_order order;
    bool abbreviations;     // an unambiguous beginning of a long name stands for the option
    refused_naming naming;  // as_given only with option_order::before_operands
};

struct given_option {
    int id;
    std::string value;  // empty for an option that takes none
};

struct parsed_command_line {
    std::vector<given_option> options;  // in the order given, up to the first one refused
    // The diagnostic for the first option refused, or empty: an unknown or
    // ambiguous option, a value given to an option that takes none
    // ("option --help takes no value"), or a value missing.
    std::string refused;
    std::vector<std::string> operands;  // empty after a refusal
    bool ended_by_double_dash = false;  // "--" ended the options (not an option's value)
};

// args[0] names the program; "--" ends the options wherever they may stand.
parsed_command_line parse_command_line(std::span<const std::string> args, const command_line_rules& rules);

}  // namespace vor2vop
