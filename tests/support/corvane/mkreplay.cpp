// Build tool: turns a replay description (a start script with "// key: value" lines on
// top) into a replay file of the engine's demo format (see replayfile.h).
//
//   // starttime: N     seconds since 1970 (the header's start time)
//   // duration: N      game time in seconds
//   // engine: V        the engine version the replay was recorded with (default: the
//                       content's own)
//   // maphash: N       the map's checksum, for a map the content lacks
//   // modhash: N       the game's checksum, for a game the content lacks
//
// "@MAPHASH@" and "@MODHASH@" in the script become the checksums of its map and game
// in the content folder (or the ones given), so replays stay in step with the content.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "replayfile.h"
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

// The value of a "// key: value" line, when the line is one.
bool HeaderLine(const std::string& line, const std::string& key, std::string& value)
{
    const std::string prefix = "// " + key + ":";
    if (line.rfind(prefix, 0) != 0)
        return false;
    value = standin::Trim(line.substr(prefix.size()));
    return true;
}

} // namespace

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
    standin::ReplayHeader header;
    header.engineVersion = content->engineVersion;
    std::string mapHash, modHash;
    std::string script, line, value;
    bool top = true;
    while (std::getline(in, line)) {
        if (top) {
            if (HeaderLine(line, "starttime", value)) {
                header.startTime = std::atoll(value.c_str());
                continue;
            }
            if (HeaderLine(line, "duration", value)) {
                header.duration = static_cast<uint32_t>(std::atol(value.c_str()));
                continue;
            }
            if (HeaderLine(line, "engine", value)) {
                header.engineVersion = value;
                continue;
            }
            if (HeaderLine(line, "maphash", value)) {
                mapHash = value;
                continue;
            }
            if (HeaderLine(line, "modhash", value)) {
                modHash = value;
                continue;
            }
        }
        top = false;
        script += line + "\n";
    }
    const standin::Map* map = content->FindMap(ScriptValue(script, "MapName"));
    const int game = content->FindGame(ScriptValue(script, "GameType"));
    if (map)
        mapHash = std::to_string(static_cast<int32_t>(map->checksum));
    if (game >= 0)
        modHash = std::to_string(static_cast<int32_t>(content->games[game].checksum));
    if (mapHash.empty() || modHash.empty()) {
        std::cerr << "mkreplay: " << argv[2] << " names a map or game that the content lacks, without its hash\n";
        return 1;
    }
    Replace(script, "@MAPHASH@", mapHash);
    Replace(script, "@MODHASH@", modHash);

    int players = 0;
    for (size_t pos = 0; (pos = script.find("[PLAYER", pos)) != std::string::npos; ++pos)
        ++players;
    header.players = static_cast<uint32_t>(players);
    header.wallClock = header.duration + header.duration / 40;
    uint32_t id = 2166136261u;
    for (unsigned char c : script)
        id = (id ^ c) * 16777619u;
    header.gameId = id;

    // A short stand-in for the recorded game stream: deterministic filler.
    std::string stream(256 + header.duration % 256, '\0');
    uint32_t x = id;
    for (char& c : stream) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    if (!standin::WriteWholeFile(argv[3], standin::MakeReplayFile(header, script, stream))) {
        std::cerr << "mkreplay: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
