#ifndef VX_TESTS_SUPPORT_BATTLETEXT_H
#define VX_TESTS_SUPPORT_BATTLETEXT_H

// Everything a replay's reader puts into a battle, as one text: two battles read from one
// script by two readers compare equal exactly when the texts do, and a difference shows
// as the line it is in.

#include "model/offlinebattle.h"
#include "model/user.h"

#include <wx/string.h>

inline wxString BattleText(const OfflineBattle& battle)
{
    const BattleOptions& opts = battle.GetBattleOptions();
    wxString text;
    text << "mod " << battle.GetHostModName() << " " << battle.GetHostModHash() << "\n";
    text << "map " << battle.GetHostMapName() << " " << battle.GetHostMapHash() << "\n";
    text << "players " << opts.max_players << " spectators " << opts.spectators << "\n";
    for (int i = 0; i < battle.GetNumUsers(); ++i) {
        const User& user = battle.GetUser(i);
        const UserBattleStatus& s = user.GetBattleStatus();
        text << "user " << user.GetNick() << " country " << user.GetCountry() << " cpu " << user.GetCpu()
             << " rank " << user.GetStatus().rank << " team " << s.team << " ally " << s.ally << " colour "
             << (s.colour.IsOk() ? s.colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString("unset")) << " handicap "
             << s.handicap << " side " << s.side << " spectator " << s.spectator << " pos " << s.pos.x << ","
             << s.pos.y << " owner " << s.owner << " ai " << s.ai_library << " " << s.ai_version << "\n";
    }
    for (const auto& [ally, rect] : battle.GetStartRects())
        text << "box " << ally << " " << rect.exists << " " << rect.ally << " " << rect.left << " " << rect.top
             << " " << rect.right << " " << rect.bottom << "\n";
    return text;
}

#endif
