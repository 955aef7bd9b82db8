#include "programs/vopdump/json_view.hpp"

#include <vector>

#include <nlohmann/json.hpp>

#include "song/instrument_record.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

namespace {

// Keys in the order they are set, so that every document reads alike.
using json = nlohmann::ordered_json;

const char* kind_name(file_kind kind) {
    switch (kind) {
    case file_kind::vop_file: return "vop_file";
    case file_kind::vor_song: return "vor_song";
    case file_kind::unknown: break;
    }
    return "unknown";
}

json problem_list(const std::vector<vop_problem>& problems) {
    json list = json::array();
    for (const vop_problem& p : problems)
        list.push_back({{"offset", p.offset}, {"what", p.what}, {"warning", p.warning}});
    return list;
}

json header_fields(const vop_partial_reading& reading) {
    const song& s = *reading.the_song;
    return {{"song_name", shown_name(s.header.song_name)},
            {"tracker_name", shown_name(s.header.tracker_name)},
            {"tempo", s.tempo},
            {"patterns", reading.pattern_count},
            {"instruments", reading.instrument_count},
            {"orders", reading.order_count}};
}

// Every entry the file holds; null for 255, no entry.
json order_list(const vop_partial_reading& reading) {
    json list = json::array();
    for (std::size_t i = 0; i < reading.order_count; ++i) {
        const std::uint8_t p = reading.the_song->orders[i].pattern;
        list.push_back(p == no_pattern ? json(nullptr) : json(p));
    }
    return list;
}

// The summary's table: slots count from 1, and a sample that does not loop
// has null loop points.
json instrument_list(const vop_partial_reading& reading) {
    json list = json::array();
    for (std::size_t i = 0; i < reading.instrument_count; ++i) {
        const instrument_record& r = reading.the_song->instruments[i];
        json slot = {{"slot", i + 1}, {"sample", r.type == record_type_sample}};
        if (r.type == record_type_sample) {
            const bool loops = r.flags != 0;
            slot["name"] = shown_name(r.sample_name);
            slot["length"] = r.length;
            slot["loop_start"] = loops ? json(r.loop_start) : json(nullptr);
            slot["loop_end"] = loops ? json(r.loop_end) : json(nullptr);
            slot["volume"] = r.volume;
            slot["speed"] = r.c_speed;
            slot["paragraph"] = r.data_para;
        }
        list.push_back(std::move(slot));
    }
    return list;
}

// Each pattern's packed size, its 2-byte length included; null for an empty
// block (a pattern the song does not hold).
json pattern_list(const vop_partial_reading& reading) {
    json list = json::array();
    for (std::size_t j = 0; j < reading.pattern_count; ++j) {
        const std::size_t packed = reading.the_song->packed_pattern(j).size();
        list.push_back({{"pattern", j}, {"packed_bytes", packed == 0 ? json(nullptr) : json(packed)}});
    }
    return list;
}

}  // namespace

json_view vop_json_view(std::string_view name, std::span<const std::uint8_t> file) {
    const std::vector<vop_problem> problems = check_vop(file);
    const file_kind kind = classify_file(file);
    json_view view;
    view.well_formed = !has_errors(problems);

    json document = {{"file", std::string(name)}, {"kind", kind_name(kind)}, {"well_formed", view.well_formed}};
    // The length, as the summary gives it, of a well-formed file only: of a
    // longer file than the format allows only its first bytes are read.
    if (view.well_formed) document["bytes"] = file.size();
    document["problems"] = problem_list(problems);
    if (kind == file_kind::vop_file) {
        const vop_partial_reading reading = read_vop_partly(file);
        if (reading.read >= vop_part::header) document["header"] = header_fields(reading);
        if (reading.read >= vop_part::orders) document["order_list"] = order_list(reading);
        if (reading.read >= vop_part::instruments) document["instruments"] = instrument_list(reading);
        if (reading.read >= vop_part::patterns) document["patterns"] = pattern_list(reading);
        if (!reading.problem.empty()) document["unread"] = reading.problem;
    }
    // A name that is not UTF-8 keeps its other characters; each byte that
    // does not fit becomes U+FFFD.
    view.line = document.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
    return view;
}

}  // namespace vor2vop
