#ifndef VX_CHAT_CHANNELCHOOSERPANEL_H
#define VX_CHAT_CHANNELCHOOSERPANEL_H

// The channel chooser's content: a hint, the list of the server's channels, a search box
// that narrows the list while the user types, and a counter of the rows shown.

#include <wx/scrolwin.h>

class ChannelListctrl;
class wxBoxSizer;
class wxStaticText;
class wxTextCtrl;

class ChannelChooserPanel : public wxScrolledWindow
{
public:
    ChannelChooserPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL,
                        const wxString& name = "dialogBox");

    // Before a new list is asked for: no rows, and an empty search.
    void ClearChannels();
    // One channel the server reported.
    void AddChannel(const wxString& name, int usercount, const wxString& topic);

    ChannelListctrl& GetList() { return *m_list; }

private:
    void OnSearch(wxCommandEvent& event);

    wxBoxSizer* m_sizer;
    ChannelListctrl* m_list;
    wxTextCtrl* m_search;
    wxStaticText* m_count;
};

#endif
