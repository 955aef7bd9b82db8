// consumer SOURCE.VOR OUTPUT.VOP: reads a VOR song, converts it in memory
// with the vor2vop library and writes the VOP file itself.
#include <cstdio>
#include <fstream>
#include <iterator>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: consumer SOURCE.VOR OUTPUT.VOP\n", stderr);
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

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(converted.vop.data()), static_cast<std::streamsize>(converted.vop.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "consumer: %s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
