#ifndef VX_TESTS_CHAT_CHATWINDOWTEST_H
#define VX_TESTS_CHAT_CHATWINDOWTEST_H

// Chat panels on the process-wide controller's real main window, logged in as alice to a
// lobby server of the test's own that knows bob and carol and lets every channel asked
// for be joined (with alice and bob in it). Chat logging on, under the server name
// "Local lobby"; highlighting, attention and sounds off; join and leave lines shown.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <gtest/gtest.h>

#include <memory>

class ChatPanel;
class FakeLobbyServer;
class MainChatTab;
class User;
class wxAuiNotebook;

class ChatWindowTest : public testing::Test
{
protected:
    static const char* const kLobby;

    ChatWindowTest();
    ~ChatWindowTest() override;

    void SetUp() override;
    void TearDown() override;

    static MainChatTab& Tab();
    static wxAuiNotebook& Notebook();
    static User& UserNamed(const wxString& nick);

    // Joins the channel through the lobby: the page the controller opens, its nick list
    // holding the users listed at the join.
    ChatPanel& Join(const wxString& name);
    static ChatPanel& ServerPanel();
    static ChatPanel& PrivatePanel(const wxString& nick);

    // The view's lines without their stamps (each checked by pattern).
    static wxArrayString ViewLines(ChatPanel& panel);

    std::unique_ptr<FakeLobbyServer> m_lobby;
};

#endif
