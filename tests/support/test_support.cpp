#include "test_support.hpp"

#include "reader/load_song.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace vor2vop::testing {

namespace fs = std::filesystem;

scratch_dir::scratch_dir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("vor2vop-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder");
}

scratch_dir::~scratch_dir() {
    std::error_code ignored;
    // Restore permissions that a test may have taken away, so removal works.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

std::vector<std::string> scratch_dir::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::unique_ptr<song> fresh_song() {
    auto s = std::make_unique<song>();
    s->scratch = alloc_paragraphs(scratch_bytes);
    return s;
}

loaded_source load_source(const std::vector<std::uint8_t>& bytes) {
    scratch_dir dir;
    const std::string path = dir.file("SONG.VOR");
    write_file(path, bytes);
    loaded_source loaded;
    loaded.s = fresh_song();
    loaded.result = load_song(*loaded.s, path, loaded.console);
    return loaded;
}

run_result run_program(program_entry entry, const std::string& program, std::vector<std::string> args) {
    recording_console console(program);
    args.insert(args.begin(), program);
    const int status = entry(args, console);
    return {status, console.out, console.err};
}

std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return u16_at(bytes, offset) | (static_cast<std::uint32_t>(u16_at(bytes, offset + 2)) << 16);
}

}  // namespace vor2vop::testing
