// The page's way into the library: each function takes the file's bytes (a
// Uint8Array) and name, and hands back the library's results as plain
// JavaScript objects. Nothing here formats or judges; it moves bytes and
// text, and condenses each sample into what its waveform draws, which is
// done here because it is the one loop over a megabyte that the page needs.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <vor2vop/vor2vop.hpp>

namespace {

using emscripten::val;

// One copy from the page's array into the module's memory.
std::vector<std::uint8_t> bytes_from(const val& array) {
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

// A Uint8Array of its own, so the result outlives the module's memory view.
val bytes_to(std::span<const std::uint8_t> bytes) {
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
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

// "vor", "vop" or "unknown": what the file is by its first bytes.
std::string classify(const val& file) { return file_kind_name(vor2vop::classify_file(bytes_from(file))); }

// { converted, vop, outputName, messages: [{ kind, line }] }.
val convert(const val& vor, const std::string& name) {
    const std::vector<std::uint8_t> bytes = bytes_from(vor);
    vor2vop::message_log log;
    const vor2vop::bytes_conversion conversion = vor2vop::convert_bytes(bytes, name, log);
    val result = val::object();
    result.set("converted", conversion.result.converted());
    result.set("vop", bytes_to(conversion.vop));
    result.set("outputName", conversion.output_name);
    result.set("messages", message_list(log.messages, "vor2vop"));
    return result;
}

// vop2vor over the bytes of a VOP file: { converted, vor, outputName,
// messages: [{ kind, line }] }.
val to_vor(const val& vop, const std::string& name) {
    const std::vector<std::uint8_t> bytes = bytes_from(vop);
    vor2vop::message_log log;
    const vor2vop::vor_bytes_conversion conversion = vor2vop::vop_to_vor_bytes(bytes, name, log);
    val result = val::object();
    result.set("converted", conversion.result.converted());
    result.set("vor", bytes_to(conversion.vor));
    result.set("outputName", conversion.output_name);
    result.set("messages", message_list(log.messages, "vop2vor"));
    return result;
}

// { status, out, err }: what vopdump prints for the file, for one view.
val inspection(std::span<const std::uint8_t> vop, const std::string& name, vor2vop::vop_view view, unsigned pattern) {
    vor2vop::message_log log;
    const int status = vor2vop::inspect_vop(vop, name, view, pattern, log);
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

// The lowest and highest value (as signed 8-bit) of each of columns equal
// spans of the sample, each span joined to the last value of the one before
// so that the drawn line stays unbroken: [low0, high0, low1, high1, ...].
val peaks(std::span<const std::uint8_t> sample, std::size_t columns) {
    std::vector<std::int8_t> out(2 * columns);
    if (!sample.empty()) {
        auto value = [&](std::size_t i) { return static_cast<std::int8_t>(sample[i]); };
        std::int8_t last = value(0);
        for (std::size_t x = 0; x < columns; ++x) {
            const std::size_t from = x * sample.size() / columns;
            const std::size_t to = std::max(from + 1, (x + 1) * sample.size() / columns);
            std::int8_t low = last, high = last;
            for (std::size_t i = from; i < to && i < sample.size(); ++i) {
                last = value(i);
                low = std::min(low, last);
                high = std::max(high, last);
            }
            out[2 * x] = low;
            out[2 * x + 1] = high;
        }
    }
    return val::global("Int8Array").new_(emscripten::typed_memory_view(out.size(), out.data()));
}

// The columns of a drawn waveform.
constexpr std::size_t waveform_columns = 320;

val instrument(const vor2vop::song& s, std::size_t slot) {
    const vor2vop::instrument_record& r = s.instruments[slot];
    val entry = val::object();
    entry.set("slot", slot + 1);
    entry.set("hasSample", r.type == 1);
    entry.set("name", vor2vop::shown_name(r.sample_name));
    entry.set("length", r.length);
    entry.set("loops", r.flags != 0);
    entry.set("loopStart", r.loop_start);
    entry.set("loopEnd", r.loop_end);
    entry.set("volume", r.volume);
    entry.set("speed", r.c_speed);
    entry.set("peaks", peaks(s.sample(slot), waveform_columns));
    return entry;
}

// What the page shows of a VOP file, well formed or not, from one check and
// one reading: { problems: [{ offset, warning, line }], blocks: [{ what,
// paragraph, bytes, problems: [offset] }], read, problem, songName,
// trackerName, tempo, patternCount, instrumentCount, orderCount, orders:
// [pattern], instruments: [{ slot, hasSample, name, length, loops,
// loopStart, loopEnd, volume, speed, peaks }], firstPattern }. Each part of
// the song is there as far as the file gives it (read says how far);
// firstPattern is vopdump --pattern 0's text for a well-formed file, else
// empty.
val inspect(const val& file, const std::string& name) {
    const std::vector<std::uint8_t> bytes = bytes_from(file);
    const vor2vop::vop_map map = vor2vop::map_vop(bytes);
    val problems = val::array();
    for (const vor2vop::vop_problem& p : map.problems) {
        val entry = val::object();
        entry.set("offset", p.offset);
        entry.set("warning", p.warning);
        entry.set("line", vor2vop::format_message(
                              "vopdump", {p.warning ? vor2vop::message_kind::warning : vor2vop::message_kind::error,
                                          name, p.offset, p.what}));
        problems.call<void>("push", entry);
    }
    val blocks = val::array();
    for (const vor2vop::vop_block& b : map.blocks) {
        val entry = val::object();
        entry.set("what", b.what);
        entry.set("paragraph", b.paragraph);
        entry.set("bytes", b.bytes);
        val offsets = val::array();
        for (const std::size_t offset : b.problem_offsets) offsets.call<void>("push", offset);
        entry.set("problems", offsets);
        blocks.call<void>("push", entry);
    }
    val result = val::object();
    result.set("problems", problems);
    result.set("blocks", blocks);

    const vor2vop::vop_partial_reading reading = vor2vop::read_vop_partly(bytes);
    const vor2vop::song& s = *reading.the_song;
    result.set("read", std::string(part_name(reading.read)));
    result.set("problem", reading.problem);
    result.set("songName", vor2vop::shown_name(s.header.song_name));
    result.set("trackerName", vor2vop::shown_name(s.header.tracker_name));
    result.set("tempo", s.tempo);
    result.set("patternCount", reading.pattern_count);
    result.set("instrumentCount", reading.instrument_count);
    result.set("orderCount", reading.order_count);
    val orders = val::array();
    val instruments = val::array();
    if (reading.read >= vor2vop::vop_part::orders) {
        for (std::size_t i = 0; i < reading.order_count; ++i) orders.call<void>("push", s.orders[i].pattern);
    }
    if (reading.read >= vor2vop::vop_part::instruments) {
        for (std::size_t i = 0; i < reading.instrument_count; ++i) instruments.call<void>("push", instrument(s, i));
    }
    result.set("orders", orders);
    result.set("instruments", instruments);
    const bool well_formed = !vor2vop::has_errors(map.problems) && reading.read == vor2vop::vop_part::patterns;
    result.set("firstPattern", well_formed ? vor2vop::vop_pattern_view(s, 0) : std::string());
    return result;
}

// vopdump NAME: { status, out, err }.
val inspect_summary(const val& vop, const std::string& name) {
    return inspection(bytes_from(vop), name, vor2vop::vop_view::summary, 0);
}

// vopdump --pattern N NAME.
val inspect_pattern(const val& vop, const std::string& name, unsigned pattern) {
    return inspection(bytes_from(vop), name, vor2vop::vop_view::pattern, pattern);
}

}  // namespace

EMSCRIPTEN_BINDINGS(vor2vop_web) {
    // What one pattern takes in a VOR song, against which packing is measured.
    emscripten::constant("vorPatternBytes", vor2vop::vor_pattern_bytes);
    emscripten::function("classify", &classify);
    emscripten::function("convert", &convert);
    emscripten::function("toVor", &to_vor);
    emscripten::function("inspect", &inspect);
    emscripten::function("inspectSummary", &inspect_summary);
    emscripten::function("inspectPattern", &inspect_pattern);
}
