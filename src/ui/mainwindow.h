#ifndef VX_UI_MAINWINDOW_H
#define VX_UI_MAINWINDOW_H

// The main window, as far as the lower layers call it.

#include <wx/string.h>

class MainWindow
{
public:
    // Adds one entry to the channel-list dialog.
    void OnChannelList(const wxString& channel, const int& numusers, const wxString& topic);
};

#endif
