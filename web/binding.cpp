// The page's way into the library: each function takes the file's bytes (a
// Uint8Array) and name, and hands back the library's results as plain
// JavaScript objects. Nothing here formats or judges; it moves bytes and
// text, and condenses each sample into what its waveform draws, which is
// done here because it is the one loop over a megabyte that the page needs.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vor2vop/vor2vop.hpp>

namespace {

using emscripten::val;

// The page's array in the module's memory: one copy, into memory that is
// not cleared first since every byte is written.
struct file_bytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::span<const std::uint8_t> view() const { return {data.get(), size}; }
};

file_bytes bytes_from(const val& array) {
    const auto size = array["length"].as<std::size_t>();
    file_bytes bytes{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size};
    val(emscripten::typed_memory_view(bytes.size, bytes.data.get())).call<void>("set", array);
    return bytes;
}

// A Uint8Array of its own, so the result outlives the module's memory view.
val bytes_to(std::span<const std::uint8_t> bytes) {
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

const char* kind_name(vor2vop::message_kind kind) {
    switch (kind) {
    case vor2vop::message_kind::progress: return "progress";
    case vor2vop::message_kind::warning: return "warning";
    case vor2vop::message_kind::error: return "error";
    }
    return "error";
}

const char* file_kind_name(vor2vop::file_kind kind) {
    switch (kind) {
    case vor2vop::file_kind::vor_song: return "vor";
    case vor2vop::file_kind::vop_file: return "vop";
    case vor2vop::file_kind::unknown: return "unknown";
    }
    return "unknown";
}

const char* part_name(vor2vop::vop_part part) {
    switch (part) {
    case vor2vop::vop_part::nothing: return "nothing";
    case vor2vop::vop_part::header: return "header";
    case vor2vop::vop_part::orders: return "orders";
    case vor2vop::vop_part::instruments: return "instruments";
    case vor2vop::vop_part::samples: return "samples";
    case vor2vop::vop_part::patterns: return "patterns";
    }
    return "nothing";
}

// [{ kind, line }], line being what program prints for the message.
val message_list(const std::vector<vor2vop::message>& messages, const char* program) {
    val list = val::array();
    for (const vor2vop::message& m : messages) {
        val entry = val::object();
        entry.set("kind", std::string(kind_name(m.kind)));
        entry.set("line", vor2vop::format_message(program, m));
        list.call<void>("push", entry);
    }
    return list;
}

// The files the page's takes wrote, kept here until the page copies them out
// (output) and lets them go (forget): a copy out of the module costs almost
// a millisecond for a file of a megabyte, which the page pays after showing
// its verdict rather than before.
std::vector<std::vector<std::uint8_t>> kept_files;

// The bytes of the file kept as number index, as a Uint8Array of their own.
val output(std::size_t index) { return index < kept_files.size() ? bytes_to(kept_files[index]) : val::null(); }

void forget() { kept_files.clear(); }

// One program's result: { converted, kept: the number under which output
// gives its file's bytes, outputBytes: their length, outputName, messages:
// [{ kind, line }] }, the lines as program prints them.
template <typename conversion>
val program_result(const conversion& c, std::vector<std::uint8_t> bytes, const vor2vop::message_log& log,
                   const char* program) {
    val result = val::object();
    result.set("converted", c.result.converted());
    result.set("kept", kept_files.size());
    result.set("outputBytes", bytes.size());
    kept_files.push_back(std::move(bytes));
    result.set("outputName", c.output_name);
    result.set("messages", message_list(log.messages, program));
    return result;
}

// vop2vor over the bytes of a VOP file, its VOR song as vor.
val to_vor(std::span<const std::uint8_t> vop, const std::string& name) {
    vor2vop::message_log log;
    vor2vop::vor_bytes_conversion conversion = vor2vop::vop_to_vor_bytes(vop, name, log);
    return program_result(conversion, std::move(conversion.vor), log, "vop2vor");
}

// The bytes of each pattern block of a well-formed VOP file, in file order
// (0 for an empty block); none for a damaged one. What the page's sizes
// line needs of the file before anything of it is inspected.
val pattern_bytes(std::span<const std::uint8_t> vop) {
    val list = val::array();
    for (const vor2vop::vop_block& b : vor2vop::vop_block_map(vop)) {
        // "pattern N", not "pattern pointers".
        const bool pattern =
            b.what.starts_with("pattern ") && b.what.size() > 8 && b.what[8] >= '0' && b.what[8] <= '9';
        if (pattern) list.call<void>("push", b.bytes);
    }
    return list;
}

// What becomes of one file handed to the page, from one copy of it: what it
// is by its first bytes (kind: "vor", "vop" or "unknown"), the result of the
// program that takes it (vop2vor for a VOP file, vor2vop for anything else,
// as convert and to_vor give them), and patternBytes, pattern_bytes of the
// VOP file given or written.
val take(const val& file, const std::string& name) {
    const file_bytes bytes = bytes_from(file);
    const vor2vop::file_kind kind = vor2vop::classify_file(bytes.view());
    val result = val::undefined();
    if (kind == vor2vop::file_kind::vop_file) {
        result = to_vor(bytes.view(), name);
        result.set("patternBytes", pattern_bytes(bytes.view()));
    } else {
        vor2vop::message_log log;
        vor2vop::bytes_conversion conversion = vor2vop::convert_bytes(bytes.view(), name, log);
        const val sizes = pattern_bytes(conversion.vop);
        result = program_result(conversion, std::move(conversion.vop), log, "vor2vop");
        result.set("patternBytes", sizes);
    }
    result.set("kind", std::string(file_kind_name(kind)));
    return result;
}

// { status, out, err }: what vopdump prints for the file, for one view.
val inspection(std::span<const std::uint8_t> vop, const std::string& name, vor2vop::vop_view view, unsigned pattern) {
    vor2vop::message_log log;
    // vopdump's exit status for the result: 0 well formed, 1 problems.
    const int status =
        vor2vop::inspect_vop(vop, name, view, pattern, log) == vor2vop::inspection_result::well_formed ? 0 : 1;
    std::string out, err;
    for (const vor2vop::message& m : log.messages) {
        (m.kind == vor2vop::message_kind::progress ? out : err) += vor2vop::format_message("vopdump", m);
    }
    val result = val::object();
    result.set("status", status);
    result.set("out", out);
    result.set("err", err);
    return result;
}

// The inspection goes to the page as one JSON text, parsed once there: far
// cheaper than setting its hundreds of properties one call at a time.
class json_text {
public:
    json_text& open(char bracket) {
        separate();
        text_ += bracket;
        first_ = true;
        return *this;
    }
    json_text& close(char bracket) {
        text_ += bracket;
        first_ = false;
        return *this;
    }
    json_text& key(std::string_view name) {
        value(name);
        text_ += ':';
        first_ = true;
        return *this;
    }
    json_text& value(std::string_view text) {
        separate();
        text_ += '"';
        const auto plain = [](char c) { return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20; };
        for (auto at = text.begin(); at != text.end();) {
            const auto special = std::find_if_not(at, text.end(), plain);
            text_.append(at, special);
            if (special == text.end()) break;
            const auto c = static_cast<unsigned char>(*special);
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += *special;
            } else {
                static constexpr char hex[] = "0123456789abcdef";
                text_ += "\\u00";
                text_ += hex[c >> 4];
                text_ += hex[c & 15];
            }
            at = special + 1;
        }
        text_ += '"';
        return *this;
    }
    json_text& value(bool flag) {
        separate();
        text_ += flag ? "true" : "false";
        return *this;
    }
    template <std::integral number>
    requires(!std::same_as<number, bool>) json_text& value(number n) {
        separate();
        text_ += std::to_string(n);
        return *this;
    }
    template <typename field>
    json_text& field_of(std::string_view name, const field& v) {
        key(name);
        return value(v);
    }
    // Decoded by the browser in one call, not byte by byte as a string
    // argument would be.
    val parsed() const {
        const val text = val::global("TextDecoder")
                             .new_()
                             .call<val>("decode", emscripten::typed_memory_view(text_.size(), text_.data()));
        return val::global("JSON").call<val>("parse", text);
    }

private:
    void separate() {
        if (!first_) text_ += ',';
        first_ = false;
    }
    std::string text_;
    bool first_ = true;
};

// A drawn waveform's box, in the units of its path.
constexpr int waveform_columns = 320;
constexpr int waveform_height = 64;

// The waveform's path: in each column a vertical stroke from the highest to
// the lowest value (as signed 8-bit) of the column's equal span of the
// sample, each span joined to the last value of the one before so that the
// line stays unbroken. The one loop over a megabyte that the page needs, so
// it is done here rather than in the page.
// The first stroke starts at x = 0.5; each next one moves one column right
// from where the last ended ("m1 -3v8"): small whole numbers and a sixth
// less text for the browser to parse while it shows the cards. The text is
// written into one buffer, which costs less than formatting each number as
// a string of its own.
std::string waveform_path(std::span<const std::uint8_t> sample) {
    if (sample.empty()) return {};
    const auto value = [&](std::size_t i) { return static_cast<std::int8_t>(sample[i]); };
    // (127 - v) / 255 of the box's height less the stroke's 2 units, rounded;
    // in integers, as the quotient never falls on a half.
    const auto y_of = [](int v) { return ((127 - v) * 2 * (waveform_height - 2) + 255) / 510; };
    // A column takes at most 9 characters ("m1 -64v64").
    std::array<char, waveform_columns * 12> text;
    char* at = text.data();
    char* const end = text.data() + text.size();
    const auto put = [&](int n) { at = std::to_chars(at, end, n).ptr; };
    const std::size_t columns = waveform_columns;
    std::int8_t last = value(0);
    int bottom = 0;
    for (std::size_t x = 0; x < columns; ++x) {
        const std::size_t from = x * sample.size() / columns;
        const std::size_t to = std::max(from + 1, (x + 1) * sample.size() / columns);
        std::int8_t low = last, high = last;
        for (std::size_t i = from; i < to; ++i) {
            low = std::min(low, value(i));
            high = std::max(high, value(i));
        }
        last = value(to - 1);
        const int top = y_of(high);
        const int length = y_of(low) + 2 - top;
        if (x == 0) {
            at = std::copy_n("M.5 ", 4, at);
            put(top);
        } else {
            at = std::copy_n("m1 ", 3, at);
            put(top - bottom);
        }
        *at++ = 'v';
        put(length);
        bottom = top + length;
    }
    return {text.data(), at};
}

void write_instrument(json_text& json, const vor2vop::song& s, std::size_t slot) {
    const vor2vop::instrument_record& r = s.instruments[slot];
    json.open('{')
        .field_of("slot", slot + 1)
        .field_of("hasSample", r.type == 1)
        .field_of("name", vor2vop::shown_name(r.sample_name))
        .field_of("length", r.length)
        .field_of("loops", r.flags != 0)
        .field_of("loopStart", r.loop_start)
        .field_of("loopEnd", r.loop_end)
        .field_of("volume", r.volume)
        .field_of("speed", r.c_speed)
        .field_of("wave", waveform_path(s.sample(slot)))
        .close('}');
}

// What the page shows of a VOP file, well formed or not, from one check and
// one reading: { problems: [{ offset, warning, line }], blocks: [{ what,
// paragraph, bytes, problems: [offset] }], read, problem, songName,
// trackerName, tempo, patternCount, instrumentCount, orderCount, orders:
// [pattern], instruments: [{ slot, hasSample, name, length, loops,
// loopStart, loopEnd, volume, speed, wave }], firstPattern }. Each part of
// the song is there as far as the file gives it (read says how far); wave is
// the path of the sample's waveform in a box of waveformColumns by
// waveformHeight; firstPattern is vopdump --pattern 0's text for a
// well-formed file, else empty.
val inspect(const val& file, const std::string& name) {
    const file_bytes file_copy = bytes_from(file);
    const std::span<const std::uint8_t> bytes = file_copy.view();
    const vor2vop::vop_map map = vor2vop::map_vop(bytes);
    json_text json;
    json.open('{').key("problems").open('[');
    for (const vor2vop::vop_problem& p : map.problems) {
        const vor2vop::message_kind kind = p.warning ? vor2vop::message_kind::warning : vor2vop::message_kind::error;
        json.open('{')
            .field_of("offset", p.offset)
            .field_of("warning", p.warning)
            .field_of("line", vor2vop::format_message("vopdump", {kind, name, p.offset, p.what}))
            .close('}');
    }
    json.close(']').key("blocks").open('[');
    for (const vor2vop::vop_block& b : map.blocks) {
        json.open('{').field_of("what", b.what).field_of("paragraph", b.paragraph).field_of("bytes", b.bytes);
        json.key("problems").open('[');
        for (const std::size_t offset : b.problem_offsets) json.value(offset);
        json.close(']').close('}');
    }
    json.close(']');

    const vor2vop::vop_partial_reading reading = vor2vop::read_vop_partly(bytes);
    const vor2vop::song& s = *reading.the_song;
    json.field_of("read", std::string_view(part_name(reading.read)))
        .field_of("problem", reading.problem)
        .field_of("songName", vor2vop::shown_name(s.header.song_name))
        .field_of("trackerName", vor2vop::shown_name(s.header.tracker_name))
        .field_of("tempo", s.tempo)
        .field_of("patternCount", reading.pattern_count)
        .field_of("instrumentCount", reading.instrument_count)
        .field_of("orderCount", reading.order_count);
    json.key("orders").open('[');
    if (reading.read >= vor2vop::vop_part::orders) {
        for (std::size_t i = 0; i < reading.order_count; ++i) json.value(s.orders[i].pattern);
    }
    json.close(']').key("instruments").open('[');
    if (reading.read >= vor2vop::vop_part::instruments) {
        for (std::size_t i = 0; i < reading.instrument_count; ++i) write_instrument(json, s, i);
    }
    json.close(']');
    const bool well_formed = !vor2vop::has_errors(map.problems) && reading.read == vor2vop::vop_part::patterns;
    json.field_of("firstPattern", well_formed ? vor2vop::vop_pattern_view(s, 0) : std::string());
    json.close('}');
    return json.parsed();
}

// vopdump NAME: { status, out, err }.
val inspect_summary(const val& vop, const std::string& name) {
    return inspection(bytes_from(vop).view(), name, vor2vop::vop_view::summary, 0);
}

// vopdump --pattern N NAME.
val inspect_pattern(const val& vop, const std::string& name, unsigned pattern) {
    return inspection(bytes_from(vop).view(), name, vor2vop::vop_view::pattern, pattern);
}

// Writes to every page of as much of the heap as the largest song's
// conversion and inspection use (a little over 3 MiB), once, while the page
// starts: the system makes each page of the module's memory at its first
// touch, which would otherwise fall on the first file. The block goes back
// to the allocator, which hands the same pages out again. Without the
// memory, nothing is prepared and each file pays as before.
void prepare() {
    constexpr std::size_t working_set = 4u << 20;
    constexpr std::size_t page = 4096;
    const std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[working_set]);
    if (!block) return;
    volatile std::uint8_t* const bytes = block.get();
    for (std::size_t at = 0; at < working_set; at += page) bytes[at] = 0;
}

}  // namespace

EMSCRIPTEN_BINDINGS(vor2vop_web) {
    // What one pattern takes in a VOR song, against which packing is measured.
    emscripten::constant("vorPatternBytes", vor2vop::vor_pattern_bytes);
    // The box of a waveform's path.
    emscripten::constant("waveformColumns", waveform_columns);
    emscripten::constant("waveformHeight", waveform_height);
    emscripten::function("prepare", &prepare);
    emscripten::function("take", &take);
    emscripten::function("output", &output);
    emscripten::function("forget", &forget);
    emscripten::function("inspect", &inspect);
    emscripten::function("inspectSummary", &inspect_summary);
    emscripten::function("inspectPattern", &inspect_pattern);
}
