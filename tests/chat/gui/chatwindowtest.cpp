/*
 * Brings the process-wide controller online against a scripted lobby server before each test and
 * takes it offline afterwards, while the main window stays up for the next one. The page helpers
 * go through the connected server and the chat tab, so they need a SetUp that ran to its end. The
 * panels they return belong to the notebook: a reference is good until TearDown deletes the pages.
 */
#include "chat/gui/chatwindowtest.h"

#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "chat/nicklistctrl.h"
#include "core/settings.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/regex.h>

#include <stdexcept>

const char* const ChatWindowTest::kLobby = "Local lobby";

ChatWindowTest::ChatWindowTest() = default;
ChatWindowTest::~ChatWindowTest() = default;

void ChatWindowTest::SetUp()
{
    Ui& controller = ui();
    if (!controller.mw().IsShown()) {
        controller.ShowMainWindow();
        ASSERT_TRUE(PumpUntil([&] { return controller.mw().IsShownOnScreen(); }));
    }
    Settings& store = settings();
    store.SetChatLogEnable(true);
    store.SetDefaultServer(kLobby);
    store.SetHighlightedWords(wxEmptyString);
    store.SetReqAttOnHighlight(false);
    store.SetChatPMSound(false);
    store.SetDisplayJoinLeave(true, "main");
    store.SetDisplayJoinLeave(true, "game/battle");

    m_lobby = std::make_unique<FakeLobbyServer>(AnyEngineGreeting());
    ASSERT_TRUE(m_lobby->IsListening());
    // The reply lists carol last, so once she is known alice and bob are too; the second wait
    // below relies on this.
    m_lobby->AddReply("LOGIN",
                      {"ACCEPTED alice", "ADDUSER alice XX 2400", "ADDUSER bob DE 1800", "ADDUSER carol FR 1800",
                       "LOGININFOEND"},
                      true);
    m_lobby->SetResponder([](const FakeLobbyLine& line) -> std::vector<std::string> {
        if (line.text.rfind("JOIN ", 0) != 0)
            return {};
        // "JOIN main " has its next blank at 9, so 9 - 5 = 4 characters give "main". With no
        // second blank the count is huge and substr takes the rest of the line.
        const std::string name = line.text.substr(5, line.text.find(' ', 5) - 5);
        return {"JOIN " + name, "CLIENTS " + name + " alice bob"};
    });
    // The port is known only once the server listens, so the entry is stored after the server is
    // made and before connecting.
    store.SetServer(kLobby, "127.0.0.1", m_lobby->Port());
    controller.DoConnect(kLobby, "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().UserExists("carol"); }));
}

void ChatWindowTest::TearDown()
{
    wxAuiNotebook& book = Notebook();
    // The remaining pages move down after each deletion, so index 0 is right until the book is
    // empty.
    while (book.GetPageCount() > 0)
        book.DeletePage(0);
    // The client hangs up before its server is destroyed; the pumping afterwards handles events
    // still queued from both.
    ui().Disconnect();
    m_lobby.reset();
    PumpFor(50);
}

MainChatTab& ChatWindowTest::Tab()
{
    return ui().mw().GetChatTab();
}

wxAuiNotebook& ChatWindowTest::Notebook()
{
    return Tab().GetNotebook();
}

User& ChatWindowTest::UserNamed(const wxString& nick)
{
    return ui().GetServer().GetUser(nick);
}

ChatPanel& ChatWindowTest::Join(const wxString& name)
{
    ui().JoinChannel(name, wxEmptyString);
    EXPECT_TRUE(PumpUntil([&] { return Tab().GetChannelChatPanel(name) != nullptr; }));
    ChatPanel* panel = Tab().GetChannelChatPanel(name);
    // A function returning a reference cannot use ASSERT, so a missing page ends the test by an
    // exception instead of a null dereference.
    if (panel == nullptr)
        throw std::runtime_error("no page for " + name.utf8_string());
    // The users listed at the join, as the controller hands them on.
    Channel& channel = ui().GetServer().GetChannel(name);
    // Two is what the responder's CLIENTS line names: alice and bob. The loop below needs both in
    // the channel before it hands them to the panel.
    EXPECT_TRUE(PumpUntil([&] { return channel.GetNumUsers() == 2; }));
    for (int i = 0; i < channel.GetNumUsers(); ++i)
        panel->OnChannelJoin(channel.GetUser(i));
    EXPECT_EQ(2, panel->GetNickList()->GetUserCount());
    return *panel;
}

ChatPanel& ChatWindowTest::ServerPanel()
{
    return *Tab().AddChatPanel(ui().GetServer(), kLobby);
}

ChatPanel& ChatWindowTest::PrivatePanel(const wxString& nick)
{
    return *Tab().AddChatPanel(UserNamed(nick));
}

wxArrayString ChatWindowTest::ViewLines(ChatPanel& panel)
{
    wxArrayString lines;
    wxRegEx stamp("^\\[[0-9]{2}:[0-9]{2}:[0-9]{2}\\]");
    wxTextCtrl& view = *panel.GetChatView();
    for (int i = 0; i < view.GetNumberOfLines(); ++i) {
        const wxString line = view.GetLineText(i);
        if (line.empty())
            continue;
        EXPECT_TRUE(stamp.Matches(line)) << line;
        // "[12:34:56]" is 10 characters long, so "[12:34:56] hi" becomes " hi", its leading blank
        // kept. A line failing the pattern is reported but still cut and added.
        lines.Add(line.Mid(10));
    }
    return lines;
}
