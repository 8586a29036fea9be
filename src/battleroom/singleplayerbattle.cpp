#include "battleroom/singleplayerbattle.h"

#include "core/settings.h"

#include <wx/intl.h>

SinglePlayerBattle::SinglePlayerBattle(Ui& ui, MainSinglePlayerTab* msptab)
    : m_ui(ui), m_msptab(msptab), m_me(_("Player"))
{
    OnUserAdded(m_me);
    m_me.GetBattleStatus().colour = settings().GetMyLastColour();
    // Start positions are chosen in the lobby.
    GetOptionsWrapper().SetValue("startpostype", wxString::Format("%d", 3), EngineOptions);
}

SinglePlayerBattle::~SinglePlayerBattle() = default;
