#ifndef VX_BATTLEROOM_BATTLEROOMMMOPTIONSTAB_H
#define VX_BATTLEROOM_BATTLEROOMMMOPTIONSTAB_H

// The "Options" page of a battle (map and game options, option presets). For now an
// empty page that takes the calls made of it and notes each in the trace.

#include "core/loglevel.h"
#include "ui/auimanagercontainer.h"

#include <wx/scrolwin.h>

template <class T>
class BattleroomMMOptionsTab : public wxScrolledWindow
{
public:
    BattleroomMMOptionsTab(T& battle, wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxTAB_TRAVERSAL)
        : wxScrolledWindow(parent, id, pos, size, style), m_battle(battle)
    {
        RegisterPane(this, "battleroommmoptionstab");
    }
    ~BattleroomMMOptionsTab() override { DetachPane(this); }

    T& GetBattle() { return m_battle; }

    // The stored presets changed.
    void UpdatePresetList() { VX_LOG_VERBOSE("%s ( %s )", "BattleroomMMOptionsTab::UpdatePresetList", wxString()); }
    // One option changed; the key is its group number, "_" and its name.
    void UpdateOptionControl(wxString key)
    {
        VX_LOG_VERBOSE("%s ( %s )", "BattleroomMMOptionsTab::UpdateOptionControl", key);
    }

private:
    T& m_battle;
};

#endif
