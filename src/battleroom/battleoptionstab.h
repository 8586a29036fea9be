#ifndef VX_BATTLEROOM_BATTLEOPTIONSTAB_H
#define VX_BATTLEROOM_BATTLEOPTIONSTAB_H

// The unit-restrictions page of a battle. A least form for now: an empty page that
// answers its owners' calls with a trace line.

#include <wx/panel.h>

class IBattle;
class Ui;

class BattleOptionsTab : public wxPanel
{
public:
    BattleOptionsTab(wxWindow* parent, Ui& ui, IBattle& battle);
    ~BattleOptionsTab() override;

    void UpdateBattleOption(const wxString& key);
    void ReloadRestrictions();

private:
    Ui& m_ui;
    IBattle& m_battle;
};

#endif
