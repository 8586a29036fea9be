// The nick list: its default order over the users' statuses, nicks and ranks, the cell
// tooltips, its upkeep of rows, and, in a channel of the real main window, group colours,
// the private chat of a double click, the user menu of a right click and the column
// widths and sort order it keeps.
#include "chat/nicklistctrl.h"

#include "chat/gui/chatwindowtest.h"
#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "core/settings.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "support/eventloop.h"
#include "support/keyslater.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/flags.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using NickListTest = ChatWindowTest;

// The caller owns the user. The tests declare their users before the FramedList that shows them,
// so the list is destroyed first and its rows don't outlive the users they were made from.
std::unique_ptr<User> MadeUser(const wxString& nick, bool bot, bool moderator, bool in_game, int rank = 0,
                               const wxString& country = "DE", bool away = false)
{
    auto user = std::make_unique<User>(nick);
    UserStatus status;
    status.bot = bot;
    status.moderator = moderator;
    status.in_game = in_game;
    status.away = away;
    status.rank = rank;
    user->SetStatus(status);
    user->SetCountry(country);
    return user;
}

// A list without menu, as the battle list shows a battle's players, in a frame of its own.
struct FramedList {
    FramedList() : frame(new wxFrame(nullptr, wxID_ANY, "nick list", wxDefaultPosition, wxSize(300, 400)))
    {
        // The list is a child of the frame and wxWidgets deletes it with the frame. The destructor
        // therefore destroys the frame alone, and list must not be used after that.
        list = new NickListCtrl(frame, true, nullptr, true, "NickListCtrl", true);
        frame->Show();
    }
    ~FramedList() { DestroyAndWait(frame); }
    // Reads the nicks from the top row down, so a comparison with the result checks the order of
    // the rows as well as their number.
    std::vector<wxString> Nicks() const
    {
        std::vector<wxString> nicks;
        for (long row = 0; row < list->GetUserCount(); ++row)
            nicks.push_back(list->GetUserAt(row)->GetNick());
        return nicks;
    }
    wxFrame* frame;
    NickListCtrl* list;
};

TEST_F(NickListTest, TheDefaultOrderPutsBotsAndModeratorsFirstAndNicksFromZ)
{
    std::vector<std::unique_ptr<User>> users;
    // In the expected order; the nicks alone would give the reverse.
    users.push_back(MadeUser("a_botmod", true, true, false));
    users.push_back(MadeUser("b_bot", true, false, false));
    users.push_back(MadeUser("c_bot_ingame", true, false, true));
    users.push_back(MadeUser("d_mod", false, true, false));
    users.push_back(MadeUser("e_mod_ingame", false, true, true));
    users.push_back(MadeUser("zed", false, false, false));
    users.push_back(MadeUser("kim", false, false, false, 5));
    users.push_back(MadeUser("Kim", false, false, false, 2));
    users.push_back(MadeUser("Amy", false, false, false));
    users.push_back(MadeUser("f_user_ingame", false, false, true));
    FramedList framed;
    // Adding from the back hands the list the exact opposite of the expected order, so a sort that
    // moved nothing could not pass.
    for (auto it = users.rbegin(); it != users.rend(); ++it)
        framed.list->AddUser(**it);
    framed.list->SortList(true);
    // Status decides first, and in each of the three kinds the one in game comes behind the one
    // who is not. Among the idle users nicks run from z to a without regard to case: zed, then kim
    // and Kim, then Amy. The two Kims tie, so rank decides and 5 comes before 2.
    EXPECT_EQ((std::vector<wxString>{"a_botmod", "b_bot", "c_bot_ingame", "d_mod", "e_mod_ingame", "zed", "kim", "Kim",
                                     "Amy", "f_user_ingame"}),
              framed.Nicks());
}

TEST_F(NickListTest, TheComparisonsScoreStatusesAndIgnoreCase)
{
    const auto amy = MadeUser("amy", false, false, false, 1, "de");
    const auto AMY = MadeUser("AMY", false, false, false, 3, "DE");
    const auto bot = MadeUser("bot", true, false, true);
    struct Case {
        const User* a;
        const User* b;
        // The columns count from 0: status, country, rank, nick. A number outside them compares as
        // equal.
        int column;
        // The direction turns the sign round: the same bot and user in column 0 give -1 for
        // direction -1 and 1 for direction 1.
        int direction;
        int result;
    };
    const Case cases[] = {
        {amy.get(), AMY.get(), 3, 1, 0},   // nicks differing in case tie
        {amy.get(), AMY.get(), 1, 1, 0},   // so do countries
        {amy.get(), AMY.get(), 2, 1, 1},   // the higher rank first
        {AMY.get(), amy.get(), 2, 1, -1},
        {bot.get(), amy.get(), 0, -1, -1}, // a bot in game (990) before a user (0)
        {bot.get(), amy.get(), 0, 1, 1},
        {amy.get(), AMY.get(), 7, 1, 0},   // no such column
    };
    for (const Case& c : cases) {
        // Only the sign of a comparison is fixed, so it is brought to -1, 0 or 1 before the check.
        // For the ranks 1 and 3 in direction 1 the result is positive: the first user belongs
        // behind the second.
        const int result = NickListCtrl::CompareUsers(c.a, c.b, c.column, c.direction);
        EXPECT_EQ(c.result, result < 0 ? -1 : (result > 0 ? 1 : 0))
            << c.a->GetNick() << " " << c.b->GetNick() << " column " << c.column;
    }
    // The capture has to exist before the first throw, because the checks read what the failed
    // precondition logged on its way. Either user being null raises the error, and the text names
    // which of the two it was.
    LogCapture log;
    EXPECT_THROW(NickListCtrl::CompareStatus(nullptr, amy.get()), std::logic_error);
    EXPECT_TRUE(log.HasContaining("logic error ("));
    EXPECT_TRUE(log.HasContaining("user1 = 0"));
    EXPECT_THROW(NickListCtrl::CompareStatus(amy.get(), nullptr), std::logic_error);
    EXPECT_TRUE(log.HasContaining("user2 = 0"));
}

TEST_F(NickListTest, TheCellsTellTheirUserInTheirTooltip)
{
    const auto away_bot = MadeUser("Marvin", true, false, false, 0, "DE", true);
    const auto playing_mod = MadeUser("Rosa", false, true, true, 6, "be", true);
    const auto player = MadeUser("Pat", false, false, false, 3, "FR");
    FramedList framed;
    NickListCtrl& list = *framed.list;
    for (const User* user : {away_bot.get(), playing_mod.get(), player.get()})
        list.AddUser(*user);
    // Points 2 pixels into the wanted column by adding up the widths of the columns to its left;
    // for column 2 that is 2 plus the widths of 0 and 1. The y stays at 5 for each row, since the
    // row is passed by number and is not worked out from the point.
    const auto tip = [&](long row, int column) {
        int x = 2;
        for (int c = 0; c < column; ++c)
            x += list.GetColumnWidth(c);
        list.SetTipWindowText(row, wxPoint(x, 5));
        return list.GetTipText();
    };
    EXPECT_EQ(wxString("This bot is away"), tip(0, 0));
    // Rosa is both away and in game; being in game wins in the text.
    EXPECT_EQ(wxString("This moderator is ingame"), tip(1, 0));
    EXPECT_EQ(wxString("This player is available"), tip(2, 0));
    // The country was given as "be" and the name is looked up for "BE", so case must not matter.
    // The check after it makes sure that the tip is more than the bare code.
    EXPECT_EQ(GetFullCountryName("BE"), tip(1, 1));
    EXPECT_NE(wxString("be"), tip(1, 1));
    EXPECT_EQ(User::GetRankName(6), tip(1, 2));
    EXPECT_EQ(wxString("Rosa"), tip(1, 3));
    // The tip before this one was "Rosa". An empty text here shows that a point outside the cells
    // clears the old tip instead of leaving it up.
    EXPECT_EQ(wxString(), tip(1, 4)); // beyond the columns
    EXPECT_EQ(wxString(), tip(7, 3)); // beyond the rows
}

TEST_F(NickListTest, RowsAreKeptOncePerUserAndSortingKeepsTheSelection)
{
    const auto zed = MadeUser("zed", false, false, false);
    const auto amy = MadeUser("amy", false, false, false);
    const auto mod = MadeUser("mod", false, true, false);
    FramedList framed;
    NickListCtrl& list = *framed.list;
    framed.list->SortList(true); // an empty list sorts to nothing
    EXPECT_EQ(0, list.GetUserCount());
    LogCapture log;
    list.AddUser(*amy);
    list.AddUser(*zed);
    // The second addition of amy must find her row and leave it alone: three users give three
    // rows, in the order they first came, and nothing is logged.
    list.AddUser(*amy);
    list.AddUser(*mod);
    EXPECT_FALSE(log.HasContaining("didn't find"));
    // Marked, not sorted.
    EXPECT_EQ((std::vector<wxString>{"amy", "zed", "mod"}), framed.Nicks());
    // zed is in row 1 now and also after the sort, which swaps amy and mod around him. So the
    // selection is expected in row 1 and not in row 2, where amy ends up.
    list.SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // No argument is needed here: the additions have marked the list as unsorted, and that is
    // enough for the sort to run.
    list.SortList();
    EXPECT_EQ((std::vector<wxString>{"mod", "zed", "amy"}), framed.Nicks());
    EXPECT_EQ(wxLIST_STATE_SELECTED, list.GetItemState(1, wxLIST_STATE_SELECTED));
    EXPECT_EQ(0, list.GetItemState(2, wxLIST_STATE_SELECTED));

    list.RemoveUser(*amy);
    EXPECT_EQ((std::vector<wxString>{"mod", "zed"}), framed.Nicks());
    // Removing a user who has no row is no hard error: it logs two messages and leaves the other
    // rows as they are. An update for such a user is treated the same way, so the count stays at
    // 2.
    list.RemoveUser(*amy);
    EXPECT_TRUE(log.HasContaining("didn't find the user."));
    EXPECT_TRUE(log.HasContaining("Didn't find the user to remove."));
    list.UserUpdated(*amy);
    EXPECT_TRUE(log.HasContaining("NickListCtrl::UserUpdated error, index == -1 ."));
    EXPECT_EQ(2, list.GetUserCount());
    // Gone, he may come again.
    list.AddUser(*amy);
    EXPECT_EQ(3, list.GetUserCount());
    // Clearing must also forget who was listed. If amy still counted as known, the next addition
    // would be taken for a repeat and give no row.
    list.ClearUsers();
    list.AddUser(*amy);
    EXPECT_EQ(1, list.GetUserCount());
}

TEST_F(NickListTest, AGroupedUsersRowShowsTheGroupsColour)
{
    ChatPanel& main = Join("main");
    settings().AddGroup("friends");
    settings().SetGroupActions("friends", UserActions::ActionHighlight);
    settings().SetGroupHLColor(wxColour(10, 200, 30), "friends");
    // The group was written straight to the settings, so the user actions have to read them again
    // before bob can be put into it.
    useractions().Reload();
    useractions().AddUserToGroup("friends", "bob");
    // The lists don't look up the groups for each row they draw; this call brings the open ones up
    // to date with the change.
    Tab().UpdateNicklistHighlights();
    NickListCtrl& list = *main.GetNickList();
    for (long row = 0; row < list.GetUserCount(); ++row) {
        // A null attribute means the default look in a wxListCtrl, so only the row of the grouped
        // user may return one. An index beyond the rows gives null too.
        wxListItemAttr* attr = list.OnGetItemAttr(row);
        if (list.GetUserAt(row)->GetNick() == "bob") {
            ASSERT_NE(nullptr, attr);
            EXPECT_EQ(wxColour(10, 200, 30), attr->GetBackgroundColour());
        } else {
            EXPECT_EQ(nullptr, attr) << list.GetUserAt(row)->GetNick();
        }
    }
    EXPECT_EQ(nullptr, list.OnGetItemAttr(99));
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    PumpFor(100);
    SaveScreenshot(&ui().mw(), "nicklist_group_colour");
    // Undo the group in the settings and in the user actions, so that a later test doesn't find
    // bob highlighted.
    useractions().RemoveUser("bob");
    settings().DeleteGroup("friends");
    useractions().Reload();
}

TEST_F(NickListTest, ADoubleClickOnARowOpensThePrivateChat)
{
    ChatPanel& main = Join("main");
    NickListCtrl& list = *main.GetNickList();
    // Sort before looking for bob: a sort afterwards could move him and make the row number point
    // at someone else.
    list.SortList(true);
    long bob_row = -1;
    for (long row = 0; row < list.GetUserCount(); ++row)
        if (list.GetUserAt(row)->GetNick() == "bob")
            bob_row = row;
    ASSERT_GE(bob_row, 0);
    // Sends the list the event that a double click would cause. ProcessEvent returns after the
    // handlers have run, so the effect can be checked right after the call.
    const auto activate = [](NickListCtrl& target, long row) {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, NickListCtrl::kListId);
        event.m_itemIndex = row;
        event.SetEventObject(&target);
        target.GetEventHandler()->ProcessEvent(event);
    };
    // The index -1 stands for no row and must open nothing.
    activate(list, -1);
    EXPECT_EQ(nullptr, Tab().GetUserChatPanel("bob"));
    activate(list, bob_row);
    ChatPanel* bob = Tab().GetUserChatPanel("bob");
    ASSERT_NE(nullptr, bob);
    EXPECT_EQ(bob, Tab().GetActiveChatPanel());
    // No real click took place, so the selected index can only come from the handler of the
    // activation.
    EXPECT_EQ(bob_row, list.GetSelectedIndex());
    // Close the chat again; otherwise the last check would find this panel and say nothing about
    // the second list.
    ASSERT_TRUE(Tab().RemoveChatPanel(bob));

    // A list without menu does the same.
    FramedList framed;
    framed.list->AddUser(UserNamed("bob"));
    activate(*framed.list, 0);
    EXPECT_NE(nullptr, Tab().GetUserChatPanel("bob"));
}

TEST_F(NickListTest, ARightClickSelectsTheRowBeforeTheMenuIsBuilt)
{
    ChatPanel& main = Join("main");
    // The mouse is simulated on the real screen, so the list must be visible: first the chat page
    // of the main window, then the channel's own page.
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    Tab().GetNotebook().SetSelection(Tab().GetNotebook().GetPageIndex(&main));
    NickListCtrl& list = *main.GetNickList();
    list.SortList(true);
    ASSERT_TRUE(PumpUntil([&] { return list.IsShownOnScreen(); }));
    ui().mw().Raise();
    PumpFor(100);
    int menus = 0;
    // Counts the menus that open. Skip passes the event on, so counting doesn't take it from other
    // handlers.
    list.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++menus;
        event.Skip();
    });

    // Empty space with no row selected: no menu.
    {
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, list.GetId(), wxGetMousePosition());
        event.SetEventObject(&list);
        // Escape is set up before the event because an open popup menu holds ProcessEvent until it
        // is closed. Should a menu appear against expectation, the key closes it and the test
        // fails instead of hanging.
        KeysLater escape({WXK_ESCAPE});
        list.GetEventHandler()->ProcessEvent(event);
        // Wait for the key to be typed, or it could close the menu of the next step.
        PumpUntil([&] { return escape.Typed(); }, 6000);
    }
    EXPECT_EQ(0, menus);

    wxRect row_rect;
    ASSERT_TRUE(list.GetItemRect(1, row_rect));
    KeysLater escape({WXK_ESCAPE});
    wxUIActionSimulator sim;
    // The row's rectangle is in client coordinates and the simulator wants screen coordinates. The
    // point lies 60 pixels into the row and halfway down it.
    sim.MouseMove(list.ClientToScreen(wxPoint(row_rect.x + 60, row_rect.y + row_rect.height / 2)));
    PumpFor(50);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return escape.Typed(); }, 6000));
    PumpFor(100);
    EXPECT_EQ(1, list.GetSelectedIndex());
    EXPECT_EQ(wxLIST_STATE_SELECTED, list.GetItemState(1, wxLIST_STATE_SELECTED));
    // The panel must already report the clicked row's user, as the menu's commands are about him
    // and not about a user selected earlier.
    EXPECT_EQ(list.GetUserAt(1), main.GetSelectedUser());
    EXPECT_EQ(1, menus);
}

TEST_F(NickListTest, AStoredColumnWidthAndSortOrderComeBackInANewList)
{
    const auto zed = MadeUser("zed", false, false, false);
    const auto amy = MadeUser("amy", false, false, false);
    const auto mod = MadeUser("mod", false, true, false);
    std::vector<wxString> clicked;
    {
        // The scope destroys the first list before the second is made, so the second can take the
        // order and width only from the settings.
        FramedList framed;
        for (const User* user : {zed.get(), amy.get(), mod.get()})
            framed.list->AddUser(*user);
        // A click on the nick column's header.
        wxListEvent click(wxEVT_LIST_COL_CLICK, NickListCtrl::kListId);
        click.m_col = 3;
        click.SetEventObject(framed.list);
        framed.list->GetEventHandler()->ProcessEvent(click);
        framed.list->SortList(true);
        clicked = framed.Nicks();
        // The click must have changed the order. With the default order, the comparison in the
        // second list would hold even if nothing had been stored.
        EXPECT_NE((std::vector<wxString>{"mod", "zed", "amy"}), clicked);
        // The name is the one FramedList gives its list; width and sort order are stored under it.
        settings().SetColumnWidth("NickListCtrl", 3, 155);
    }
    {
        FramedList again;
        for (const User* user : {zed.get(), amy.get(), mod.get()})
            again.list->AddUser(*user);
        again.list->SortList(true);
        EXPECT_EQ(clicked, again.Nicks());
        EXPECT_EQ(155, again.list->GetColumnWidth(3));
    }
    // The settings outlast both lists, so the stored values are replaced for the lists that later
    // tests make under the same name.
    settings().SetSortOrder("NickListCtrl", SortOrder());
    settings().SetColumnWidth("NickListCtrl", 3, 0);
}

} // namespace
