#ifndef VX_CHAT_MAINCHATTAB_H
#define VX_CHAT_MAINCHATTAB_H

// The main window's chat page: a notebook of the chat panels of channels, private
// conversations and the server. The chat panels themselves are not built yet, so the
// notebook stays empty and every panel lookup finds none.

#include <wx/panel.h>

class Channel;
class Server;
class ChatPanel;
class Ui;
class User;
class wxAuiNotebook;

class MainChatTab : public wxPanel
{
public:
    MainChatTab(wxWindow* parent, Ui& ui);

    ChatPanel* GetActiveChatPanel();
    // The channel page's panel, the name compared in lower case; null when there is none.
    ChatPanel* GetChannelChatPanel(const wxString& channel);
    // The user's private panel, or the channel's, re-used or opened as the selected page.
    ChatPanel* AddChatPanel(User& user);
    ChatPanel* AddChatPanel(Channel& channel);
    // The server's page, re-used (bound to the server) or opened as the selected page.
    ChatPanel* AddChatPanel(Server& server, const wxString& name);

    // A private page of that nick is bound again when he comes online / let go when he leaves.
    void OnUserConnected(User& user);
    void OnUserDisconnected(User& user);
    // After a login: the open channel pages are joined again.
    void RejoinChannels();
    // Every 47th tick of the controller.
    void Update();

    wxAuiNotebook& GetNotebook() { return *m_chat_tabs; }

private:
    Ui& m_ui;
    wxAuiNotebook* m_chat_tabs;
};

#endif
