// The start script: one battle written as the TDF text the engine starts a game from.
#include "engine/tarnel.h"

#include "content/icorvane.h"
#include "core/checks.h"
#include "core/conversion.h"
#include "engine/tdfwriter.h"
#include "model/ibattle.h"
#include "model/user.h"

#include <wx/log.h>

#include <cwchar>
#include <iomanip>
#include <locale>
#include <map>
#include <set>
#include <sstream>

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
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(3) << value / 200.0;
    return wxString::FromUTF8(out.str());
}

// One entry per option of the group, named by its key, in the wrapper's order.
void AppendOptions(TDFWriter& tdf, const OptionsWrapper& options, OptionGroupId group)
{
    for (const auto& option : options.GetKeyNameValueList(group))
        tdf.Append(Safe(option.first), Safe(option.second.second));
}

// Calls `visit` with the first user of each run of adjacent players (spectators skipped)
// that share the field: a team or alliance whose players are not adjacent gets one
// section per run.
template <class Visit>
void ForEachRun(IBattle& battle, int UserBattleStatus::*field, Visit visit)
{
    const User* last = nullptr;
    for (int i = 0; i < battle.GetNumUsers(); ++i) {
        const User& user = battle.GetUser(i);
        if (user.GetBattleStatus().spectator)
            continue;
        const bool same_run = last != nullptr && last->GetBattleStatus().*field == user.GetBattleStatus().*field;
        last = &user;
        if (!same_run)
            visit(user);
    }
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

    for (int i = 0; i < battle.GetNumUsers(); ++i)
        if (battle.GetUser(i).GetBattleStatus().IsBot())
            CheckAiLibrary(battle.GetUser(i));

    tdf.AppendLineBreak();
    tdf.Append("ModHash", Safe(battle.LoadMod().hash));
    tdf.Append("MapHash", Safe(battle.LoadMap().hash));
    tdf.Append("Mapname", Safe(battle.GetHostMapName()));
    tdf.Append("GameType", Safe(battle.GetHostModName()));

    OptionsWrapper& options = battle.GetOptionsWrapper();
    // The leading digits count; a text without them is type 0.
    const wxString startpos_text = options.GetValue("startpostype", EngineOptions);
    const long startpostype = std::wcstol(startpos_text.wc_str(), nullptr, 10);
    AppendOptions(tdf, options, EngineOptions);
    tdf.EnterSection("mapoptions");
    AppendOptions(tdf, options, MapOptions);
    tdf.LeaveSection();
    tdf.EnterSection("modoptions");
    AppendOptions(tdf, options, ModOptions);
    tdf.LeaveSection();

    const std::map<wxString, int> restrictions = battle.GetRestrictions();
    tdf.Append("NumRestrictions", static_cast<int>(restrictions.size()));
    tdf.EnterSection("RESTRICT");
    int restriction = 0;
    for (const auto& [unit, limit] : restrictions) {
        tdf.Append(wxString::Format("Unit%d", restriction), Safe(unit));
        tdf.Append(wxString::Format("Limit%d", restriction), limit);
        ++restriction;
    }
    tdf.LeaveSection();
    tdf.AppendLineBreak();

    const int num_users = battle.GetNumUsers();
    tdf.Append("NumPlayers", battle.GetNumPlayers());
    tdf.Append("NumUsers", num_users);
    tdf.AppendLineBreak();

    // Allies of those who play, renumbered from 0 in ascending order.
    std::set<int> allies;
    const User* first_player = nullptr;
    for (int i = 0; i < num_users; ++i) {
        const User& user = battle.GetUser(i);
        if (user.GetBattleStatus().spectator)
            continue;
        allies.insert(user.GetBattleStatus().ally);
        if (first_player == nullptr)
            first_player = &user;
    }
    std::map<int, int> ally_number;
    for (int ally : allies)
        ally_number.emplace(ally, static_cast<int>(ally_number.size()));

    // Players and AIs share one numbering: their positions in the battle.
    std::map<const User*, int> numbers;
    auto number_of = [&](const wxString& nick) {
        const auto found = numbers.find(&battle.GetUser(nick));
        return found == numbers.end() ? 0 : found->second;
    };
    for (int i = 0; i < num_users; ++i) {
        const User& user = battle.GetUser(i);
        const UserBattleStatus& status = user.GetBattleStatus();
        if (status.IsBot())
            continue;
        tdf.EnterSection(wxString::Format("PLAYER%d", i));
        tdf.Append("Name", Safe(user.GetNick()));
        tdf.Append("CountryCode", Safe(user.GetCountry().Lower()));
        tdf.Append("Spectator", status.spectator);
        tdf.Append("Rank", user.GetRank());
        if (!status.spectator)
            tdf.Append("Team", status.team);
        else if (first_player != nullptr)
            tdf.Append("Team", first_player->GetBattleStatus().team);
        tdf.LeaveSection();
        numbers[&user] = i;
    }
    const bool ai_sections = corvane().SupportsFeature(kCorvaneSkirmishAI);
    if (ai_sections) {
        for (int i = 0; i < num_users; ++i) {
            const User& bot = battle.GetUser(i);
            const UserBattleStatus& status = bot.GetBattleStatus();
            if (!status.IsBot())
                continue;
            tdf.EnterSection(wxString::Format("AI%d", i));
            tdf.Append("Name", Safe(bot.GetNick()));
            tdf.Append("ShortName", Safe(status.ai_library));
            tdf.Append("Version", Safe(status.ai_version));
            tdf.Append("Team", status.team);
            tdf.Append("Host", number_of(status.owner));
            tdf.LeaveSection();
            numbers[&bot] = i;
        }
    }
    tdf.AppendLineBreak();

    const wxArrayString sides = corvane().GetSideNames(battle.GetHostModName());
    ForEachRun(battle, &UserBattleStatus::team, [&](const User& user) {
        const UserBattleStatus& status = user.GetBattleStatus();
        tdf.EnterSection(wxString::Format("TEAM%d", status.team));
        if (status.IsBot()) {
            if (!ai_sections)
                tdf.Append("AIDLL", Safe(status.ai_library));
            tdf.Append("TeamLeader", number_of(status.owner));
        } else {
            tdf.Append("TeamLeader", numbers[&user]);
        }
        if (startpostype == 3) {
            tdf.Append("StartPosX", status.pos.x);
            tdf.Append("StartPosZ", status.pos.y);
        }
        tdf.Append("AllyTeam", ally_number[status.ally]);
        tdf.Append("RGBColor", ColourPart(status.colour.Red()) + " " + ColourPart(status.colour.Green()) + " " +
                                   ColourPart(status.colour.Blue()));
        if (static_cast<unsigned int>(status.side) < sides.GetCount())
            tdf.Append("Side", Safe(sides[status.side]));
        tdf.Append("Handicap", status.handicap);
        tdf.LeaveSection();
    });
    tdf.AppendLineBreak();

    ForEachRun(battle, &UserBattleStatus::ally, [&](const User& user) {
        const UserBattleStatus& status = user.GetBattleStatus();
        tdf.EnterSection(wxString::Format("ALLYTEAM%d", ally_number[status.ally]));
        tdf.Append("NumAllies", 0);
        if (startpostype == 2) {
            const BattleStartRect rect = battle.GetStartRect(static_cast<unsigned int>(status.ally));
            if (rect.IsOk()) {
                tdf.Append("StartRectLeft", RectPart(rect.left));
                tdf.Append("StartRectTop", RectPart(rect.top));
                tdf.Append("StartRectRight", RectPart(rect.right));
                tdf.Append("StartRectBottom", RectPart(rect.bottom));
            }
        }
        tdf.LeaveSection();
    });

    tdf.LeaveSection();
    return script;
}
