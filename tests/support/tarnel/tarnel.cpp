// The stand-in engine: started by the lobby like the real one, it records how it was
// started and exits. The last argument names its start script (or replay), which it
// copies byte for byte into the record.
//
// Environment:
//   TARNEL_STANDIN_RECORD     the record file (default: "tarnel-record.txt" in the working folder)
//   TARNEL_STANDIN_WAIT_MS    how long to run before exiting (default 0)
//   TARNEL_STANDIN_EXIT_CODE  the exit code (default 0)
//
// The record (see tarnelrecord.h, which reads it back):
//   workdir=<working folder>
//   program=<argv[0]>
//   argc=<number of arguments after argv[0]>
//   arg=<argument>                      one line per argument
//   file=<last argument>                absent when there is no argument
//   readable=<1|0>
//   bom=<1|0>                           the file began with a UTF-8 byte-order mark
//   size=<bytes>
//   <the file's bytes>
// It is written to a temporary name and renamed, so a reader never sees half of it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits.h>
#include <sstream>
#include <string>
#include <thread>

namespace {

long EnvNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    char cwd[PATH_MAX] = {};
    if (getcwd(cwd, sizeof cwd) == nullptr)
        cwd[0] = '\0';

    std::ostringstream record;
    record << "workdir=" << cwd << '\n';
    record << "program=" << (argc > 0 ? argv[0] : "") << '\n';
    record << "argc=" << (argc > 0 ? argc - 1 : 0) << '\n';
    for (int i = 1; i < argc; ++i)
        record << "arg=" << argv[i] << '\n';
    if (argc > 1) {
        std::ifstream in(argv[argc - 1], std::ios::binary);
        std::string bytes;
        if (in)
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        record << "file=" << argv[argc - 1] << '\n';
        record << "readable=" << (in ? 1 : 0) << '\n';
        record << "bom=" << (bom ? 1 : 0) << '\n';
        record << "size=" << bytes.size() << '\n';
        record << bytes;
    }

    const char* named = std::getenv("TARNEL_STANDIN_RECORD");
    const std::string path = named != nullptr && *named != '\0' ? named : "tarnel-record.txt";
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << record.str();
        if (!out.flush()) {
            std::fprintf(stderr, "tarnel: cannot write %s\n", part.c_str());
            return 2;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "tarnel: cannot write %s\n", path.c_str());
        return 2;
    }

    const long wait_ms = EnvNumber("TARNEL_STANDIN_WAIT_MS", 0);
    if (wait_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    return static_cast<int>(EnvNumber("TARNEL_STANDIN_EXIT_CODE", 0));
}
