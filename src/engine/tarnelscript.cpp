// The start script: one battle written as the TDF text the engine starts a game from.
#include "engine/tarnel.h"

#include "core/checks.h"
#include "core/conversion.h"
#include "engine/tdfwriter.h"
#include "model/ibattle.h"
#include "model/user.h"

#include <wx/log.h>

#include <map>
#include <set>

namespace {

// Texts of other players (nicks, bot and AI names, country codes, option values, map,
// game and unit names) are written into the script; any of these characters would end
// the entry or open and close sections there, adding entries the engine obeys.
wxString Safe(wxString text)
{
    for (wxString::iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == ';' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == '[' || c == ']')
            *it = '_';
    }
    return text;
}

// The engine loads an AI library by this name: it must stay inside the engine's folders.
void CheckAiLibrary(const User& bot)
{
    const wxString library = bot.GetBattleStatus().ai_library;
    bool safe = !library.StartsWith("/") && !library.StartsWith("\\");
    wxString rest = library;
    rest.Replace("\\", "/");
    for (const wxString& part : wxSplit(rest, '/', '\0'))
        if (part == "..")
            safe = false;
    ASSERT_EXCEPTION(safe, wxString::Format("AI library \"%s\" of the bot %s refused", library, bot.GetNick()));
}

// The colour part of "RGBColor": 0..255 as a fraction, in the stream's default form.
wxString ColourPart(unsigned char value)
{
    return ValueToString<double>(value / 255.0);
}

// A start box edge, 0..200 across the map, as a fraction with three decimals and a
// decimal point whatever the locale.
wxString RectPart(int value)
{
    return wxString::FromCDouble(value / 200.0, 3);
}

} // namespace

wxString Tarnel::WriteScriptTxt(IBattle& battle)
{
    wxLogMessage("0 WriteScriptTxt called ");

    wxString script;
    TDFWriter tdf(script);
    tdf.EnterSection("GAME");

    const bool host = battle.IsFounderMe();
    if (host) {
        tdf.Append("HostIP", "localhost");
        tdf.Append("HostPort", battle.GetNatType() == 1 ? battle.GetMyInternalUdpSourcePort() : battle.GetHostPort());
    } else {
        tdf.Append("HostIP", Safe(battle.GetHostIp()));
        tdf.Append("HostPort", battle.GetHostPort());
        if (battle.GetNatType() == 1)
            tdf.Append("SourcePort", battle.GetMyInternalUdpSourcePort());
    }
    tdf.Append("IsHost", host);
    const wxString my_name = battle.IsRelayHosted() && host ? battle.GetFounder().GetNick() : battle.GetMe().GetNick();
    tdf.Append("MyPlayerName", Safe(my_name));

    if (!host) {
        tdf.LeaveSection();
        return script;
    }

    tdf.LeaveSection();
    return script;
}
