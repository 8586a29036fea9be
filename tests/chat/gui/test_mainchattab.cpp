// The chat tab of the real main window over a logged-in server: its pages of chat panels
// made and re-used, looked up, bound again when their rooms come back, and the nick list
// and input line of its panels.
#include "chat/mainchattab.h"

#include "chat/gui/chatwindowtest.h"
#include "chat/chatpanel.h"
#include "chat/nicklistctrl.h"
#include "chat/wxtextctrlhist.h"
#include "core/settings.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/logcapture.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>

#include <gtest/gtest.h>

namespace {

using ChatTabTest = ChatWindowTest;

TEST_F(ChatTabTest, TheTabImagesAreElevenTwelvePixelPictures)
{
    wxImageList& images = Tab().GetImageList();
    ASSERT_EQ(11, images.GetImageCount());
    for (int i = 0; i < images.GetImageCount(); ++i)
        EXPECT_EQ(wxSize(12, 12), images.GetBitmap(i).GetSize()) << i;
    // The tinted ones differ from their plain pictures.
    const auto same = [&](int a, int b) {
        const wxImage x = images.GetBitmap(a).ConvertToImage();
        const wxImage y = images.GetBitmap(b).ConvertToImage();
        return memcmp(x.GetData(), y.GetData(), 12 * 12 * 3) == 0;
    };
    for (const auto& [tinted, plain] : {std::pair{4, 2}, {5, 3}, {6, 2}, {7, 3}, {8, 2}, {9, 3}, {10, 1}})
        EXPECT_FALSE(same(tinted, plain)) << tinted;
}

TEST_F(ChatTabTest, PagesAreReusedAndFoundByName)
{
    wxAuiNotebook& book = Tab().GetNotebook();
    // Connecting opened the server's page.
    ASSERT_EQ(1u, book.GetPageCount());
    EXPECT_EQ(wxString(kLobby), book.GetPageText(0));
    // Without it the rule of a new server page shows below.
    book.DeletePage(0);
    EXPECT_EQ(nullptr, ui().GetServer().m_ui.panel);

    ChatPanel& main = Join("main");
    Channel& channel = ui().GetServer().GetChannel("main");
    EXPECT_EQ(&main, Tab().AddChatPanel(channel));
    EXPECT_EQ(&main, Tab().GetChannelChatPanel("MAIN"));
    EXPECT_EQ(nullptr, Tab().GetChannelChatPanel("dev"));
    EXPECT_EQ(&main, Tab().GetActiveChatPanel());
    EXPECT_EQ(wxString("main"), book.GetPageText(0));

    ChatPanel* bob = Tab().AddChatPanel(UserNamed("bob"));
    EXPECT_EQ(bob, Tab().AddChatPanel(UserNamed("bob")));
    EXPECT_EQ(bob, Tab().GetActiveChatPanel());
    EXPECT_EQ(2u, book.GetPageCount());
    // A private page is no channel page, whatever its title.
    EXPECT_EQ(nullptr, Tab().GetChannelChatPanel("bob"));

    // The server page goes before the last page and is selected; it is made once.
    ChatPanel* server = Tab().AddChatPanel(ui().GetServer(), kLobby);
    EXPECT_EQ(1, book.GetPageIndex(server));
    EXPECT_EQ(server, Tab().GetActiveChatPanel());
    EXPECT_EQ(server, Tab().AddChatPanel(ui().GetServer(), kLobby));
    EXPECT_EQ(3u, book.GetPageCount());
}

TEST_F(ChatTabTest, PrivatePagesFollowTheirUserOfflineAndOnline)
{
    ChatPanel& bob = *Tab().AddChatPanel(UserNamed("bob"));
    User& user = UserNamed("bob");
    Tab().OnUserDisconnected(user);
    EXPECT_FALSE(bob.IsOk());
    EXPECT_EQ(nullptr, user.uidata.panel);
    Tab().OnUserConnected(user);
    EXPECT_TRUE(bob.IsOk());
    EXPECT_EQ(&bob, user.uidata.panel);
    wxArrayString expected;
    for (const char* line : {" ** User is now offline.", " ** Server ** Chat closed.", " ** User just got online."})
        expected.Add(line);
    EXPECT_EQ(expected, ViewLines(bob));
    // Nobody else's page is touched.
    Tab().OnUserDisconnected(UserNamed("carol"));
    EXPECT_EQ(3u, ViewLines(bob).size());
}

TEST_F(ChatTabTest, RejoiningJoinsTheChannelPagesButOneAndBindsPrivatePages)
{
    Join("main");
    Join("vossmere");
    ChatPanel& bob = *Tab().AddChatPanel(UserNamed("bob"));
    const auto joins = [this](const char* channel) {
        return m_lobby->CountLines([channel](const FakeLobbyLine& line) { return line.text.rfind(channel, 0) == 0; });
    };
    // Within the session the channels are joined already: nothing goes out again.
    m_lobby->ClearReceived();
    Tab().RejoinChannels();
    PumpFor(200);
    EXPECT_EQ(0u, joins("JOIN "));

    // The next session's log-on joins the pages again.
    m_lobby->AddReply("LOGIN", {"ACCEPTED alice", "ADDUSER alice XX 2400", "ADDUSER bob DE 1800", "LOGININFOEND"},
                      true);
    ui().Disconnect();
    EXPECT_EQ(nullptr, bob.GetUser());
    m_lobby->ClearReceived();
    ui().DoConnect(kLobby, "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    ASSERT_TRUE(m_lobby->WaitForLineStartingWith("JOIN main"));
    PumpFor(200);
    EXPECT_EQ(1u, joins("JOIN main"));
    EXPECT_EQ(0u, joins("JOIN vossmere"));
    EXPECT_EQ(&UserNamed("bob"), bob.GetUser());
}

TEST_F(ChatTabTest, ClosingAChannelPageLeavesTheChannel)
{
    ChatPanel& main = Join("main");
    wxAuiNotebook& book = Tab().GetNotebook();
    m_lobby->ClearReceived();
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book.GetId());
    close.SetSelection(book.GetPageIndex(&main));
    close.SetEventObject(&book);
    book.GetEventHandler()->ProcessEvent(close);
    const auto leave = m_lobby->WaitForLineStartingWith("LEAVE");
    ASSERT_TRUE(leave);
    EXPECT_EQ("LEAVE main", leave->text);
}

TEST_F(ChatTabTest, TheNickListListsSelectsAndWarnsOfUnknownUsers)
{
    ChatPanel& main = Join("main");
    Channel& channel = ui().GetServer().GetChannel("main");
    ASSERT_TRUE(PumpUntil([&] { return channel.GetNumUsers() == 2; }));
    NickListCtrl& list = *main.GetNickList();
    list.ClearUsers();
    for (const char* nick : {"carol", "bob", "alice"})
        main.OnChannelJoin(UserNamed(nick));
    main.OnChannelJoin(UserNamed("bob")); // listed once
    EXPECT_EQ(3, list.GetUserCount());
    EXPECT_EQ(nullptr, main.GetSelectedUser());
    main.SortNickList();
    EXPECT_EQ(wxString("alice"), list.GetUserAt(0)->GetNick());
    EXPECT_EQ(wxString("carol"), list.GetUserAt(2)->GetNick());
    EXPECT_EQ(wxString("bob"), list.OnGetItemText(1, 3));

    list.SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpFor(50);
    EXPECT_EQ(&UserNamed("bob"), main.GetSelectedUser());

    LogCapture log;
    main.Parted(UserNamed("carol"), "");
    EXPECT_EQ(2, list.GetUserCount());
    list.RemoveUser(UserNamed("carol"));
    EXPECT_TRUE(log.HasContaining("Didn't find the user to remove."));
    list.UserUpdated(UserNamed("carol"));
    EXPECT_TRUE(log.HasContaining("NickListCtrl::UserUpdated error, index == -1 ."));
}

TEST_F(ChatTabTest, TheInputLineKeepsItsHistoryAndCompletes)
{
    ChatPanel& bob = *Tab().AddChatPanel(UserNamed("bob"));
    wxTextCtrlHist& input = *bob.GetInputLine();
    const auto key = [&](int code) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.SetEventObject(&input);
        input.GetEventHandler()->ProcessEvent(event);
    };
    for (const char* line : {"first", "second"}) {
        input.SetValue(line);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, ChatPanel::CHAT_TEXT);
        enter.SetEventObject(&input);
        input.GetEventHandler()->ProcessEvent(enter);
    }
    // The panel sent each line and emptied the input.
    EXPECT_TRUE(input.GetValue().empty());
    EXPECT_EQ((std::vector<wxString>{"first", "second"}), input.GetHistory());
    input.SetValue("typing");
    key(WXK_UP);
    EXPECT_EQ(wxString("second"), input.GetValue());
    key(WXK_UP);
    key(WXK_UP);
    EXPECT_EQ(wxString("first"), input.GetValue());
    key(WXK_DOWN);
    key(WXK_DOWN);
    EXPECT_EQ(wxString("typing"), input.GetValue());

    // Tab completes the word in front of the insertion point: an abbreviation, a nick.
    input.SetValue("well glhf");
    input.SetInsertionPointEnd();
    key(WXK_TAB);
    EXPECT_EQ(wxString("well Good luck, have Fun!"), input.GetValue());
    bob.GetCompletion().Insert_Mapping("carol", "carol");
    input.SetValue("hi car");
    input.SetInsertionPointEnd();
    key(WXK_TAB);
    EXPECT_EQ(wxString("hi carol"), input.GetValue());
    input.SetValue("hi zz");
    input.SetInsertionPointEnd();
    key(WXK_TAB);
    EXPECT_EQ(wxString("hi zz"), input.GetValue());
}

} // namespace
