// Typing into the chat panels of the real main window: what each kind sends, what it
// shows, the local commands, the flood question and the raw lines of the server panel.
#include "chat/gui/chatpaneltest.h"

#include "chat/chatpanel.h"
#include "chat/wxtextctrlhist.h"
#include "core/platform.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"
#include "chat/mainchattab.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Closes the message for an unknown command. The cases below put " Error: Command (...)" with the
// typed text in front of it, so the leading space is part of the expected wording.
const wxString kNoSuch = " does not exist, use /help for a list of available commands.";

// Every file below the folder that holds the text.
bool AnyFileHolds(const wxString& folder, const wxString& text)
{
    // With no such folder the list stays empty and the answer is false. Otherwise GetAllFiles
    // descends into the subfolders too, so a log kept in a folder of its own is found.
    wxArrayString files;
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &files);
    for (const wxString& path : files) {
        wxFFile file(path);
        wxString content;
        // A file that cannot be opened or read counts as not holding the text. A false answer
        // therefore means more when another search of the same folder succeeds.
        if (file.IsOpened() && file.ReadAll(&content) && content.Contains(text))
            return true;
    }
    return false;
}

class ChatSendTest : public ChatPanelTest
{
};

// Runs one table of typed texts through channel, private, server and battle panels that stay open
// throughout. It then takes away what a panel is bound to, first the user and then the server, and
// types again.
TEST_F(ChatSendTest, EachKindSendsItsLinesAndShowsItsErrors)
{
    LogIn();
    ChatPanel& channel = JoinMain();
    ChatPanel& priv = PrivatePanel("bob");
    ChatPanel& server = ServerPanel();
    // The battle room's panel, as the battle room makes it.
    m_lobby.SendLine("BATTLEOPENED 7 0 0 carol 10.0.0.1 8452 8 0 0 12345 Cinder Reach v2\tt\tVeldt Wars 3.1");
    // The panel below is built on battle 7, which exists once the line from the server has been
    // handled. The assertion ends the test before GetBattle(7) can be asked too early.
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().BattleExists(7); }));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "battle room");
    auto* battle = new ChatPanel(frame, ui(), ui().GetServer().GetBattle(7));
    frame->Show();

    // The rows fix how a text is cut up. Empty pieces vanish, so "two\n\n\nwords" sends two lines,
    // while an unknown command drops what follows: "one\n/nope\nthree" sends "SAY main one" alone.
    // Commands match exactly, so "/ver " and "/VER" are errors. A leading blank makes plain text
    // of " /me waves", which goes out with two blanks after "main", the separator and the typed
    // one.
    const struct
    {
        ChatPanel* panel;
        const char* typed;
        Lines sent;
        wxString shown;  // part of what the view gains; empty: nothing at all
    } cases[] = {
        {&channel, "hello all", {"SAY main hello all"}, ""},
        {&channel, "/me waves", {"SAYEX main waves"}, ""},
        {&channel, " /me waves", {"SAY main  /me waves"}, ""},
        {&channel, "/ring bob", {"RING bob"}, ""},
        // The controller's commands come first, in every kind.
        {&channel, "/ingame bob", {"GETINGAMETIME bob"}, ""},
        {&server, "/ingame", {"GETINGAMETIME"}, ""},
        {&channel, "/nope x", {}, " Error: Command (/nope x)" + kNoSuch},
        {&channel, "one\n/nope\nthree", {"SAY main one"}, " Error: Command (/nope)" + kNoSuch},
        {&channel, "two\n\n\nwords", {"SAY main two", "SAY main words"}, ""},
        {&channel, "two\r\n\r\nwords\r", {"SAY main two", "SAY main words"}, ""},
        {&channel, "/ver", {}, " You have Vossmere v" + GetProgramVersion()},
        {&channel, "/ver ", {}, " Error: Command (/ver )" + kNoSuch},
        {&channel, "/VER", {}, " Error: Command (/VER)" + kNoSuch},
        {battle, "gl hf", {"SAYBATTLE gl hf"}, ""},
        {battle, "/me bows", {"SAYBATTLEEX bows"}, ""},
        {battle, "/nope", {}, " Error: Command (/nope)" + kNoSuch},
        {&priv, "psst", {"SAYPRIVATE bob psst"}, ""},
        {&priv, "/me nods", {"SAYPRIVATEEX bob nods"}, ""},
        {&priv, "/ring bob", {"RING bob"}, ""},
        {&server, "/ring bob", {"RING bob"}, ""},
        {&server, "/nope", {}, " Error: Command (/nope)" + kNoSuch},
        {&server, "CHANNELS", {"CHANNELS"}, " Sent: \"CHANNELS\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        wxString shown;
        // The two recorders are nested around a single typing, so the sent lines and the gained
        // text belong to the same action. Typing once for each of them would send twice.
        const Lines sent = SentDuring([&] { shown = ShownDuring(*c.panel, [&] { Type(*c.panel, c.typed); }); });
        // The whole list is compared, so a surplus, missing or reordered line fails the row.
        EXPECT_EQ(c.sent, sent);
        if (c.shown.empty()) {
            // A row without expected text checks just that no "Error" appeared; other new text in
            // the view passes.
            EXPECT_FALSE(shown.Contains("Error")) << shown;
        } else {
            EXPECT_TRUE(shown.Contains(c.shown)) << shown;
        }
        EXPECT_EQ("", c.panel->GetInputLine()->GetValue());
    }

    // "/clear" empties the view and drops the lines after it.
    EXPECT_EQ(Lines{}, SentDuring([&] { Type(channel, "/clear\nhello"); }));
    // Had the "hello" after the command been handled, the view would hold text again.
    EXPECT_EQ("", channel.GetChatView()->GetValue());

    // A user gone offline: the private page is unbound and says so.
    m_lobby.SendLine("REMOVEUSER bob");
    // The page drops its user when the server's line has been handled, so typing has to wait for
    // that. Before it, the text would still be addressed to bob.
    ASSERT_TRUE(PumpUntil([&] { return priv.GetUser() == nullptr; }));
    wxString shown;
    EXPECT_EQ(Lines{}, SentDuring([&] { shown = ShownDuring(priv, [&] { Type(priv, "still there?\nhello"); }); }));
    EXPECT_TRUE(shown.Contains(" User is offline.")) << shown;
    EXPECT_EQ("", priv.GetInputLine()->GetValue());

    // The server gone: the server page shows and sends nothing.
    ui().Disconnect();
    // No events are pumped in between: the page is unbound by the time Disconnect returns.
    ASSERT_EQ(server.GetServer(), nullptr);
    EXPECT_EQ("", ShownDuring(server, [&] { Type(server, "CHANNELS\n/ring bob"); }));
    EXPECT_EQ("", server.GetInputLine()->GetValue());
    // Destroying a frame is put off until the event loop is idle, hence the short pumping after
    // it. The battle panel is the frame's child and goes with it.
    frame->Destroy();
    PumpFor(20);
}

TEST_F(ChatSendTest, MoreThanFiveLinesAskFirst)
{
    LogIn();
    ChatPanel& channel = JoinMain();

    // Seven pieces come out of this text, but two are empty, which leaves five lines to send. No
    // answer is prepared here because five is still within the limit.
    EXPECT_EQ((Lines{"SAY main 1", "SAY main 2", "SAY main 3", "SAY main 4", "SAY main 5"}),
              SentDuring([&] { Type(channel, "1\n2\n3\n\n4\n5\n"); }));

    {
        // The answerer must be in place before the typing, since the question comes up while Type
        // is still running.
        DialogAnswerer answer;
        wxString text;
        wxString title;
        // Text and title are copied out while the box is open, for the checks that follow its
        // closing.
        answer.Press(wxID_NO, [&](wxDialog& box) {
            text = DialogText(box);
            title = box.GetTitle();
        });
        // Six is the smallest count that asks. A "No" discards the whole text, including the first
        // five lines, and the input is emptied all the same.
        EXPECT_EQ(Lines{}, SentDuring([&] { Type(channel, "1\n2\n3\n4\n5\n6"); }));
        EXPECT_TRUE(answer.Done());
        EXPECT_EQ("Flood warning", title);
        EXPECT_TRUE(text.Contains("Are you sure you want to paste 6 lines?")) << text;
        EXPECT_EQ("", channel.GetInputLine()->GetValue());
    }
    {
        DialogAnswerer answer;
        answer.Press(wxID_YES);
        EXPECT_EQ(7u, SentDuring([&] { Type(channel, "1\n2\n3\n4\n5\n6\n7"); }).size());
        EXPECT_TRUE(answer.Done());
    }
}

TEST_F(ChatSendTest, RawLinesGoOutAsTypedWithTheirEcho)
{
    settings().SetChatLogEnable(true);
    LogIn();
    ChatPanel& channel = JoinMain();
    ChatPanel& server = ServerPanel();
    // The screenshot at the end needs the server panel on screen, so both the main window's page
    // and the chat tab's page are selected.
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    wxAuiNotebook& pages = ui().mw().GetChatTab().GetNotebook();
    pages.SetSelection(pages.GetPageIndex(&server));

    // A leave in lower case leaves the channel, which lets its page go; the line goes too.
    wxString shown;
    // The order matters: first the "LEAVE main" that comes from leaving the channel, then the
    // typed line with its lower case kept.
    EXPECT_EQ((Lines{"LEAVE main", "leave main"}),
              SentDuring([&] { shown = ShownDuring(server, [&] { Type(server, "leave main"); }); }));
    EXPECT_TRUE(shown.Contains(" Sent: \"leave main\"")) << shown;
    // The link is cut on both sides: the panel has no channel, and the channel, which still
    // exists, has no panel.
    EXPECT_EQ(channel.GetChannel(), nullptr);
    EXPECT_EQ(MainChannel().uidata.panel, nullptr);
    EXPECT_TRUE(channel.GetChatView()->GetValue().Contains("Chat closed."));

    // "LEAVEBATTLE" names no channel: only sent and echoed.
    EXPECT_EQ(Lines{"LEAVEBATTLE"},
              SentDuring([&] { shown = ShownDuring(server, [&] { Type(server, "LEAVEBATTLE"); }); }));
    EXPECT_TRUE(shown.Contains(" Sent: \"LEAVEBATTLE\"")) << shown;

    // A password goes out as typed and is shown and logged masked.
    LogCapture log;
    EXPECT_EQ(Lines{"CHANGEPASSWORD secret hunter2"}, SentDuring([&] {
                  shown = ShownDuring(server, [&] { Type(server, "CHANGEPASSWORD secret hunter2"); });
              }));
    // Both words are replaced by eight stars although they have six and seven letters, so the mask
    // does not give away their length.
    EXPECT_TRUE(shown.Contains(" Sent: \"CHANGEPASSWORD ******** ********\"")) << shown;
    EXPECT_FALSE(server.GetChatView()->GetValue().Contains("hunter2"));
    EXPECT_FALSE(log.HasContaining("hunter2"));
    EXPECT_FALSE(AnyFileHolds(settings().GetChatLogPath(), "hunter2"));
    // The counterpart to the search before it: finding an earlier line proves that the log is
    // written to this folder, so the absence of the password there says something.
    EXPECT_TRUE(AnyFileHolds(settings().GetChatLogPath(), "LEAVEBATTLE"));
    ASSERT_TRUE(PumpUntil([&] { return server.IsShownOnScreen(); })) << ui().mw().GetNotebook().GetSelection();
    PumpFor(50);
    EXPECT_NE("", SaveScreenshot(&server, "chatpanel_server_raw_lines"));
    settings().SetChatLogEnable(false);
}

TEST_F(ChatSendTest, AfterPartThePanelIsUnboundAndStaysSafe)
{
    LogIn();
    ChatPanel& channel = JoinMain();
    // "/part" sends the leave and unbinds the panel at once, so the "hello" in the same text has
    // no channel left to go to.
    EXPECT_EQ(Lines{"LEAVE main"}, SentDuring([&] { Type(channel, "/part\nhello"); }));
    EXPECT_EQ(channel.GetChannel(), nullptr);
    EXPECT_TRUE(channel.GetChatView()->GetValue().Contains("Chat closed."));

    const wxString error = " You are not in channel or channel does not exist.";
    wxString shown;
    EXPECT_EQ(Lines{}, SentDuring([&] { shown = ShownDuring(channel, [&] { Type(channel, "hello"); }); }));
    EXPECT_TRUE(shown.Contains(error)) << shown;

    // The channel goes with the server; the page keeps nothing of it.
    ui().Disconnect();
    // The channel object is gone by now. A pointer to it kept in the panel would be followed here;
    // instead the same error as before appears.
    shown = ShownDuring(channel, [&] { Type(channel, "/me still here"); });
    EXPECT_TRUE(shown.Contains(error)) << shown;
}

TEST_F(ChatSendTest, AJoinAnsweredAgainKeepsThePageBound)
{
    LogIn();
    ChatPanel& channel = JoinMain();
    m_lobby.SendLine("JOIN main");
    m_lobby.SendLine("SAID main bob marker");
    // Lines from the server are handled in order, so once "marker" is in the view the repeated
    // JOIN has been dealt with as well.
    ASSERT_TRUE(PumpUntil([&] { return channel.GetChatView()->GetValue().Contains("marker"); }));
    EXPECT_EQ(MainChannel().uidata.panel, &channel);
    // The channel goes with the server and lets its page go.
    ui().Disconnect();
    EXPECT_EQ(channel.GetChannel(), nullptr);
    const wxString shown = ShownDuring(channel, [&] { Type(channel, "hello"); });
    EXPECT_TRUE(shown.Contains(" You are not in channel or channel does not exist.")) << shown;
}

} // namespace
