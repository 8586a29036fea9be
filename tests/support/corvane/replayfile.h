// The engine's replay file as the stand-in tools and the tests write it: one definition
// of the header for mkreplay, the tests' fixtures, the benchmarks and the fuzz seeds.
//
// Header, little-endian: 0 magic "tarnel demofile\0", 16 version, 20 header size
// (= script offset), 24 engine version (16 bytes), 40 game id (16 bytes), 56 start
// time (64-bit seconds since 1970), 64 script size, 68 demo stream size, 72 game
// time in seconds, 76 wall-clock time, 80 player count; then the script and a stream.
#ifndef VX_STANDIN_REPLAYFILE_H
#define VX_STANDIN_REPLAYFILE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace standin {

constexpr uint32_t kReplayHeaderSize = 112;

struct ReplayHeader {
    std::string engineVersion;
    int64_t startTime = 0;
    uint32_t duration = 0;
    uint32_t wallClock = 0;
    uint32_t players = 0;
    uint32_t gameId = 0;
    // What the header says of the script; unset: right after the header, its real length.
    // Tests set them to describe broken files.
    std::optional<int32_t> scriptOffset;
    std::optional<int32_t> scriptLength;
};

inline void PutLE32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Header, script and stream as one file's bytes.
inline std::string MakeReplayFile(const ReplayHeader& h, const std::string& script, const std::string& stream)
{
    std::string file(kReplayHeaderSize, '\0');
    std::memcpy(&file[0], "tarnel demofile", 15);
    PutLE32(file, 16, 5);
    PutLE32(file, 20, static_cast<uint32_t>(h.scriptOffset.value_or(static_cast<int32_t>(kReplayHeaderSize))));
    std::memcpy(&file[24], h.engineVersion.data(), std::min<size_t>(h.engineVersion.size(), 15));
    for (int i = 0; i < 4; ++i)
        PutLE32(file, 40 + 4 * i, h.gameId * static_cast<uint32_t>(i + 1));
    const uint64_t start = static_cast<uint64_t>(h.startTime);
    PutLE32(file, 56, static_cast<uint32_t>(start));
    PutLE32(file, 60, static_cast<uint32_t>(start >> 32));
    PutLE32(file, 64, static_cast<uint32_t>(h.scriptLength.value_or(static_cast<int32_t>(script.size()))));
    PutLE32(file, 68, static_cast<uint32_t>(stream.size()));
    PutLE32(file, 72, h.duration);
    PutLE32(file, 76, h.wallClock);
    PutLE32(file, 80, h.players);
    return file + script + stream;
}

inline bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace standin

#endif
