#ifndef VX_BATTLELIST_BATTLELISTTAB_H
#define VX_BATTLELIST_BATTLELISTTAB_H

// The multiplayer page's battle list. The list control, its filter and the join and host
// flows are not built yet: the page lists no battle.

#include <wx/panel.h>

class Ui;

class BattleListTab : public wxPanel
{
public:
    BattleListTab(wxWindow* parent, Ui& ui);

    // The connection was lost: every battle leaves the list.
    void RemoveAllBattles();

private:
    Ui& m_ui;
};

#endif
