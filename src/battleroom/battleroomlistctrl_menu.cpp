// The player list's context menu: team, ally, side, colour, bonus, spectator, kick and
// ring of the clicked player or bot, and his user groups. Every action goes to the
// battle, which forces, changes the own status or a bot directly, or suggests.
#include "battleroom/battleroomlistctrl.h"

#include "chat/usermenu.h"
#include "content/icorvane.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/numdlg.h>

namespace {

// wxLogVerbose prints only while verbose logging is switched on, so the handlers can report each
// call without filling the normal log.
void Trace(const char* name)
{
    wxLogVerbose("%s ( %s )", name, wxString());
}

// The menu's battle; null when the list shows none that is online.
Battle* OnlineBattle(IBattle* battle)
{
    // A dynamic_cast of a null pointer gives null, so one test of the result covers both a list
    // without a battle and a battle of another type.
    return dynamic_cast<Battle*>(battle);
}

}  // namespace

// Must run once per list: a second call would overwrite m_popup without deleting it and bind each
// handler again. The submenus belong to m_popup once appended, and the item pointers are kept so
// that PrepareMenu can set them for the clicked user.
void BattleroomListCtrl::CreatePlayerMenu()
{
    m_popup = new VX_GENERIC::UserMenu<BattleroomListCtrl>(this, wxEmptyString, 0);

    auto* teams = new wxMenu();
    auto* allies = new wxMenu();
    // Ids count from 0 but labels from 1: n = 0 gives id 6000 shown as "1", n = 15 gives 6015
    // shown as "16".
    for (int n = 0; n < 16; ++n) {
        teams->Append(ID_TEAM_FIRST + n, wxString::Format("%d", n + 1));
        allies->Append(ID_ALLY_FIRST + n, wxString::Format("%d", n + 1));
    }
    m_popup->AppendSubMenu(teams, _("Team"));
    m_popup->AppendSubMenu(allies, _("Ally"));
    // Both ends of a bound id range are included, so + 15 matches the 16 entries made above.
    // Change the loop and these bounds together.
    Bind(wxEVT_MENU, &BattleroomListCtrl::OnTeamSelect, this, ID_TEAM_FIRST, ID_TEAM_FIRST + 15);
    Bind(wxEVT_MENU, &BattleroomListCtrl::OnAllySelect, this, ID_ALLY_FIRST, ID_ALLY_FIRST + 15);

    // The sides of the game the battle had when the list was made.
    m_sides = new wxMenu();
    // Without a battle the submenu has no entries but is still attached below.
    if (m_battle != nullptr) {
        try {
            const wxArrayString sides = corvane().GetSideNames(m_battle->GetHostModName());
            for (size_t n = 0; n < sides.GetCount(); ++n) {
                // The id carries the index of the side: the third one gets 9002, and OnSideSelect
                // takes 9000 off again to get 2. Ids from 10000 on belong to other entries, which
                // leaves room for 1000 sides.
                const int id = ID_SIDE_FIRST + static_cast<int>(n);
                m_sides->Append(id, sides[n]);
                Bind(wxEVT_MENU, &BattleroomListCtrl::OnSideSelect, this, id);
            }
        } catch (...) {
            // A game whose sides cannot be had keeps the entries made so far.
        }
    }
    m_popup->AppendSubMenu(m_sides, _("Side"));

    m_popup->AppendSeparator();
    m_popup->Append(ID_COLOUR, _("Set color"));
    m_popup->AppendSeparator();
    m_handicap_item = m_popup->Append(ID_HANDICAP, _("Set Resource Bonus"));
    m_popup->AppendSeparator();
    m_spec_item = m_popup->AppendCheckItem(ID_SPEC, _("Spectator"));
    m_popup->AppendSeparator();
    m_kick_item = m_popup->Append(ID_KICK, _("Kick"));
    m_ring_item = m_popup->Append(ID_RING, _("Ring"));

    Bind(wxEVT_MENU, &BattleroomListCtrl::OnColourSelect, this, ID_COLOUR);
    Bind(wxEVT_MENU, &BattleroomListCtrl::OnHandicapSelect, this, ID_HANDICAP);
    Bind(wxEVT_MENU, &BattleroomListCtrl::OnSpecSelect, this, ID_SPEC);
    Bind(wxEVT_MENU, &BattleroomListCtrl::OnKickPlayer, this, ID_KICK);
    Bind(wxEVT_MENU, &BattleroomListCtrl::OnRingPlayer, this, ID_RING);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &BattleroomListCtrl::OnListRightClick, this, kListId);
}

// Deleting the menu also deletes its submenus and items, so m_sides and the item pointers are
// invalid afterwards. The null m_popup is what keeps PrepareMenu from touching them.
void BattleroomListCtrl::DestroyPlayerMenu()
{
    delete m_popup;
    m_popup = nullptr;
}

wxMenu* BattleroomListCtrl::GetPlayerMenu()
{
    return m_popup;
}

// Split from the right click handler so that the menu's state can be set without opening it.
bool BattleroomListCtrl::PrepareMenu(long row)
{
    if (m_readonly || m_popup == nullptr)
        return false;
    // A row without a user leaves before anything is changed, so the previous menu user stays set.
    User* user = GetRowUser(row);
    if (user == nullptr)
        return false;
    // Menu events carry only an id, so the handlers learn their target from this pointer. It has
    // to be set before the menu opens.
    m_menu_user = user;
    const bool bot = user->GetBattleStatus().IsBot();
    if (bot) {
        wxLogMessage("Bot");
        // One item serves all rows, so a tick left from a spectator opened earlier must be cleared
        // here.
        m_spec_item->Check(false);
        m_spec_item->Enable(false);
        m_ring_item->Enable(false);
        m_kick_item->Enable(true);
    } else {
        wxLogMessage("User");
        // Setting the tick from code raises no menu event, so this does not run OnSpecSelect.
        m_spec_item->Check(user->GetBattleStatus().spectator);
        m_spec_item->Enable(true);
        m_ring_item->Enable(true);
        bool me = false;
        // Without a ui nobody is recognised as the own user, and Kick stays enabled.
        if (m_ui != nullptr)
            me = m_ui->IsThisMe(*user);
        m_kick_item->Enable(!me);
    }
    wxLogMessage("Popup");
    m_popup->EnableItems(!bot, user->GetNick());
    return true;
}

void BattleroomListCtrl::OnListRightClick(wxListEvent& event)
{
    Trace("OnListRightClick");
    if (!PrepareMenu(event.GetIndex()))
        return;
    // Returns once the menu is dismissed.
    PopupMenu(m_popup);
    wxLogMessage("Done");
}

// Takes the base off the id to get the team counted from 0: the entry shown as "4" has id 6003 and
// passes 3.
void BattleroomListCtrl::OnTeamSelect(wxCommandEvent& event)
{
    Trace("OnTeamSelect");
    if (Battle* battle = OnlineBattle(m_battle); battle != nullptr && m_menu_user != nullptr)
        battle->ForceTeam(*m_menu_user, event.GetId() - ID_TEAM_FIRST);
}

void BattleroomListCtrl::OnAllySelect(wxCommandEvent& event)
{
    Trace("OnAllySelect");
    if (Battle* battle = OnlineBattle(m_battle); battle != nullptr && m_menu_user != nullptr)
        battle->ForceAlly(*m_menu_user, event.GetId() - ID_ALLY_FIRST);
}

void BattleroomListCtrl::OnSideSelect(wxCommandEvent& event)
{
    Trace("OnSideSelect");
    if (Battle* battle = OnlineBattle(m_battle); battle != nullptr && m_menu_user != nullptr)
        battle->ForceSide(*m_menu_user, event.GetId() - ID_SIDE_FIRST);
}

void BattleroomListCtrl::OnColourSelect(wxCommandEvent& /*event*/)
{
    Trace("OnColourSelect");
    // Tested before the dialog too, so that no chooser opens when there is nothing to colour.
    if (OnlineBattle(m_battle) == nullptr || m_menu_user == nullptr)
        return;
    const wxColour colour =
        GetColourFromUser(this, m_menu_user->GetBattleStatus().colour, _("Choose color"), "Default");
    // The user may have left while the chooser was open.
    Battle* battle = OnlineBattle(m_battle);
    if (colour.IsOk() && battle != nullptr && m_menu_user != nullptr)
        battle->ForceColour(*m_menu_user, colour);
}

void BattleroomListCtrl::OnHandicapSelect(wxCommandEvent& /*event*/)
{
    Trace("OnHandicapSelect");
    if (OnlineBattle(m_battle) == nullptr || m_menu_user == nullptr)
        return;
    // mw() is asked for only once the main window exists; otherwise the dialog gets no parent.
    wxWindow* parent = ui().IsMainWindowCreated() ? &ui().mw() : nullptr;
    // Cancelling returns -1, which lies outside 0 to 100 and so cannot be mistaken for an entered
    // value; 0 is a valid bonus and is passed on.
    const long value = wxGetNumberFromUser(_("Please enter a value between 0 and 100"), _("Set Resource Bonus"),
                                           wxEmptyString, m_menu_user->GetBattleStatus().handicap, 0, 100, parent);
    // Fetched again, since the battle or the menu user may have changed while the dialog was open.
    Battle* battle = OnlineBattle(m_battle);
    if (value == -1 || battle == nullptr || m_menu_user == nullptr)
        return;
    battle->SetHandicap(*m_menu_user, static_cast<int>(value));
}

// For a current spectator the entry opens ticked, so choosing it unticks it and passes false.
void BattleroomListCtrl::OnSpecSelect(wxCommandEvent& event)
{
    Trace("OnSpecSelect");
    // A check entry is toggled before its event: the event carries the new tick.
    if (Battle* battle = OnlineBattle(m_battle); battle != nullptr && m_menu_user != nullptr)
        battle->ForceSpectator(*m_menu_user, event.IsChecked());
}

// Does not test for the own user; PrepareMenu disables the entry in that case.
void BattleroomListCtrl::OnKickPlayer(wxCommandEvent& /*event*/)
{
    Trace("OnKickPlayer");
    if (Battle* battle = OnlineBattle(m_battle); battle != nullptr && m_menu_user != nullptr)
        battle->KickPlayer(*m_menu_user);
}

void BattleroomListCtrl::OnRingPlayer(wxCommandEvent& /*event*/)
{
    Trace("OnRingPlayer");
    if (Battle* battle = OnlineBattle(m_battle); battle != nullptr && m_menu_user != nullptr)
        battle->GetServer().Ring(m_menu_user->GetNick());
}

void BattleroomListCtrl::OnUserMenuCreateGroup(wxCommandEvent& /*event*/)
{
    Trace("OnUserMenuCreateGroup");
    // The ui is needed both for the question and for showing the settings afterwards.
    if (m_menu_user == nullptr || m_ui == nullptr)
        return;
    wxString name;
    if (!m_ui->AskText(_("Enter name"),
                       _("Please enter the name for the new group.\nAfter clicking ok you will be taken to adjust its "
                         "settings."),
                       name, wxOK | wxCANCEL | wxCENTRE))
        return;
    // A group needs a name, and the user may have left while the question was open.
    if (name.empty() || m_menu_user == nullptr)
        return;
    // The group is made first, so that it exists when the nick is filed under it.
    useractions().AddGroup(name);
    useractions().AddUserToGroup(name, m_menu_user->GetNick());
    m_ui->mw().ShowConfigure(4);
}

void BattleroomListCtrl::OnUserMenuAddToGroup(wxCommandEvent& event)
{
    Trace("OnUserMenuAddToGroup");
    if (m_menu_user == nullptr || m_popup == nullptr)
        return;
    // The event id becomes an offset from the first group id, and the menu translates that into
    // the group's name. That lookup is why m_popup must exist here.
    const wxString group =
        m_popup->GetGroupByEvtID(static_cast<unsigned int>(event.GetId() - VX_GENERIC::kUserMenuFirstGroupId));
    if (!group.empty())
        useractions().AddUserToGroup(group, m_menu_user->GetNick());
}

// Passes the nick alone; no group has to be looked up, so m_popup is not needed.
void BattleroomListCtrl::OnUserMenuDeleteFromGroup(wxCommandEvent& /*event*/)
{
    Trace("OnUserMenuDeleteFromGroup");
    if (m_menu_user != nullptr)
        useractions().RemoveUser(m_menu_user->GetNick());
}
