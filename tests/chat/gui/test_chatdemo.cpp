// The chat against the demo lobby through the real road (demo world -> fake lobby server ->
// NaxServer -> ServerEvents -> Ui -> pages): the channel chooser over its forty channels, the
// keyed channel joined at log-in, and the heartbeat's users going and coming back.
#include "chat/channelchooserdialog.h"
#include "chat/channellistctrl.h"
#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "chat/nicklistctrl.h"
#include "core/settings.h"
#include "model/user.h"
#include "net/server.h"
#include "support/demolobby/demolobby.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Searches depth first and returns the first descendant that is a T or derived from it, or null
// when there is none. The parent itself is not tested.
template <class T>
T* FindChild(wxWindow& parent)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* deeper = FindChild<T>(*child))
            return deeper;
    }
    return nullptr;
}

// Knows the counter by how its label starts, since the dialog is searched from outside. An empty
// result means not found, which is what lets the search go on to the next sibling.
wxString CounterText(wxWindow& dialog)
{
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<wxString(wxWindow&)> find = [&](wxWindow& parent) -> wxString {
        for (wxWindow* child : parent.GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel().StartsWith("Displaying"))
                return text->GetLabel();
            const wxString deeper = find(*child);
            if (!deeper.empty())
                return deeper;
        }
        return wxString();
    };
    return find(dialog);
}

class ChatDemoTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        ASSERT_TRUE(m_server.IsListening());
        m_lobby.Serve(m_server);
        // A channel left in the settings would be joined at log-in and add JOIN lines to the test,
        // so the list is emptied before and after.
        settings().RemoveAllChannelsJoin();
    }
    void TearDown() override
    {
        // The client leaves first, then the beats stop, and the base fixture is taken down last
        // because the calls above it still use the controller and settings.
        ui().Disconnect();
        m_lobby.StopHeartbeat();
        settings().RemoveAllChannelsJoin();
        LobbyControllerTest::TearDown();
    }

    void LogIn()
    {
        settings().SetServer("Local lobby", "127.0.0.1", m_server.Port());
        ui().DoConnect("Local lobby", "tester", "secret");
        ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
        // Being online does not by itself show that the user list has come in, so a known user is
        // waited for as well.
        ASSERT_TRUE(PumpUntil([] { return ui().GetServer().UserExists("zephyr"); }));
    }

    // Through Tools › "Channel list", until every channel is listed.
    void LogInAndOpenTheChooser()
    {
        LogIn();
        ChooseMenu(ui().mw(), MainWindow::ID_MENU_CHANNEL_LIST);
        ASSERT_TRUE(PumpUntil(
            [] { return CounterText(ui().mw().GetChannelChooser()) == "Displaying 40 out of 40 channels"; }));
    }

    // Declared before the demo lobby that serves it, so it is destroyed after it.
    FakeLobbyServer m_server{DemoLobby::Greeting()};
    DemoLobby m_lobby{LoadDemoContent(VX_STANDIN_DIR), std::chrono::milliseconds(20)};
};

TEST_F(ChatDemoTest, TheChannelChooserFindsTheDevRoomsAndJoinsOnADoubleClick)
{
    MainWindow& win = ui().mw();
    ChannelChooserDialog& chooser = win.GetChannelChooser();
    ASSERT_NO_FATAL_FAILURE(LogInAndOpenTheChooser());
    EXPECT_TRUE(chooser.IsShown());
    // The search field is found by its window id, 0; the cast gives null should that id belong to
    // another kind of control.
    auto* search = dynamic_cast<wxTextCtrl*>(chooser.FindWindow(0));
    ASSERT_NE(nullptr, search);
    // The filter regards case: "Dev" matches none of the forty names, "dev" three. SetValue sends
    // the text event itself, so the counter can be read at once.
    search->SetValue("Dev");
    EXPECT_EQ(wxString("Displaying 0 out of 40 channels"), CounterText(chooser));
    search->SetValue("dev");
    EXPECT_EQ(wxString("Displaying 3 out of 40 channels"), CounterText(chooser));
    PumpFor(100);
    SaveScreenshot(&chooser, "chat_channel_chooser_dev");

    ChannelListctrl* list = FindChild<ChannelListctrl>(chooser);
    ASSERT_NE(nullptr, list);
    // Stands in for the double click, so no real pointer is needed. Row 0 counts among the three
    // filtered rows, not the forty channels.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activated.m_itemIndex = 0;
    activated.SetEventObject(list);
    const wxString name = list->GetItemText(0, 0);
    list->GetEventHandler()->ProcessEvent(activated);
    const auto join = m_server.WaitForLineStartingWith("JOIN " + name.utf8_string());
    ASSERT_TRUE(join);
    // With an empty key the line still ends in the blank that would come before it; the keyed join
    // in the next test fills that place.
    EXPECT_EQ("JOIN " + name.utf8_string() + " ", join->text);
    ASSERT_TRUE(PumpUntil([&] { return win.GetChatTab().GetChannelChatPanel(name) != nullptr; }));
    EXPECT_TRUE(chooser.IsShown());
    chooser.Hide();
}

TEST_F(ChatDemoTest, TheKeyedChannelIsJoinedAtLogInWithItsKey)
{
    // Has to be stored before LogIn, as the test itself never asks for the join: the line must
    // come from the log-in alone.
    settings().AddChannelJoin("clubhouse", "demo");
    LogIn();
    const auto join = m_server.WaitForLineStartingWith("JOIN clubhouse");
    ASSERT_TRUE(join);
    EXPECT_EQ("JOIN clubhouse demo", join->text);
    ASSERT_TRUE(PumpUntil([] { return ui().mw().GetChatTab().GetChannelChatPanel("clubhouse") != nullptr; }));
}

TEST_F(ChatDemoTest, TheHeartbeatTakesAUserAwayAndBringsHimBack)
{
    LogIn();
    MainChatTab& tab = ui().mw().GetChatTab();
    ui().JoinChannel("main", wxEmptyString);
    ASSERT_TRUE(PumpUntil([&] { return tab.GetChannelChatPanel("main") != nullptr; }));
    ChatPanel& main = *tab.GetChannelChatPanel("main");
    // A lower bound rather than an exact count, because the heartbeat keeps changing who is there.
    ASSERT_TRUE(PumpUntil([&] { return main.GetNickList()->GetUserCount() >= 25; }));
    // He comes and goes every few beats: opened in the turn that finds him online.
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().UserExists(DemoLobby::kComingAndGoingUser); }));
    // No events are handled between the wait and this call, so he cannot go offline before GetUser
    // looks him up.
    ui().mw().OpenPrivateChat(ui().GetServer().GetUser(DemoLobby::kComingAndGoingUser), false);
    ChatPanel* wystan = tab.GetUserChatPanel(DemoLobby::kComingAndGoingUser);
    ASSERT_NE(nullptr, wystan);
    const auto shown = [&](const char* text) { return wystan->GetChatView()->GetValue().Contains(text); };
    // The page was opened while he was online, so this line can come only after he has left and
    // returned. By then the text of the whole round is in the view.
    ASSERT_TRUE(PumpUntil([&] { return shown(" ** User just got online."); }));
    const wxString view = wystan->GetChatView()->GetValue();
    const size_t offline = view.find(" ** User is now offline.");
    ASSERT_NE(wxString::npos, offline);
    EXPECT_LT(offline, view.find("Chat closed."));
    // A missing "Chat closed." would give npos, the largest value, and fail here although the
    // comparison above passes.
    EXPECT_LT(view.find("Chat closed."), view.find(" ** User just got online."));

    // Lines said in main raise its tab while another page is shown.
    wxAuiNotebook& book = tab.GetNotebook();
    // His private page is put in front so that main is hidden; the icon then changes when the demo
    // users next talk there.
    book.SetSelection(static_cast<size_t>(book.GetPageIndex(wystan)));
    ASSERT_TRUE(PumpUntil([&] { return main.GetIconIndex() == ChatPanel::ICON_CHANNEL_MESSAGE; }));
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    tab.Update();
    PumpFor(100);
    SaveScreenshot(&ui().mw(), "chat_demo_main");
}

TEST_F(ChatDemoTest, ReopeningTheShownChooserNeitherClearsNorAsksAndClearingEmptiesIt)
{
    MainWindow& win = ui().mw();
    ChannelChooserDialog& chooser = win.GetChannelChooser();
    ASSERT_NO_FATAL_FAILURE(LogInAndOpenTheChooser());
    auto* search = dynamic_cast<wxTextCtrl*>(chooser.FindWindow(0));
    ASSERT_NE(nullptr, search);
    search->SetValue("dev");
    const auto asked = [&] {
        return m_server.CountLines([](const FakeLobbyLine& line) { return line.text.rfind("CHANNELS", 0) == 0; });
    };
    // This one request came from opening the chooser, and is the count that must not grow.
    ASSERT_EQ(1u, asked());
    ChooseMenu(win, MainWindow::ID_MENU_CHANNEL_LIST);
    // A join asked for after it shows that no request is on the way.
    ui().GetServer().JoinChannel("marker", wxEmptyString);
    // Lines arrive in the order they were sent, so a second CHANNELS would have been counted
    // before this one is seen.
    ASSERT_TRUE(m_server.WaitForLineStartingWith("JOIN marker"));
    EXPECT_EQ(1u, asked());
    EXPECT_EQ(wxString("Displaying 3 out of 40 channels"), CounterText(chooser));
    EXPECT_EQ(wxString("dev"), search->GetValue());

    // Clearing drops the search text along with the channels, so the counter goes from "3 out of
    // 40" to "0 out of 0".
    chooser.ClearChannels();
    EXPECT_EQ(wxString("Displaying 0 out of 0 channels"), CounterText(chooser));
    EXPECT_TRUE(search->GetValue().empty());
    EXPECT_EQ(0, FindChild<ChannelListctrl>(chooser)->GetItemCount());
    chooser.Hide();
}

TEST_F(ChatDemoTest, TheChooserComesBackWhereItWasLeft)
{
    const long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER;
    // Dialogs of the test's own, since the place is remembered across destroying one and building
    // another.
    auto* first = new ChannelChooserDialog(&ui().mw(), wxID_ANY, "Choose channels to join", style);
    first->Show();
    first->SetSize(120, 90, 520, 430);
    // The window system may apply the size later, so it is awaited. The position is read back
    // rather than taken as 120, 90, as a window manager may shift it.
    ASSERT_TRUE(PumpUntil([&] { return first->GetSize() == wxSize(520, 430); }));
    const wxPoint place = first->GetPosition();
    // The first has to be gone before the second is built. The second is never shown or resized
    // here, so the size and place it reports come from its construction.
    ASSERT_TRUE(DestroyAndWait(first));
    auto* second = new ChannelChooserDialog(&ui().mw(), wxID_ANY, "Choose channels to join", style);
    EXPECT_EQ(wxSize(520, 430), second->GetSize());
    EXPECT_EQ(place, second->GetPosition());
    ASSERT_TRUE(DestroyAndWait(second));
}

} // namespace
