// Writes the seed corpus of one fuzz target into a folder:
//   make_fuzz_seeds TARGET FOLDER
// The seeds are built here in code: songs from the VOR builder, grids and
// packed patterns from small patterns of notes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codec/packed_pattern.hpp"
#include "io/file_output.hpp"
#include "recording_console.hpp"
#include "song/paragraph_alloc.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"
#include "vor_builder.hpp"

namespace {

using namespace vor2vop;
using namespace vor2vop::tools;
using bytes = std::vector<std::uint8_t>;

// The name becomes the file name in the target folder and the content is written there byte for
// byte, so names within one run have to differ or a later seed overwrites an earlier one.
struct seed {
    std::string name;
    bytes content;
};

// Sixteen notes, one every fourth row, step through the four channels and through instruments 1 to
// 3. With shift 0, row 20 is step 5: note 0x35, channel 1, instrument 2. A different shift gives a
// pattern with other notes in the same places.
vor_pattern melody_pattern(std::uint8_t shift) {
    vor_pattern p = empty_source_pattern();
    for (std::size_t row = 0; row < 64; row += 4) {
        const auto note = static_cast<std::uint8_t>(0x30 + (row / 4 + shift) % 24);
        set_source_cell(p, row, row / 4 % 4, source_cell(note, static_cast<std::uint8_t>(1 + row / 16 % 3), 65, 0, 0));
    }
    // set_source_cell takes the row before the channel, the reverse of grid_index. This cell and
    // the ones at rows 16 and 63 lie beside the melody, which uses channel 2 in row 8 and channel
    // 0 in row 16.
    set_source_cell(p, 8, 1, source_cell(255, 0, 40, 0xA, 0x0F));     // volume and command only
    set_source_cell(p, 16, 2, source_cell(0, 0, 0, 0, 0));            // note 0, volume 0
    set_source_cell(p, 63, 3, source_cell(0x40, 31, 127, 15, 0xFF));  // every bit of every field
    // Row 32 is step 8, channel 0, so this replaces a note the loop has set and has to come after
    // it.
    set_source_cell(p, 32, 0, {254, 0x01, 0x80, 0x00});               // note 254 reads as none
    return p;
}

vor_source base_song() {
    vor_source s;
    s.song_name = name_field<20>("seed song");
    s.tracker_name = name_field<8>("seeder");
    s.tempo = 125;
    s.patterns = {melody_pattern(0), melody_pattern(5)};
    s.orders[0] = 0;
    s.orders[1] = 1;
    s.orders[2] = 0;
    // Only instruments 0 and 2 get a sample, which leaves a gap between them. The loop from 10 to
    // 60 stays inside the 64 bytes of the second sample.
    s.instruments[0].name = name_field<13>("bass.smp");
    s.instruments[0].sample.assign(100, 0x80);
    s.instruments[2].name = name_field<13>("lead.smp");
    s.instruments[2].loop_start = 10;
    s.instruments[2].loop_end = 60;
    for (int i = 0; i < 64; ++i) s.instruments[2].sample.push_back(static_cast<std::uint8_t>(i * 4));
    return s;
}

std::vector<seed> convert_seeds() {
    std::vector<seed> seeds;
    seeds.push_back({"empty-song", build_vor(vor_source{})});
    const vor_source song = base_song();
    seeds.push_back({"two-patterns-two-samples", build_vor(song)});

    vor_source many = song;
    many.patterns.assign(5, melody_pattern(3));
    // Indices 0, 3, ... 30 get 17 to 47 bytes. Only index 15, with 32 bytes, fills whole 16-byte
    // paragraphs; the others end inside one. Instrument 2 keeps its sample from the base song.
    for (std::size_t i = 0; i < 31; i += 3) many.instruments[i].sample.assign(17 + i, static_cast<std::uint8_t>(i));
    // Entries 3, 10, 17 and so on name pattern 99, which the song does not have; the rest cycle
    // through its five patterns.
    for (std::size_t i = 0; i < 128; ++i) many.orders[i] = static_cast<std::uint8_t>(i % 7 == 3 ? 99 : i % 5);
    seeds.push_back({"five-patterns-many-samples", build_vor(many)});

    bytes cut = build_vor(song);
    // 1168 bytes reach to the end of the order list and 1024 are one pattern: 64 rows of 4
    // channels of 4 bytes. The cuts below go from long to short, because resizing upwards would
    // add zeros instead of restoring the song.
    cut.resize(1168 + 1024 + 300);  // ends inside pattern 1, samples beyond the end
    seeds.push_back({"ends-inside-patterns", cut});
    cut.resize(1168);
    seeds.push_back({"ends-after-the-order-list", cut});
    cut.resize(600);
    seeds.push_back({"ends-inside-the-instruments", cut});
    cut.resize(30);
    seeds.push_back({"thirty-bytes", cut});

    vor_source wrong = song;
    wrong.version = 1;
    seeds.push_back({"version-one", build_vor(wrong)});

    vor_source counted = vor_source{};
    // The override makes the file claim patterns that the builder was not given.
    counted.pattern_count_override = 64;
    seeds.push_back({"sixty-four-missing-patterns", build_vor(counted)});
    counted.pattern_count_override = 65;
    seeds.push_back({"sixty-five-patterns", build_vor(counted)});

    // Samples named far beyond the end: full lengths of zeros, past 1 MiB in all.
    vor_source far = vor_source{};
    for (auto& instrument : far.instruments) {
        // Paragraph 0xFFF0 is byte 1048320, far behind the end of this small file. Each length
        // takes 4096 paragraphs once rounded up, so 31 samples need 31 * 65536 bytes, almost two
        // mebibytes.
        instrument.data_para = 0xFFF0;
        instrument.length = 0xFFFF;
    }
    seeds.push_back({"samples-past-one-mebibyte", build_vor(far)});
    far.instruments[1].length = 0;  // a hole, and a sample of data paragraph 0
    far.instruments[5].data_para = 0;
    // Fifteen samples remain, 15 * 65536 = 983040 bytes, which leaves 65536 bytes of a mebibyte
    // for everything else. Without the hole at index 1, sixteen samples would fill the mebibyte by
    // themselves.
    for (std::size_t i = 16; i < 31; ++i) far.instruments[i].length = 0;
    seeds.push_back({"samples-just-fitting", build_vor(far)});
    return seeds;
}

// The grid fuzzer's layout: an even first byte, then cells in row order.
bytes dense_grid_input(std::size_t cells, std::uint8_t salt) {
    bytes in = {0};
    for (std::size_t n = 0; n < cells; ++n) {
        // The value wraps at 256, and the different divisors vary which fields drop to 0 or 255.
        // With salt 1, cell 0 is {1, 0, 255, 0, 1} and cell 1 is {8, 8, 8, 8, 0}.
        const auto v = static_cast<std::uint8_t>(n * 7 + salt);
        in.insert(in.end(),
                  {v, static_cast<std::uint8_t>(n % 3 == 0 ? 0 : v), static_cast<std::uint8_t>(n % 4 == 0 ? 255 : v),
                   static_cast<std::uint8_t>(n % 5 == 0 ? 0 : v), static_cast<std::uint8_t>(n % 2 ? 0 : v)});
    }
    return in;
}

std::vector<seed> codec_grid_seeds() {
    std::vector<seed> seeds;
    seeds.push_back({"empty", {0}});
    seeds.push_back({"first-row", dense_grid_input(32, 1)});
    seeds.push_back({"four-rows", dense_grid_input(128, 9)});
    // Sparse layout: odd first byte, then channel, row and the five fields.
    seeds.push_back({"worked-example", {1, 0, 0, 0x40, 3, 255, 1, 6, 1, 0, 255, 0, 0x20, 0, 0, 31, 63, 1, 2, 3, 4, 5}});
    // Both 7-byte records name channel 5, row 5. The fuzzer assigns whole cells, so the second
    // replaces the first and nothing is merged.
    seeds.push_back({"same-cell-twice", {1, 5, 5, 0, 0, 255, 0, 0, 5, 5, 255, 0, 0, 0, 9}});
    return seeds;
}

bytes packed_bytes(const cell_grid& grid) {
    // Starts at the largest packed size because pack_pattern returns 0 when the room is too small;
    // the returned length then trims the buffer.
    bytes out(largest_packed_pattern);
    out.resize(pack_pattern(grid, out));
    return out;
}

std::vector<seed> codec_packed_seeds() {
    cell_grid grid;
    grid.fill(empty_cell);
    std::vector<seed> seeds;
    seeds.push_back({"empty", packed_bytes(grid)});
    grid[grid_index(0, 0)] = {0x40, 3, 255, 1, 6};
    grid[grid_index(1, 0)] = {255, 0, 0x20, 0, 0};
    grid[grid_index(31, 63)] = {1, 2, 3, 4, 5};
    seeds.push_back({"worked-example", packed_bytes(grid)});
    for (std::size_t row = 0; row < 64; ++row)
        for (std::size_t ch = 0; ch < 4; ++ch) grid[grid_index(ch, row)] = {1, 2, 3, 4, 5};
    const bytes full = packed_bytes(grid);
    seeds.push_back({"four-full-channels", full});
    // A full row is four 6-byte records and a row end, 25 bytes. After the 2 length bytes, 498
    // bytes hold 19 rows, three records and 5 bytes of a fourth, so the input stops one byte short
    // of a record's end.
    seeds.push_back({"cut-inside-a-record", bytes(full.begin(), full.begin() + 500)});
    // After two length bytes, 0x25 gives channel 5 a note and instrument, 0x41 gives channel 1 a
    // volume, and 0x45 returns to channel 5 with a volume only, which must keep the note already
    // there. The final 0 ends row 0, and the 63 zeros added next end the other rows.
    bytes repeated = {0, 0, 0x25, 60, 2, 0x41, 10, 0x45, 33, 0};
    repeated.insert(repeated.end(), 63, 0);
    seeds.push_back({"out-of-order-and-repeated", repeated});
    // Two length bytes and 63 row ends: one row end too few, so unpacking has to report 0.
    seeds.push_back({"sixty-three-row-ends", bytes(65, 0)});
    return seeds;
}

// A VOR song converted by the reader and the writer, through files in folder.
bytes converted(const bytes& vor, const std::string& folder) {
    const std::string source = folder + "/converting.VOR";
    const std::string output = folder + "/converting.VOP";
    {
        // The inner scope closes the stream, so the whole source is on disk before load_song opens
        // it.
        std::ofstream out(source, std::ios::binary);
        out.write(reinterpret_cast<const char*>(vor.data()), static_cast<std::streamsize>(vor.size()));
    }
    auto s = std::make_unique<song>();
    const auto workspace = make_reader_workspace();
    vor2vop::testing::recording_console console;
    bytes result;
    file_output target(output, existing_output::replace, console);
    if (load_song(*s, *workspace, input::file(source), console) == load_outcome::loaded &&
        save_song(*s, target, console)) {
        std::ifstream in(output, std::ios::binary);
        result.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(source);
    // Removing a file that does not exist is no error here, so a refused conversion also passes
    // and returns empty bytes, which callers take as no seed.
    std::filesystem::remove(output);
    return result;
}

// VOP files: converter output of the convert seeds that convert, one with
// eight channels in use, and one whose signature is off.
std::vector<seed> vopdump_seeds(const std::string& folder) {
    std::vector<seed> seeds;
    for (const seed& source : convert_seeds()) {
        bytes vop = converted(source.content, folder);
        if (!vop.empty()) seeds.push_back({source.name + ".VOP", std::move(vop)});
    }
    vor_source wide = base_song();
    bytes vop = converted(build_vor(wide), folder);
    // The size test also covers an empty result from a conversion that failed.
    if (vop.size() > 63) {
        vop[63] = 'X';
        seeds.push_back({"signature-off.VOP", vop});
    }
    // Built directly as a song, since the VOR patterns above have only four channels. Every order
    // entry is first set to no_pattern, so that only entry 0 plays something.
    auto s = std::make_unique<song>();
    for (auto& entry : s->orders) entry.pattern = no_pattern;
    s->orders[0].pattern = 0;
    cell_grid grid;
    grid.fill(empty_cell);
    for (std::size_t ch = 0; ch < 8; ++ch)
        grid[grid_index(ch, ch * 8)] = {static_cast<std::uint8_t>(0x30 + ch), 1, 40, 15, 1};
    s->pattern_data[0] = alloc_paragraphs(static_cast<std::int32_t>(largest_packed_pattern));
    // The block has room for the largest pattern, so packing cannot be refused for lack of space;
    // pattern_size keeps the length really used.
    s->pattern_size[0] = pack_pattern(grid, s->pattern_data[0].span());
    s->instruments[0] = instrument_record{};
    s->instruments[0].type = 1;
    s->instruments[0].length = 40;
    s->instruments[0].c_speed = 8363;
    s->instruments[0].volume = 64;
    // Has to match the length in the instrument record above; change the two together.
    s->sample_data[0] = alloc_paragraphs(40);
    vor2vop::testing::recording_console console;
    const std::string path = folder + "/converting.VOP";
    file_output target(path, existing_output::replace, console);
    if (save_song(*s, target, console)) {
        {
            std::ifstream in(path, std::ios::binary);
            seeds.push_back(
                {"eight-channels.VOP", bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
        }
        // Closed first: Windows removes no file that is open.
        std::filesystem::remove(path);
    }
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds TARGET FOLDER\n");
        return 2;
    }
    const std::string target = argv[1];
    std::vector<seed> seeds;
    if (target == "convert" || target == "convert_bytes") {
        seeds = convert_seeds();
    } else if (target == "codec_grid") {
        seeds = codec_grid_seeds();
    } else if (target == "codec_packed") {
        seeds = codec_packed_seeds();
    } else if (target == "vop_read") {
        // The folder is passed on because these seeds are converted through temporary files in it,
        // which are removed again before the seeds are written.
        seeds = vopdump_seeds(argv[2]);
    } else if (target == "round_trip") {
        // Songs to convert and come back, and VOP files to turn back.
        seeds = convert_seeds();
        // The converted seeds carry a .VOP suffix, so they do not overwrite the VOR songs of the
        // same name.
        for (seed& vop : vopdump_seeds(argv[2])) seeds.push_back(std::move(vop));
    } else {
        std::fprintf(stderr, "make_fuzz_seeds: %s: no seeds for this target\n", argv[1]);
        return 1;
    }
    for (const seed& s : seeds) {
        const std::string path = std::string(argv[2]) + "/" + s.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(s.content.data()), static_cast<std::streamsize>(s.content.size()));
        if (!out) {
            std::fprintf(stderr, "make_fuzz_seeds: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
