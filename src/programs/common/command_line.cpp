#include "programs/common/command_line.hpp"

#include <string_view>

#include <getopt.h>

#include "base/diagnostics.hpp"
#include "base/quoted_name.hpp"

namespace vor2vop {

namespace {

const option_rule* rule_for(const command_line_rules& rules, int id) {
    for (const option_rule& rule : rules.options) {
        if (rule.id == id) return &rule;
    }
    return nullptr;
}

// What getopt_long is told: the short letters (a leading '+' keeps the
// options before the operands, a ':' asks for ':' where a value is missing)
// and the long names.
std::string short_letters(const command_line_rules& rules) {
    std::string letters = rules.order == option_order::before_operands ? "+:" : ":";
    for (const option_rule& rule : rules.options) {
        if (rule.short_name == 0) continue;
        letters += rule.short_name;
        if (rule.missing_value != nullptr) letters += ':';
    }
    return letters;
}

std::vector<option> long_names(const command_line_rules& rules) {
    std::vector<option> names;
    for (const option_rule& rule : rules.options) {
        names.push_back(
            {rule.long_name, rule.missing_value != nullptr ? required_argument : no_argument, nullptr, rule.id});
    }
    names.push_back({nullptr, 0, nullptr, 0});
    return names;
}

// The long name typed in an argument "--NAME" or "--NAME=VALUE".
std::string_view typed_name(std::string_view argument) {
    argument.remove_prefix(2);
    return argument.substr(0, argument.find('='));
}

// The long names that the typed one stands for: the one it equals, or else,
// where the rules allow it, every one it begins.
std::vector<std::string_view> names_meant(const command_line_rules& rules, std::string_view typed) {
    std::vector<std::string_view> meant;
    for (const option_rule& rule : rules.options) {
        if (typed == rule.long_name) return {rule.long_name};
        if (rules.abbreviations && std::string_view(rule.long_name).starts_with(typed)) meant.push_back(rule.long_name);
    }
    return meant;
}

std::string long_option_named(const command_line_rules& rules, std::string_view argument) {
    if (rules.naming == refused_naming::letter_or_name) {
        return quoted_name(argument.substr(0, argument.find('=')));
    }
    return quoted_name(argument);
}

std::string short_option_named(const command_line_rules& rules, std::string_view argument, char letter) {
    switch (rules.naming) {
    case refused_naming::as_given: return quoted_name(argument);
    case refused_naming::letter_or_given: return quoted_name(std::string{'-', letter});
    case refused_naming::letter_or_name: break;
    }
    // Appended rather than inserted before: gcc 12's optimiser warns falsely
    // (-Wrestrict) of an insertion at the front.
    std::string named = "-";
    named += quoted_name(std::string(1, letter));
    return named;
}

std::string unknown_long_option(const command_line_rules& rules, std::string_view argument) {
    const std::vector<std::string_view> meant = names_meant(rules, typed_name(argument));
    if (meant.size() > 1) {
        std::string names;
        for (const std::string_view name : meant) {
            names += names.empty() ? "--" : " or --";
            names += name;
        }
        return diagnostics::ambiguous_option(quoted_name(argument.substr(0, argument.find('='))), names);
    }
    return diagnostics::unknown_option(long_option_named(rules, argument));
}

}  // namespace

parsed_command_line parse_command_line(std::span<const std::string> args, const command_line_rules& rules) {
    parsed_command_line parsed;
    // getopt_long reorders what it is given: its own copies of the arguments.
    std::vector<std::string> copies(args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& copy : copies) argv.push_back(copy.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());
    const std::string letters = short_letters(rules);
    const std::vector<option> names = long_names(rules);
    const auto at = [&](int index) { return std::string_view(argv[static_cast<std::size_t>(index)]); };

    opterr = 0;                            // the diagnostics are the programs' own
    optind = 0;                            // from the start, whatever an earlier parse left
    const char* separate_value = nullptr;  // the last value that was an argument of its own
    std::vector<int> given_in;             // the argument each of parsed.options came from
    for (;;) {
        // Before the operands, the argument being parsed is this one.
        const int current = optind < 1 ? 1 : optind;
        int long_index = -1;
        const int code = getopt_long(argc, argv.data(), letters.c_str(), names.data(), &long_index);
        if (code == -1) break;
        if (code == '?') {
            const option_rule* rule = rule_for(rules, optopt);
            if (optopt == 0) {
                parsed.refused = unknown_long_option(rules, at(optind - 1));
            } else if (rule == nullptr) {
                parsed.refused =
                    diagnostics::unknown_option(short_option_named(rules, at(current), static_cast<char>(optopt)));
                // Refused as a whole, the argument gives none of its letters:
                // -hx is an unknown option, not the help.
                if (rules.naming == refused_naming::as_given) {
                    while (!given_in.empty() && given_in.back() == current) {
                        given_in.pop_back();
                        parsed.options.pop_back();
                    }
                }
            } else if (names_meant(rules, typed_name(at(optind - 1))).empty()) {
                parsed.refused = unknown_long_option(rules, at(optind - 1));  // shortened where that is not allowed
            } else {
                parsed.refused = diagnostics::takes_no_value(rule->long_name);
            }
            return parsed;
        }
        const option_rule* rule = rule_for(rules, code == ':' ? optopt : code);
        if (rule == nullptr) return parsed;  // not reached: getopt_long gives only what it was told
        const bool value_apart =
            optarg != nullptr && optind >= 2 && optarg == argv[static_cast<std::size_t>(optind - 1)];
        const std::string_view argument = at(value_apart ? optind - 2 : optind - 1);
        if ((long_index >= 0 || (code == ':' && argument.starts_with("--"))) &&
            names_meant(rules, typed_name(argument)).empty()) {
            parsed.refused = unknown_long_option(rules, argument);
            return parsed;
        }
        if (code == ':' && rule->missing_value == nullptr) {
            // A value given to an option that takes none: glibc's getopt_long
            // says '?', the BSD one (mingw-w64's too) ':'.
            parsed.refused = diagnostics::takes_no_value(rule->long_name);
            return parsed;
        }
        if (code == ':') {
            parsed.refused = rule->missing_value;
            return parsed;
        }
        if (value_apart) separate_value = optarg;
        parsed.options.push_back({rule->id, optarg != nullptr ? std::string(optarg) : std::string()});
        given_in.push_back(current);
    }
    parsed.ended_by_double_dash =
        optind >= 2 && at(optind - 1) == "--" && argv[static_cast<std::size_t>(optind - 1)] != separate_value;
    for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(at(i));
    return parsed;
}

}  // namespace vor2vop
