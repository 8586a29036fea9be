#ifndef VX_CHAT_MAINCHATTAB_H
#define VX_CHAT_MAINCHATTAB_H

// The main window's chat page: a notebook of the chat panels of channels, private
// conversations and the server, with the 12x12 tab icons the panels raise on news and
// the page lowers again when selected.

#include <wx/imaglist.h>
#include <wx/scrolwin.h>

class Channel;
class ChatPanel;
class Server;
class Ui;
class User;
class wxAuiNotebook;
class wxAuiNotebookEvent;

class MainChatTab : public wxScrolledWindow
{
public:
    static constexpr wxWindowID kNotebookId = 5999;

    MainChatTab(wxWindow* parent, Ui& ui);

    ChatPanel* GetActiveChatPanel();
    // The page's panel, the name compared in lower case; null when there is none.
    ChatPanel* GetChannelChatPanel(const wxString& channel);
    ChatPanel* GetUserChatPanel(const wxString& nick);
    // A page of that exact title and kind is selected and bound again; otherwise a new
    // page goes before the last one.
    ChatPanel* AddChatPanel(Server& server, const wxString& name);
    // A new private page stays in the background while a middle page is selected.
    ChatPanel* AddChatPanel(User& user);
    ChatPanel* AddChatPanel(Channel& channel);
    // Deletes the page without leaving its channel; false for null or a panel of no page.
    bool RemoveChatPanel(ChatPanel* panel);

    // A private page of that nick is bound again when he comes online / let go when he leaves.
    void OnUserConnected(User& user);
    void OnUserDisconnected(User& user);
    // After a login: the open channel pages are joined again, private pages bound to
    // users who are online.
    void RejoinChannels();
    // Redraws the nick lists' rows after a change of the user groups.
    void UpdateNicklistHighlights();
    // Every 47th tick of the controller: the nick lists marked for sorting are sorted.
    // Does not repaint.
    void Update() override;

    // The picture with its template colours replaced by the colour and two darker shades.
    static wxImage TintTabIcon(const wxBitmap& picture, const wxColour& colour);

    wxAuiNotebook& GetNotebook() { return *m_chat_tabs; }
    wxImageList& GetImageList() { return m_imagelist; }

    void OnTabsChanged(wxAuiNotebookEvent& event);
    void OnTabClose(wxAuiNotebookEvent& event);

private:
    // The chat panel of the page, or null.
    ChatPanel* PanelAt(size_t page) const;
    // The first page of that kind whose title equals the name in lower case.
    ChatPanel* FindPanel(int kind, const wxString& name) const;
    // The page of exactly that title and kind, selected and with its icon lowered.
    ChatPanel* ReusePanel(int kind, const wxString& name);
    // Puts the new page before the last one, selected.
    void InsertPanel(ChatPanel* panel, const wxString& title, int icon);
    // A raised tab icon goes back to the plain one of its kind.
    void LowerIcon(size_t page);

    Ui& m_ui;
    wxImageList m_imagelist;
    wxAuiNotebook* m_chat_tabs;

    wxDECLARE_EVENT_TABLE();
};

#endif
