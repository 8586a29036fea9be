#ifndef VX_CHAT_MAINCHATTAB_H
#define VX_CHAT_MAINCHATTAB_H

// The main window's chat page: a notebook of the chat panels of channels, private
// conversations and the server, with the 12x12 tab images the panels raise on highlights.

#include <wx/imaglist.h>
#include <wx/panel.h>

class Channel;
class ChatPanel;
class Server;
class Ui;
class User;
class wxAuiNotebook;
class wxAuiNotebookEvent;

class MainChatTab : public wxPanel
{
public:
    MainChatTab(wxWindow* parent, Ui& ui);

    ChatPanel* GetActiveChatPanel();
    // The channel page's panel, the name compared in lower case; null when there is none.
    ChatPanel* GetChannelChatPanel(const wxString& channel);
    // The server page, re-used (and bound to the server) or made, before the last page,
    // selected.
    ChatPanel* AddChatPanel(Server& server, const wxString& name);
    // The user's private panel, or the channel's, re-used or opened as the selected page.
    ChatPanel* AddChatPanel(User& user);
    ChatPanel* AddChatPanel(Channel& channel);

    // A private page of that nick is bound again when he comes online / let go when he leaves.
    void OnUserConnected(User& user);
    void OnUserDisconnected(User& user);
    // After a login: the open channel pages are joined again, private pages bound to
    // users who are online.
    void RejoinChannels();
    // Every 47th tick of the controller.
    void Update();
    // The user groups changed: every page with a nick list draws its rows anew.
    void UpdateNicklistHighlights();

    wxAuiNotebook& GetNotebook() { return *m_chat_tabs; }
    wxImageList& GetImageList() { return m_imagelist; }

private:
    // The chat panel of the page, or null.
    ChatPanel* PanelAt(size_t page) const;
    // The private page of that nick, or null.
    ChatPanel* PrivatePanel(const wxString& nick) const;
    void OnTabsChanged(wxAuiNotebookEvent& event);
    void OnTabClose(wxAuiNotebookEvent& event);

    Ui& m_ui;
    wxImageList m_imagelist;
    wxAuiNotebook* m_chat_tabs;
};

#endif
