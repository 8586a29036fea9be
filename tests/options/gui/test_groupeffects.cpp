// What the groups page's edits do at once in the rest of the lobby.
#include "ui/lobby/lobbychat.h"

#include "battlelist/battlelistctrl.h"
#include "battlelist/battlelisttab.h"
#include "battlelist/mainjoinbattletab.h"
#include "chat/chatpanel.h"
#include "chat/nicklistctrl.h"
#include "model/ibattle.h"
#include "net/server.h"
#include "options/groupoptionspanel.h"
#include "options/mainoptionstab.h"
#include "options/useractions.h"
#include "support/eventloop.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

#include <optional>

namespace {

class GroupEffectsTest : public LobbyChatTest
{
protected:
    void TearDown() override
    {
        for (const wxString& group : useractions().GetGroupNames())
            useractions().DeleteGroup(group);
        LobbyChatTest::TearDown();
    }

    // The options' own groups page, showing the group.
    static GroupOptionsPanel& PageShowing(const wxString& group)
    {
        GroupOptionsPanel& page = ui().mw().GetOptionsTab().GetGroupOptionsPanel();
        auto* list = dynamic_cast<wxListBox*>(page.FindWindow(GroupOptionsPanel::ID_GROUP_LIST));
        list->SetStringSelection(group);
        wxCommandEvent event(wxEVT_LISTBOX, GroupOptionsPanel::ID_GROUP_LIST);
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
        return page;
    }

    static void Tick(GroupOptionsPanel& page, int id)
    {
        auto* box = dynamic_cast<wxCheckBox*>(page.FindWindow(id));
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(1);
        box->ProcessWindowEvent(event);
    }
};

// The background a virtual list gives the row, or none when the row is not highlighted.
template <class List>
std::optional<wxColour> RowBackground(const List& list, long row)
{
    wxListItemAttr* attr = list.OnGetItemAttr(row);
    if (attr == nullptr || !attr->HasBackgroundColour())
        return std::nullopt;
    return attr->GetBackgroundColour();
}

long NickRow(const NickListCtrl& list, const wxString& nick)
{
    for (long row = 0; row < list.GetUserCount(); ++row)
        if (list.GetUserAt(row) != nullptr && list.GetUserAt(row)->GetNick() == nick)
            return row;
    return -1;
}

} // namespace

TEST_F(GroupEffectsTest, IgnoringAGroupsChatDropsItsChannelLinesAtOnce)
{
    ChatPanel& channel = JoinedChannel("main");
    useractions().AddGroup("muted");
    useractions().AddUserToGroup("muted", "bob");
    GroupOptionsPanel& page = PageShowing("muted");
    EXPECT_EQ(page.GetCurrentGroup(), "muted");

    m_lobby.SendLine("SAID main bob before");
    ASSERT_TRUE(PumpUntil([&] { return ShowsLine(channel, " <bob> before"); }));
    Tick(page, GroupOptionsPanel::ID_IGNORE_CHAT);
    m_lobby.SendLine("SAID main bob after");
    m_lobby.SendLine("SAID main alice marker");
    ASSERT_TRUE(PumpUntil([&] { return ShowsLine(channel, " <alice> marker"); }));
    EXPECT_FALSE(ShowsLine(channel, " <bob> after"));
}

TEST_F(GroupEffectsTest, HighlightingAGroupColoursItsUsersRowsInTheNickListAndTheBattleList)
{
    ChatPanel& channel = JoinedChannel("main");
    m_lobby.SendLine("BATTLEOPENED 7 0 0 bob 10.0.0.1 8452 8 0 0 1592635559 Nowhere Flats\tby bob\tVeldt Wars 3.1");
    BattleListCtrl& battles = ui().mw().GetJoinTab().GetBattleListTab().GetListCtrl();
    ASSERT_TRUE(PumpUntil([&] { return battles.GetBattleCount() == 1; }));
    const NickListCtrl& nicks = *channel.GetNickList();
    const long bob = NickRow(nicks, "bob");
    const long alice = NickRow(nicks, "alice");
    ASSERT_GE(bob, 0);
    ASSERT_GE(alice, 0);

    useractions().AddGroup("allies");
    useractions().AddUserToGroup("allies", "bob");
    useractions().SetGroupColor("allies", wxColour(40, 160, 90));
    EXPECT_EQ(RowBackground(nicks, bob), std::nullopt);
    EXPECT_EQ(RowBackground(battles, 0), std::nullopt);

    GroupOptionsPanel& page = PageShowing("allies");
    Tick(page, GroupOptionsPanel::ID_HIGHLIGHT);
    EXPECT_EQ(RowBackground(nicks, bob), wxColour(40, 160, 90));
    EXPECT_EQ(RowBackground(nicks, alice), std::nullopt);
    EXPECT_EQ(RowBackground(battles, 0), wxColour(40, 160, 90));

    // A new colour shows in both at once; a member taken out loses it.
    useractions().SetGroupColor("allies", wxColour(200, 30, 30));
    EXPECT_EQ(RowBackground(nicks, bob), wxColour(200, 30, 30));
    EXPECT_EQ(RowBackground(battles, 0), wxColour(200, 30, 30));
    useractions().RemoveUser("bob");
    EXPECT_EQ(RowBackground(nicks, bob), std::nullopt);
    EXPECT_EQ(RowBackground(battles, 0), std::nullopt);
}
