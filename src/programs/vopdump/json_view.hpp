// vopdump --json: the facts of one file as one JSON document on one line, for
// programs. The keys are the words of the text views joined by underscores
// (docs/vopdump.md gives the schema).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vor2vop {

struct json_view {
    std::string line;  // the document and a line end
    bool well_formed = false;
};

// The document for file, named name: its kind, whether it is well formed,
// every problem of the check, and as much of the song as the file gives
// (header fields, order list, instruments, each pattern's packed size),
// damaged or not. Memory running out throws std::bad_alloc.
json_view vop_json_view(std::string_view name, std::span<const std::uint8_t> file);

}  // namespace vor2vop
