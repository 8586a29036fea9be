/*
 * Builds replay files for the tests and puts them where the content library finds them: a script
 * is wrapped into bytes with a header and stream, then written to the writable demo folder, which
 * is removed again between tests.
 */
#include "replays/replaytest.h"

#include "ui/lobby/lobbytest.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

std::string SimpleScript(const std::string& map, const std::string& game)
{
    return "[GAME]\n{\n\tGameType=" + game + ";\n\tModHash=77;\n\tMapName=" + map +
           ";\n\tMapHash=-5;\n\tNumPlayers=2;\n"
           "\t[PLAYER0]\n\t{\n\t\tName=Kettlewick;\n\t\tCountryCode=nl;\n\t\tTeam=0;\n\t}\n"
           "\t[PLAYER1]\n\t{\n\t\tName=Ardentia;\n\t\tCountryCode=fi;\n\t\tTeam=1;\n\t}\n}\n";
}

std::string ReplayBytes(const standin::ReplayHeader& header, const std::string& script)
{
    // The length 10 is given because the fourth byte is zero; without it the stream would end
    // after three bytes.
    return standin::MakeReplayFile(header, script, std::string("\xff\xfe\x01\x00stream", 10));
}

wxString WritableDemos()
{
    return EngineDataFolder() + "/demos/";
}

wxString WriteDemo(const wxString& name, const std::string& bytes)
{
    // ClearWritableDemos() removes the folder itself, so each write makes sure that it exists.
    wxFileName::Mkdir(WritableDemos(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(standin::WriteWholeFile((WritableDemos() + name).utf8_string(), bytes));
    return "demos/" + name;
}

void ClearWritableDemos()
{
    wxFileName::Rmdir(WritableDemos(), wxPATH_RMDIR_RECURSIVE);
}
