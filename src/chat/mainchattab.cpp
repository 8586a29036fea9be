#include "chat/mainchattab.h"

#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

MainChatTab::MainChatTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
    RegisterPane(this, "mainchattab");
    m_chat_tabs = AddPageNotebook(this, wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON);
}

ChatPanel* MainChatTab::GetActiveChatPanel()
{
    return nullptr;
}

ChatPanel* MainChatTab::GetChannelChatPanel(const wxString& /*channel*/)
{
    return nullptr;
}

ChatPanel* MainChatTab::AddChatPanel(User& /*user*/)
{
    return nullptr;
}

ChatPanel* MainChatTab::AddChatPanel(Channel& /*channel*/)
{
    return nullptr;
}

ChatPanel* MainChatTab::AddChatPanel(Server& /*server*/, const wxString& /*name*/)
{
    return nullptr;
}

void MainChatTab::OnUserConnected(User& /*user*/)
{
}

void MainChatTab::OnUserDisconnected(User& /*user*/)
{
}

void MainChatTab::RejoinChannels()
{
}

void MainChatTab::Update()
{
}
