#ifndef VX_BATTLEROOM_MAINSINGLEPLAYERTAB_H
#define VX_BATTLEROOM_MAINSINGLEPLAYERTAB_H

// The main window's single-player page: a notebook with the game page, which owns the
// battle against bots, and the options and unit-restrictions pages over that battle. It
// relays what the battle, the controller and the main window report to the page that
// must react; each forward is guarded on its own and what fails there goes no further.

#include "battleroom/singleplayerbattle.h"

#include <wx/scrolwin.h>

class BattleOptionsTab;
class SinglePlayerTab;
class Ui;
class wxAuiNotebook;
class wxBoxSizer;
template <class BattleType>
class BattleroomMMOptionsTab;

class MainSinglePlayerTab : public wxScrolledWindow, public SinglePlayerBattleOwner
{
public:
    MainSinglePlayerTab(wxWindow* parent, Ui& ui);
    ~MainSinglePlayerTab() override;

    // Each raises assert_exception while its page does not exist.
    SinglePlayerTab& GetSinglePlayerTab();
    BattleOptionsTab& GetOptionsTab();
    BattleroomMMOptionsTab<SinglePlayerBattle>& GetMMOptionsTab();

    // A changed option tag: the game page, then the restrictions page.
    void UpdateTag(const wxString& tag) override;
    void UpdateMinimap() override;
    void ReloadRestrictions() override;
    void ReloadMapOptions() override;
    void ReloadModOptions() override;
    void ReloadPresetList();
    // The map and game lists and the minimap are read again.
    void OnCorvaneReloaded();

    wxAuiNotebook& GetNotebook() { return *m_tabs; }

private:
    template <class Page>
    void ForgetOnDestroy(Page* page, Page*& member);

    Ui& m_ui;
    wxAuiNotebook* m_tabs = nullptr;
    SinglePlayerTab* m_sp_tab = nullptr;
    BattleOptionsTab* m_opts_tab = nullptr;
    BattleroomMMOptionsTab<SinglePlayerBattle>* m_mm_opts_tab = nullptr;
};

#endif
