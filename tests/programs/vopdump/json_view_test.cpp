// vopdump --json read back with a JSON parser and held against what the text
// views say of the same file: the summary and the pattern headings of a
// well-formed file, the problem lines of a damaged one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/system_texts.hpp"
#include "programs/vopdump/run_vopdump.hpp"
#include "test_support.hpp"
#include "vop_fixtures.hpp"

namespace vor2vop {
namespace {

using json = nlohmann::json;
using testing::read_file;
using testing::run_result;
using testing::scratch_dir;
using testing::write_file;

run_result run(std::vector<std::string> args) { return testing::run_vopdump_as_program(std::move(args)); }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// The facts of a summary, read from its text columns under the names the
// JSON document gives them.
json summary_facts(const std::string& summary) {
    const std::vector<std::string> lines = lines_of(summary);
    json facts;
    facts["bytes"] = std::stoul(words_of(lines[0]).at(3));
    const auto value = [&](std::size_t line) { return lines.at(line).substr(14); };
    facts["header"] = {{"song_name", value(1)},
                       {"tracker_name", value(2)},
                       {"tempo", std::stoul(value(3))},
                       {"patterns", std::stoul(value(4))},
                       {"instruments", std::stoul(value(5))},
                       {"orders", std::stoul(value(6))}};
    facts["order_list"] = json::array();
    std::size_t line = 7;
    for (; !lines.at(line).empty(); ++line) {
        for (const std::string& entry : words_of(value(line))) {
            facts["order_list"].push_back(entry == "--" ? json(nullptr) : json(std::stoul(entry)));
        }
    }
    facts["instruments"] = json::array();
    for (line += 2; line < lines.size(); ++line) {
        const std::string& row = lines[line];
        json slot = {{"slot", std::stoul(row.substr(0, 4))}, {"sample", row.substr(6) != "(no sample)"}};
        if (slot["sample"]) {
            std::vector<std::string> w = words_of(row.substr(20));
            const bool loops = w[1] != "no";
            if (!loops) w.erase(w.begin() + 1);
            slot["name"] = trimmed(row.substr(6, 13));
            slot["length"] = std::stoul(w[0]);
            slot["loop_start"] = loops ? json(std::stoul(w[1])) : json(nullptr);
            slot["loop_end"] = loops ? json(std::stoul(w[2])) : json(nullptr);
            slot["volume"] = std::stoul(w[loops ? 3 : 2]);
            slot["speed"] = std::stoul(w[loops ? 4 : 3]);
            slot["paragraph"] = std::stoul(w[loops ? 5 : 4]);
        }
        facts["instruments"].push_back(slot);
    }
    return facts;
}

// The sizes --patterns gives in each pattern's first line.
json pattern_facts(const std::string& patterns) {
    json list = json::array();
    for (const std::string& line : lines_of(patterns)) {
        if (!line.starts_with("pattern ")) continue;
        const std::vector<std::string> w = words_of(line);
        const bool empty = w[2] == "empty";
        list.push_back(
            {{"pattern", std::stoul(w[1])}, {"packed_bytes", empty ? json(nullptr) : json(std::stoul(w[2]))}});
    }
    return list;
}

// The problems the text views print on standard error for the file at path.
json problem_facts(const std::string& err, const std::string& path) {
    json list = json::array();
    const std::string prefix = "vopdump: " + path + ": offset ";
    for (const std::string& line : lines_of(err)) {
        EXPECT_TRUE(line.starts_with(prefix)) << line;
        const std::size_t colon = line.find(": ", prefix.size());
        std::string what = line.substr(colon + 2);
        const bool warning = what.starts_with("warning: ");
        if (warning) what.erase(0, 9);
        list.push_back({{"offset", std::stoul(line.substr(prefix.size(), colon - prefix.size()))},
                        {"what", what},
                        {"warning", warning}});
    }
    return list;
}

// The one document vopdump --json prints for path, parsed; status its exit
// status.
json document_of(const std::string& path, int status) {
    const run_result r = run({"--json", path});
    EXPECT_EQ(r.status, status) << path;
    EXPECT_EQ(r.err, "") << path;
    EXPECT_EQ(lines_of(r.out).size(), 1u) << r.out;
    return json::parse(r.out);
}

class VopdumpJson : public ::testing::Test {
protected:
    VopdumpJson() { write_file(small(), testing::convert(tools::build_vor(testing::small_source())).vop); }
    std::string small() const { return dir_.file("SMALL.VOP"); }

    scratch_dir dir_;
};

TEST_F(VopdumpJson, HoldsWhatTheSummaryAndThePatternViewShow) {
    write_file(dir_.file("MELODY.VOP"), testing::convert(read_file(VOR2VOP_EXAMPLE_SONG)).vop);
    // A song without patterns: its one pattern block is empty.
    write_file(dir_.file("NONE.VOP"), testing::convert(tools::build_vor(tools::vor_source{})).vop);
    for (const std::string& path : {small(), dir_.file("MELODY.VOP"), dir_.file("NONE.VOP")}) {
        const json doc = document_of(path, 0);
        const json summary = summary_facts(run({path}).out);
        EXPECT_EQ(doc["file"], path);
        EXPECT_EQ(doc["kind"], "vop_file");
        EXPECT_EQ(doc["well_formed"], true);
        EXPECT_EQ(doc["problems"], json::array());
        EXPECT_EQ(doc["bytes"], summary["bytes"]);
        EXPECT_EQ(doc["header"], summary["header"]) << path;
        EXPECT_EQ(doc["order_list"], summary["order_list"]) << path;
        EXPECT_EQ(doc["instruments"], summary["instruments"]) << path;
        EXPECT_EQ(doc["patterns"], pattern_facts(run({"--patterns", path}).out)) << path;
        EXPECT_FALSE(doc.contains("unread"));
    }
    // The fixtures hold each form: no loop, no sample, an empty block.
    EXPECT_EQ(document_of(small(), 0)["instruments"][1], json({{"slot", 2}, {"sample", false}}));
    EXPECT_EQ(document_of(dir_.file("NONE.VOP"), 0)["patterns"][0]["packed_bytes"], nullptr);
    EXPECT_EQ(document_of(small(), 0)["instruments"][2]["loop_start"], nullptr);
}

// Damaged files: the problems are those the text views print, and the parts
// that could still be read are what the undamaged file gives.
TEST_F(VopdumpJson, DamagedFilesGiveEveryProblemAndWhatCouldBeRead) {
    const std::vector<std::uint8_t> good = read_file(small());
    const json original = document_of(small(), 0);
    const std::vector<std::string> every_part = {"header", "order_list", "instruments", "patterns"};
    const struct {
        const char* what;
        std::function<std::vector<std::uint8_t>()> bytes;
        const char* kind;
        std::vector<std::string> parts;
    } cases[] = {
        {"fixed header bytes",
         [&] {
             auto f = good;
             f[42] = 0;
             f[59] = 1;
             return f;
         },
         "vop_file", every_part},
        {"a byte behind the last block",
         [&] {
             auto f = good;
             f.push_back(0);
             return f;
         },
         "vop_file", every_part},
        {"cut inside the samples",
         [&] { return std::vector(good.begin(), good.end() - 10); },
         "vop_file",
         {"header", "order_list", "instruments"}},
        {"cut inside the order block",
         [&] { return std::vector(good.begin(), good.begin() + 100); },
         "vop_file",
         {"header"}},
        {"a VOR song", [] { return tools::build_vor(testing::small_source()); }, "vor_song", {}},
        {"an empty file", [] { return std::vector<std::uint8_t>{}; }, "unknown", {}},
    };
    const std::string path = dir_.file("DAMAGED.VOP");
    for (const auto& c : cases) {
        write_file(path, c.bytes());
        const run_result text = run({path});
        EXPECT_EQ(text.status, 1) << c.what;
        EXPECT_EQ(text.out, "") << c.what;
        const json doc = document_of(path, 1);
        EXPECT_EQ(doc["kind"], c.kind) << c.what;
        EXPECT_EQ(doc["well_formed"], false) << c.what;
        EXPECT_FALSE(doc.contains("bytes")) << c.what;
        EXPECT_EQ(doc["problems"], problem_facts(text.err, path)) << c.what;
        EXPECT_FALSE(doc["problems"].empty()) << c.what;
        for (const std::string& part : every_part) {
            const bool expected = std::find(c.parts.begin(), c.parts.end(), part) != c.parts.end();
            EXPECT_EQ(doc.contains(part), expected) << c.what << ": " << part;
            if (expected) {
                EXPECT_EQ(doc[part], original[part]) << c.what << ": " << part;
            }
        }
        // Where a VOP file could not be read to its end, it says why.
        EXPECT_EQ(doc.contains("unread"), !c.parts.empty() && !doc.contains("patterns")) << c.what;
    }
}

TEST_F(VopdumpJson, WarningsLeaveTheFileWellFormed) {
    std::vector<std::uint8_t> f = read_file(small());
    f[96 + 32 + 10] = 99;  // order entry 2: a value the VOR reader never stores
    write_file(small(), f);
    const json doc = document_of(small(), 0);
    EXPECT_EQ(doc["well_formed"], true);
    EXPECT_EQ(doc["problems"], problem_facts(run({small()}).err, small()));
    EXPECT_EQ(doc["problems"][0]["warning"], true);
    EXPECT_EQ(doc["order_list"], json({0, 1, 99, nullptr}));
}

// JSON Lines: one document per file read, in the order given, without
// headings; a file that cannot be read has none and says so on standard error.
TEST_F(VopdumpJson, SeveralFilesGiveOneLineEach) {
    std::vector<std::uint8_t> damaged = read_file(small());
    damaged[42] = 0;
    write_file(dir_.file("DAMAGED.VOP"), damaged);
#if defined(_WIN32)
    // Windows names are UTF-16 and hold no line end: no such name can be made.
    const run_result r = run({small(), dir_.file("DAMAGED.VOP"), dir_.file("ABSENT.VOP"), "--json"});
#else
    const std::string odd_name = dir_.file("odd\xff\n.VOP");  // not UTF-8, and a line end
    write_file(odd_name, read_file(small()));
    const run_result r = run({small(), dir_.file("DAMAGED.VOP"), dir_.file("ABSENT.VOP"), odd_name, "--json"});
#endif
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vopdump: " + dir_.file("ABSENT.VOP") + ": cannot open: " + testing::missing_file_text() + "\n");
    const std::vector<std::string> lines = lines_of(r.out);
#if defined(_WIN32)
    ASSERT_EQ(lines.size(), 2u) << r.out;
#else
    ASSERT_EQ(lines.size(), 3u) << r.out;
#endif
    EXPECT_EQ(json::parse(lines[0]), document_of(small(), 0));
    EXPECT_EQ(json::parse(lines[1]), document_of(dir_.file("DAMAGED.VOP"), 1));
#if !defined(_WIN32)
    const json odd = json::parse(lines[2]);
    EXPECT_EQ(odd["file"], dir_.file("odd\xef\xbf\xbd\n.VOP"));
    EXPECT_EQ(odd["well_formed"], true);
#endif
}

TEST_F(VopdumpJson, IsAModeOfItsOwn) {
    for (const char* other : {"--patterns", "--compare", "--pattern=0"}) {
        const run_result r = run({"--json", other, small(), small()});
        EXPECT_EQ(r.status, 2) << other;
        EXPECT_EQ(r.out, "") << other;
        EXPECT_EQ(r.err, "vopdump: --json and " + std::string(other).substr(0, std::string(other).find('=')) +
                             " cannot be given together\n" + system_texts::vopdump_usage)
            << other;
    }
    const run_result none = run({"--json"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, std::string("vopdump: no file given\n") + system_texts::vopdump_usage);
}

}  // namespace
}  // namespace vor2vop
