#ifndef VX_OPTIONS_MAINOPTIONSTAB_H
#define VX_OPTIONS_MAINOPTIONSTAB_H

// The main window's options page: a notebook that will hold the engine, chat, lobby,
// download and group pages. Those pages are not built yet, so the notebook stays empty.

#include <wx/panel.h>

class Ui;
class wxAuiNotebook;

class MainOptionsTab : public wxPanel
{
public:
    MainOptionsTab(wxWindow* parent, Ui& ui);

    // Selects that page of the options notebook; an index past the last page selects page 0.
    void SetSelection(int page);

    wxAuiNotebook& GetNotebook() { return *m_tabs; }

private:
    Ui& m_ui;
    wxAuiNotebook* m_tabs;
};

#endif
