// consumer SOURCE.VOR OUTPUT.VOP [BACK.VOR]: reads a VOR song, converts it in
// memory with the vor2vop library and writes the VOP file itself; with
// BACK.VOR, also turns that VOP file back into a VOR song and writes it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include <vor2vop/vor2vop.hpp>

namespace {

// Prints what the conversion says the way the vor2vop program does.
class stdio_sink final : public vor2vop::message_sink {
public:
    bool deliver(const vor2vop::message& m) override {
        const std::string line = vor2vop::format_message("consumer", m);
        std::FILE* stream = m.kind == vor2vop::message_kind::progress ? stdout : stderr;
        return std::fputs(line.c_str(), stream) >= 0 && std::fflush(stream) == 0;
    }
};

bool write_file(const char* path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    std::fprintf(stderr, "consumer: %s: cannot write\n", path);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: consumer SOURCE.VOR OUTPUT.VOP [BACK.VOR]\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> source{std::istreambuf_iterator<char>(in), {}};
    if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "consumer: %s: cannot read\n", argv[1]);
        return 1;
    }

    stdio_sink sink;
    const vor2vop::bytes_conversion converted = vor2vop::convert_bytes(source, argv[1], sink);
    if (!converted.result.converted()) return 1;

    if (!write_file(argv[2], converted.vop)) return 1;
    if (argc == 3) return 0;

    // The way back, from the bytes just made.
    const vor2vop::vor_bytes_conversion back = vor2vop::vop_to_vor_bytes(converted.vop, argv[2], sink);
    if (!back.result.converted()) return 1;
    return write_file(argv[3], back.vor) ? 0 : 1;
}
