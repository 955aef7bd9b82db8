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

#include "provisional_api.hpp"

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

val inspection_object(const vor2vop::vop_inspection& inspection) {
    val result = val::object();
    result.set("status", inspection.status);
    result.set("out", inspection.out);
    result.set("err", inspection.err);
    return result;
}

// { converted, vop, outputName, messages: [{ kind, line }] }, line being what
// the program prints for the message.
val convert(const val& vor, const std::string& name) {
    const std::vector<std::uint8_t> bytes = bytes_from(vor);
    const vor2vop::bytes_conversion conversion = vor2vop::convert_bytes(bytes, name);
    val messages = val::array();
    for (const vor2vop::message& m : conversion.messages) {
        val entry = val::object();
        entry.set("kind", std::string(kind_name(m.kind)));
        entry.set("line", vor2vop::format_message("vor2vop", m));
        messages.call<void>("push", entry);
    }
    val result = val::object();
    result.set("converted", conversion.converted);
    result.set("vop", bytes_to(conversion.vop));
    result.set("outputName", conversion.output_name);
    result.set("messages", messages);
    return result;
}

// { status, out, err }: vopdump NAME.
val inspect(const val& vop, const std::string& name) {
    return inspection_object(vor2vop::inspect_vop(bytes_from(vop), name));
}

// { status, out, err }: vopdump --pattern N NAME.
val inspect_pattern(const val& vop, const std::string& name, unsigned pattern) {
    return inspection_object(vor2vop::inspect_vop_pattern(bytes_from(vop), name, pattern));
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
