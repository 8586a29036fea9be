#ifndef VX_MAPVIEW_BATTLEMAPTAB_H
#define VX_MAPVIEW_BATTLEMAPTAB_H

// The "Map" page of the joined or hosted battle. For now an empty page that takes the
// multiplayer page's calls and notes each in the trace.

#include <wx/panel.h>

class Battle;
class Ui;
class User;

class BattleMapTab : public wxPanel
{
public:
    BattleMapTab(wxWindow* parent, Ui& ui, Battle& battle);
    ~BattleMapTab() override;

    Battle& GetBattle() { return m_battle; }

    // The battle's information changed.
    void Update() override;
    // One option changed; the key is its group number, "_" and its name.
    void UpdateOption(const wxString& key);
    void UpdateUser(User& user);
    void OnCorvaneReloaded();

private:
    Ui& m_ui;
    Battle& m_battle;
};

#endif
