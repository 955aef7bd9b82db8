// Memory running out anywhere in the real programs: each runs under an
// address-space limit (RLIMIT_AS) swept from the lowest at which the dynamic
// loader manages to start it up to beyond the one at which the run succeeds,
// so that the limit falls inside every allocation on the way: start-up, the
// messages, a whole conversion of the largest song, each of vopdump's views.
// Every child must end with status 0 or with the out-of-memory status and a
// line saying so, never by a signal, and an existing output stays untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "largest_song.hpp"
#include "programs/vopdump/run_vopdump.hpp"
#include "test_support.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"
#include "vor_builder.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VOR2VOP_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOR2VOP_TEST_UNDER_ASAN 1
#endif
#endif

namespace vor2vop {
namespace {

using testing::program_result;
using testing::program_start;
#if defined(_WIN32)
using testing::rlim_t;
#endif
using testing::read_file;
using testing::scratch_dir;
using testing::started_program;
using testing::write_file;

constexpr rlim_t kib = 1024;
// Two pages: the heap grows by at least 128 KiB at a time and larger blocks
// are mappings of their own, so every allocation that takes address space
// is hit many times over.
constexpr rlim_t step = 8 * kib;
// How far beyond the first success the sweep goes on.
constexpr rlim_t margin = 128 * kib;
constexpr rlim_t ceiling = 256 * 1024 * kib;
constexpr std::size_t side_by_side = 8;

const std::vector<std::uint8_t> old_output = {'o', 'l', 'd', ' ', 'V', 'O', 'P'};

// The dynamic loader's status when it cannot map a library or set up the
// first thread; neither program ever ends with it.
bool loader_failed(const program_result& r) { return r.end.exited && r.end.exit_code == 127; }

program_result run_limited(program_start start, rlim_t limit) {
    start.address_space_limit = limit;
    return testing::run_to_end(start, 30);
}

// The lowest limit at which the dynamic loader gets the program going, as
// measured here: below it the kernel cannot even start the program (it ends
// by a signal) or the loader fails with status 127 before any of it runs.
rlim_t lowest_loading_limit(const program_start& start) {
    rlim_t failing = 0;
    rlim_t passing = 0;
    for (rlim_t limit = 256 * kib; limit < ceiling; limit += 128 * kib) {
        const program_result r = run_limited(start, limit);
        if (loader_failed(r)) {
            failing = limit;
        } else if (!r.end.exited && failing == 0) {
            continue;  // the program's image itself did not fit
        } else {
            passing = limit;
            break;
        }
    }
    if (failing == 0) return passing;
    while (passing - failing > 4 * kib) {
        const rlim_t middle = (failing + passing) / 2 / (4 * kib) * (4 * kib);
        (loader_failed(run_limited(start, middle)) ? failing : passing) = middle;
    }
    return passing;
}

struct sweep_case {
    std::string name;
    std::string program;
    std::vector<std::string> args;  // after the program
    int out_of_memory_status;
    bool writes_output;  // converts LARGE into LARGE.VOP in its folder
};

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "Windows has no address-space limit (RLIMIT_AS) to start a program under";
#endif
#if defined(VOR2VOP_TEST_UNDER_ASAN)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow memory, so no "
                        "address-space limit leaves an instrumented program room to start";
#endif
        source_ = tools::build_vor(tools::largest_song());
        auto s = testing::fresh_song();
        testing::recording_console console;
        write_file(reference_.file("LARGE.VOR"), source_);
        ASSERT_EQ(load_song(*s, *testing::fresh_workspace(), input::file(reference_.file("LARGE.VOR")), console),
                  load_outcome::loaded);
        ASSERT_TRUE(testing::save_to_file(*s, reference_.file("LARGE.VOP"), console));
        expected_ = read_file(reference_.file("LARGE.VOP"));
        for (auto& folder : folders_) {
            folder = std::make_unique<scratch_dir>();
            write_file(folder->file("LARGE.VOR"), source_);
            write_file(folder->file("LARGE.VOP"), old_output);
        }
    }

    // Sweeps one case; the limits it ran, for the record.
    void sweep(const sweep_case& c) {
        program_start start;
        start.args = {c.program};
        start.args.insert(start.args.end(), c.args.begin(), c.args.end());
        start.stdout_fd = -1;  // the views print more than a pipe holds
        // vopdump reads the reference folder's files; vor2vop gets a folder each.
        start.folder = reference_.path().string();
        const rlim_t lowest = lowest_loading_limit(start);
        ASSERT_GT(lowest, 0u) << c.name;
        rlim_t first_success = 0;
        std::size_t children = 0;
        for (rlim_t base = lowest; first_success == 0 || base <= first_success + margin; base += step * side_by_side) {
            ASSERT_LT(base, ceiling) << c.name << ": never succeeded";
            std::vector<std::unique_ptr<started_program>> running;
            for (std::size_t i = 0; i < side_by_side; ++i) {
                program_start one = start;
                if (c.writes_output) one.folder = folders_[i]->path().string();
                one.address_space_limit = base + i * step;
                running.push_back(std::make_unique<started_program>(one));
            }
            for (std::size_t i = 0; i < side_by_side; ++i) {
                const rlim_t limit = base + i * step;
                const program_result r = running[i]->wait(30);
                ++children;
                const std::string at = c.name + " at " + std::to_string(limit / kib) + " KiB";
                ASSERT_FALSE(r.end.timed_out) << at;
                ASSERT_TRUE(r.end.exited) << at << ": ended by signal " << r.end.signal << "; " << r.err;
                if (r.end.exit_code == 0) {
                    if (first_success == 0 || limit < first_success) first_success = limit;
                } else {
                    EXPECT_EQ(r.end.exit_code, c.out_of_memory_status) << at << ": " << r.err;
                    const std::size_t last_line = r.err.rfind('\n', r.err.size() - 2);
                    EXPECT_NE(r.err.find("out of memory", last_line == std::string::npos ? 0 : last_line),
                              std::string::npos)
                        << at << ": " << r.err;
                }
                if (!c.writes_output) continue;
                const scratch_dir& folder = *folders_[i];
                EXPECT_EQ(folder.listing(), (std::vector<std::string>{"LARGE.VOP", "LARGE.VOR"})) << at;
                const std::vector<std::uint8_t> now = read_file(folder.file("LARGE.VOP"));
                EXPECT_TRUE(now == (r.end.exit_code == 0 ? expected_ : old_output)) << at;
                write_file(folder.file("LARGE.VOP"), old_output);
            }
            if (HasFailure()) return;
        }
        RecordProperty(c.name, std::to_string(children) + " children from " + std::to_string(lowest / kib) +
                                   " KiB; first success at " + std::to_string(first_success / kib) + " KiB");
    }

    scratch_dir reference_;
    std::unique_ptr<scratch_dir> folders_[side_by_side];
    std::vector<std::uint8_t> source_;
    std::vector<std::uint8_t> expected_;
};

TEST_F(OutOfMemory, EveryLimitEndsWithTheOutputOrTheOutOfMemoryLineAndNeverASignal) {
    const std::string vor2vop = testing::program_path();
    const std::string vopdump = testing::vopdump_path();
    const sweep_case cases[] = {
        {"vor2vop --version", vor2vop, {"--version"}, 1, false},
        {"vor2vop LARGE", vor2vop, {"LARGE"}, 1, true},
        {"vopdump --help", vopdump, {"--help"}, exit_code(exit_status::trouble), false},
        {"vopdump LARGE.VOP", vopdump, {"LARGE.VOP"}, exit_code(exit_status::trouble), false},
        {"vopdump --pattern 63", vopdump, {"--pattern", "63", "LARGE.VOP"}, exit_code(exit_status::trouble), false},
        {"vopdump --patterns", vopdump, {"--patterns", "LARGE.VOP"}, exit_code(exit_status::trouble), false},
        {"vopdump --compare", vopdump, {"--compare", "LARGE.VOR", "LARGE.VOP"}, exit_code(exit_status::trouble), false},
    };
    for (const sweep_case& c : cases) {
        sweep(c);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace vor2vop
