#include "chat/mainchattab.h"

#include <wx/aui/auibook.h>
#include <wx/image.h>

#include "chat/chatpanel.h"
#include "core/settings.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"
#include "ui/ui.h"

namespace {

constexpr int kTabIconSize = 12;

// Our own 12x12 tab pictures: '#' is ink, anything else transparent.
const char* const kServerGlyph[kTabIconSize] = {
    "            ", " ########## ", " #        # ", " # ## ##  # ", " #        # ", " ########## ",
    " #        # ", " # ## ##  # ", " #        # ", " ########## ", "    ####    ", "  ########  ",
};
const char* const kChannelGlyph[kTabIconSize] = {
    "            ", "   #   #    ", "   #   #    ", " ########## ", "  #   #     ", "  #   #     ",
    "  #   #     ", " ########## ", " #   #      ", " #   #      ", " #   #      ", "            ",
};
const char* const kPrivateGlyph[kTabIconSize] = {
    "    ####    ", "   ######   ", "   ######   ", "   ######   ", "    ####    ", "            ",
    "  ########  ", " ########## ", " ########## ", " ########## ", " ########## ", "            ",
};

wxBitmap Glyph(const char* const rows[kTabIconSize], const wxColour& ink)
{
    wxImage image(kTabIconSize, kTabIconSize);
    image.InitAlpha();
    for (int y = 0; y < kTabIconSize; ++y) {
        for (int x = 0; x < kTabIconSize; ++x) {
            image.SetRGB(x, y, ink.Red(), ink.Green(), ink.Blue());
            image.SetAlpha(x, y, rows[y][x] == '#' ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT);
        }
    }
    return wxBitmap(image);
}

// Indexes 0 (blank) to 10, as the chat panels raise them.
void FillTabImages(wxImageList& list)
{
    const wxColour plain(64, 64, 64);
    const wxColour joinpart = settings().GetChatColourJoinPart();
    const wxColour mine = settings().GetChatColourMine();
    const wxColour highlight = settings().GetChatColourHighlight();
    const wxColour error = settings().GetChatColourError();
    list.Add(Glyph(kPrivateGlyph, wxTransparentColour));
    list.Add(Glyph(kServerGlyph, plain));
    list.Add(Glyph(kChannelGlyph, plain));
    list.Add(Glyph(kPrivateGlyph, plain));
    list.Add(Glyph(kChannelGlyph, joinpart));
    list.Add(Glyph(kPrivateGlyph, joinpart));
    list.Add(Glyph(kChannelGlyph, mine));
    list.Add(Glyph(kPrivateGlyph, mine));
    list.Add(Glyph(kChannelGlyph, highlight));
    list.Add(Glyph(kPrivateGlyph, highlight));
    list.Add(Glyph(kServerGlyph, error));
}

int PlainIcon(const ChatPanel& panel)
{
    switch (panel.GetPanelType()) {
    case PanelKindServer: return ChatPanel::ICON_SERVER;
    case PanelKindPrivate: return ChatPanel::ICON_PRIVATE;
    default: return ChatPanel::ICON_CHANNEL;
    }
}

// The channel pages that are not joined again after a login.
const char* const kNotRejoined = "vossmere";

} // namespace

MainChatTab::MainChatTab(wxWindow* parent, Ui& ui)
    : wxPanel(parent, wxID_ANY), m_ui(ui), m_imagelist(kTabIconSize, kTabIconSize, true, 11)
{
    RegisterPane(this, "mainchattab");
    m_chat_tabs = AddPageNotebook(this, wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON);
    FillTabImages(m_imagelist);
    m_chat_tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &MainChatTab::OnTabsChanged, this);
    m_chat_tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &MainChatTab::OnTabClose, this);
}

ChatPanel* MainChatTab::PanelAt(size_t page) const
{
    return page < m_chat_tabs->GetPageCount() ? dynamic_cast<ChatPanel*>(m_chat_tabs->GetPage(page)) : nullptr;
}

ChatPanel* MainChatTab::PrivatePanel(const wxString& nick) const
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel != nullptr && panel->GetPanelType() == PanelKindPrivate && m_chat_tabs->GetPageText(i) == nick)
            return panel;
    }
    return nullptr;
}

void MainChatTab::UpdateNicklistHighlights()
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i)
        if (ChatPanel* panel = PanelAt(i))
            panel->UpdateNicklistHighlights();
}

ChatPanel* MainChatTab::GetActiveChatPanel()
{
    const int page = m_chat_tabs->GetSelection();
    return page == wxNOT_FOUND ? nullptr : PanelAt(static_cast<size_t>(page));
}

ChatPanel* MainChatTab::GetChannelChatPanel(const wxString& channel)
{
    const wxString wanted = channel.Lower();
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel != nullptr && panel->GetPanelType() == PanelKindChannel &&
            m_chat_tabs->GetPageText(i).Lower() == wanted)
            return panel;
    }
    return nullptr;
}

ChatPanel* MainChatTab::AddChatPanel(Server& server, const wxString& name)
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel != nullptr && panel->IsServerPanel()) {
            if (panel->GetServer() != &server)
                panel->SetServer(&server);
            m_chat_tabs->SetPageText(i, name);
            return panel;
        }
    }
    auto* panel = new ChatPanel(m_chat_tabs, m_ui, server, &m_imagelist);
    const size_t count = m_chat_tabs->GetPageCount();
    m_chat_tabs->InsertPage(count > 0 ? count - 1 : 0, panel, name, true,
                            m_imagelist.GetBitmap(ChatPanel::ICON_SERVER));
    return panel;
}

ChatPanel* MainChatTab::AddChatPanel(User& user)
{
    if (ChatPanel* panel = PrivatePanel(user.GetNick())) {
        if (panel->GetUser() != &user)
            panel->SetUser(&user);
        m_chat_tabs->SetSelection(static_cast<size_t>(m_chat_tabs->GetPageIndex(panel)));
        return panel;
    }
    auto* panel = new ChatPanel(m_chat_tabs, m_ui, user, &m_imagelist);
    m_chat_tabs->AddPage(panel, user.GetNick(), true, m_imagelist.GetBitmap(ChatPanel::ICON_PRIVATE));
    return panel;
}

ChatPanel* MainChatTab::AddChatPanel(Channel& channel)
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel != nullptr && panel->GetPanelType() == PanelKindChannel &&
            m_chat_tabs->GetPageText(i) == channel.GetName()) {
            // Also when the page shows the channel already but the channel no longer points
            // back (a join answered again): unbound, the page would outlive the channel.
            if (panel->GetChannel() != &channel || channel.uidata.panel != panel)
                panel->SetChannel(&channel);
            m_chat_tabs->SetSelection(i);
            panel->FocusInputBox();
            return panel;
        }
    }
    auto* panel = new ChatPanel(m_chat_tabs, m_ui, channel, &m_imagelist);
    m_chat_tabs->AddPage(panel, channel.GetName(), true, m_imagelist.GetBitmap(ChatPanel::ICON_CHANNEL));
    return panel;
}

void MainChatTab::OnUserConnected(User& user)
{
    ChatPanel* panel = PrivatePanel(user.GetNick());
    if (panel == nullptr)
        return;
    panel->SetUser(&user);
    panel->OnUserConnected();
}

void MainChatTab::OnUserDisconnected(User& user)
{
    ChatPanel* panel = PrivatePanel(user.GetNick());
    if (panel == nullptr)
        return;
    panel->OnUserDisconnected();
    panel->SetUser(nullptr);
}

void MainChatTab::RejoinChannels()
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel == nullptr)
            continue;
        const wxString name = m_chat_tabs->GetPageText(i);
        if (panel->GetPanelType() == PanelKindChannel) {
            if (name != kNotRejoined)
                m_ui.JoinChannel(name, wxEmptyString);
        } else if (panel->GetPanelType() == PanelKindPrivate && m_ui.IsConnected()) {
            Server& server = m_ui.GetServer();
            if (server.UserExists(name))
                panel->SetUser(&server.GetUser(name));
        }
    }
}

void MainChatTab::Update()
{
    for (size_t i = 0; i < m_chat_tabs->GetPageCount(); ++i) {
        ChatPanel* panel = PanelAt(i);
        if (panel != nullptr && panel->GetPanelType() == PanelKindChannel)
            panel->SortNickList();
    }
}

void MainChatTab::OnTabsChanged(wxAuiNotebookEvent& event)
{
    event.Skip();
    const int page = event.GetSelection();
    ChatPanel* panel = page == wxNOT_FOUND ? nullptr : PanelAt(static_cast<size_t>(page));
    if (panel == nullptr)
        return;
    const int plain = PlainIcon(*panel);
    if (panel->GetIconIndex() != plain) {
        panel->SetIconIndex(plain);
        m_chat_tabs->SetPageBitmap(static_cast<size_t>(page), m_imagelist.GetBitmap(plain));
    }
}

void MainChatTab::OnTabClose(wxAuiNotebookEvent& event)
{
    event.Skip();
    const int page = event.GetSelection();
    ChatPanel* panel = page == wxNOT_FOUND ? nullptr : PanelAt(static_cast<size_t>(page));
    if (panel != nullptr && panel->GetPanelType() == PanelKindChannel)
        panel->Part();
}
