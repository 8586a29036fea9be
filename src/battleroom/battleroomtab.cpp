#include "battleroom/battleroomtab.h"

#include "chat/chatpanel.h"
#include "core/checks.h"
#include "model/battle.h"
#include "model/user.h"
#include "ui/auimanagercontainer.h"

#include <wx/sizer.h>

BattleRoomTab::BattleRoomTab(wxWindow* parent, Ui& ui, Battle& battle)
    : wxPanel(parent, wxID_ANY), m_ui(ui), m_battle(battle)
{
    RegisterPane(this, "battleroomtab");
    m_chat = new ChatPanel(this, m_ui, m_battle);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_chat, 1, wxEXPAND);
    SetSizer(sizer);
}

BattleRoomTab::~BattleRoomTab()
{
    DetachPane(this);
}

ChatPanel& BattleRoomTab::GetChatPanel()
{
    ASSERT_EXCEPTION(m_chat != nullptr, "m_chat = 0");
    return *m_chat;
}

void BattleRoomTab::OnUserJoined(User& user)
{
    if (!user.GetBattleStatus().IsBot())
        m_chat->Joined(user);
}

void BattleRoomTab::OnUserLeft(User& user)
{
    if (!user.GetBattleStatus().IsBot())
        m_chat->Parted(user, wxEmptyString);
}

void BattleRoomTab::UpdateUser(User& /*user*/)
{
}

void BattleRoomTab::UpdateBattleInfo()
{
}
