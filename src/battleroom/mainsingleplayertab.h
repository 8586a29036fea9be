#ifndef VX_BATTLEROOM_MAINSINGLEPLAYERTAB_H
#define VX_BATTLEROOM_MAINSINGLEPLAYERTAB_H

// The main window's single-player page: a notebook that will hold the game, options and
// restrictions pages of a game against bots. Those pages are not built yet, so the
// notebook stays empty.

#include <wx/panel.h>

class Ui;
class wxAuiNotebook;

class MainSinglePlayerTab : public wxPanel
{
public:
    MainSinglePlayerTab(wxWindow* parent, Ui& ui);

    // The map and game lists and the minimap are read again.
    void OnCorvaneReloaded();
    void ReloadPresetList();

    wxAuiNotebook& GetNotebook() { return *m_tabs; }

private:
    Ui& m_ui;
    wxAuiNotebook* m_tabs;
};

#endif
