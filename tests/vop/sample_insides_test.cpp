// What a reading of a VOP file leaves out: each sample past its head, as the
// records say, clipped to the file and merged where damaged records overlap.
#include "vop/sample_insides.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/little_endian.hpp"
#include "test_support.hpp"
#include "vor2vop/convert.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

using bytes = std::vector<std::uint8_t>;
using stretches = std::vector<byte_stretch>;

// The first 256 bytes of a sample count as its head. Sample 0 therefore leaves bytes 256 to 999
// and sample 2 bytes 256 to 599, while the 100 bytes of sample 1 lie wholly in the head and give
// no stretch.
TEST(SampleInsides, EachSamplePastItsHeadAsTheRecordsSay) {
    tools::vor_source source;
    source.patterns.assign(1, tools::empty_source_pattern());
    for (const auto& [slot, length] : {std::pair<std::size_t, std::size_t>{0, 1000}, {1, 100}, {2, 600}}) {
        source.instruments[slot].sample.assign(length, static_cast<std::uint8_t>(slot + 1));
    }
    message_log ignored;
    const bytes vop = convert_bytes(tools::build_vor(source), "SONG.VOR", ignored).vop;
    ASSERT_FALSE(vop.empty());
    // Reads the low byte of the table's paragraph, which is enough because the table lies close
    // behind the header. Offsets come from the undamaged vop, so they stay right whatever a row
    // does to its copy.
    const auto record_at = [&](std::size_t slot) { return 16u * testing::u16_at(vop, 16u * vop[34] + 2 * slot); };
    const auto sample_at = [&](std::size_t slot) { return 16u * testing::u16_at(vop, record_at(slot) + 14); };
    const std::size_t a = sample_at(0), c = sample_at(2);
    const auto set_record_u16 = [&](std::size_t slot, std::size_t field, std::uint16_t value) {
        return [=](bytes& f) { store_u16(std::span(f).subspan(record_at(slot) + field), value); };
    };
    // insides has no value when the records can't be read in full. The sample placed over another
    // starts at a + 16, so its inside, a + 272 to a + 616, disappears into the stretch of sample
    // 0.
    const struct {
        const char* name;
        std::function<void(bytes&)> change;
        std::optional<stretches> insides;
    } table[] = {
        {"as written", [](bytes&) {}, stretches{{a + 256, a + 1000}, {c + 256, c + 600}}},
        {"a sample running past the end", set_record_u16(2, 16, 60000),
         stretches{{a + 256, a + 1000}, {c + 256, vop.size()}}},
        {"a sample placed over another", set_record_u16(2, 14, static_cast<std::uint16_t>(a / 16 + 1)),
         stretches{{a + 256, a + 1000}}},
        {"a sample placed past the end", set_record_u16(2, 14, 0xFFFF), stretches{{a + 256, a + 1000}}},
        {"a sample that is not one", [&](bytes& f) { f[record_at(0)] = 0; }, stretches{{c + 256, c + 600}}},
        {"no instrument counted", [](bytes& f) { f[50] = f[51] = 0; }, std::nullopt},
        {"the records cut short", [&](bytes& f) { f.resize(record_at(2) + 40); }, std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        bytes f = vop;
        row.change(f);
        // The size passed is that of the changed copy, so stretches are clipped to the file as the
        // row left it.
        EXPECT_EQ(sample_insides(f, f.size()), row.insides);
    }
}

}  // namespace
}  // namespace vor2vop
