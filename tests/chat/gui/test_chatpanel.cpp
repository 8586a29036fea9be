// Chat panels as pages of the real main window's chat tab, bound to the model of a server
// logged in to a lobby server of the test's own: the four kinds, binding and unbinding,
// the small handlers, the lines they show and log, highlighting and the tab icons.
#include "chat/chatpanel.h"

#include "chat/gui/chatwindowtest.h"
#include "chat/chathighlight.h"
#include "chat/ircbridge.h"
#include "chat/mainchattab.h"
#include "chat/nicklistctrl.h"
#include "chat/wxtextctrlhist.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/regex.h>
#include <wx/splitter.h>

#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <gtk/gtk.h>

#include <stdexcept>

namespace {

class ChatPanelTest : public ChatWindowTest
{
protected:
    ChatPanel& JoinMain() { return Join("main"); }

    // The room is the file's base name, and the tests pass it as the panel chose it:
    // "channel_main" for a freshly joined channel, "_SERVER" for the server and the bare nick for
    // a private chat.
    static wxString LogPath(const wxString& room)
    {
        return settings().GetChatLogPath() + "/Local lobby/" + room + ".txt";
    }

    // Reads in binary mode, so line ends reach the checks just as they were written. A file that
    // can't be opened gives an empty text: a check that the log contains something then fails, but
    // a check that it lacks something passes, so pair such a check with a positive one.
    static wxString FileText(const wxString& path)
    {
        wxString text;
        wxFFile file(path, "rb");
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }

    // The raw text of the view, stamps included. ViewLines gives the lines without their stamps,
    // which is why the expected texts in these tests begin with a space.
    static wxString ViewText(ChatPanel& panel) { return panel.GetChatView()->GetValue(); }

    // The colour of the text at the start of the view's line (after its stamp).
    static wxColour TextColourOfLine(ChatPanel& panel, int line)
    {
        wxTextCtrl& view = *panel.GetChatView();
        wxTextAttr style;
        // A stamp such as "[18:05:09]" fills columns 0 to 9 and the text's own leading space is
        // column 10, so column 11 is its first visible character. XYToPosition takes the column
        // first and then the line.
        EXPECT_TRUE(view.GetStyle(view.XYToPosition(11, line), style));
        return style.GetTextColour();
    }

    static wxColour StampColourOfLine(ChatPanel& panel, int line)
    {
        wxTextCtrl& view = *panel.GetChatView();
        wxTextAttr style;
        // Column 1 is the first digit of the hour, just inside the stamp's opening bracket.
        EXPECT_TRUE(view.GetStyle(view.XYToPosition(1, line), style));
        return style.GetTextColour();
    }
};

// Builds one panel of each kind and compares what they hold. The first three are pages of the main
// window's notebook, while the battle panel sits in a frame of its own, which owns it as a child
// window and deletes it.
TEST_F(ChatPanelTest, OnlyTheChannelPanelHasSplitterNickListAndOptionsButton)
{
    ChatPanel& channel = JoinMain();
    ChatPanel& server = ServerPanel();
    ChatPanel& priv = PrivatePanel("bob");
    wxFrame frame(nullptr, wxID_ANY, "battle");
    Battle battle(ui().GetServer(), 7);
    // bob is added before the panel is built, so his nick must come into the completion from the
    // battle's existing users, without any join event reaching the panel.
    battle.OnUserAdded(UserNamed("bob"));
    auto* battle_panel = new ChatPanel(&frame, ui(), battle);

    EXPECT_EQ(PanelKindChannel, channel.GetPanelType());
    EXPECT_TRUE(channel.HasNickList());
    EXPECT_NE(nullptr, wxDynamicCast(channel.FindWindow("splitter"), wxSplitterWindow));
    EXPECT_NE(nullptr, channel.FindWindow(ChatPanel::CHAT_CHAN_OPTS));
    EXPECT_EQ(wxSize(22, 22), channel.FindWindow(ChatPanel::CHAT_CHAN_OPTS)->GetSize());
    EXPECT_EQ(wxString("right click for options (like autojoin)"), channel.GetChatView()->GetToolTipText());
    // Two users are listed right after joining. Later tests count from here: 3 once carol is in, 2
    // again when she has left.
    EXPECT_EQ(2, channel.GetNickList()->GetUserCount());
    // The model points back at its panel through uidata.panel. The binding tests below check that
    // this pointer is set and cleared together with the panel's own side.
    EXPECT_EQ(&channel, ui().GetServer().GetChannel("main").uidata.panel);

    for (ChatPanel* panel : {&server, &priv, battle_panel}) {
        EXPECT_FALSE(panel->HasNickList());
        EXPECT_EQ(nullptr, panel->GetNickList());
        EXPECT_EQ(nullptr, panel->FindWindow("splitter"));
        EXPECT_EQ(nullptr, panel->FindWindow(ChatPanel::CHAT_CHAN_OPTS));
        EXPECT_EQ(nullptr, panel->GetSelectedUser());
        EXPECT_TRUE(panel->GetChatView()->GetToolTipText().empty());
    }
    for (ChatPanel* panel : {&channel, &server, &priv, battle_panel}) {
        EXPECT_NE(nullptr, panel->FindWindow(ChatPanel::CHAT_LOG));
        EXPECT_NE(nullptr, panel->FindWindow(ChatPanel::CHAT_TEXT));
        EXPECT_EQ(wxString("Send"), panel->FindWindow(ChatPanel::CHAT_SEND)->GetLabel());
        EXPECT_TRUE(panel->IsOk());
        // The defaults of the completion, and in the battle its users.
        EXPECT_EQ(wxString("Good luck, have Fun!"), panel->GetCompletion().MappingOf("glhf"));
    }
    EXPECT_EQ(wxString("bob"), battle_panel->GetCompletion().MappingOf("bob"));
    EXPECT_EQ(PanelKindServer, server.GetPanelType());
    EXPECT_TRUE(server.IsServerPanel());
    EXPECT_EQ(&server, ui().GetServer().m_ui.panel);
    EXPECT_EQ(PanelKindPrivate, priv.GetPanelType());
    EXPECT_EQ(&priv, UserNamed("bob").uidata.panel);
    // These are the resting icons of the kinds: 1 for the server, 2 for a channel, 3 for a private
    // chat. Activity on an inactive page raises them, and selecting the page brings them back.
    EXPECT_EQ(1, server.GetIconIndex());
    EXPECT_EQ(2, channel.GetIconIndex());
    EXPECT_EQ(3, priv.GetIconIndex());

    // The nick list starts 238 pixels wide, and the view takes most of a later widening.
    Notebook().SetSelection(static_cast<size_t>(Notebook().GetPageIndex(&channel)));
    auto* splitter = wxDynamicCast(channel.FindWindow("splitter"), wxSplitterWindow);
    // The page has to be selected and laid out before the sash can be measured; until then the
    // splitter has no useful width.
    ASSERT_TRUE(PumpUntil([&] { return splitter->GetSize().GetWidth() > 300; }));
    PumpFor(100);
    // The sash position is the width of the left pane, so the difference is what remains for the
    // nick list: a splitter 800 wide with its sash at 562 gives 238. The sash itself is counted
    // in, hence the tolerance of 12.
    EXPECT_NEAR(splitter->GetSize().GetWidth() - splitter->GetSashPosition(), 238, 12);
    // With a gravity of 0.9, widening the window by 100 pixels gives 90 to the view and 10 to the
    // nick list.
    EXPECT_DOUBLE_EQ(0.9, splitter->GetSashGravity());
    EXPECT_EQ(30, splitter->GetMinimumPaneSize());

    SaveScreenshot(&ui().mw(), "chatpanel_channel");
    Notebook().SetSelection(static_cast<size_t>(Notebook().GetPageIndex(&server)));
    PumpFor(100);
    SaveScreenshot(&ui().mw(), "chatpanel_server");
    Notebook().SetSelection(static_cast<size_t>(Notebook().GetPageIndex(&priv)));
    PumpFor(100);
    SaveScreenshot(&ui().mw(), "chatpanel_private");
    frame.SetSize(500, 300);
    frame.Show();
    // The frame must really be on the screen before its picture is taken, and mapping a window
    // needs the event loop to run.
    ASSERT_TRUE(PumpUntil([&] { return frame.IsShownOnScreen(); }));
    PumpFor(100);
    SaveScreenshot(&frame, "chatpanel_battle");
}

TEST_F(ChatPanelTest, UnbindingWritesChatClosedOnceAndEmptiesTheNickList)
{
    ChatPanel& panel = JoinMain();
    Channel& main = ui().GetServer().GetChannel("main");
    // Binding to null is how a panel is unbound. It writes the closing line, closes the log,
    // clears the channel's back pointer and empties the nick list.
    panel.SetChannel(nullptr);
    EXPECT_FALSE(panel.IsOk());
    EXPECT_EQ(nullptr, main.uidata.panel);
    EXPECT_EQ(0, panel.GetNickList()->GetUserCount());
    EXPECT_EQ(wxArrayString(1, " ** Server ** Chat closed."), ViewLines(panel));
    // The line reached the log before it was closed.
    const wxString log = FileText(LogPath("channel_main"));
    // The expected text spans two lines, so the closing line must come directly before the
    // session's end marker. Closing the log first would lose that line.
    EXPECT_TRUE(log.Contains("]  ** Server ** Chat closed.\n### Session Closed at [")) << log;

    // Again: nothing written, nothing changed.
    panel.SetChannel(nullptr);
    EXPECT_EQ(1u, ViewLines(panel).size());
    // The whole file is compared, so a second end marker would be noticed as well as a second
    // closing line.
    EXPECT_EQ(log, FileText(LogPath("channel_main")));
}

TEST_F(ChatPanelTest, BindingTheWrongKindRaisesAndChangesNothing)
{
    ChatPanel& channel = JoinMain();
    ChatPanel& server = ServerPanel();
    ChatPanel& priv = PrivatePanel("bob");
    Channel& main = ui().GetServer().GetChannel("main");
    // The capture starts before the first refused call, because the raised errors are also
    // expected in the log.
    LogCapture log;
    try {
        // SetUser on a channel panel must raise. ADD_FAILURE is reached when it returns normally,
        // and the catch then checks which kind the message names.
        channel.SetUser(&UserNamed("carol"));
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("Not of type user", e.what());
    }
    EXPECT_THROW(priv.SetServer(&ui().GetServer()), std::logic_error);
    try {
        server.SetChannel(&main);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("Not of type channel", e.what());
    }
    try {
        // Null doesn't excuse the wrong kind: the kind is checked before the null is taken as a
        // request to unbind.
        priv.SetServer(nullptr);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("Not of type server", e.what());
    }
    EXPECT_TRUE(log.HasContaining("logic error ("));
    // The refused call left no trace on carol, so the kind is checked before any back pointer is
    // written.
    EXPECT_EQ(nullptr, UserNamed("carol").uidata.panel);
    EXPECT_EQ(&channel, main.uidata.panel);
    EXPECT_EQ(&server, ui().GetServer().m_ui.panel);
    EXPECT_EQ(&main, channel.GetChannel());
    // An empty view shows that the refused calls didn't unbind the old object first, since that
    // would have written "Chat closed." here.
    EXPECT_TRUE(ViewText(channel).empty());
    EXPECT_TRUE(ViewText(priv).empty());
}

TEST_F(ChatPanelTest, LogRoomsPerKindAndAfterRebinding)
{
    ChatPanel& channel = JoinMain();
    ChatPanel& server = ServerPanel();
    ChatPanel& priv = PrivatePanel("bob");
    channel.Said("bob", "in main");
    server.StatusMessage("from the server");
    priv.Said("bob", "privately");
    // Two spaces follow the bracket in the log: one separates the stamp, the other is the leading
    // space of the line's own text.
    EXPECT_TRUE(FileText(LogPath("channel_main")).Contains("]  <bob> in main\n"));
    EXPECT_TRUE(FileText(LogPath("_SERVER")).Contains("]  ** Server ** from the server\n"));
    EXPECT_TRUE(FileText(LogPath("bob")).Contains("]  <bob> privately\n"));

    // Rebound after the channel came back: the bare name, a file of its own.
    Channel& main = ui().GetServer().GetChannel("main");
    // Unbinding ends the session in "channel_main", and binding the same channel again opens
    // "main". Both files then exist side by side, and the next line must go to the second.
    channel.SetChannel(nullptr);
    channel.SetChannel(&main);
    channel.Said("bob", "again");
    EXPECT_TRUE(FileText(LogPath("main")).Contains("]  <bob> again\n"));
    // "again" must be absent from the first file, which shows that the old log was really closed
    // and isn't written alongside the new one.
    EXPECT_FALSE(FileText(LogPath("channel_main")).Contains("again"));

    // The private log is continued under the nick after a new start line.
    User& bob = UserNamed("bob");
    priv.SetUser(nullptr);
    priv.SetUser(&bob);
    priv.Said("bob", "back");
    const wxString text = FileText(LogPath("bob"));
    EXPECT_TRUE(text.Contains("]  ** Server ** Chat closed.\n### Session Closed at [")) << text;
    // The new session of the same file holds its start line and the line.
    EXPECT_TRUE(wxRegEx("^## Session Start at \\[[-0-9]+ [0-9:]+\\]\n\\[[0-9:]+\\]  <bob> back\n$")
                    .Matches(text.Mid(text.rfind("### Session Start") + 1)))
        << text;
}

TEST_F(ChatPanelTest, RebindingClearsTheBackPointerOfTheObjectBoundBefore)
{
    ChatPanel& priv = PrivatePanel("bob");
    User& bob = UserNamed("bob");
    User& carol = UserNamed("carol");
    // The panel goes straight from bob to carol with no null in between, so SetUser itself has to
    // release bob. Otherwise he would still point at a panel that now shows carol.
    priv.SetUser(&carol);
    EXPECT_EQ(nullptr, bob.uidata.panel);
    EXPECT_EQ(&priv, carol.uidata.panel);
}

TEST_F(ChatPanelTest, LeavingAndTheOwnLeaveUnbindTheChannelPanel)
{
    ChatPanel& panel = JoinMain();
    Channel& main = ui().GetServer().GetChannel("main");
    // Lines from logging in and joining are dropped first, so that the wait below can't be
    // satisfied by something sent earlier.
    m_lobby->ClearReceived();
    ChooseMenu(panel, ChatPanel::CHAT_MENU_CH_LEAVE);
    EXPECT_TRUE(m_lobby->WaitForLineStartingWith("LEAVE main"));
    EXPECT_FALSE(panel.IsOk());
    EXPECT_EQ(nullptr, main.uidata.panel);
    EXPECT_EQ(wxArrayString(1, " ** Server ** Chat closed."), ViewLines(panel));
    // Unbound: leaving again and the mute list do nothing.
    m_lobby->ClearReceived();
    panel.Part();
    ChooseMenu(panel, ChatPanel::CHAT_MENU_SHOW_MUTELIST);
    // That nothing is sent can only be seen by waiting: the pause gives an unwanted LEAVE or
    // MUTELIST time to reach the lobby server before its list is checked.
    PumpFor(100);
    EXPECT_TRUE(m_lobby->Lines().empty());

    // The own leave seen in the channel unbinds a bound panel instead of a left line.
    ChatPanel& again = JoinMain();
    // Joining again reuses the page that stayed open after leaving, and its view still holds the
    // earlier closing line.
    EXPECT_EQ(&panel, &again);
    Channel& rejoined = ui().GetServer().GetChannel("main");
    // Parted with the own user takes the unbinding path: the reason "gone" isn't shown, and the
    // last line is the closing line.
    again.Parted(rejoined.GetMe(), "gone");
    EXPECT_FALSE(again.IsOk());
    EXPECT_EQ(nullptr, rejoined.uidata.panel);
    const wxArrayString lines = ViewLines(again);
    EXPECT_EQ(wxString(" ** Server ** Chat closed."), lines.Last());
    // Unbound: a later leave of anybody does nothing at all.
    again.Parted(UserNamed("bob"), "x");
    // On an unbound panel Parted returns without touching the view, even for bob, who isn't the
    // own user.
    EXPECT_EQ(lines, ViewLines(again));
}

TEST_F(ChatPanelTest, ShowMuteListSendsTheRequestOfTheChannel)
{
    ChatPanel& panel = JoinMain();
    m_lobby->ClearReceived();
    ChooseMenu(panel, ChatPanel::CHAT_MENU_SHOW_MUTELIST);
    const auto line = m_lobby->WaitForLineStartingWith("MUTELIST");
    ASSERT_TRUE(line);
    // The wait matches just the start of the line, so the full text is compared here to check the
    // channel's name too.
    EXPECT_EQ("MUTELIST main", line->text);
}

TEST_F(ChatPanelTest, PastedLineEndsBecomeLineFeedsAndClearEmptiesTheView)
{
    ChatPanel& panel = PrivatePanel("bob");
    wxTextCtrlHist& input = *panel.GetInputLine();
    {
        // The locker holds the clipboard open for the length of this block. It must be closed
        // again before the paste below, whose handler has to open the clipboard itself. SetData
        // takes over the new data object, so it isn't deleted here.
        wxClipboardLocker locker;
        ASSERT_FALSE(!locker);
        ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject("x\r\ny\rz")));
    }
    input.SetValue("a");
    // With the insertion point after the "a", the pasted text must be added there and not replace
    // what was typed.
    input.SetInsertionPointEnd();
    wxClipboardTextEvent paste(wxEVT_TEXT_PASTE, ChatPanel::CHAT_TEXT);
    paste.SetEventObject(&input);
    input.GetEventHandler()->ProcessEvent(paste);
    // "\r\n" becomes a single line feed, not two, and the lone "\r" becomes one as well, so
    // "x\r\ny\rz" arrives as three lines.
    EXPECT_EQ(wxString("ax\ny\nz"), input.GetValue());

    panel.ClientMessage("one");
    ChooseMenu(panel, ChatPanel::CHAT_MENU_CH_CLEAR);
    EXPECT_TRUE(ViewText(panel).empty());
    // The log is not touched.
    EXPECT_TRUE(FileText(LogPath("bob")).Contains("]  ** one\n"));
}

TEST_F(ChatPanelTest, LinesShowTheirStampsAndColours)
{
    Settings& store = settings();
    // The highlighted word is the own nick. It must colour bob's "hi alice", but not the line that
    // the own user says.
    store.SetHighlightedWords("alice");
    ChatPanel& panel = JoinMain();
    panel.Said("bob", "hello all");
    // The own nick is alice, and it arrives here in capitals. The line still gets the colour of
    // own lines, so the nicks are compared without regard to case.
    panel.Said("ALICE", "my own line");
    panel.Said("bob", "hi alice");
    panel.DidAction("bob", "waves");
    panel.Motd("the motd");
    panel.StatusMessage("status");
    panel.ClientMessage("client");
    panel.UnknownCommand("FOO", "a b");
    panel.Joined(UserNamed("carol"));
    panel.Parted(UserNamed("carol"), "bye");

    // The texts are in the order of the calls above, and each call adds one line, so an index
    // stands for the same message here, in the colours below and in the view.
    const wxArrayString expected = [] {
        wxArrayString lines;
        for (const char* line : {" <bob> hello all", " <ALICE> my own line", " <bob> hi alice", " * bob waves",
                                 " ** motd ** the motd", " ** Server ** status", " ** client",
                                 " !! Command: \"FOO\" params: \"a b\".", " ** carol joined the channel.",
                                 " ** carol left the channel( bye )."})
            lines.Add(line);
        return lines;
    }();
    EXPECT_EQ(expected, ViewLines(panel));
    // One colour for each expected line. The motd and the status share the server colour, and
    // joining and leaving share theirs.
    const wxColour colours[] = {store.GetChatColourNormal(), store.GetChatColourMine(), store.GetChatColourHighlight(),
                                store.GetChatColourAction(), store.GetChatColourServer(), store.GetChatColourServer(),
                                store.GetChatColourClient(), store.GetChatColourError(), store.GetChatColourJoinPart(),
                                store.GetChatColourJoinPart()};
    for (int line = 0; line < 10; ++line) {
        EXPECT_EQ(colours[line], TextColourOfLine(panel, line)) << line;
        EXPECT_EQ(store.GetChatColourTime(), StampColourOfLine(panel, line)) << line;
    }
    // The log has the same texts after its own minute stamps.
    const wxString log = FileText(LogPath("channel_main"));
    // The log's stamp is hours and minutes in brackets, shorter than the view's, which has seconds
    // too.
    EXPECT_TRUE(wxRegEx("\\[[0-9]{2}:[0-9]{2}\\]  <bob> hi alice\n").Matches(log)) << log;
    EXPECT_EQ(1, panel.GetNickList()->GetUserCount() - 1); // carol came and went
    Notebook().SetSelection(static_cast<size_t>(Notebook().GetPageIndex(&panel)));
    PumpFor(150);
    SaveScreenshot(&ui().mw(), "chatpanel_channel_lines");
}

TEST_F(ChatPanelTest, DisabledAppendingKeepsLinesOutOfTheViewButInTheLog)
{
    ChatPanel& panel = PrivatePanel("bob");
    panel.ClientMessage("first");
    // The menu is built directly, without a right click, so that its check item can be looked up
    // and toggled.
    panel.CreatePopup();
    wxMenuItem* item = panel.GetPopupMenu()->FindItem(ChatPanel::CHAT_MENU_DISABLE_APPEND);
    ASSERT_NE(nullptr, item);
    // A click toggles the check mark before the handler runs.
    const auto click = [&] {
        item->Check(!item->IsChecked());
        ChooseMenu(panel, ChatPanel::CHAT_MENU_DISABLE_APPEND);
    };
    click();
    EXPECT_TRUE(panel.IsAppendingDisabled());
    panel.ClientMessage("second");
    panel.ClientMessage("third");
    EXPECT_EQ(wxArrayString(1, " ** first"), ViewLines(panel));
    // Lines that arrive while appending is off wait in this queue, while the log gets them at
    // once. A reader of the log therefore sees "third" before the view does.
    EXPECT_EQ(2u, panel.GetQueuedLines().size());
    EXPECT_TRUE(FileText(LogPath("bob")).Contains("]  ** third\n"));

    // Switching appending on again moves the queue into the view in its order of arrival and
    // empties it; a queue left full would show its lines twice at the next switch.
    click();
    EXPECT_FALSE(panel.IsAppendingDisabled());
    EXPECT_TRUE(panel.GetQueuedLines().empty());
    wxArrayString expected;
    for (const char* line : {" ** first", " ** second", " ** third"})
        expected.Add(line);
    EXPECT_EQ(expected, ViewLines(panel));
}

TEST_F(ChatPanelTest, TheViewKeepsTheHistoryLength)
{
    // The length the settings give (the key cannot hold a value of its own).
    const int history = settings().GetChatHistoryLenght();
    ChatPanel& panel = PrivatePanel("bob");
    wxTextCtrl& view = *panel.GetChatView();
    for (int i = 0; i < history; ++i)
        panel.ClientMessage(wxString::Format("%d", i));
    // As many lines as the length: all of them stay.
    ASSERT_EQ(size_t(history), ViewLines(panel).size());
    EXPECT_EQ(wxString(" ** 0"), ViewLines(panel)[0]);
    // Each line ends with a line feed, so the control counts an empty last line on top of the real
    // ones. A limit checked against this raw count would trim one message too early.
    EXPECT_EQ(history + 1, view.GetNumberOfLines()); // the lines and the empty one after them
    panel.ClientMessage("over");
    // More lines than the length: the first 20 went at once.
    EXPECT_EQ(size_t(history + 1 - 20), ViewLines(panel).size());
    EXPECT_EQ(wxString(" ** 20"), ViewLines(panel)[0]);
    EXPECT_EQ(wxString(" ** over"), ViewLines(panel).Last());
}

TEST_F(ChatPanelTest, TopicLinesAndJoinLeaveLinesFollowTheDisplaySwitch)
{
    ChatPanel& panel = JoinMain();
    // The topic is split at its line feeds. The empty line between is dropped, the blanks around
    // "second line" are trimmed, and the feed at the end adds no line.
    panel.SetTopic("bob", "first line\n\n  second line  \n");
    wxArrayString expected;
    for (const char* line : {" ** Channel topic:", " first line", " second line", " ** Set by bob"})
        expected.Add(line);
    EXPECT_EQ(expected, ViewLines(panel));
    EXPECT_EQ(settings().GetChatColourServer(), TextColourOfLine(panel, 1));

    wxCommandEvent clear;
    // The topic's lines are cleared away so that the checks for an empty view below speak of joins
    // and leaves alone.
    panel.OnMenuClear(clear);
    // The switch is kept per channel. It silences the lines, but the nick list and the completion
    // must still follow who is there.
    settings().SetDisplayJoinLeave(false, "main");
    panel.Joined(UserNamed("carol"));
    EXPECT_TRUE(ViewLines(panel).empty());
    EXPECT_EQ(3, panel.GetNickList()->GetUserCount()); // listed all the same
    EXPECT_EQ(wxString("carol"), panel.GetCompletion().MappingOf("carol"));
    panel.Parted(UserNamed("carol"), "bye");
    EXPECT_TRUE(ViewLines(panel).empty());
    EXPECT_EQ(2, panel.GetNickList()->GetUserCount());
    EXPECT_FALSE(panel.GetCompletion().HasMapping("carol"));

    // A user already there when we joined: listed, no line.
    panel.OnChannelJoin(UserNamed("carol"));
    EXPECT_TRUE(ViewLines(panel).empty());
    EXPECT_EQ(3, panel.GetNickList()->GetUserCount());
    // These calls have no check of their own after them; they must simply run on a bound panel
    // with users in its list.
    panel.UserStatusUpdated(UserNamed("carol"));
    panel.RefreshNickList();
    panel.SortNickList();
}

TEST_F(ChatPanelTest, TabIconsRiseOnInactivePagesOnly)
{
    ChatPanel& channel = JoinMain();
    ChatPanel& server = ServerPanel();
    ChatPanel& priv = PrivatePanel("bob");
    // The private panel was opened last and so is the active page. Everything below depends on
    // which page is active, hence the ASSERT.
    ASSERT_EQ(&priv, ui().GetActiveChatPanel());

    // Inactive channel page: join 4, message 6, join stays 6.
    channel.Joined(UserNamed("carol"));
    EXPECT_EQ(4, channel.GetIconIndex());
    channel.Said("bob", "hi");
    EXPECT_EQ(6, channel.GetIconIndex());
    channel.Parted(UserNamed("carol"), "");
    // The icon index only rises while the page is inactive: a leave asks for 4, but the unread
    // message's 6 stays.
    EXPECT_EQ(6, channel.GetIconIndex());

    // The server page only for important lines.
    server.Motd("motd");
    // A message of the day leaves the server page at 1, while the status line after it raises the
    // icon to 10.
    EXPECT_EQ(1, server.GetIconIndex());
    server.StatusMessage("status");
    EXPECT_EQ(10, server.GetIconIndex());

    // The active page never changes.
    priv.Said("bob", "hello");
    priv.UnknownCommand("X", "");
    EXPECT_EQ(3, priv.GetIconIndex());

    // Selecting the page resets its icon.
    Notebook().SetSelection(static_cast<size_t>(Notebook().GetPageIndex(&channel)));
    EXPECT_EQ(2, channel.GetIconIndex());
    EXPECT_EQ(&channel, ui().GetActiveChatPanel());

    // A panel that is no notebook page does nothing.
    wxFrame frame(nullptr, wxID_ANY, "loose");
    // Declared after the frame, so it is destroyed first. In the other order the frame would
    // delete its child, a local object, itself.
    ChatPanel loose(&frame, ui(), UserNamed("carol"), &Tab().GetImageList());
    loose.Said("carol", "hi");
    EXPECT_EQ(3, loose.GetIconIndex());
    // Unbinding while the panel still exists clears carol's back pointer, so she isn't left
    // pointing at a local that is about to go.
    loose.SetUser(nullptr);
}

TEST_F(ChatPanelTest, LinesAskForAttentionAsTheirPanelAndTheSettingsSay)
{
    ChatPanel& priv = PrivatePanel("bob");
    ChatPanel& channel = JoinMain();
    // Another window has the focus, as while the user works elsewhere.
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Elsewhere", wxPoint(300, 300), wxSize(200, 100));
    other->Show();
    other->Raise();
    other->SetFocus();
    // Both conditions are needed: the other window must be active and the main window must have
    // lost that state, since attention is asked for when the user is elsewhere.
    ASSERT_TRUE(PumpUntil([&] { return other->IsActive() && !ui().mw().IsActive(); }));
    GtkWindow* window = GTK_WINDOW(ui().mw().GetHandle());
    // Each line from the event loop, as the server's lines arrive; true when the main
    // window asked for attention, and whether the notification sound played.
    const auto asks = [&](ChatPanel& panel, const wxString& who, const wxString& message, bool* sounded = nullptr) {
        // The hint and the mixer keep their state between lines, so both are reset first. What is
        // read afterwards then belongs to this line alone.
        gtk_window_set_urgency_hint(window, FALSE);
        Mix_HaltChannel(-1);
        RunInLoop([&] { panel.Said(who, message); });
        // Read before the channels are halted below. Here -1 means all channels, so Mix_Playing
        // returns how many are sounding.
        if (sounded != nullptr)
            *sounded = Mix_Playing(-1) > 0;
        Mix_HaltChannel(-1);
        return gtk_window_get_urgency_hint(window) == TRUE;
    };
    Settings& store = settings();
    store.SetChatPMSound(true);
    bool sounded = false;
    EXPECT_TRUE(asks(priv, "bob", "psst", &sounded));
    EXPECT_TRUE(sounded);
    store.SetChatPMSound(false);
    // The sound setting governs the sound alone: without it, a private line still asks for
    // attention.
    EXPECT_TRUE(asks(priv, "bob", "psst", &sounded));
    EXPECT_FALSE(sounded);
    // An ordinary channel line asks for nothing, and neither does an own line in a private chat.
    EXPECT_FALSE(asks(channel, "bob", "in the channel"));
    EXPECT_FALSE(asks(priv, "alice", "my own"));

    // A highlighted line asks as the attention-on-highlight setting says, in both kinds.
    store.SetHighlightedWords("psst");
    // The same line asked for attention before "psst" became a highlighted word. Now the highlight
    // setting decides, even in a private chat, and it is off until it is set below.
    EXPECT_FALSE(asks(priv, "bob", "psst"));
    EXPECT_FALSE(asks(channel, "bob", "psst"));
    store.SetReqAttOnHighlight(true);
    EXPECT_TRUE(asks(priv, "bob", "psst"));
    EXPECT_TRUE(asks(channel, "bob", "psst"));
    // The own line echoed through the bridge asks for nothing and is not highlighted.
    const wxString bridge = IrcBridgeAccounts()[0].name;
    // The sender is the bridge's account, and the real speaker stands in the message. The own nick
    // has to be recognised there, or the highlighted word would ask for attention although the
    // user wrote it.
    EXPECT_FALSE(asks(channel, bridge, "<alice> psst"));
    EXPECT_EQ(wxString(" <alice@IRC>  psst"), ViewLines(channel).Last());
    // View lines count from 0, so the last one is the number of lines less one. The normal colour
    // confirms that the highlight was skipped.
    EXPECT_EQ(store.GetChatColourNormal(), TextColourOfLine(channel, static_cast<int>(ViewLines(channel).size()) - 1));
    EXPECT_TRUE(DestroyAndWait(other));
}

} // namespace
