#ifndef VX_BENCH_REPLAYFOLDER_H
#define VX_BENCH_REPLAYFOLDER_H

// A demo folder of 5,000 replays of team games, as big as real ones, in the writable folder
// of the stand-in library, written by its header writer.

#include "support/corvane/replayfile.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <string>

namespace replayfolder {

constexpr int kReplays = 5000;

// A team game of eight players with bots and their teams and boxes, as big as real ones.
inline std::string TeamScript(int n)
{
    std::string script = "[GAME]\n{\n\tGameType=Veldt Wars 3.1;\n\tModHash=-12345;\n\tMapName=Korrigan Steppe;\n"
                         "\tMapHash=98765;\n\tNumPlayers=6;\n\tNumUsers=8;\n\t[modoptions]\n\t{\n"
                         "\t\tstartmetal=1000;\n\t}\n";
    for (int i = 0; i < 8; ++i) {
        const std::string number = std::to_string(i);
        if (i < 6)
            script += "\t[PLAYER" + number + "]\n\t{\n\t\tName=Player" + number + "_" + std::to_string(n) +
                      ";\n\t\tCountryCode=de;\n\t\tSpectator=0;\n\t\tTeam=" + number + ";\n\t\tRank=3;\n\t}\n";
        else
            script += "\t[AI" + number + "]\n\t{\n\t\tName=Bot" + number + ";\n\t\tShortName=Halberd;\n"
                      "\t\tVersion=0.6;\n\t\tHost=0;\n\t\tTeam=" + number + ";\n\t}\n";
        script += "\t[TEAM" + number + "]\n\t{\n\t\tTeamLeader=0;\n\t\tAllyTeam=" + std::to_string(i % 2) +
                  ";\n\t\tRGBColor=0.235 0.471 0.863;\n\t\tSide=Meridian;\n\t\tHandicap=0;\n"
                  "\t\tStartPosX=1100;\n\t\tStartPosY=9140;\n\t}\n";
    }
    script += "\t[ALLYTEAM0]\n\t{\n\t\tStartRectLeft=0;\n\t\tStartRectTop=0;\n\t\tStartRectRight=0.25;\n"
              "\t\tStartRectBottom=1;\n\t}\n\t[ALLYTEAM1]\n\t{\n\t\tStartRectLeft=0.75;\n\t\tStartRectTop=0;\n"
              "\t\tStartRectRight=1;\n\t\tStartRectBottom=1;\n\t}\n}\n";
    return script;
}

inline std::string ReplayFile(int n)
{
    standin::ReplayHeader header;
    header.engineVersion = "0.82.6";
    header.startTime = 1710274544 + n * 60;
    header.duration = 1800 + static_cast<uint32_t>(n % 900);
    // A recorded game after the script, which the reader never reads.
    return standin::MakeReplayFile(header, TeamScript(n), std::string(2048, '\x5a'));
}

// Writes them under <writable>/demos/; the stand-in lists them beside its install's own.
inline void Write(const std::string& writable)
{
    wxFileName::Mkdir(writable + "/demos", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (int n = 0; n < kReplays; ++n) {
        const wxString name = wxString::Format("%08d_000000_Korrigan_Steppe_0.82.6.trp", 20240312 - n);
        standin::WriteWholeFile(writable + "/demos/" + name.utf8_string(), ReplayFile(n));
    }
}

} // namespace replayfolder

#endif
