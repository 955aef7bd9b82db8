// TEMPORARY, until the library's public in-memory calls land (see
// provisional_api.hpp): each call runs the program's own code on files in a
// fresh scratch directory, which under WebAssembly lives in the module's
// in-memory file system, and records what the program says.
#include "provisional_api.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

#include "driver/conversion.hpp"
#include "driver/file_names.hpp"
#include "io/console.hpp"
#include "song/little_endian.hpp"
#include "vor2vop/song.hpp"
#include "vopdump/run_vopdump.hpp"
#include "vopfile/parse_vop.hpp"
#include "vopfile/vop_header.hpp"

namespace vor2vop {

namespace {

// Keeps every message in order, with its kind.
class message_console final : public console {
public:
    void print(std::string_view text) override {
        messages.push_back({message_kind::progress, {}, std::string(text)});
    }
    // The kind is told from the text alone: a leading "warning: " makes a warning, anything else
    // an error. The prefix is cut off because format_message puts it back.
    void complain(std::string_view subject, std::string_view what) override {
        constexpr std::string_view warning_prefix = "warning: ";
        if (what.substr(0, warning_prefix.size()) == warning_prefix) {
            messages.push_back({message_kind::warning, std::string(subject), std::string(what.substr(warning_prefix.size()))});
        } else {
            messages.push_back({message_kind::error, std::string(subject), std::string(what)});
        }
    }
    std::vector<message> messages;
};

// A scratch directory made current for one run; the previous working
// directory comes back and the scratch files go when it ends.
class scratch_directory {
public:
    // path_ doubles as the success flag: it is non-empty only when the directory exists, is
    // current and the way back is known. A failure after mkdtemp removes the directory again and
    // clears path_, which leaves the destructor nothing to do.
    scratch_directory() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char templ[] = "/tmp/vor2vop-XXXXXX";
        if (mkdtemp(templ) == nullptr) return;
        path_ = templ;
        char here[4096];
        if (getcwd(here, sizeof here) == nullptr || chdir(path_.c_str()) != 0) {
            rmdir(path_.c_str());
            path_.clear();
            return;
        }
        previous_ = here;
    }
    ~scratch_directory() {
        if (path_.empty()) return;
        // Going back comes first, since the directory should not be current when it is removed. If
        // that fails, the scratch files are left in place.
        if (chdir(previous_.c_str()) != 0) return;
        if (DIR* dir = opendir(path_.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                // The full path is needed because the working directory is no longer the scratch
                // one. The directory must be emptied before rmdir can succeed.
                if (name != "." && name != "..") unlink((path_ + "/" + name).c_str());
            }
            closedir(dir);
        }
        rmdir(path_.c_str());
    }
    // A copy would make two destructors restore and remove the same directory.
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;
    bool ready() const { return !path_.empty(); }

private:
    std::string path_;
    std::string previous_;
};

// The last path component: the name a browser gives a file has none, but a
// caller's might.
std::string file_part(std::string_view display_name) {
    // "songs/a.vor" gives "a.vor", so the file lands directly in the scratch directory; a name
    // without a slash is kept whole.
    const std::size_t slash = display_name.find_last_of('/');
    return std::string(slash == std::string_view::npos ? display_name : display_name.substr(slash + 1));
}

bool write_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::ofstream file(name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a failure to write buffered bytes while it can still be returned. A
    // failed open also ends as false.
    return static_cast<bool>(file.flush());
}

// An empty file gives an empty vector; only a file that cannot be opened gives nullopt.
std::optional<std::vector<std::uint8_t>> read_file(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// With progress true this gathers the progress texts, otherwise the warnings and errors together,
// in the order they were recorded.
std::string joined(const std::vector<message>& messages, std::string_view program, bool progress) {
    std::string text;
    for (const message& m : messages) {
        if ((m.kind == message_kind::progress) == progress) text += format_message(program, m);
    }
    return text;
}

vop_inspection run_vopdump_on(std::span<const std::uint8_t> vop, std::string_view display_name,
                              std::vector<std::string> options) {
    const std::string name = file_part(display_name);
    // Has to outlive the run, since the program is given a bare name that resolves against the
    // current directory.
    scratch_directory scratch;
    if (!scratch.ready() || !write_file(name, vop)) {
        // A failed setup looks like a failed run: status 1, no output and one complaint line.
        return {1, {}, "vopdump: " + name + ": cannot make a scratch copy of the file\n"};
    }
    std::vector<std::string> args{"vopdump"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(name);
    message_console out;
    const int status = run_vopdump(args, out);
    return {status, joined(out.messages, "vopdump", true), joined(out.messages, "vopdump", false)};
}

}  // namespace

std::string format_message(std::string_view program, const message& m) {
    // Progress text passes through untouched, with no program name or newline added. The other
    // kinds become lines such as "vor2vop: a.vor: warning: text".
    if (m.kind == message_kind::progress) return m.text;
    std::string line(program);
    line += ": ";
    if (!m.subject.empty()) {
        line += m.subject;
        line += ": ";
    }
    if (m.kind == message_kind::warning) line += "warning: ";
    line += m.text;
    line += '\n';
    return line;
}

bytes_conversion convert_bytes(std::span<const std::uint8_t> vor, std::string_view display_name) {
    const std::string name = file_part(display_name);
    // The bytes are stored under the completed name and the output name is derived from it, while
    // the program gets the name as given. The derived name must match the file the run writes, or
    // read_file finds nothing.
    const std::string source = complete_source_name(name);
    bytes_conversion result{false, {}, {}, derive_output_name(source)};
    scratch_directory scratch;
    if (!scratch.ready() || !write_file(source, vor)) {
        result.messages.push_back({message_kind::error, source, "cannot make a scratch copy of the file"});
        return result;
    }
    // The module starts with a umask of 0777, which would leave the writer's
    // output unreadable; a shell gives a program 022.
    umask(022);
    message_console out;
    const std::vector<std::string> args{"vor2vop", name};
    // converted needs both a zero status and an output file that can be opened; the messages are
    // handed over in either case.
    if (run_conversion(args, out) == 0) {
        if (auto vop = read_file(result.output_name)) {
            result.converted = true;
            result.vop = std::move(*vop);
        }
    }
    result.messages = std::move(out.messages);
    return result;
}

vop_inspection inspect_vop(std::span<const std::uint8_t> vop, std::string_view display_name) {
    return run_vopdump_on(vop, display_name, {});
}

vop_inspection inspect_vop_pattern(std::span<const std::uint8_t> vop, std::string_view display_name,
                                   unsigned pattern) {
    // Pattern 3 runs as vopdump --pattern 3 NAME.
    return run_vopdump_on(vop, display_name, {"--pattern", std::to_string(pattern)});
}

std::vector<vop_block> vop_block_map(std::span<const std::uint8_t> vop) {
    auto s = std::make_unique<song>();
    std::string problem;
    // The header and table reads below make no bounds checks of their own, so they depend on
    // parse_vop having accepted the bytes. A rejected file gives an empty list.
    if (parse_vop(vop, *s, problem) != parse_ok) return {};
    const vop_header h = decode_header(vop.first<vop_header_bytes>());

    std::vector<vop_block> blocks{
        {"header", 0, vop_header_bytes},
        {"pattern pointers", h.pattern_table_para, 2u * h.pattern_count},
        {"instrument pointers", h.instrument_table_para, 2u * h.instrument_count},
        {"order block", h.order_block_para, order_block_bytes(h.order_count)},
    };
    // Starts above any 16-bit pointer, so the first one read replaces it. Taking the minimum finds
    // the first record whatever the order of the table.
    std::uint32_t first_record = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        first_record = std::min<std::uint32_t>(first_record, load_u16(vop.subspan(16u * h.instrument_table_para + 2 * i)));
    }
    // The records are listed as one block, counted from the lowest pointer as if they lay side by
    // side.
    blocks.push_back({"records", first_record, vop_record_paras * 16 * h.instrument_count});
    for (std::size_t j = 0; j < h.pattern_count; ++j) {
        // Paragraph to byte offset, then two bytes per entry: a table at paragraph 4 has the
        // pointer of pattern 3 at 64 + 6 = 70.
        const std::uint16_t para = load_u16(vop.subspan(16u * h.pattern_table_para + 2 * j));
        blocks.push_back({"pattern " + std::to_string(j), para, s->pattern_size[j]});
    }
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        const instrument_record& r = s->instruments[i];
        // Only type 1 instruments get a sample block. Samples are numbered from 1, patterns from
        // 0.
        if (r.type == 1) blocks.push_back({"sample " + std::to_string(i + 1), r.data_para, r.length});
    }
    // Puts the blocks in file order; those that share a paragraph stay in the order they were
    // added.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const vop_block& a, const vop_block& b) { return a.paragraph < b.paragraph; });
    return blocks;
}

}  // namespace vor2vop
