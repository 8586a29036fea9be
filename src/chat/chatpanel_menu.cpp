// The chat panel's context menus and their actions.
#include "chat/chatpanel.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "chat/usermenu.h"

void ChatPanel::CreatePopup()
{
    if (m_popup_menu != nullptr)
        return;
    wxLogVerbose("CreatePopup (  )");
    m_popup_menu = new wxMenu();
    m_append_item = m_popup_menu->AppendCheckItem(CHAT_MENU_DISABLE_APPEND,
                                                  _("Disable text appending (workaround for autoscroll)"));
    m_append_item->Check(m_disable_append);
    m_popup_menu->Append(wxID_COPY, _("Copy"));
    m_popup_menu->Append(CHAT_MENU_CH_CLEAR, _("Clear"));
}

void ChatPanel::OnMouseDown(wxMouseEvent& event)
{
    wxLogVerbose("OnMouseDown (  )");
    CreatePopup();
    if (m_popup_menu == nullptr) {
        event.Skip();
        return;
    }
    PopupMenu(m_popup_menu, ScreenToClient(m_chatlog_text->ClientToScreen(event.GetPosition())));
}

void ChatPanel::OnOptionsButton(wxCommandEvent&)
{
    CreatePopup();
    if (m_options_button != nullptr && m_popup_menu != nullptr)
        PopupMenu(m_popup_menu);
}

VX_GENERIC::UserMenu<ChatPanel>* ChatPanel::CreateNickListMenu()
{
    return new VX_GENERIC::UserMenu<ChatPanel>(this, wxEmptyString, 0);
}

void ChatPanel::OnChannelMenuDisplayJoinLeave(wxCommandEvent&) {}
void ChatPanel::OnChannelAutoJoin(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuInfo(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuTopic(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuMessage(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuLock(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuUnlock(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuRegister(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuUnregister(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuSpamOn(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuSpamOff(wxCommandEvent&) {}
void ChatPanel::OnChannelMenuSpamIsOn(wxCommandEvent&) {}

void ChatPanel::OnServerMenuDisconnect(wxCommandEvent&) {}
void ChatPanel::OnServerMenuReconnect(wxCommandEvent&) {}
void ChatPanel::OnServerMenuRemove(wxCommandEvent&) {}
void ChatPanel::OnServerMenuChangePassword(wxCommandEvent&) {}
void ChatPanel::OnServerMenuSetAccess(wxCommandEvent&) {}
void ChatPanel::OnServerMenuBroadcast(wxCommandEvent&) {}

void ChatPanel::OnUserMenuOpenChat(wxCommandEvent&) {}
void ChatPanel::OnUserMenuJoinSame(wxCommandEvent&) {}
void ChatPanel::OnUserMenuSlap(wxCommandEvent&) {}
void ChatPanel::OnUserMenuMute(wxCommandEvent&) {}
void ChatPanel::OnUserMenuUnmute(wxCommandEvent&) {}
void ChatPanel::OnUserMenuKick(wxCommandEvent&) {}
void ChatPanel::OnUserMenuOp(wxCommandEvent&) {}
void ChatPanel::OnUserMenuDeop(wxCommandEvent&) {}

void ChatPanel::OnUserMenuModeratorIngame(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorCurrentIP(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorKick(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorBan(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorUnban(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorMute(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorMute5(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorMute10(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorMute30(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorMute120(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorMute1440(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorUnmute(wxCommandEvent&) {}
void ChatPanel::OnUserMenuModeratorRing(wxCommandEvent&) {}

void ChatPanel::OnUserMenuCreateGroup(wxCommandEvent&) {}
void ChatPanel::OnUserMenuDeleteFromGroup(wxCommandEvent&) {}
void ChatPanel::OnUserMenuAddToGroup(wxCommandEvent&) {}
