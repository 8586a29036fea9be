#ifndef VX_BATTLEROOM_BATTLEROOMMMOPTIONSTAB_H
#define VX_BATTLEROOM_BATTLEROOMMMOPTIONSTAB_H

// The options page of a battle, with its presets. A least form for now: an empty page
// that answers its owners' calls with a trace line.

#include "ui/auimanagercontainer.h"

#include <wx/log.h>
#include <wx/scrolwin.h>

template <class BattleType>
class BattleroomMMOptionsTab : public wxScrolledWindow
{
public:
    BattleroomMMOptionsTab(BattleType& battle, wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxTAB_TRAVERSAL)
        : wxScrolledWindow(parent, id, pos, size, style | wxHSCROLL), m_battle(battle)
    {
        RegisterPane(this, "battleroommmoptionstab");
    }
    ~BattleroomMMOptionsTab() override { DetachPane(this); }

    void RebuildGroup(int group) { wxLogVerbose("RebuildGroup ( %d )", group); }
    void RefreshPresetChoice() { wxLogVerbose("RefreshPresetChoice (  )"); }

    BattleType& GetBattle() { return m_battle; }

private:
    BattleType& m_battle;
};

#endif
