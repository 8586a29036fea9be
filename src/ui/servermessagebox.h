#ifndef VX_UI_SERVERMESSAGEBOX_H
#define VX_UI_SERVERMESSAGEBOX_H

// Non-modal boxes that collect messages as rows of a list (see customdialogs.h).

#include <wx/dialog.h>
#include <wx/icon.h>

class wxBoxSizer;
class wxListCtrl;

class ServerMessageBox : public wxDialog
{
public:
    // The message becomes the first row unless it is empty.
    ServerMessageBox(const wxIcon& icon, wxWindow* parent, const wxString& message, const wxString& caption,
                     long style = wxOK, const wxPoint& pos = wxDefaultPosition);

    // Adds the message as the last row and widens the box to the widest row; an empty
    // message is ignored.
    virtual void AppendMessage(const wxString& message);

protected:
    wxListCtrl* m_messages = nullptr;
    wxBoxSizer* m_main_sizer = nullptr;
};

// Rows stamped with the local time, "HH:MM: ".
class ActNotifBox : public ServerMessageBox
{
public:
    ActNotifBox(const wxIcon& icon, wxWindow* parent, const wxString& message, const wxString& caption,
                long style = wxOK, const wxPoint& pos = wxDefaultPosition);

    void AppendMessage(const wxString& message) override;
};

// The channel mute list, one row per entry.
class MutelistWindow : public ServerMessageBox
{
public:
    MutelistWindow(const wxIcon& icon, wxWindow* parent, const wxString& message, const wxString& caption,
                   long style = wxOK, const wxPoint& pos = wxDefaultPosition);
};

#endif
