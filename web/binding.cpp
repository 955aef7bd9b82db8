// The page's way into the library: each function takes the file's bytes (a
// Uint8Array) and name, and hands back the library's results as plain
// JavaScript objects. Nothing here formats or judges; it only moves bytes and
// text.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <vor2vop/vor2vop.hpp>

namespace {

using emscripten::val;

std::vector<std::uint8_t> bytes_from(const val& array) {
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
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

// What a program prints for what one call said: { out, err } as standard
// output and standard error would hold them.
struct printed {
    std::string out;
    std::string err;
};

printed as_printed(const std::vector<vor2vop::message>& messages, const char* program) {
    printed p;
    for (const vor2vop::message& m : messages) {
        (m.kind == vor2vop::message_kind::progress ? p.out : p.err) += vor2vop::format_message(program, m);
    }
    return p;
}

// { converted, vop, outputName, messages: [{ kind, line }] }, line being what
// the program prints for the message.
val convert(const val& vor, const std::string& name) {
    const std::vector<std::uint8_t> bytes = bytes_from(vor);
    vor2vop::message_log log;
    const vor2vop::bytes_conversion conversion = vor2vop::convert_bytes(bytes, name, log);
    val messages = val::array();
    for (const vor2vop::message& m : log.messages) {
        val entry = val::object();
        entry.set("kind", std::string(kind_name(m.kind)));
        entry.set("line", vor2vop::format_message("vor2vop", m));
        messages.call<void>("push", entry);
    }
    val result = val::object();
    result.set("converted", conversion.result.converted());
    result.set("vop", bytes_to(conversion.vop));
    result.set("outputName", conversion.output_name);
    result.set("messages", messages);
    return result;
}

// { status, out, err }: what vopdump prints for the file, for one view.
val inspection(const val& vop, const std::string& name, vor2vop::vop_view view, unsigned pattern) {
    vor2vop::message_log log;
    const int status = vor2vop::inspect_vop(bytes_from(vop), name, view, pattern, log);
    const printed p = as_printed(log.messages, "vopdump");
    val result = val::object();
    result.set("status", status);
    result.set("out", p.out);
    result.set("err", p.err);
    return result;
}

// vopdump NAME.
val inspect(const val& vop, const std::string& name) { return inspection(vop, name, vor2vop::vop_view::summary, 0); }

// vopdump --pattern N NAME.
val inspect_pattern(const val& vop, const std::string& name, unsigned pattern) {
    return inspection(vop, name, vor2vop::vop_view::pattern, pattern);
}

// [{ what, paragraph, bytes }] in file order; empty when the blocks cannot be placed.
val block_map(const val& vop) {
    val blocks = val::array();
    for (const vor2vop::vop_block& b : vor2vop::vop_block_map(bytes_from(vop))) {
        val entry = val::object();
        entry.set("what", b.what);
        entry.set("paragraph", b.paragraph);
        entry.set("bytes", b.bytes);
        blocks.call<void>("push", entry);
    }
    return blocks;
}

}  // namespace

EMSCRIPTEN_BINDINGS(vor2vop_web) {
    emscripten::function("convert", &convert);
    emscripten::function("inspect", &inspect);
    emscripten::function("inspectPattern", &inspect_pattern);
    emscripten::function("blockMap", &block_map);
}
