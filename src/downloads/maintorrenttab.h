#ifndef VX_DOWNLOADS_MAINTORRENTTAB_H
#define VX_DOWNLOADS_MAINTORRENTTAB_H

// The main window's downloads page. The transfer list and its buttons are not built yet,
// so the page is empty.

#include <wx/panel.h>

class Ui;

class MainTorrentTab : public wxPanel
{
public:
    MainTorrentTab(wxWindow* parent, Ui& ui);

    // Buttons, status line, rates and rows, every 20th tick of the controller.
    void OnUpdate();

private:
    Ui& m_ui;
};

#endif
