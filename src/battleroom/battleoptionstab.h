#ifndef VX_BATTLEROOM_BATTLEOPTIONSTAB_H
#define VX_BATTLEROOM_BATTLEOPTIONSTAB_H

// The "Unit Restrictions" page of the joined or hosted battle. For now an empty page that
// takes the multiplayer page's calls and notes each in the trace.

#include <wx/scrolwin.h>

class Battle;
class Ui;

class BattleOptionsTab : public wxScrolledWindow
{
public:
    BattleOptionsTab(wxWindow* parent, Ui& ui, Battle& battle);
    ~BattleOptionsTab() override;

    Battle& GetBattle() { return m_battle; }

    // One option changed; the key is its group number, "_" and its name.
    void UpdateBattleOption(const wxString& key);

private:
    Ui& m_ui;
    Battle& m_battle;
};

#endif
