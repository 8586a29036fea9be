#ifndef VX_BATTLEROOM_BATTLEOPTIONSTAB_H
#define VX_BATTLEROOM_BATTLEOPTIONSTAB_H

// The "Unit Restrictions" page of the joined or hosted battle, and of the single-player
// battle. For now an empty page that takes its owners' calls and notes each in the trace.

#include <wx/scrolwin.h>

class IBattle;
class Ui;

class BattleOptionsTab : public wxScrolledWindow
{
public:
    BattleOptionsTab(wxWindow* parent, Ui& ui, IBattle& battle);
    ~BattleOptionsTab() override;

    IBattle& GetBattle() { return m_battle; }

    // One option changed; the key is its group number, "_" and its name.
    void UpdateBattleOption(const wxString& key);
    // The lists are built again from the game's units and the battle's restrictions.
    void ReloadRestrictions();

private:
    Ui& m_ui;
    IBattle& m_battle;
};

#endif
