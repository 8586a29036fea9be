/*
 * Shows a battle's players as report rows and finds a row again by its user's address, which is
 * only compared after the row is built.
 */
#include "replays/replayplayerlist.h"

#include <wx/log.h>

#include "core/checks.h"
#include "model/ibattle.h"
#include "model/user.h"

ReplayPlayerList::ReplayPlayerList(wxWindow* parent)
    : wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL | wxSUNKEN_BORDER)
{
    AppendColumn(_("Nickname"), wxLIST_FORMAT_LEFT, 140);
    AppendColumn(_("Team"), wxLIST_FORMAT_LEFT, 50);
    AppendColumn(_("Ally"), wxLIST_FORMAT_LEFT, 50);
    AppendColumn(_("Role"), wxLIST_FORMAT_LEFT, 80);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &ReplayPlayerList::OnDeselected, this);
}

IBattle& ReplayPlayerList::GetBattle()
{
    ASSERT_EXCEPTION(m_battle != nullptr, "m_battle == 0");
    return *m_battle;
}

void ReplayPlayerList::AddUser(User& user)
{
    const long row = InsertItem(GetItemCount(), user.GetNick());
    // Leaving before the push keeps m_users free of entries without a row.
    if (row < 0)
        return;
    wxLogMessage("BattleroomListCtrl::AddUser index=%ld name=%s", row, user.GetNick());
    m_users.push_back(&user);
    // The index, unlike the row, survives deletions: with three users added and the second
    // removed, the third sits at row 1 and still holds 2.
    SetItemData(row, static_cast<long>(m_users.size() - 1));
    const UserBattleStatus& status = user.GetBattleStatus();
    // Teams and allies count from 0 but show from 1.
    SetItem(row, 1, wxString::Format("%d", status.team + 1));
    SetItem(row, 2, wxString::Format("%d", status.ally + 1));
    // Bot is tested first, so a spectating bot reads "Bot".
    SetItem(row, 3, status.IsBot() ? _("Bot") : status.spectator ? _("Spectator") : _("Player"));
}

void ReplayPlayerList::RemoveUser(User& user)
{
    for (long row = 0; row < GetItemCount(); ++row) {
        if (m_users[static_cast<size_t>(GetItemData(row))] == &user) {
            DeleteItem(row);
            return;
        }
    }
    wxLogError("GetUserIndex didn't find the user in this battle.");
}
