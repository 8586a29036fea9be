#ifndef VX_TESTS_CHAT_GUI_CHATPANELTEST_H
#define VX_TESTS_CHAT_GUI_CHATPANELTEST_H

// Chat panels of the real controller and main window, logged in on a lobby server of the
// test's own as alice, with bob and the channel service online: what the panels send and
// show when the user types into them or uses their menus.

#include <gtest/gtest.h>

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fakelobby/fakelobbyserver.h"
#include "ui/lobby/lobbytest.h"

class Channel;
class ChatPanel;
class User;
class wxFrame;

class ChatPanelTest : public LobbyControllerTest
{
protected:
    void SetUp() override;

    // Logged in as alice; bob, carol and ChanServ are online. A moderator's status comes
    // before the end of the login.
    void LogIn(bool moderator = false);
    // Joins the channel; its page of the chat tab, its nick list filled. The server lets
    // every join in, with alice, bob and ChanServ in the channel ("lonely" has no ChanServ).
    ChatPanel& Join(const wxString& name, const wxString& key = wxString());
    ChatPanel& JoinMain() { return Join("main"); }
    // The page of the chat tab for the server, made as connecting makes it.
    ChatPanel& ServerPanel();
    // The private page of that user.
    ChatPanel& PrivatePanel(const wxString& nick);

    // Types the text into the panel's input line and presses Enter there.
    static void Type(ChatPanel& panel, const wxString& text);
    // The lines the server got while the action ran (keep-alive pings left out); a marker
    // sent after it shows that nothing more is on the way.
    std::vector<std::string> SentDuring(const std::function<void()>& action);
    // What the panel's chat view gained while the action ran.
    static wxString ShownDuring(ChatPanel& panel, const std::function<void()>& action);

    User& UserNamed(const wxString& nick);
    Channel& MainChannel() { return ChannelNamed("main"); }
    Channel& ChannelNamed(const wxString& name);
    // Selects the nick's row of the panel's nick list.
    static void SelectNick(ChatPanel& panel, const wxString& nick);

    // A server of any engine version: no compatibility box in the way.
    FakeLobbyServer m_lobby{AnyEngineGreeting()};
    int m_marker = 0;
};

#endif
