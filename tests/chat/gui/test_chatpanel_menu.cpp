// The chat panels' context menus on the real main window: the items of each kind, their
// check marks, and what each action sends, asks or shows.
#include "chat/gui/chatpaneltest.h"

#include "chat/chatpanel.h"
#include "chat/nicklistctrl.h"
#include "chat/usermenu.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/keyslater.h"
#include "support/logcapture.h"
#include "ui/customdialogs.h"
#include "ui/custommessagebox.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/servermessagebox.h"
#include "ui/ui.h"
#include "ui/uitest.h"

#include <wx/bmpbuttn.h>
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

namespace {

using Lines = std::vector<std::string>;

// The parts of the panel it keeps to itself: the user menu and the splitter.
struct PanelMenus : ChatPanel
{
    // Naming the member through PanelMenus is what gives access to it. The resulting member
    // pointer has ChatPanel as its class, so it can be applied to any panel without a cast, and no
    // PanelMenus object is ever created.
    static VX_GENERIC::UserMenu<ChatPanel>* UserMenu(ChatPanel& panel) { return panel.*(&PanelMenus::m_user_menu); }
    static wxSplitterWindow* Splitter(ChatPanel& panel) { return panel.*(&PanelMenus::m_splitter); }
};

wxMenu* ViewMenu(ChatPanel& panel)
{
    return panel.GetPopupMenu();
}

// Separators become "-", and the other labels come without mnemonics and accelerators. A submenu
// counts as one label; SubMenu fetches its contents.
std::vector<wxString> Labels(const wxMenu& menu)
{
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu.GetMenuItems())
        labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText());
    return labels;
}

// Throws when no submenu has this label, since a reference can't say that nothing was found. The
// test then fails at the lookup, with the label in the message.
wxMenu& SubMenu(const wxMenu& menu, const wxString& label)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
        if (item->GetSubMenu() != nullptr && item->GetItemLabelText() == label)
            return *item->GetSubMenu();
    throw std::runtime_error("no submenu " + label.ToStdString());
}

// A check item clicked: the toolkit toggles its mark, then the command arrives.
void ClickCheck(ChatPanel& panel, wxMenu& menu, int id)
{
    wxMenuItem* item = menu.FindItem(id);
    // An ASSERT in a helper leaves just the helper: the test is marked as failed, but its next
    // lines still run.
    ASSERT_NE(item, nullptr);
    item->Check(!item->IsChecked());
    ChooseMenu(panel, id);
}

// Right-clicks the window with the real pointer; the menu that opens is closed again
// with Escape. `while_open` runs while it is shown.
void RightClick(wxWindow& window, const wxPoint& where, const std::function<void()>& while_open = {})
{
    wxTimer peek;
    bool peeked = false;
    // An open popup menu holds up the code that opened it until it closes, but timers still fire.
    // Peeking and closing are therefore both arranged before the click.
    peek.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (while_open)
            while_open();
        peeked = true;
    });
    peek.StartOnce(250);
    KeysLater escape({WXK_ESCAPE});
    wxUIActionSimulator sim;
    sim.MouseMove(window.ClientToScreen(where));
    // Lets the window take in the pointer's move before the button goes down.
    PumpFor(30);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    // Waits for both the peek and the Escape, because the callbacks refer to locals of this
    // function. The limit of 6000 keeps a menu that doesn't open from hanging the test.
    PumpUntil([&] { return escape.Typed() && peeked; }, 6000);
    PumpFor(100);
}

// The screen where the window is, as it shows now (a menu over it included).
void SaveScreenArea(wxWindow& window, const wxString& name)
{
    const wxRect r = window.GetScreenRect();
    // Waits until the display has handled the drawing requests sent so far, so that the picture
    // isn't taken half drawn.
    gdk_display_sync(gdk_display_get_default());
    // Taken from the root window, because a menu is a window of its own and wouldn't appear in a
    // picture of the window below it.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    ASSERT_NE(shot, nullptr);
    const int channels = gdk_pixbuf_get_n_channels(shot);
    // Rows can be padded, so a row starts at y times the stride and not at y times the width. With
    // a stride of 304 and 3 channels, pixel (2, 1) begins at 304 + 6 = 310. Where there is a
    // fourth channel, it is stepped over.
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    // The false leaves the image's memory unset, which is fine because the loops below write each
    // pixel.
    wxImage image(r.width, r.height, false);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            image.SetRGB(x, y, pixels[y * stride + x * channels], pixels[y * stride + x * channels + 1],
                         pixels[y * stride + x * channels + 2]);
    g_object_unref(shot);
    const wxString dir = wxString(VX_TEST_BINARY_DIR) + "/screenshots";
    // The full flag creates the parent directories as needed and accepts one that already exists.
    wxFileName::Mkdir(dir, 0755, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(image.SaveFile(dir + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

// The rows of the open server message box (where the controller's notices go).
wxArrayString NoticeRows()
{
    // Stays empty when no message box is open. Otherwise the rows are in the list's order, so
    // Last() is the newest notice if new ones are added at the end.
    wxArrayString rows;
    ServerMessageBox* box = FindTopLevel<ServerMessageBox>();
    if (box == nullptr)
        return rows;
    for (wxWindow* child : box->GetChildren())
        if (auto* list = dynamic_cast<wxListCtrl*>(child))
            for (long i = 0; i < list->GetItemCount(); ++i)
                rows.Add(list->GetItemText(i));
    return rows;
}

// Types the answer into the text question and presses the button.
DialogAnswerer::Inspector Answer(const wxString& text)
{
    // The text is captured by value, because the inspector runs later, when the dialog opens, and
    // the argument may be gone by then. A dialog that isn't a text question is left as it is.
    return [text](wxDialog& dialog) {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(&dialog))
            entry->SetValue(text);
    };
}

// Adds to the panel fixture the clearing away of message boxes. Many commands here answer with a
// notice in a top-level box, which would otherwise stay open after the test and could be found by
// the next FindTopLevel.
class ChatMenuTest : public ChatPanelTest
{
protected:
    void TearDown() override
    {
        CloseGlobalMessageBoxes();
        ChatPanelTest::TearDown();
    }
};

TEST_F(ChatMenuTest, EachKindsViewMenuHoldsItsItems)
{
    LogIn();
    ChatPanel& priv = PrivatePanel("bob");
    // The right click uses the real pointer, so the chat tab must be in front and the view on the
    // screen.
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    ASSERT_TRUE(PumpUntil([&] { return priv.GetChatView()->IsShownOnScreen(); }));
    RightClick(*priv.GetChatView(), wxPoint(40, 40));
    ASSERT_NE(ViewMenu(priv), nullptr);
    EXPECT_EQ((std::vector<wxString>{"Disable text appending (workaround for autoscroll)", "Copy", "Clear"}),
              Labels(*ViewMenu(priv)));
    EXPECT_EQ((std::vector<int>{6003, wxID_COPY, 6004}), MenuIds(*ViewMenu(priv)));

    m_lobby.SendLine("BATTLEOPENED 7 0 0 carol 10.0.0.1 8452 8 0 0 12345 Cinder Reach v2\tt\tVeldt Wars 3.1");
    // GetBattle(7) below needs the battle in the model, and the line reaches it through the event
    // loop.
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().BattleExists(7); }));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "battle room", wxPoint(60, 60), wxSize(500, 300));
    auto* battle = new ChatPanel(frame, ui(), ui().GetServer().GetBattle(7));
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return battle->GetChatView()->IsShownOnScreen(); }));
    RightClick(*battle->GetChatView(), wxPoint(40, 40));
    ASSERT_NE(ViewMenu(*battle), nullptr);
    EXPECT_EQ((std::vector<int>{6003, wxID_COPY, 6004}), MenuIds(*ViewMenu(*battle)));
    // Appending off and on again: the lines held back meanwhile come in order.
    ClickCheck(*battle, *ViewMenu(*battle), 6003);
    EXPECT_TRUE(battle->IsAppendingDisabled());
    battle->ClientMessage("held back");
    EXPECT_FALSE(battle->GetChatView()->GetValue().Contains("held back"));
    ClickCheck(*battle, *ViewMenu(*battle), 6003);
    EXPECT_TRUE(battle->GetChatView()->GetValue().Contains("held back"));
    // "Clear" empties the view.
    ChooseMenu(*battle, 6004);
    EXPECT_EQ("", battle->GetChatView()->GetValue());
    // Destroy puts the deletion off until the event loop is idle. The battle panel is a child of
    // the frame and goes with it.
    frame->Destroy();

    ChatPanel& server = ServerPanel();
    // The server's menu is built without a click, as its contents are all that is checked here.
    server.CreatePopup();
    wxMenu& menu = *ViewMenu(server);
    EXPECT_EQ((std::vector<wxString>{"Disable text appending (workaround for autoscroll)", "Copy", "Clear", "Disconnect",
                                     "Reconnect", "-", "Admin"}),
              Labels(menu));
    wxMenu& admin = SubMenu(menu, "Admin");
    EXPECT_EQ((std::vector<wxString>{"Accounts", "-", "Broadcast..."}), Labels(admin));
    EXPECT_EQ((std::vector<int>{6020, 6021, 6022}), MenuIds(SubMenu(admin, "Accounts")));
    PumpFor(20);
}

TEST_F(ChatMenuTest, TheChannelMenusMarksAreReadOnceWhenItIsBuilt)
{
    LogIn();
    // Both settings are made before the channel is joined, because the menu reads them when it is
    // built. The saved entry has no key, while the channel is joined with "k3y"; the difference
    // matters further down.
    settings().AddChannelJoin("tea", "");
    settings().SetDisplayJoinLeave(false, "tea");
    ChatPanel& tea = Join("tea", "k3y");
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    ASSERT_TRUE(PumpUntil([&] { return tea.IsShownOnScreen(); }));

    // The options button opens it too.
    {
        // The keystroke is arranged first, because the button's handler doesn't return until the
        // menu has closed.
        KeysLater escape({WXK_ESCAPE});
        wxCommandEvent click(wxEVT_BUTTON, ChatPanel::CHAT_CHAN_OPTS);
        tea.ProcessWindowEvent(click);
        PumpUntil([&] { return escape.Typed(); }, 6000);
    }
    wxMenu* menu = ViewMenu(tea);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ((std::vector<wxString>{"Disable text appending (workaround for autoscroll)", "Copy", "Clear",
                                     "Auto join this channel", "Leave", "Display Join/Leave Messages", "Show mute list",
                                     "-", "ChanServ"}),
              Labels(*menu));
    wxMenu& chanserv = SubMenu(*menu, "ChanServ");
    // The last entry is the "Spam protection" submenu, which has no fixed id, so its id is taken
    // from the menu itself: it stands at position 11, counted from 0.
    EXPECT_EQ((std::vector<int>{6008, wxID_SEPARATOR, 6009, 6010, wxID_SEPARATOR, 6011, 6012, wxID_SEPARATOR, 6013,
                                6014, wxID_SEPARATOR, chanserv.FindItemByPosition(11)->GetId()}),
              MenuIds(chanserv));
    EXPECT_EQ((std::vector<int>{6015, 6016, wxID_SEPARATOR, 6017}), MenuIds(SubMenu(chanserv, "Spam protection")));
    EXPECT_FALSE(menu->FindItem(6003)->IsChecked());
    // Ticked because of the saved auto-join entry, while 6006 is unticked because its display
    // switch was turned off above.
    EXPECT_TRUE(menu->FindItem(6007)->IsChecked());
    EXPECT_FALSE(menu->FindItem(6006)->IsChecked());

    // Changed elsewhere (the auto-join dialog): the mark stays as it was read.
    settings().RemoveChannelJoin("tea");
    RightClick(*tea.GetChatView(), wxPoint(40, 40));
    // The same pointer shows that the right click reused the menu built for the button. A rebuilt
    // menu would have read the removed entry and lost the tick.
    EXPECT_EQ(menu, ViewMenu(tea));
    EXPECT_TRUE(menu->FindItem(6007)->IsChecked());

    // Clicked: off (nothing left to remove), on with the channel's key, off again.
    ClickCheck(tea, *menu, 6007);
    EXPECT_EQ(-1, settings().GetChannelJoinIndex("tea"));
    ClickCheck(tea, *menu, 6007);
    ASSERT_EQ(1u, settings().GetChannelsJoin().size());
    EXPECT_EQ("tea", settings().GetChannelsJoin()[0].name);
    // The key comes from the joined channel and not from the entry saved at the start, which had
    // none.
    EXPECT_EQ("k3y", settings().GetChannelsJoin()[0].password);
    EXPECT_TRUE(menu->FindItem(6007)->IsChecked());
    ClickCheck(tea, *menu, 6007);
    EXPECT_EQ(-1, settings().GetChannelJoinIndex("tea"));

    ClickCheck(tea, *menu, 6006);
    EXPECT_TRUE(settings().GetDisplayJoinLeave("tea"));

    EXPECT_EQ(Lines{"MUTELIST tea"}, SentDuring([&] { ChooseMenu(tea, 6046); }));
    // Leaving comes last: it unbinds the panel, and the mute list request above needs the channel.
    EXPECT_EQ(Lines{"LEAVE tea"}, SentDuring([&] { ChooseMenu(tea, 6005); }));
    EXPECT_EQ(tea.GetChannel(), nullptr);
}

TEST_F(ChatMenuTest, EveryActionSendsItsLine)
{
    LogIn();
    ChatPanel& main = JoinMain();
    // The user commands act on the nick selected in the list, so bob must be selected before the
    // table is run.
    SelectNick(main, "bob");

    using Inspector = DialogAnswerer::Inspector;
    // Each row is one command: its id, how its dialogs are answered, and the lines the server must
    // receive. A second row for the same id covers another answer, such as a cancelled question or
    // one left as it was.
    const struct
    {
        int id;
        // The button to press and what to do in the dialog before it. An empty inspector keeps
        // what the dialog proposes: muting through ChanServ then sends 5, and kicking sends no
        // reason.
        std::vector<std::pair<int, Inspector>> answers;
        // The texts as they go out. A topic of several lines is joined with blanks, since a line
        // feed would end the command. The mute time follows the C prefixes: "010" gives 8, "0x10"
        // gives 16, and "soon", which is no number, gives 0.
        Lines sent;
    } cases[] = {
        {6008, {}, {"SAYPRIVATE ChanServ !INFO #main"}},
        {6009, {{wxID_OK, Answer("fresh topic")}}, {"SAYPRIVATE ChanServ !TOPIC #main fresh topic"}},
        {6009, {{wxID_OK, Answer("line one\nline two\n")}}, {"SAYPRIVATE ChanServ !TOPIC #main line one line two"}},
        {6009, {{wxID_CANCEL, {}}}, {}},
        {6010, {{wxID_OK, Answer("hello all")}}, {"SAYPRIVATE ChanServ !CHANMSG #main hello all"}},
        {6012, {{wxID_YES, {}}}, {"SAYPRIVATE ChanServ !UNLOCK #main"}},
        {6012, {{wxID_NO, {}}}, {}},
        {6013, {{wxID_OK, {}}}, {"SAYPRIVATE ChanServ !REGISTER #main alice"}},
        {6014, {{wxID_YES, {}}}, {"SAYPRIVATE ChanServ !UNREGISTER #main"}},
        {6015, {}, {"SAYPRIVATE ChanServ !SPAMPROTECTION #main on"}},
        {6016, {}, {"SAYPRIVATE ChanServ !SPAMPROTECTION #main off"}},
        {6017, {}, {"SAYPRIVATE ChanServ !SPAMPROTECTION #main"}},
        {6027, {{wxID_OK, {}}}, {"SAYPRIVATE ChanServ !MUTE #main bob 5"}},
        {6027, {{wxID_OK, Answer("an hour")}}, {"SAYPRIVATE ChanServ !MUTE #main bob an hour"}},
        {6028, {}, {"SAYPRIVATE ChanServ !UNMUTE #main bob"}},
        {6029, {{wxID_OK, {}}}, {"SAYPRIVATE ChanServ !KICK #main bob"}},
        {6029, {{wxID_OK, Answer("flooding")}}, {"SAYPRIVATE ChanServ !KICK #main bob flooding"}},
        {6031, {}, {"SAYPRIVATE ChanServ !OP #main bob"}},
        {6032, {}, {"SAYPRIVATE ChanServ !DEOP #main bob"}},
        {6026, {}, {"SAYEX main Slaps bob around with a large Grumblet!"}},
        {6033, {}, {"GETINGAMETIME bob"}},
        {6034, {}, {"GETIP bob"}},
        {6039, {}, {"MUTE main bob 5 ip"}},
        {6040, {}, {"MUTE main bob 10 ip"}},
        {6041, {}, {"MUTE main bob 30 ip"}},
        {6042, {}, {"MUTE main bob 120 ip"}},
        {6043, {}, {"MUTE main bob 1440 ip"}},
        {6038, {{wxID_OK, Answer("15")}}, {"MUTE main bob 15 ip"}},
        {6038, {{wxID_OK, Answer("010")}}, {"MUTE main bob 8 ip"}},
        {6038, {{wxID_OK, Answer("0x10")}}, {"MUTE main bob 16 ip"}},
        {6038, {{wxID_OK, Answer("soon")}}, {"MUTE main bob 0 ip"}},
        {6038, {{wxID_CANCEL, {}}}, {}},
        {6044, {}, {"UNMUTE main bob"}},
        {6035, {{wxID_OK, Answer("bye")}}, {"KICKUSER bob bye"}},
        {6045, {}, {"RING bob"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A new answerer for each row, so that an answer left over from one command can't be used
        // by the next.
        DialogAnswerer answer;
        for (const auto& [button, inspect] : c.answers)
            answer.Press(button, inspect);
        EXPECT_EQ(c.sent, SentDuring([&] { ChooseMenu(main, c.id); }));
        // Checks that the expected dialogs really opened. A cancelled row expects no lines, so
        // without this it would also pass if the command did nothing at all.
        EXPECT_TRUE(answer.Done());
    }

    // Not built: a notice says so and nothing is sent.
    for (int id : {6036, 6037}) {
        EXPECT_EQ(Lines{}, SentDuring([&] { ChooseMenu(main, id); }));
        // The notice is the newest row, so earlier ones in the same box don't matter.
        EXPECT_EQ(NoticeRows().Last(), "Not Implemented");
    }
    ChatPanel& server = ServerPanel();
    EXPECT_EQ(Lines{}, SentDuring([&] { ChooseMenu(server, 6022); }));
    EXPECT_EQ(NoticeRows().Last(), "Not Implemented");

    // Without a selected user the user's commands do nothing.
    main.GetNickList()->SetItemState(main.GetNickList()->GetSelectedIndex(), 0, wxLIST_STATE_SELECTED);
    ASSERT_EQ(main.GetSelectedUser(), nullptr);
    for (int id : {6026, 6028, 6031, 6033, 6039, 6045})
        EXPECT_EQ(Lines{}, SentDuring([&] { ChooseMenu(main, id); })) << id;
}

TEST_F(ChatMenuTest, AChannelKeyStaysOutOfTheViewAndTheLogs)
{
    LogIn();
    ChatPanel& main = JoinMain();
    // Started before the dialog opens, so it covers the sending of the key as well as the echo.
    LogCapture log;
    DialogAnswerer answer;
    bool masked = false;
    answer.Press(wxID_OK, [&](wxDialog& dialog) {
        // The cast is to a reference, so a dialog of another kind raises an error instead of
        // passing unnoticed. The cast to the password dialog then tells whether the typed key was
        // hidden.
        auto& entry = dynamic_cast<wxTextEntryDialog&>(dialog);
        masked = dynamic_cast<wxPasswordEntryDialog*>(&entry) != nullptr;
        entry.SetValue("s3cr3t key");
    });
    // The server still gets the real key; the masking concerns what is shown and logged.
    EXPECT_EQ(Lines{"SAYPRIVATE ChanServ !LOCK #main s3cr3t key"}, SentDuring([&] { ChooseMenu(main, 6011); }));
    EXPECT_TRUE(answer.Done());
    EXPECT_TRUE(masked);
    // The server's echo of the own line, as it shows and logs it.
    m_lobby.SendLine("SAYPRIVATE ChanServ !LOCK #main s3cr3t key");
    PumpFor(200);
    EXPECT_FALSE(log.HasContaining("s3cr3t"));
    ChatPanel* page = UserNamed("ChanServ").uidata.panel;
    ASSERT_NE(page, nullptr);
    // The command and the channel stay readable and the key becomes eight stars. The key has a
    // blank in it, so the whole rest of the line has to be masked, not just its first word.
    EXPECT_TRUE(PumpUntil([&] { return page->GetChatView()->GetValue().Contains("!LOCK #main ********"); }))
        << page->GetChatView()->GetValue();
    EXPECT_FALSE(page->GetChatView()->GetValue().Contains("s3cr3t"));
}

// The channel's own ban asks the channel service to kick, as the menus do: one account.
TEST_F(ChatMenuTest, TheBansKickRequestAndTheMenusAddressOneChannelService)
{
    LogIn();
    ChatPanel& main = JoinMain();
    SelectNick(main, "bob");
    // The ban asks at once, and again when the banned user comes in.
    EXPECT_EQ(Lines{"SAYPRIVATE ChanServ !kick #main carol"}, SentDuring([&] { Type(main, "/userban carol"); }));
    // The join has to be handled while the lines are being recorded, so the wait for carol is
    // inside the recorded step.
    const Lines kick = SentDuring([&] {
        m_lobby.SendLine("JOINED main carol");
        ASSERT_TRUE(PumpUntil([&] { return MainChannel().UserExists("carol"); }));
    });
    EXPECT_EQ(Lines{"SAYPRIVATE ChanServ !kick #main carol"}, kick);
    DialogAnswerer answer;
    answer.Press(wxID_OK);
    // OK on an untouched question sends no reason. The ban writes "!kick" and the menu "!KICK",
    // but both go to the same account and name the same channel.
    EXPECT_EQ(Lines{"SAYPRIVATE ChanServ !KICK #main bob"}, SentDuring([&] { ChooseMenu(main, 6029); }));
}

TEST_F(ChatMenuTest, WithoutTheChannelServiceItsCommandsOnlySaySo)
{
    LogIn();
    ChatPanel& lonely = Join("lonely");
    SelectNick(lonely, "bob");
    // No dialog answerer is set up, although some of these commands normally ask something. The
    // check for ChanServ must therefore come before the question.
    for (int id : {6008, 6009, 6011, 6012, 6015, 6027, 6028, 6029, 6031}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Lines{}, SentDuring([&] { ChooseMenu(lonely, id); }));
        EXPECT_EQ(NoticeRows().Last(), "ChanServ is not in this channel.");
    }
    // Registering asks the server's list: ChanServ is online, so it goes out.
    {
        // The question does appear here, because registering needs ChanServ on the server and not
        // in the channel.
        DialogAnswerer answer;
        answer.Press(wxID_OK);
        EXPECT_EQ(Lines{"SAYPRIVATE ChanServ !REGISTER #lonely alice"}, SentDuring([&] { ChooseMenu(lonely, 6013); }));
    }
    m_lobby.SendLine("REMOVEUSER ChanServ");
    // The removal must have reached the model first; otherwise the commands would still find
    // ChanServ and open their dialogs.
    ASSERT_TRUE(PumpUntil([] { return !ui().GetServer().UserExists("ChanServ"); }));
    for (int id : {6013, 6014}) {
        EXPECT_EQ(Lines{}, SentDuring([&] { ChooseMenu(lonely, id); }));
        EXPECT_EQ(NoticeRows().Last(), "ChanServ is not on this server.");
    }
}

TEST_F(ChatMenuTest, ModeratorsRingAndOthersSlap)
{
    LogIn();
    ChatPanel& plain = Join("plain");
    // The user menu exists once the channel is joined, so its items can be read without opening
    // it.
    wxMenu& others = *PanelMenus::UserMenu(plain);
    EXPECT_NE(others.FindItem(6026), nullptr);
    EXPECT_EQ(others.FindItem(6045), nullptr);
    EXPECT_EQ((std::vector<wxString>{"Add to group...", "Remove from group", "Open Chat", "Join same battle", "-",
                                     "Slap!", "-", "ChanServ"}),
              Labels(others));
    EXPECT_EQ((std::vector<int>{6027, 6028, wxID_SEPARATOR, 6029, wxID_SEPARATOR, 6031, 6032}),
              MenuIds(SubMenu(others, "ChanServ")));
    ui().Disconnect();
    CloseGlobalMessageBoxes();

    LogIn(true);
    // The rest depends on the moderator state, so the test stops if the login didn't bring it.
    ASSERT_TRUE(ui().GetServer().GetMe().GetStatus().moderator);
    ChatPanel& mods = Join("mods");
    wxMenu& moderator = *PanelMenus::UserMenu(mods);
    // Ring takes the place of Slap: the ordinary user's menu has 6026 and lacks 6045, and here it
    // is the other way round.
    EXPECT_EQ(moderator.FindItem(6026), nullptr);
    EXPECT_EQ((std::vector<wxString>{"Add to group...", "Remove from group", "Open Chat", "Join same battle", "-",
                                     "Ingame time", "Retrieve IP and Smurfs", "-", "Mute", "Kick...", "-", "Ban...",
                                     "Unban", "-", "Ring", "-", "ChanServ"}),
              Labels(moderator));
    EXPECT_EQ((std::vector<int>{6038, 6039, 6040, 6041, 6042, 6043, wxID_SEPARATOR, 6044}),
              MenuIds(SubMenu(moderator, "Mute")));

    // The nick list opens it on a right click of a row, the group items set for that user.
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    ASSERT_TRUE(PumpUntil([&] { return mods.GetNickList()->IsShownOnScreen(); }));
    wxSplitterWindow& splitter = *PanelMenus::Splitter(mods);
    // Gives the nick list 238 pixels, so that its rows are wide enough for the pointer. In a
    // splitter 800 wide the sash goes to 562.
    splitter.SetSashPosition(splitter.GetClientSize().x - 238);
    PumpFor(50);
    SelectNick(mods, "bob");
    // All group items are switched off first. If they are on after the right click, it was the
    // click that set them for bob.
    PanelMenus::UserMenu(mods)->EnableItems(false, "");
    ASSERT_FALSE(moderator.FindItem(VX_GENERIC::kUserMenuRemoveFromGroupId)->IsEnabled());
    NickListCtrl& nicks = *mods.GetNickList();
    wxRect row;
    ASSERT_TRUE(nicks.GetItemRect(nicks.GetSelectedIndex(), row));
    // The rectangle is relative to the list, and RightClick turns the point into screen
    // coordinates. It aims 30 pixels into the row, at half its height. The picture is taken from
    // the callback, while the menu is still open.
    RightClick(nicks, row.GetPosition() + wxPoint(30, row.height / 2),
               [&] { SaveScreenArea(ui().mw(), "chatpanel_nicklist_menu"); });
    EXPECT_TRUE(moderator.FindItem(VX_GENERIC::kUserMenuCreateGroupId)->IsEnabled());
    // bob is in no group, so there is nothing to remove him from, while creating a group for him
    // is possible.
    EXPECT_FALSE(moderator.FindItem(VX_GENERIC::kUserMenuRemoveFromGroupId)->IsEnabled());
}

TEST_F(ChatMenuTest, JoiningTheUsersBattleAsksForItsPassword)
{
    LogIn();
    ChatPanel& main = JoinMain();
    // The lines differ in the field after the 8: it is 1 for bob's battle, which asks for a
    // password, and 0 for carol's. carol's battle also names a mod that isn't installed.
    m_lobby.SendLine("BATTLEOPENED 9 0 0 bob 10.0.0.1 8452 8 1 0 12345 Cinder Reach v2\tt\tVeldt Wars 3.1");
    m_lobby.SendLine("BATTLEOPENED 10 0 0 carol 10.0.0.1 8452 8 0 0 12345 Cinder Reach v2\tt\tUnheard Of 9.9");
    // Lines are handled in order, so once battle 10 is there, battle 9 is too.
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().BattleExists(10); }));
    SelectNick(main, "bob");
    {
        DialogAnswerer answer;
        wxString title;
        // The title is copied while the dialog is open, because the dialog is gone when it is
        // checked.
        answer.Press(wxID_CANCEL, [&](wxDialog& dialog) { title = dialog.GetTitle(); });
        EXPECT_EQ(Lines{}, SentDuring([&] { ChooseMenu(main, 6025); }));
        EXPECT_EQ("Battle password", title);
    }
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, Answer("pw"));
        const Lines sent = SentDuring([&] { ChooseMenu(main, 6025); });
        ASSERT_EQ(1u, sent.size());
        // Compares the first 15 characters, the length of "JOINBATTLE 9 pw", so whatever follows
        // the password is left open.
        EXPECT_EQ("JOINBATTLE 9 pw", sent[0].substr(0, 15));
    }

    // carol has to be in the nick list before she can be selected there.
    main.OnChannelJoin(UserNamed("carol"));
    SelectNick(main, "carol");
    // The mod is checked before anything goes out, so the server hears nothing and the user gets a
    // message box instead.
    EXPECT_EQ(Lines{}, SentDuring([&] { ChooseMenu(main, 6025); }));
    CustomMessageBox* box = FindTopLevel<CustomMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ("Mod unavailable", box->GetTitle());
    EXPECT_TRUE(DialogText(*box).Contains("You don't have the mod Unheard Of 9.9 . Please download it first"))
        << DialogText(*box);
}

TEST_F(ChatMenuTest, UserGroupsFromTheNickList)
{
    LogIn();
    ChatPanel& main = JoinMain();
    // Groups are kept in the settings, so those left from before are deleted there. The reload
    // then makes the user actions drop them too.
    for (const wxString& group : useractions().GetGroupNames())
        settings().DeleteGroup(group);
    useractions().Reload();

    // Without a selected user: no group, a notice.
    {
        // The name is asked for even though no user is selected. The failure shows afterwards, and
        // the typed group must not remain without a member.
        DialogAnswerer answer;
        answer.Press(wxID_OK, Answer("nobody's"));
        ChooseMenu(main, VX_GENERIC::kUserMenuCreateGroupId);
        EXPECT_TRUE(answer.Done());
    }
    CustomMessageBox* box = FindTopLevel<CustomMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(DialogText(*box).Contains("couldn't add user"));
    EXPECT_TRUE(useractions().GetGroupNames().IsEmpty());
    // Closed so that a later look for a message box can't find this one.
    CloseGlobalMessageBoxes();

    SelectNick(main, "bob");
    {
        DialogAnswerer answer;
        wxString question;
        answer.Press(wxID_OK, [&](wxDialog& dialog) {
            question = DialogText(dialog);
            // Answer returns a function, which is called here on the spot, after the question's
            // text has been read from the open dialog.
            Answer("clan")(dialog);
        });
        ChooseMenu(main, VX_GENERIC::kUserMenuCreateGroupId);
        EXPECT_TRUE(answer.Done());
        EXPECT_TRUE(question.Contains("Please enter the name for the new group.")) << question;
    }
    EXPECT_EQ("clan", useractions().GetUserGroup("bob"));
    // Creating a group also brings the main window to its options page.
    EXPECT_EQ(MainWindow::PAGE_OPTIONS, ui().mw().GetNotebook().GetSelection());

    // The group's item adds another user; "Remove from group" takes him out again.
    VX_GENERIC::UserMenu<ChatPanel>& menu = *PanelMenus::UserMenu(main);
    main.OnChannelJoin(UserNamed("carol"));
    SelectNick(main, "carol");
    // Refreshes the menu for carol, which gives the new group an item of its own. Without this
    // there would be nothing to choose below.
    menu.EnableItems(true, "carol");
    // Group items are numbered from kUserMenuFirstGroupId, and the lookup takes the offset from
    // it, so offset 0 is the first group.
    ASSERT_EQ("clan", menu.GetGroupByEvtID(0));
    ChooseMenu(main, VX_GENERIC::kUserMenuFirstGroupId);
    EXPECT_EQ("clan", useractions().GetUserGroup("carol"));
    ChooseMenu(main, VX_GENERIC::kUserMenuRemoveFromGroupId);
    EXPECT_EQ("", useractions().GetUserGroup("carol"));
    // Offset 5 lies beyond the one group there is, and the lookup has to cope with that instead of
    // reading past its end.
    EXPECT_EQ("", menu.GetGroupByEvtID(5));
}

} // namespace
