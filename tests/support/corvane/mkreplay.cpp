// Build tool: turns a replay description (a start script with "// starttime: N" and
// "// duration: N" lines on top) into a replay file of the engine's demo format.
// "@MAPHASH@" and "@MODHASH@" in the script become the checksums of its map and game
// in the content folder, so replays stay in step with the content.
//
// Header, little-endian: 0 magic "tarnel demofile\0", 16 version, 20 header size
// (= script offset), 24 engine version (16 bytes), 40 game id (16 bytes), 56 start
// time (64-bit seconds since 1970), 64 script size, 68 demo stream size, 72 game
// time in seconds, 76 wall-clock time, 80 player count; then the script and a stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "standin.h"

namespace {

std::string ScriptValue(const std::string& script, const std::string& key)
{
    const size_t at = script.find(key + "=");
    if (at == std::string::npos)
        return std::string();
    const size_t begin = at + key.size() + 1;
    return script.substr(begin, script.find(';', begin) - begin);
}

void Replace(std::string& text, const std::string& what, const std::string& with)
{
    for (size_t at; (at = text.find(what)) != std::string::npos;)
        text.replace(at, what.size(), with);
}

void Put32(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: mkreplay <content folder> <description> <replay>\n";
        return 2;
    }
    const auto content = standin::LoadContent(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "mkreplay: cannot read " << argv[2] << "\n";
        return 1;
    }
    long long start = 0;
    long duration = 0;
    std::string script, line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header && line.rfind("// starttime:", 0) == 0) {
            start = std::atoll(line.c_str() + 13);
            continue;
        }
        if (header && line.rfind("// duration:", 0) == 0) {
            duration = std::atol(line.c_str() + 12);
            continue;
        }
        header = false;
        script += line + "\n";
    }
    const standin::Map* map = content->FindMap(ScriptValue(script, "MapName"));
    const int game = content->FindGame(ScriptValue(script, "GameType"));
    if (!map || game < 0) {
        std::cerr << "mkreplay: " << argv[2] << " names a map or game that the content lacks\n";
        return 1;
    }
    Replace(script, "@MAPHASH@", std::to_string(static_cast<int32_t>(map->checksum)));
    Replace(script, "@MODHASH@", std::to_string(static_cast<int32_t>(content->games[game].checksum)));

    int players = 0;
    for (size_t pos = 0; (pos = script.find("[PLAYER", pos)) != std::string::npos; ++pos)
        ++players;

    const uint32_t headerSize = 112;
    std::string file(headerSize, '\0');
    std::memcpy(&file[0], "tarnel demofile", 15);
    Put32(file, 16, 5);
    Put32(file, 20, headerSize);
    std::strncpy(&file[24], content->engineVersion.c_str(), 15);
    uint32_t id = 2166136261u;
    for (unsigned char c : script)
        id = (id ^ c) * 16777619u;
    for (int i = 0; i < 4; ++i)
        Put32(file, 40 + 4 * i, id * (i + 1));
    Put32(file, 56, static_cast<uint32_t>(start));
    Put32(file, 60, static_cast<uint32_t>(static_cast<unsigned long long>(start) >> 32));
    Put32(file, 64, static_cast<uint32_t>(script.size()));

    // A short stand-in for the recorded game stream: deterministic filler.
    std::string stream(256 + duration % 256, '\0');
    uint32_t x = id;
    for (char& c : stream) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    Put32(file, 68, static_cast<uint32_t>(stream.size()));
    Put32(file, 72, static_cast<uint32_t>(duration));
    Put32(file, 76, static_cast<uint32_t>(duration + duration / 40));
    Put32(file, 80, static_cast<uint32_t>(players));

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << file << script << stream;
    if (!out) {
        std::cerr << "mkreplay: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
