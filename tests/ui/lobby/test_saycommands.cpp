// The chat commands every chat panel shares, typed as lines and seen on the wire of a
// lobby server of the test's own; the help they print into the active chat panel; the
// channel list they ask for, in the channel chooser, up to joining a chosen channel.
#include "ui/ui.h"

#include "chat/channelchooserdialog.h"
#include "chat/channelchooserpanel.h"
#include "chat/channellistctrl.h"
#include "chat/chatpanel.h"
#include "core/settings.h"
#include "model/channel.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/screenshot.h"
#include "ui/customdialogs.h"
#include "ui/lobby/lobbychat.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/servermessagebox.h"

#include <wx/aui/auibook.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace {

using SayCommandsTest = LobbyChatTest;

// The first line sent after a command, keep-alive pings left out; empty when none came.
std::string SentAfter(FakeLobbyServer& lobby, const wxString& typed, bool& handled)
{
    lobby.ClearReceived();
    handled = ui().ExecuteSayCommand(typed);
    // A marker after the command: what the command sent comes before it.
    ui().GetServer().SendRaw("MARKER");
    if (!lobby.WaitForLineStartingWith("MARKER"))
        return "(no marker)";
    for (const std::string& line : SentLines(lobby))
        return line == "MARKER" ? std::string() : line;
    return std::string();
}

TEST_F(SayCommandsTest, TypedCommandsGoOutAsTheirProtocolLines)
{
    LogInAsAlice(m_lobby);
    struct Case
    {
        const char* typed;
        bool handled;
        std::string sent;
    };
    const Case cases[] = {
        {"/join quarry", true, "JOIN quarry "},
        {"/JOIN #quarry opensesame", true, "JOIN quarry opensesame"},
        {"/j #quarry", true, "JOIN quarry "},
        // The password is all the rest after the channel.
        {"/join quarry two words", true, "JOIN quarry two words"},
        // A trailing blank leaves the password empty, so the channel keeps the blank.
        {"/join quarry ", true, "JOIN quarry  "},
        // A comma splits nothing off.
        {"/join quarry,mill", true, "JOIN quarry,mill "},
        {"/join quarry key,mill pw", true, "JOIN quarry key,mill pw"},
        {"/AwAy", true, "MYSTATUS 2"},
        {"/Back now", true, "MYSTATUS 0"},
        {"/awaylong", false, ""},
        {"/ingame", true, "GETINGAMETIME"},
        {"/ingame bob", true, "GETINGAMETIME bob"},
        {"/msg bob", true, "SAYPRIVATE bob "},
        {"/msg bob see you at the mill", true, "SAYPRIVATE bob see you at the mill"},
        {"/nosuchcommand x", false, ""},
        {"plain words", false, ""},
    };
    for (const Case& c : cases) {
        bool handled = false;
        const std::string sent = SentAfter(m_lobby, c.typed, handled);
        EXPECT_EQ(handled, c.handled) << c.typed;
        EXPECT_EQ(sent, c.sent) << c.typed;
    }

    // Offline every line is left to the panel.
    ui().Disconnect();
    for (const Case& c : cases)
        EXPECT_FALSE(ui().ExecuteSayCommand(c.typed)) << c.typed;
    EXPECT_FALSE(ui().ExecuteSayCommand("/help"));
    EXPECT_FALSE(ui().ExecuteSayCommand("/channels"));
    EXPECT_FALSE(ui().mw().GetChannelChooser().IsShown());
}

TEST_F(SayCommandsTest, AwayBeforeTheLoginIsTakenAndChangesNothing)
{
    // A server that never answers the login.
    settings().SetServer("Local lobby", "127.0.0.1", m_lobby.Port());
    ui().DoConnect("Local lobby", "alice", "secret");
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("LOGIN "));
    ASSERT_TRUE(ui().IsConnected());
    ASSERT_FALSE(ui().GetServer().IsOnline());
    for (const char* typed : {"/away", "/back"}) {
        bool handled = false;
        EXPECT_EQ(SentAfter(m_lobby, typed, handled), "") << typed;
        EXPECT_TRUE(handled) << typed;
    }
}

TEST_F(SayCommandsTest, HelpGoesIntoTheActiveChatPanel)
{
    ChatPanel& panel = JoinedChannel("quarry");
    ASSERT_EQ(ui().GetActiveChatPanel(), &panel);
    const size_t before = ViewLines(panel).size();
    ASSERT_TRUE(ui().ExecuteSayCommand("/help"));
    const std::vector<wxString> expected = {
        "Vossmere commands help.",
        "",
        "Global commands:",
        "  \"/away\" - Sets your status to away.",
        "  \"/back\" - Resets your away status.",
        "  \"/changepassword oldpassword newpassword\" - Changes the current active account's password.",
        "  \"/channels\" - Lists currently active channels.",
        "  \"/help [topic]\" - Put topic if you want to know more specific information about a command.",
        "  \"/join channel [password] [,channel2 [password2]]\" - Join a channel.",
        "  \"/j\" - Alias to /join.",
        "  \"/ingame\" - Show how much time you have in game.",
        "  \"/msg username [text]\" - sends a private message containing text to username.",
        "  \"/part - Leaves current channel.",
        "  \"/p - alias to /part.",
        "  \"/rename newalias\" - Changes your nickname to newalias.",
        "  \"/sayver\" - Say what version of vossmere you have in chat.",
        "  \"/testmd5 text\" - Returns md5-b64 hash of given text.",
        "  \"/ver\" - Display what version of Vossmere you have.",
        "  \"/clear\" - clear all text from current chat panel",
        "",
        "Chat commands:",
        "  \"/me action\" - Say IRC style action message.",
        "",
        "If you are missing any commands, go to #vossmere and try to type it there :)",
    };
    std::vector<wxString> shown = ViewLines(panel);
    ASSERT_EQ(shown.size(), before + expected.size());
    shown.erase(shown.begin(), shown.begin() + before);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shown[i], " ** " + expected[i]) << "help line " << i + 1;

    // The topic word in any letter case; an unknown topic.
    ASSERT_TRUE(ui().ExecuteSayCommand("/HELP ToPiCs"));
    EXPECT_EQ(ViewLines(panel).back(), " ** No topics written yet.");
    ASSERT_TRUE(ui().ExecuteSayCommand("/help Quarry"));
    EXPECT_EQ(ViewLines(panel).back(),
              " ** The topic \"quarry\" was not found. Type \"/help topics\" only for available topics.");

    // Without an active chat panel (the options page shows): the help error box.
    MainWindow& win = ui().mw();
    win.GetNotebook().SetSelection(MainWindow::PAGE_OPTIONS);
    ASSERT_EQ(ui().GetActiveChatPanel(), nullptr);
    const size_t lines = ViewLines(panel).size();
    ASSERT_TRUE(ui().ExecuteSayCommand("/help"));
    auto* box = FindTopLevel<ServerMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTitle(), "Help error");
    EXPECT_EQ(LastRow(*box), "Type /help in a chat box.");
    EXPECT_EQ(ViewLines(panel).size(), lines);
    win.GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
}

// Activates a row of the list as a double click or Enter does.
void ActivateRow(ChannelListctrl& list, long row)
{
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list.GetId());
    event.SetEventObject(&list);
    event.m_itemIndex = row;
    list.GetEventHandler()->ProcessEvent(event);
}

TEST_F(SayCommandsTest, TheChannelListArrivesInTheChooserAndARowJoinsItsChannel)
{
    LogInAsAlice(m_lobby);
    m_lobby.AddReply("CHANNELS", {"CHANNEL quarry 12 Stone and more stone", "CHANNEL mill 3",
                                  "CHANNEL millpond 40 Fish here", "CHANNEL Miller 3 old hands", "ENDOFCHANNELS"});
    m_lobby.ClearReceived();
    ASSERT_TRUE(ui().ExecuteSayCommand("/channels"));
    ChannelChooserDialog& chooser = ui().mw().GetChannelChooser();
    EXPECT_TRUE(chooser.IsShown());
    ChannelListctrl& list = chooser.GetPanel().GetList();
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 4; }));
    // In the server's order until a header is clicked.
    EXPECT_EQ(list.GetItemText(0, 0), "quarry");
    EXPECT_EQ(list.GetItemText(1, 0), "mill");
    EXPECT_EQ(list.GetItemText(2, 1), "40");
    EXPECT_EQ(list.GetItemText(2, 2), "Fish here");

    // Shown, a second request asks the server nothing.
    ASSERT_TRUE(ui().ExecuteSayCommand("/channels"));
    ChooseMenu(ui().mw(), MainWindow::ID_MENU_CHANNEL_LIST);
    ui().GetServer().SendRaw("MARKER");
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("MARKER"));
    EXPECT_EQ(m_lobby.CountLines([](const FakeLobbyLine& line) { return line.text == "CHANNELS"; }), 1u);
    EXPECT_EQ(list.GetItemCount(), 4);

    // Typed into the search box: the rows holding the text, in its letter case.
    wxTextCtrl* search = nullptr;
    for (wxWindow* child : chooser.GetPanel().GetChildren())
        if ((search = dynamic_cast<wxTextCtrl*>(child)) != nullptr)
            break;
    ASSERT_NE(search, nullptr);
    search->ChangeValue("");
    search->SetValue("mill");
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), "mill");
    EXPECT_EQ(list.GetItemText(1, 0), "millpond");
    // Sorted by user count, the largest first.
    wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
    click.SetEventObject(&list);
    click.m_col = 1;
    list.GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), "millpond");
    EXPECT_EQ(list.GetItemText(1, 0), "mill");
    list.SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpFor(100);
    SaveScreenshot(&chooser, "channelchooser_filtered");

    // The activated row's channel is joined with an empty key.
    m_lobby.ClearReceived();
    ActivateRow(list, 1);
    const auto join = WaitForSent(m_lobby, "JOIN ");
    ASSERT_TRUE(join);
    EXPECT_EQ(*join, "JOIN mill ");
}

} // namespace
