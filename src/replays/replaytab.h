#ifndef VX_REPLAYS_REPLAYTAB_H
#define VX_REPLAYS_REPLAYTAB_H

// The main window's replays page. The replay list and its views are not built yet, so
// the page is empty.

#include <wx/panel.h>

class Ui;

class ReplayTab : public wxPanel
{
public:
    ReplayTab(wxWindow* parent, Ui& ui);

    // Reads the replay list from disk again.
    void ReloadList();

private:
    Ui& m_ui;
};

#endif
