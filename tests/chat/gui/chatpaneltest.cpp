/*
 * Drives the chat pages of the user interface against a scripted lobby on the loopback address, so
 * that a test can join channels, type lines and compare what was sent and shown. SetUp installs
 * the answers to joins, and LogIn must follow it before the page and user helpers, which reach
 * through the current server. Join then waits for both the page and the channel's members.
 * SentDuring and ShownDuring wrap an action and return only its effect, the first at the lobby's
 * end and the second in the page's text.
 */
#include "chat/gui/chatpaneltest.h"

#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "chat/nicklistctrl.h"
#include "chat/wxtextctrlhist.h"
#include "content/icorvane.h"
#include "core/settings.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "net/socket.h"
#include "support/eventloop.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uitick.h"

#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <stdexcept>

namespace {

const char* const kLobby = "Local lobby";

} // namespace

void ChatPanelTest::SetUp()
{
    LobbyControllerTest::SetUp();
    ASSERT_TRUE(m_lobby.IsListening());
    // Pages of earlier logins join their channels again at every login: each join is let in.
    m_lobby.SetResponder([](const FakeLobbyLine& line) -> std::vector<std::string> {
        if (line.text.compare(0, 5, "JOIN ") != 0)
            return {};
        const std::string rest = line.text.substr(5);
        // Without a key there is no space, so find gives npos and substr keeps the whole rest;
        // "main key" gives "main".
        const std::string name = rest.substr(0, rest.find(' '));
        // The channel "lonely" is the one without ChanServ, for tests that need a channel lacking
        // it.
        return {"JOIN " + name, "CLIENTS " + name + " alice bob" + (name == "lonely" ? "" : " ChanServ")};
    });
}

void ChatPanelTest::LogIn(bool moderator)
{
    std::vector<std::string> answer = {"ACCEPTED alice", "ADDUSER alice XX 2400", "ADDUSER bob DE 1800",
                                       "ADDUSER carol FR 1700", "ADDUSER ChanServ XX 0"};
    // The status names alice, so it goes after her ADDUSER line and before the end of the login
    // data.
    if (moderator)
        answer.push_back("CLIENTSTATUS alice 32");
    answer.push_back("LOGININFOEND");
    m_lobby.AddReply("LOGIN", answer, true);
    settings().SetServer(kLobby, "127.0.0.1", m_lobby.Port());
    ui().DoConnect(kLobby, "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    // The program's timer refills the sending budget, and no timer runs here.
    ui().GetServer().GetSocket()->SetSendRateLimit(0);
}

ChatPanel& ChatPanelTest::Join(const wxString& name, const wxString& key)
{
    // A page of an earlier login joins again by itself at the login.
    if (ui().GetChannelChatPanel(name) == nullptr)
        ui().JoinChannel(name, key);
    ChatPanel* panel = nullptr;
    // The page can exist before its channel is attached or its members have arrived, so bob's
    // presence marks the CLIENTS line as handled. The order of the conditions keeps ChannelNamed
    // from running too early.
    EXPECT_TRUE(PumpUntil([&] {
        panel = ui().GetChannelChatPanel(name);
        return panel != nullptr && panel->GetChannel() != nullptr && ChannelNamed(name).UserExists("bob");
    }));
    // EXPECT_TRUE does not leave the function, and a reference needs a page to refer to, so the
    // exception ends the test here.
    if (panel == nullptr)
        throw std::runtime_error("no page for " + name.ToStdString());
    // The nick list as the controller fills it from the channel's users.
    Channel& channel = ChannelNamed(name);
    NickListCtrl& nicks = *panel->GetNickList();
    for (int i = 0; i < channel.GetNumUsers(); ++i) {
        User& user = channel.GetUser(i);
        bool listed = false;
        for (long row = 0; row < nicks.GetUserCount(); ++row)
            listed = listed || nicks.GetUserAt(row) == &user;
        // A page that already lists the user, compared by address, gets no second row.
        if (!listed)
            panel->OnChannelJoin(user);
    }
    return *panel;
}

ChatPanel& ChatPanelTest::ServerPanel()
{
    return *ui().mw().GetChatTab().AddChatPanel(ui().GetServer(), kLobby);
}

ChatPanel& ChatPanelTest::PrivatePanel(const wxString& nick)
{
    return *ui().mw().GetChatTab().AddChatPanel(UserNamed(nick));
}

void ChatPanelTest::Type(ChatPanel& panel, const wxString& text)
{
    wxTextCtrlHist& input = *panel.GetInputLine();
    input.SetValue(text);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, input.GetId());
    enter.SetEventObject(&input);
    enter.SetString(text);
    // The handlers run before this returns, so a caller sees their direct effects without pumping
    // events.
    input.ProcessWindowEvent(enter);
}

std::vector<std::string> ChatPanelTest::SentDuring(const std::function<void()>& action)
{
    m_lobby.ClearReceived();
    action();
    // The marker follows the action's lines on the same connection, so its arrival shows that they
    // have arrived too. The growing number tells it from earlier markers.
    const std::string marker = "MARKER " + std::to_string(++m_marker);
    if (ui().HasServer() && ui().GetServer().IsConnected()) {
        ui().GetServer().SendRaw(marker);
        EXPECT_TRUE(m_lobby.WaitForLineStartingWith(marker).has_value());
    } else {
        PumpFor(100);
    }
    std::vector<std::string> sent;
    for (const std::string& line : m_lobby.LineTexts())
        if (line != "PING" && line != marker)
            sent.push_back(line);
    return sent;
}

wxString ChatPanelTest::ShownDuring(ChatPanel& panel, const std::function<void()>& action)
{
    const wxString before = panel.GetChatView()->GetValue();
    action();
    const wxString after = panel.GetChatView()->GetValue();
    // Text "a" growing to "ab" gives "b"; if the old text is no longer a prefix, as after
    // clearing, the whole view is returned.
    return after.StartsWith(before) ? after.Mid(before.length()) : after;
}

User& ChatPanelTest::UserNamed(const wxString& nick)
{
    return ui().GetServer().GetUser(nick);
}

Channel& ChatPanelTest::ChannelNamed(const wxString& name)
{
    return ui().GetServer().GetChannel(name);
}

void ChatPanelTest::SelectNick(ChatPanel& panel, const wxString& nick)
{
    NickListCtrl& nicks = *panel.GetNickList();
    for (long row = 0; row < nicks.GetUserCount(); ++row) {
        if (nicks.GetUserAt(row)->GetNick() == nick) {
            nicks.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            // Lets pending selection events be handled before the panel is asked for its selected
            // user.
            PumpFor(20);
            ASSERT_EQ(panel.GetSelectedUser(), &ui().GetServer().GetUser(nick));
            return;
        }
    }
    FAIL() << "no row for " << nick;
}
