// The main window on the X server, made by a controller of the test's own and driven
// through its menus, its tabs and the real pointer: pages, menus, icons, geometry, the
// editor frames, the tab art in its notebook, and what is left once it is gone.
#include "ui/mainwindow.h"

#include "battlelist/mainjoinbattletab.h"
#include "battleroom/mainsingleplayertab.h"
#include "chat/autojoinchanneldialog.h"
#include "chat/channelchooserdialog.h"
#include "chat/mainchattab.h"
#include "core/settings.h"
#include "core/vx_winconf.h"
#include "downloads/maintorrenttab.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/settings_frame.h"
#include "options/mainoptionstab.h"
#include "replays/replaytab.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/keyslater.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "support/toolkitcomplaints.h"
#include "ui/auimanagercontainer.h"
#include "ui/custommessagebox.h"
#include "ui/customdialogs.h"
#include "ui/lobby/lobbytest.h"
#include "ui/programicons.h"
#include "ui/agreementdialog.h"
#include "ui/tabicons.h"
#include "ui/ui.h"
#include "ui/uitick.h"
#include "ui/vxartprovider.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <SDL_mixer.h>
#include <glib.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each test makes its own controller with Start, which leaves the main window hidden, and calls
// Show when it needs laid out pages or tabs to click. The fake torrent state is cleared before a
// test, so calls and counts start from nothing. Afterwards the window goes first and the
// controller second, whether or not the test has already closed the window itself.
class MainWindowTest : public UiTest
{
protected:
    void SetUp() override { FakeTorrent::Clear(); }

    void TearDown() override
    {
        // The window is destroyed while its controller still exists. A failed assertion inside
        // CloseWindow returns from that helper alone, so the controller is released in either
        // case.
        CloseWindow();
        m_ui.reset();
        UiTest::TearDown();
    }

    // A controller of the test's own, with its hidden main window.
    void Start() { m_ui = std::make_unique<Ui>(); }

    // Waits in two stages, since being mapped does not mean being drawn. A failed wait marks the
    // test as failed but returns only from this helper, so the test's next lines still run.
    void Show()
    {
        m_ui->ShowMainWindow();
        ASSERT_TRUE(PumpUntil([this] { return Window().IsShownOnScreen(); }));
        // Pages and tabs are laid out and drawn.
        ASSERT_TRUE(PumpUntil([this] {
            // A tab's rectangle is filled in when the strip is drawn. Page 5 is the last of the
            // six, so a width above 0 there means the whole row has been through a drawing pass
            // and its rectangles can be used.
            wxAuiTabCtrl* tabs = Window().GetNotebook().GetActiveTabCtrl();
            return tabs != nullptr && tabs->IsShownOnScreen() && tabs->GetPage(5).rect.width > 0;
        }));
    }

    // Valid between Start and the window's end: without a main window mw() throws
    // std::logic_error, as the test of the closed window shows.
    MainWindow& Window() { return m_ui->mw(); }

    void CloseWindow()
    {
        // Does nothing when no controller was made or when the window has already gone, for
        // example after Quit was chosen from the menu, so a second call is harmless.
        if (m_ui && m_ui->IsMainWindowCreated())
            ASSERT_TRUE(DestroyAndWait(&m_ui->mw()));
    }

    // A second Start builds the new controller before the assignment releases the old one, so the
    // two exist together for a moment.
    std::unique_ptr<Ui> m_ui;
};

// The index is the menu's place in the bar: 0 is File, 1 is Tools, 2 is Help. The result is
// dereferenced unchecked, so the index must be one of these.
wxMenu& MenuOf(MainWindow& window, int index)
{
    return *window.GetMenuBar()->GetMenu(index);
}

TEST_F(MainWindowTest, ComesUpAsVossmereWithItsSixPagesAndKeepsItsGeometry)
{
    // Removes the geometry that an earlier window may have stored; without this the default place
    // and size expected below would depend on which tests ran before.
    settings().DeleteGroupAt("/GUI/MAINWINDOW");
    Start();
    MainWindow& win = Window();
    EXPECT_FALSE(win.IsShown());
    EXPECT_EQ(win.GetTitle(), "Vossmere");
    EXPECT_EQ(win.GetPosition(), wxPoint(50, 50));
    EXPECT_EQ(win.GetSize(), wxSize(880, 600));
    EXPECT_TRUE(SamePicture(WindowIcon(win), LobbyIcon()));

    wxAuiNotebook& notebook = win.GetNotebook();
    EXPECT_EQ(notebook.GetId(), MainWindow::ID_NOTEBOOK);
    ASSERT_EQ(notebook.GetPageCount(), 6u);
    const char* labels[] = {"Chat", "Multiplayer", "Singleplayer", "Options", "Replays", "Downloads"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(notebook.GetPageText(i), labels[i]) << i;
    EXPECT_EQ(notebook.GetSelection(), 0);
    EXPECT_EQ(notebook.GetPage(0), &win.GetChatTab());
    EXPECT_EQ(notebook.GetPage(1), &win.GetJoinTab());
    EXPECT_EQ(notebook.GetPage(2), &win.GetSinglePlayerTab());
    EXPECT_EQ(notebook.GetPage(3), &win.GetOptionsTab());
    EXPECT_EQ(notebook.GetPage(4), &win.GetReplaysTab());
    EXPECT_EQ(notebook.GetPage(5), &win.GetDownloadsTab());
    // Tabs can be split off and moved but not closed, and they run along the top.
    const long style = notebook.GetWindowStyleFlag();
    for (long flag : {wxAUI_NB_TAB_SPLIT, wxAUI_NB_TAB_MOVE, wxAUI_NB_TAB_EXTERNAL_MOVE, wxAUI_NB_SCROLL_BUTTONS,
                      wxAUI_NB_WINDOWLIST_BUTTON})
        EXPECT_TRUE(style & flag) << flag;
    for (long flag : {wxAUI_NB_LEFT, wxAUI_NB_CLOSE_BUTTON, wxAUI_NB_CLOSE_ON_ACTIVE_TAB, wxAUI_NB_CLOSE_ON_ALL_TABS})
        EXPECT_FALSE(style & flag) << flag;
    EXPECT_NE(dynamic_cast<VXArtProvider*>(notebook.GetArtProvider()), nullptr);

    // The docking manager is the frame's; the pages are its panes by their captions.
    wxAuiManager* manager = aui().manager;
    // The manager is reached through the shared aui() container and not through the window, so
    // this also proves that the container was filled when the window was built.
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetManagedWindow(), &win);
    // Five pages are looked up as panes; the replays page is not in this table, so nothing is
    // checked about its pane.
    const std::pair<wxWindow*, const char*> panes[] = {{&win.GetChatTab(), "mainchattab"},
                                                       {&win.GetJoinTab(), "mainjoinbattletab"},
                                                       {&win.GetSinglePlayerTab(), "mainsingleplayertab"},
                                                       {&win.GetOptionsTab(), "mainoptionstab"},
                                                       {&win.GetDownloadsTab(), "maintorrenttab"}};
    for (const auto& [page, caption] : panes) {
        EXPECT_TRUE(manager->GetPane(page).IsOk()) << caption;
        EXPECT_EQ(manager->GetPane(page).caption, caption);
    }

    wxMenuBar* bar = win.GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Tools");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    const int sep = wxID_SEPARATOR;
    EXPECT_EQ(MenuIds(MenuOf(win, 0)), (std::vector<int>{5999, 6000, sep, 6001, sep, wxID_EXIT}));
    // No torrent item is listed here, because no menu has been opened yet and the item is put in
    // on opening. The first separator stands at position 4, which is why the item later appears at
    // position 5.
    EXPECT_EQ(MenuIds(MenuOf(win, 1)), (std::vector<int>{6002, 6013, 6006, 6011, sep, 6003, sep, 6008,
                                                         MainWindow::ID_MENU_SETTINGS_EDITOR}));
    EXPECT_EQ(MenuIds(MenuOf(win, 2)), (std::vector<int>{wxID_ABOUT, 6012, 6004, 6005}));
    EXPECT_EQ(MenuOf(win, 1).GetLabel(MainWindow::ID_MENU_SETTINGS_EDITOR), "Kelvane");
    EXPECT_EQ(MenuOf(win, 1).GetLabel(6013), "Channel &list");

    // Resized, the pages stay in the notebook and follow its size.
    Show();
    win.SetSize(wxRect(70, 80, 900, 640));
    // Moving and resizing a window on the X server takes effect later, so the new geometry is
    // waited for and not read straight after the call.
    ASSERT_TRUE(PumpUntil([&] { return win.GetPosition() == wxPoint(70, 80) && win.GetSize() == wxSize(900, 640); }));
    PumpFor(100);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(notebook.GetPage(i)->GetParent(), &notebook) << i;
    // The page may be a few pixels narrower than the notebook because of borders, hence a
    // tolerance of 4 and not equality.
    EXPECT_NEAR(notebook.GetPage(0)->GetSize().x, notebook.GetClientSize().x, 4);

    // Closing the window is what stores its geometry. The reference taken at the start is dead
    // from here on, so the lines after the second Start ask Window() again.
    CloseWindow();
    // The fallback of -1,-1 differs from the expected values, so a missing entry fails here and
    // cannot pass as a stored one.
    EXPECT_EQ(settings().GetWindowPos("MAINWINDOW", wxPoint(-1, -1)), wxPoint(70, 80));
    EXPECT_EQ(settings().GetWindowSize("MAINWINDOW", wxSize(-1, -1)), wxSize(900, 640));
    Start();
    EXPECT_EQ(Window().GetPosition(), wxPoint(70, 80));
    EXPECT_EQ(Window().GetSize(), wxSize(900, 640));
}

TEST_F(MainWindowTest, ContentReloadedRefreshesTheTwoContentPagesAndLogsEachStep)
{
    Start();
    // Capturing begins after the window is built, so messages from its construction do not get
    // into the lists compared below.
    LogCapture log;
    Window().OnCorvaneReloaded();
    std::vector<wxString> messages;
    // The content worker, which the minimap's first request object starts, says so from its
    // own thread whenever it gets there. The multiplayer page's own lines come between the
    // first two.
    std::vector<wxString> join_lines;
    for (const LogLine& line : log.Lines()) {
        // Warnings, errors and debug lines are left out, so the comparison covers the plain
        // messages alone. The worker's line is dropped because its place in the order changes from
        // run to run.
        if (line.level != wxLOG_Message || line.text == "WorkerThread started")
            continue;
        // AfterLast returns the whole text when there is no colon, so the reload line passes
        // unchanged, while an assertion line is cut down to what follows its last colon. Such a
        // line would then show up as an extra entry in the comparison.
        if (line.text == "Battle list tab reloaded" || line.text.StartsWith("runtime assertion ("))
            join_lines.push_back(line.text.AfterLast(':').Trim(false));
        else
            messages.push_back(line.text);
    }
    // The order matters as well as the text: the join tab is finished before the singleplayer tab
    // begins, and that one reloads maps, then mods, then the minimap.
    EXPECT_EQ(messages, (std::vector<wxString>{"Reloading join tab", "Join tab updated", "Reloading Singleplayer tab",
                                               "Reloading map list", "Reloading mod list", "Reloading minimap",
                                               "Singleplayer tab updated"}));
    // Without a battle its pages are not asked for: no assertion line.
    EXPECT_EQ(join_lines, (std::vector<wxString>{"Battle list tab reloaded", "Battle list tab reloaded"}));
}

TEST_F(MainWindowTest, TabIconsFollowTheSetting)
{
    Start();
    Show();
    wxAuiNotebook& notebook = Window().GetNotebook();
    for (int page = 0; page < 6; ++page)
        EXPECT_TRUE(SamePicture(notebook.GetPageBitmap(page), TabIcon(page))) << page;

    // Changing the setting does not touch the notebook by itself in this test; SetTabIcons is
    // called after it to apply the new value to the pages.
    settings().SetUseTabIcons(false);
    Window().SetTabIcons();
    for (int page = 0; page < 6; ++page)
        EXPECT_FALSE(notebook.GetPageBitmap(page).IsOk()) << page;

    // Turning the icons on again checks the way back from empty bitmaps, and also leaves the
    // setting on for later tests.
    settings().SetUseTabIcons(true);
    Window().SetTabIcons();
    for (int page = 0; page < 6; ++page)
        EXPECT_TRUE(SamePicture(notebook.GetPageBitmap(page), TabIcon(page))) << page;
}

// The torrent items in the Tools menu: their ids and labels, in order.
std::vector<wxString> TorrentItems(wxMenu& tools)
{
    // Each entry joins position, id and label, as in "5 6009 Manually &Start Torrent System", so
    // one comparison catches a wrong place, a wrong item and a duplicate. The label keeps its
    // ampersand.
    std::vector<wxString> items;
    for (size_t pos = 0; pos < tools.GetMenuItemCount(); ++pos) {
        const wxMenuItem* item = tools.FindItemByPosition(pos);
        if (item->GetId() == MainWindow::ID_MENU_START_TORRENT || item->GetId() == MainWindow::ID_MENU_STOP_TORRENT)
            items.push_back(wxString::Format("%zu %d ", pos, item->GetId()) + item->GetItemLabel());
    }
    return items;
}

TEST_F(MainWindowTest, EveryMenuOpeningLeavesOneTorrentItemAfterTheFirstSeparator)
{
    Start();
    Show();
    MainWindow& win = Window();
    wxMenu& tools = win.GetToolsMenu();
    EXPECT_TRUE(TorrentItems(tools).empty());
    // Three rounds over three menus make nine openings. A handler that added an item without
    // taking out the previous one would leave nine here instead of one.
    for (int round = 0; round < 3; ++round)
        for (size_t menu = 0; menu < 3; ++menu)
            OpenMenu(win, &MenuOf(win, menu));
    EXPECT_EQ(TorrentItems(tools), std::vector<wxString>{"5 6009 Manually &Start Torrent System"});
    // The reload item stood at position 5 before the torrent item was put in, and is pushed down
    // by one.
    EXPECT_EQ(tools.FindItemByPosition(6)->GetId(), MainWindow::ID_MENU_RELOAD_CONTENT);

    // The Tools menu opened from the keyboard, as a user does.
    wxUIActionSimulator sim;
    // The fake now reports a running torrent system, so the next menu opening has to replace the
    // Start item, 6009, with the Stop item, 6010.
    FakeTorrent::SetLinked(true);
    // The key press goes to whatever holds the keyboard focus, so the window is raised and focused
    // before Alt+T is sent.
    win.Raise();
    win.GetNotebook().SetFocus();
    PumpFor(100);
    sim.Char('t', wxMOD_ALT);
    // The size is tested before the first entry is read, since the list may be empty while the
    // menu is being rebuilt. The result is kept and not asserted, because a display may refuse the
    // focus.
    const bool opened = PumpUntil([&] { return TorrentItems(tools).size() == 1 && TorrentItems(tools)[0].StartsWith("5 6010"); }, 3000);
    sim.Char(WXK_ESCAPE);
    PumpFor(100);
    // Without keyboard focus the menu is opened by the helper instead, so that the remaining
    // checks still have an updated item to look at.
    if (!opened)
        OpenMenu(win, &tools);
    EXPECT_EQ(TorrentItems(tools), std::vector<wxString>{"5 6010 Manually &Stop Torrent System"});

    // Either item leaves starting and stopping to the user.
    settings().SetTorrentAutoStartMode(kTorrentStartWithLogin);
    // The mode is set to something other than manual just before, so the change to manual can only
    // come from choosing the item. The same is done again before Start is chosen.
    ChooseMenu(win, MainWindow::ID_MENU_STOP_TORRENT);
    EXPECT_EQ(settings().GetTorrentAutoStartMode(), kTorrentStartManual);
    // Opening Help is enough to update the Tools menu: the item is renewed whichever menu opens.
    // It reads Start again because the stop has unlinked the fake.
    OpenMenu(win, &MenuOf(win, 2));
    EXPECT_EQ(TorrentItems(tools), std::vector<wxString>{"5 6009 Manually &Start Torrent System"});
    settings().SetTorrentAutoStartMode(kTorrentStartAlways);
    ChooseMenu(win, MainWindow::ID_MENU_START_TORRENT);
    EXPECT_EQ(settings().GetTorrentAutoStartMode(), kTorrentStartManual);
    // The call list was emptied in SetUp, so it holds just the two choices in order; opening menus
    // has added no call.
    EXPECT_EQ(FakeTorrent::Calls(),
              (std::vector<wxString>{"DisconnectFromTorrentSystem", "ConnectToTorrentSystem 0"}));
    settings().SetTorrentAutoStartMode(kTorrentStartWithLogin);
    // The skip comes last, so every check above has run and a failure among them is still
    // reported.
    if (!opened)
        GTEST_SKIP() << "the X server gave the window no keyboard focus for the menu";
}

TEST_F(MainWindowTest, OfflineTheChannelListSaysNotConnectedAndJoiningDoesNothing)
{
    Start();
    Show();
    MainWindow& win = Window();
    {
        // The answer is queued before the menu item is chosen, because a modal box runs its own
        // loop inside that call and it returns only once the box is closed. The braces end this
        // answerer before the next one is made.
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& box) {
            EXPECT_EQ(box.GetTitle(), "Not connected");
            EXPECT_NE(dynamic_cast<CustomMessageBox*>(&box), nullptr);
            EXPECT_EQ(DialogText(box), "You need to be connected to server to view channel list");
            SaveScreenshot(&box, "mainwindow_not_connected");
        });
        ChooseMenu(win, MainWindow::ID_MENU_CHANNEL_LIST);
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_FALSE(win.GetChannelChooser().IsShown());

    // No question opens: an answerer without answers would fail the test if one did.
    DialogAnswerer none(1500);
    ChooseMenu(win, MainWindow::ID_MENU_JOIN_CHANNEL);
    ChooseMenu(win, MainWindow::ID_MENU_PRIVATE_CHAT);
    // Gives a box that opens late the time to appear before the count is read.
    PumpFor(200);
    EXPECT_EQ(none.Answered(), 0);
    EXPECT_FALSE(m_ui->HasServer());
}

TEST_F(MainWindowTest, ChoosingTheChatOrMultiplayerPageWhileOfflineConnects)
{
    // The server and the settings must be ready before Start, because building the window already
    // selects the chat page. With auto-connect on, that selection is itself part of what is
    // tested.
    FakeLobbyServer lobby(AnyEngineGreeting());
    ASSERT_TRUE(lobby.IsListening());
    Settings& store = settings();
    store.SetServer("Local lobby", "127.0.0.1", lobby.Port());
    store.SetDefaultServer("Local lobby");
    store.SetAutoConnect(true);
    store.SetServerAccountNick("Local lobby", "alice");

    Start();
    Show();
    MainWindow& win = Window();
    // Building the window selected the chat page without connecting.
    EXPECT_FALSE(m_ui->HasServer());

    // These four pages must not connect. Chat is left out, as it is already selected and a click
    // on it would change nothing.
    for (int page : {MainWindow::PAGE_SINGLEPLAYER, MainWindow::PAGE_OPTIONS, MainWindow::PAGE_REPLAYS,
                     MainWindow::PAGE_DOWNLOADS}) {
        ClickPageTab(win, page);
        ASSERT_TRUE(PumpUntil([&] { return win.GetNotebook().GetSelection() == page; })) << page;
    }
    // A connection would reach the fake server a little later, so the loop runs on before zero
    // connections are taken as proof.
    PumpFor(100);
    EXPECT_FALSE(m_ui->HasServer());
    EXPECT_EQ(lobby.ConnectionCount(), 0);

    ClickPageTab(win, MainWindow::PAGE_MULTIPLAYER);
    ASSERT_TRUE(PumpUntil([&] { return win.GetNotebook().GetSelection() == MainWindow::PAGE_MULTIPLAYER; }));
    // The server object exists as soon as the page has changed, while the connection itself
    // completes later and is waited for below.
    EXPECT_TRUE(m_ui->HasServer());
    ASSERT_TRUE(lobby.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return m_ui->IsConnected(); }));

    // Connected, choosing the chat page connects nothing more.
    ClickPageTab(win, MainWindow::PAGE_CHAT);
    ASSERT_TRUE(PumpUntil([&] { return win.GetNotebook().GetSelection() == MainWindow::PAGE_CHAT; }));
    // The wait leaves room for a second connection to arrive; without it the count could read 1
    // too early.
    PumpFor(200);
    EXPECT_EQ(lobby.ConnectionCount(), 1);

    // Auto-connect is stored in the shared settings, so it is turned off for the tests that
    // follow.
    store.SetAutoConnect(false);
    m_ui->Disconnect();
    CloseGlobalMessageBoxes();
}

TEST_F(MainWindowTest, TheAutojoinDialogEditsTheStoredChannelsAsText)
{
    Settings& store = settings();
    store.RemoveAllChannelsJoin();
    store.AddChannelJoin("main", "");
    store.AddChannelJoin("clan", "key one");
    Start();
    Show();
    ChooseMenu(Window(), MainWindow::ID_MENU_AUTOJOIN);
    // The dialog is not modal: the menu call returns with it still open, so it is looked up among
    // the top-level windows by its type.
    AutojoinChannelDialog* dialog = FindTopLevel<AutojoinChannelDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetParent(), &Window());
    // Passwords are not shown.
    EXPECT_EQ(dialog->GetEditBox().GetValue(), "main\nclan\n");

    // A line without a password keeps the stored one; empty lines count for nothing.
    dialog->GetEditBox().SetValue("\nclan\n\nnewbies pass word\nmain\n");
    // The text holds three entries among empty lines. A line is split at its first space, so
    // "newbies pass word" gives the name newbies and the password "pass word", while the bare
    // "clan" keeps "key one".
    ASSERT_TRUE(PressButton(dialog, wxID_OK));
    EXPECT_FALSE(dialog->IsShown());
    std::vector<wxString> stored;
    for (const ChannelJoinInfo& entry : store.GetChannelsJoin())
        stored.push_back(entry.name + "|" + entry.password);
    // The stored order follows the text and not the old list: clan, which was second, now comes
    // first.
    EXPECT_EQ(stored, (std::vector<wxString>{"clan|key one", "newbies|pass word", "main|"}));

    // Cancel stores nothing.
    ChooseMenu(Window(), MainWindow::ID_MENU_AUTOJOIN);
    dialog = FindTopLevel<AutojoinChannelDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->GetEditBox().SetValue("other\n");
    ASSERT_TRUE(PressButton(dialog, wxID_CANCEL));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(store.GetChannelsJoin().size(), 3u);
}

// Every box and dialog of the lobby opens over the main window, wherever that is, and
// whole (GTK finds nothing squeezed): the channel lists, the agreement, the message boxes
// and the choice dialog.
TEST_F(MainWindowTest, EveryBoxAndDialogOpensOverTheMainWindow)
{
    // Counting starts before the controller exists, so complaints raised while the window is being
    // built are included.
    ToolkitComplaintCount complaints;
    settings().DeleteGroupAt("/GUI/CHANNELCHOOSER");
    Start();
    Show();
    Window().SetSize(wxRect(480, 330, 760, 560));
    ASSERT_TRUE(PumpUntil([this] { return Window().GetPosition() == wxPoint(480, 330); }));
    const wxRect main = Window().GetScreenRect();
    // Only the middle of the box has to lie inside the main window, so a larger box may stick out.
    // With the window at 480,330 and 760x560, a 400x300 box at 660,460 has its middle at 860,610
    // and passes.
    const auto over = [main](wxWindow& box) {
        const wxRect rect = box.GetScreenRect();
        EXPECT_TRUE(main.Contains(rect.x + rect.width / 2, rect.y + rect.height / 2))
            << box.GetLabel() << " at " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    };

    ChooseMenu(Window(), MainWindow::ID_MENU_AUTOJOIN);
    auto* autojoin = FindTopLevel<AutojoinChannelDialog>();
    ASSERT_NE(autojoin, nullptr);
    over(*autojoin);
    ASSERT_TRUE(PressButton(autojoin, wxID_CANCEL));
    // The channel list, shown for the first time with no place of its own remembered.
    auto* chooser = FindTopLevel<ChannelChooserDialog>();
    ASSERT_NE(chooser, nullptr);
    // Shown directly, because choosing the channel list from the menu while offline opens the "Not
    // connected" box instead.
    chooser->Show();
    ASSERT_TRUE(PumpUntil([chooser] { return chooser->IsShownOnScreen(); }));
    over(*chooser);
    SaveScreenshot(chooser, "channel_chooser_over_main_window");
    chooser->Hide();

    DialogAnswerer answer;
    const auto inspect = [over](wxDialog& dialog) { over(dialog); };
    // The three answers are used in the order queued, which must match the order in which the
    // agreement, the message box and the choice dialog open below.
    answer.Press(AgreementDialog::ID_NO, inspect).Press(wxID_OK, inspect).Press(wxID_CANCEL, inspect);
    {
        AgreementDialog agreement(&Window(), "{\\rtf1 The terms.}");
        agreement.ShowModal();
    }
    // No parent is passed here, unlike to the other two, yet the box must open over the main
    // window as well.
    ShowCustomMessageBox(BOX_KIND_LOBBY, "A message.", "A box", wxOK);
    wxArrayString choices;
    choices.Add("one");
    choices.Add("two");
    GetSingleChoiceIndex("Which one?", "A choice", choices, 0, &Window());
    EXPECT_TRUE(answer.Done());
    // Comparing with an empty list, and not just counting, makes a failure print the complaints
    // themselves.
    EXPECT_EQ(complaints.Lines(), std::vector<std::string>{});
}

TEST_F(MainWindowTest, TheAutojoinDialogKeepsPasswordsProtectedAndItsCloseBoxCancels)
{
    Settings& store = settings();
    store.RemoveAllChannelsJoin();
    store.AddChannelJoin("main", "");
    store.AddChannelJoin("clan", "key one");
    Start();
    Show();
    // Reads the settings anew at each call, as name and password joined by a bar, so the same
    // lambda can be used before and after an edit.
    const auto stored = [&] {
        std::vector<wxString> entries;
        for (const ChannelJoinInfo& entry : store.GetChannelsJoin())
            entries.push_back(entry.name + "|" + entry.password);
        return entries;
    };
    // The check inside is an EXPECT because an ASSERT returns without a value and cannot stand in
    // a lambda that returns a pointer; the callers assert the result themselves.
    const auto open = [&] {
        ChooseMenu(Window(), MainWindow::ID_MENU_AUTOJOIN);
        AutojoinChannelDialog* dialog = FindTopLevel<AutojoinChannelDialog>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    };

    // OK unchanged stores the same entries again, numbered from 0; the file has no password.
    AutojoinChannelDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PressButton(dialog, wxID_OK));
    EXPECT_EQ(stored(), (std::vector<wxString>{"main|", "clan|key one"}));
    store.SaveSettings();
    wxString name, password;
    // Numbering starts at 0, so Channel1 is the second entry, clan, the one that has a password.
    ASSERT_TRUE(store.Config().Read("/Channels/AutoJoin/Channel1/Name", &name));
    ASSERT_TRUE(store.Config().Read("/Channels/AutoJoin/Channel1/Password", &password));
    EXPECT_EQ(name, "clan");
    // The raw entry carries the protected form, while GetChannelsJoin gave the plain "key one"
    // above: the conversion lies between the two.
    EXPECT_TRUE(password.StartsWith("enc1:")) << password;
    EXPECT_FALSE(password.Contains("key one"));

    // The close box after an edit changes nothing, and the next dialog shows the stored list.
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->GetEditBox().SetValue("other\n");
    dialog->Close();
    // The dialog is read after Close, so this wait rests on closing hiding it and not deleting it.
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    EXPECT_EQ(stored(), (std::vector<wxString>{"main|", "clan|key one"}));
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetEditBox().GetValue(), "main\nclan\n");

    // OK with an empty box removes every entry.
    dialog->GetEditBox().SetValue(wxEmptyString);
    ASSERT_TRUE(PressButton(dialog, wxID_OK));
    EXPECT_TRUE(store.GetChannelsJoin().empty());
}

// The settings editor's frames opened from the Tools menu.
std::vector<settings_frame*> EditorFrames()
{
    // Destroying a top-level window is put off until the event loop is idle, so a closed frame can
    // stay in wxTopLevelWindows for a while. Those already being deleted are skipped.
    std::vector<settings_frame*> frames;
    for (wxWindow* win : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<settings_frame*>(win); frame && !frame->IsBeingDeleted())
            frames.push_back(frame);
    return frames;
}

TEST_F(MainWindowTest, QuittingLetsOnlyTheEditorFramesStillOpenSave)
{
    Start();
    m_ui->ReloadCorvane();
    Show();
    ChooseMenu(Window(), MainWindow::ID_MENU_SETTINGS_EDITOR);
    ChooseMenu(Window(), MainWindow::ID_MENU_SETTINGS_EDITOR);
    std::vector<settings_frame*> frames = EditorFrames();
    // Choosing the item twice opens two frames; the second choice does not bring back the first.
    ASSERT_EQ(frames.size(), 2u);
    for (settings_frame* frame : frames)
        EXPECT_EQ(frame->GetParent(), &Window());

    // The user closes one; it destroys itself.
    wxWeakRef<wxFrame> closed(frames[0]);
    // With no unsaved changes the frame closes without a question. The flag is one global for all
    // the frames, so the test sets it itself before each step.
    engine_settings_changed = false;
    frames[0]->Close();
    // The weak reference becomes null when the frame is really destroyed, which is later than
    // Close.
    ASSERT_TRUE(PumpUntil([&] { return !closed; }));

    // Quitting asks about the unsaved engine settings once: for the one still open.
    engine_settings_changed = true;
    DialogAnswerer answer;
    // A single answer is queued although two frames were opened, so a question for the closed one
    // would have no answer waiting.
    answer.Press(wxID_NO, [](wxDialog& box) {
        EXPECT_EQ(DialogText(box), "Save Tarnel settings before exiting?");
    });
    ChooseMenu(Window(), wxID_EXIT);
    ASSERT_TRUE(PumpUntil([this] { return !m_ui->IsMainWindowCreated(); }));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_TRUE(EditorFrames().empty());
    engine_settings_changed = false;
}

TEST_F(MainWindowTest, OnceTheWindowIsGoneNothingReachesForIt)
{
    Start();
    Show();
    // This box is not modal and is left open on purpose, so that the end of the main window has a
    // box to take with it.
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, "Still here?", "Box", wxOK);
    ASSERT_NE(FindTopLevel<CustomMessageBox>(), nullptr);
    CloseWindow();

    EXPECT_EQ(aui().manager, nullptr);
    EXPECT_FALSE(m_ui->IsMainWindowCreated());
    // Written out with try and catch, because the message of the exception is checked as well as
    // its type.
    try {
        m_ui->mw();
        ADD_FAILURE() << "mw() without a main window";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "m_main_win = 0");
    }
    EXPECT_EQ(FindTopLevel<CustomMessageBox>(), nullptr);
    EXPECT_EQ(GetLobbyBoxParent(), nullptr);
    // The timer goes on until the program ends: ticks skip the window's steps.
    const int updates = FakeTorrent::UpdateCount();
    for (int tick = 0; tick < 60; ++tick)
        EXPECT_NO_THROW(m_ui->OnUpdate(100));
    // The torrent update is counted once per tick, so 60 more means that this step goes on without
    // a window while the window's own steps are passed over.
    EXPECT_EQ(FakeTorrent::UpdateCount(), updates + 60);
    // A ring neither flashes nor sounds.
    const int playing = Mix_Playing(-1);
    // Mix_Playing(-1) gives the number of channels now playing, so an unchanged number means that
    // the ring started no sound.
    EXPECT_NO_THROW(m_ui->OnRing("bob"));
    EXPECT_EQ(Mix_Playing(-1), playing);
}

// Opens the notebook's list of pages with a click on its button and types the keys into it.
void ChooseFromPageList(wxAuiTabCtrl& tabs, const std::vector<int>& keys)
{
    // Must exist before the click, since the list's own loop holds up this function until a key
    // closes it.
    KeysLater typing(keys);
    // The window-list button is the strip's last, at its right end.
    wxUIActionSimulator sim;
    // The point lies 8 pixels in from the right end and halfway down: in a strip 800 wide and 30
    // high it is 792,15.
    sim.MouseMove(tabs.ClientToScreen(wxPoint(tabs.GetClientSize().x - 8, tabs.GetClientSize().y / 2)));
    PumpFor(30);
    sim.MouseClick();
    // The list runs its own loop inside the click: once the pump is back it is closed.
    PumpUntil([&] { return typing.Typed(); }, 6000);
    PumpFor(300);
}

// The mean over the area of red, green and blue added together, so the range is 0 to 765; an area
// that yields no pixels gives 0.
double Brightness(const wxImage& image, const wxRect& area)
{
    double sum = 0;
    int count = 0;
    // GetBottom and GetRight name the last row and column inside the area, and the loops stop
    // before them: an area 3 wide is read over 2 columns.
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x, ++count)
            sum += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
    return count ? sum / count : 0;
}

TEST_F(MainWindowTest, TheArtDrawsTheMainNotebooksTabsAndItsPageList)
{
    Start();
    Show();
    wxAuiNotebook& notebook = Window().GetNotebook();
    wxAuiTabCtrl* tabs = notebook.GetActiveTabCtrl();
    ASSERT_NE(tabs, nullptr);
    wxUIActionSimulator sim;
    // Takes the pointer off the strip, so that no tab is drawn as hovered when the picture is
    // taken.
    sim.MouseMove(Window().ClientToScreen(wxPoint(400, 400)));
    PumpFor(50);
    const wxImage strip = GrabWindow(tabs);
    ASSERT_TRUE(strip.IsOk());
    const wxRect active = tabs->GetPage(0).rect;
    // A narrow piece near the tab's left edge, clear of icon and text. It begins 3 pixels down and
    // is 8 shorter than the tab, so a tab 28 high gives a piece 20 high.
    const auto beside_icon = [](const wxRect& tab) { return wxRect(tab.x + 3, tab.y + 3, 3, tab.height - 8); };
    // Relies on page 0 being the selected one, as it is after the window is built. Its tab must be
    // brighter than the others by more than 5 on the 0 to 765 scale.
    for (size_t page = 1; page < 6; ++page)
        EXPECT_GT(Brightness(strip, beside_icon(active)), Brightness(strip, beside_icon(tabs->GetPage(page).rect)) + 5)
            << page;

    // The first Down goes to the first entry, so three of them reach the third, which is page
    // index 2, Singleplayer.
    ChooseFromPageList(*tabs, {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN});
    EXPECT_EQ(notebook.GetSelection(), MainWindow::PAGE_SINGLEPLAYER);
    // Closing the list with Escape must leave the page chosen just before, and not fall back to
    // the first.
    ChooseFromPageList(*tabs, {WXK_ESCAPE});
    EXPECT_EQ(notebook.GetSelection(), MainWindow::PAGE_SINGLEPLAYER);
}

TEST_F(MainWindowTest, ScreenshotOfEveryPage)
{
    Start();
    Show();
    const char* names[] = {"chat", "multiplayer", "singleplayer", "options", "replays", "downloads"};
    // The names above are matched to pages by index, so a new page needs a name there too, or this
    // loop reads past the end of the array.
    for (int page = 0; page < MainWindow::PAGE_COUNT; ++page) {
        Window().GetNotebook().SetSelection(page);
        PumpFor(100);
        EXPECT_FALSE(SaveScreenshot(&Window(), wxString("mainwindow_") + names[page]).empty()) << page;
    }
}

} // namespace
