// The chat tab of the real main window over a logged-in server: its pages of chat panels
// made and re-used, looked up, bound again when their rooms come back, and the nick list
// and input line of its panels.
#include "chat/mainchattab.h"

#include "chat/gui/chatwindowtest.h"
#include "chat/chatpanel.h"
#include "chat/nicklistctrl.h"
#include "chat/wxtextctrlhist.h"
#include "core/settings.h"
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
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

namespace {

using ChatTabTest = ChatWindowTest;

// Checks the image list by index: its length, the size of its pictures, and that tinting really
// changed the pixels.
TEST_F(ChatTabTest, TheTabImagesAreElevenTwelvePixelPictures)
{
    wxImageList& images = Tab().GetImageList();
    ASSERT_EQ(11, images.GetImageCount());
    for (int i = 0; i < images.GetImageCount(); ++i)
        EXPECT_EQ(wxSize(12, 12), images.GetBitmap(i).GetSize()) << i;
    // The tinted ones differ from their plain pictures.
    const auto same = [&](int a, int b) {
        const wxImage x = images.GetBitmap(a).ConvertToImage();
        const wxImage y = images.GetBitmap(b).ConvertToImage();
        // Compares the colour bytes of 12 by 12 pixels, three for each pixel. Transparency is held
        // separately in a wxImage and plays no part here.
        return memcmp(x.GetData(), y.GetData(), 12 * 12 * 3) == 0;
    };
    // Pairs the index of a tinted picture with that of its plain one, so picture 4 is held against
    // picture 2. The first pair is spelled out because the bare braces after it take their type
    // from it.
    for (const auto& [tinted, plain] : {std::pair{4, 2}, {5, 3}, {6, 2}, {7, 3}, {8, 2}, {9, 3}, {10, 1}})
        EXPECT_FALSE(same(tinted, plain)) << tinted;
}

// Adding a page for something that already has one must return the same panel, so the checks
// compare addresses and page counts.
TEST_F(ChatTabTest, PagesAreReusedAndFoundByName)
{
    wxAuiNotebook& book = Tab().GetNotebook();
    // Connecting opened the server's page.
    ASSERT_EQ(1u, book.GetPageCount());
    EXPECT_EQ(wxString(kLobby), book.GetPageText(0));
    // Without it the rule of a new server page shows below.
    book.DeletePage(0);
    // Deleting the page also clears the server's pointer to its panel. A pointer left behind would
    // lead the later AddChatPanel to a deleted window.
    EXPECT_EQ(nullptr, ui().GetServer().m_ui.panel);

    ChatPanel& main = Join("main");
    Channel& channel = ui().GetServer().GetChannel("main");
    EXPECT_EQ(&main, Tab().AddChatPanel(channel));
    EXPECT_EQ(&main, Tab().GetChannelChatPanel("MAIN"));
    EXPECT_EQ(nullptr, Tab().GetChannelChatPanel("dev"));
    EXPECT_EQ(&main, Tab().GetActiveChatPanel());
    EXPECT_EQ(wxString("main"), book.GetPageText(0));

    ChatPanel* bob = Tab().AddChatPanel(UserNamed("bob"));
    EXPECT_EQ(bob, Tab().AddChatPanel(UserNamed("bob")));
    EXPECT_EQ(bob, Tab().GetActiveChatPanel());
    EXPECT_EQ(2u, book.GetPageCount());
    // A private page is no channel page, whatever its title.
    EXPECT_EQ(nullptr, Tab().GetChannelChatPanel("bob"));

    // The server page goes before the last page and is selected; it is made once.
    ChatPanel* server = Tab().AddChatPanel(ui().GetServer(), kLobby);
    // The book held "main" at 0 and "bob" at 1. Going before the last page puts the server at 1
    // and moves bob to 2.
    EXPECT_EQ(1, book.GetPageIndex(server));
    EXPECT_EQ(server, Tab().GetActiveChatPanel());
    EXPECT_EQ(server, Tab().AddChatPanel(ui().GetServer(), kLobby));
    EXPECT_EQ(3u, book.GetPageCount());
}

// Calls the tab's handlers directly, with a user who stays known to the server, so that unbinding
// and binding can be seen without a new log-on.
TEST_F(ChatTabTest, PrivatePagesFollowTheirUserOfflineAndOnline)
{
    ChatPanel& bob = *Tab().AddChatPanel(UserNamed("bob"));
    User& user = UserNamed("bob");
    Tab().OnUserDisconnected(user);
    EXPECT_FALSE(bob.IsOk());
    EXPECT_EQ(nullptr, user.uidata.panel);
    Tab().OnUserConnected(user);
    EXPECT_TRUE(bob.IsOk());
    EXPECT_EQ(&bob, user.uidata.panel);
    wxArrayString expected;
    for (const char* line : {" ** User is now offline.", " ** Server ** Chat closed.", " ** User just got online."})
        expected.Add(line);
    // The full list is compared, which fixes the order too: the offline notice comes before the
    // line that the unbinding writes.
    EXPECT_EQ(expected, ViewLines(bob));
    // Nobody else's page is touched.
    Tab().OnUserDisconnected(UserNamed("carol"));
    // Carol has no page. Bob's view keeping its three lines shows that the notice went to nobody
    // else.
    EXPECT_EQ(3u, ViewLines(bob).size());
}

// Covers two calls for rejoining: one in a session where the channels are still joined, and one
// that comes with the log-on of a new session. Of the two channel pages, "vossmere" is not joined
// again.
TEST_F(ChatTabTest, RejoiningJoinsTheChannelPagesButOneAndBindsPrivatePages)
{
    Join("main");
    Join("vossmere");
    ChatPanel& bob = *Tab().AddChatPanel(UserNamed("bob"));
    const auto joins = [this](const char* channel) {
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test for a prefix. The argument is therefore the beginning of a line, such as "JOIN
        // main".
        return m_lobby->CountLines([channel](const FakeLobbyLine& line) { return line.text.rfind(channel, 0) == 0; });
    };
    // Within the session the channels are joined already: nothing goes out again.
    m_lobby->ClearReceived();
    Tab().RejoinChannels();
    // That nothing was sent can only be shown by giving it time to arrive, so the test waits
    // before it counts.
    PumpFor(200);
    EXPECT_EQ(0u, joins("JOIN "));

    // The next session's log-on joins the pages again.
    m_lobby->AddReply("LOGIN", {"ACCEPTED alice", "ADDUSER alice XX 2400", "ADDUSER bob DE 1800", "LOGININFOEND"},
                      true);
    ui().Disconnect();
    EXPECT_EQ(nullptr, bob.GetUser());
    // Drops the joins of the first session, which would otherwise be counted with those of the
    // second.
    m_lobby->ClearReceived();
    ui().DoConnect(kLobby, "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    ASSERT_TRUE(m_lobby->WaitForLineStartingWith("JOIN main"));
    // The first JOIN is in by now. The extra time lets a second one, or a join of "vossmere", turn
    // up before the counts are taken.
    PumpFor(200);
    EXPECT_EQ(1u, joins("JOIN main"));
    EXPECT_EQ(0u, joins("JOIN vossmere"));
    // The reply to the log-on lists bob again, so the old page is bound to the user object of the
    // new session.
    EXPECT_EQ(&UserNamed("bob"), bob.GetUser());
}

// Hands the notebook a made-up close event instead of clicking, so this looks at the handler's
// message to the server alone. A test further down closes tabs with the pointer.
TEST_F(ChatTabTest, ClosingAChannelPageLeavesTheChannel)
{
    ChatPanel& main = Join("main");
    wxAuiNotebook& book = Tab().GetNotebook();
    m_lobby->ClearReceived();
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book.GetId());
    close.SetSelection(book.GetPageIndex(&main));
    close.SetEventObject(&book);
    book.GetEventHandler()->ProcessEvent(close);
    const auto leave = m_lobby->WaitForLineStartingWith("LEAVE");
    ASSERT_TRUE(leave);
    EXPECT_EQ("LEAVE main", leave->text);
}

TEST_F(ChatTabTest, TheNickListListsSelectsAndWarnsOfUnknownUsers)
{
    ChatPanel& main = Join("main");
    Channel& channel = ui().GetServer().GetChannel("main");
    // Both users of the channel must have been listed before the list is cleared. One who arrived
    // later would join the three added by hand and spoil the counts.
    ASSERT_TRUE(PumpUntil([&] { return channel.GetNumUsers() == 2; }));
    NickListCtrl& list = *main.GetNickList();
    list.ClearUsers();
    for (const char* nick : {"carol", "bob", "alice"})
        main.OnChannelJoin(UserNamed(nick));
    main.OnChannelJoin(UserNamed("bob")); // listed once
    EXPECT_EQ(3, list.GetUserCount());
    EXPECT_EQ(nullptr, main.GetSelectedUser());
    // Marked for sorting, not sorted yet: a fresh configuration sorts nicks from z to a.
    EXPECT_EQ(wxString("carol"), list.GetUserAt(0)->GetNick());
    EXPECT_EQ(wxString("alice"), list.GetUserAt(2)->GetNick());
    // The nicks were added as carol, bob, alice, which is already the order from z to a. Sorting
    // must therefore leave the rows as they are.
    main.SortNickList();
    EXPECT_EQ(wxString("carol"), list.GetUserAt(0)->GetNick());
    EXPECT_EQ(wxString("alice"), list.GetUserAt(2)->GetNick());
    EXPECT_EQ(wxString("bob"), list.OnGetItemText(1, 3));

    list.SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpFor(50);
    EXPECT_EQ(&UserNamed("bob"), main.GetSelectedUser());

    LogCapture log;
    // Parting takes carol off the list, leaving two. The RemoveUser and UserUpdated calls after it
    // then concern a user who is no longer listed, and they answer with log messages.
    main.Parted(UserNamed("carol"), "");
    EXPECT_EQ(2, list.GetUserCount());
    list.RemoveUser(UserNamed("carol"));
    EXPECT_TRUE(log.HasContaining("didn't find the user."));
    EXPECT_TRUE(log.HasContaining("Didn't find the user to remove."));
    list.UserUpdated(UserNamed("carol"));
    EXPECT_TRUE(log.HasContaining("NickListCtrl::UserUpdated error, index == -1 ."));
}

// Works the input line with simulated keys, so page, window and focus have to be right before the
// first key. History is tried first, then completion.
TEST_F(ChatTabTest, TheInputLineKeepsItsHistoryAndCompletes)
{
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    ChatPanel& bob = *Tab().AddChatPanel(UserNamed("bob"));
    wxTextCtrlHist& input = *bob.GetInputLine();
    int rings = 0;
    // Replaces the bell by a counter, so a completion that found nothing can be checked as a
    // number.
    input.SetBell([&] { ++rings; });
    int changes = 0;
    input.Bind(wxEVT_TEXT, [&](wxCommandEvent& event) {
        ++changes;
        // Skipping passes the event on to the input's other handlers; the counter must not swallow
        // it.
        event.Skip();
    });
    ui().mw().Raise();
    input.SetFocus();
    // Simulated keys go to whichever window has the focus, so nothing is typed before the input
    // has it.
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == &input; }));
    wxUIActionSimulator sim;
    const auto key = [&](int code, int modifiers = wxMOD_NONE) {
        sim.Char(code, modifiers);
        PumpFor(50);
    };
    size_t sent = 0;
    for (const char* line : {"first", "", "second"}) {
        sim.Text(line);
        key(WXK_RETURN);
        // The growing history is the sign that Return has been handled. Without the wait, the next
        // text could run into the line before it. The sizes go 1, 2, 3, the empty line included.
        ASSERT_TRUE(PumpUntil([&] { return input.GetHistory().size() == sent + 1; })) << line;
        ++sent;
    }
    // The panel sent each line and emptied the input; the empty one is kept too.
    EXPECT_TRUE(input.GetValue().empty());
    EXPECT_EQ((std::vector<wxString>{"first", "", "second"}), input.GetHistory());

    sim.Text("hel");
    ASSERT_TRUE(PumpUntil([&] { return input.GetValue() == "hel"; }));
    // Typing "hel" raised text events of its own, so the count starts again before the key under
    // test.
    changes = 0;
    // Up brings back the newest entry and sets the unfinished "hel" aside, and Down returns it.
    // The change raises one text event, and the cursor lands behind the text, at 6 for "second"
    // and at 3 for "hel".
    key(WXK_UP);
    EXPECT_EQ(wxString("second"), input.GetValue());
    EXPECT_EQ(1, changes);
    EXPECT_EQ(6, input.GetInsertionPoint());
    EXPECT_EQ(&input, wxWindow::FindFocus());
    key(WXK_DOWN);
    EXPECT_EQ(wxString("hel"), input.GetValue());
    EXPECT_EQ(3, input.GetInsertionPoint());

    // Tab completes the word in front of the cursor silently, and keeps the focus.
    bob.GetCompletion().Insert_Mapping("[XY]Pilot", "[XY]Pilot");
    // ChangeValue sets the text without a text event, unlike SetValue, so later changes counted
    // here come from the Tab key.
    input.ChangeValue("hi pil");
    input.SetInsertionPointEnd();
    changes = 0;
    key(WXK_TAB);
    EXPECT_EQ(wxString("hi [XY]Pilot"), input.GetValue());
    EXPECT_EQ(0, changes);
    EXPECT_EQ(0, rings);
    // "hi " has three characters and "[XY]Pilot" nine, so 12 is the end of the text. The typed
    // "pil" was replaced, found behind the bracketed tag and despite its small p.
    EXPECT_EQ(12, input.GetInsertionPoint());
    EXPECT_EQ(&input, wxWindow::FindFocus());
    // Shift+Tab completes as Tab does; with nothing to complete the bell rings.
    key(WXK_SPACE);
    // The space typed before this leaves no word in front of the cursor. The text stays as it was,
    // trailing space included, and the bell rings once.
    key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(wxString("hi [XY]Pilot "), input.GetValue());
    EXPECT_EQ(1, rings);
    EXPECT_EQ(&input, wxWindow::FindFocus());
    // The method is read at every Tab.
    input.ChangeValue("wb");
    input.SetInsertionPointEnd();
    bob.GetCompletion().Insert_Mapping("WBarker", "WBarker");
    settings().SetCompletionMethod(2);
    key(WXK_TAB);
    EXPECT_EQ(wxString("wb"), input.GetValue());
    EXPECT_EQ(2, rings);
    // Word and mapping are the same as in the try before, which failed under method 2. With just
    // the setting changed, "wb" now becomes "WBarker", and the bell stays at two rings.
    settings().SetCompletionMethod(1);
    key(WXK_TAB);
    EXPECT_EQ(wxString("WBarker"), input.GetValue());
    EXPECT_EQ(2, rings);
    settings().SetCompletionMethod(2);
    SaveScreenshot(&ui().mw(), "chat_inputline");
}

// The values of a pixel's colour, 0 to 1.
double ValueOf(const wxImage& image, int x)
{
    // The value in HSV is the largest of the three channels on a scale of 0 to 1, so a grey of 128
    // gives about 0.5. Row 0 is enough because the test picture is one pixel high.
    return wxImage::RGBtoHSV(wxImage::RGBValue(image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0))).value;
}

// Tints a strip in which each pixel is a case of its own: 0 to 5 hold the template colours, 6 a
// colour outside the template, and 7 one that misses a template colour by a single step.
TEST(TintTabIconTest, ReplacesTheTemplateColoursByTheTintAndItsShades)
{
    const wxColour templates[] = {wxColour(0xA4, 0x93, 0x00), wxColour(0xFF, 0xE4, 0x00), wxColour(0xFF, 0xFD, 0xEA),
                                  wxColour(0xD3, 0xD3, 0xD3), wxColour(0xF9, 0xF9, 0xF9), wxColour(0x00, 0xB4, 0xFF)};
    wxImage picture(8, 1);
    picture.InitAlpha();
    for (int x = 0; x < 6; ++x) {
        picture.SetRGB(x, 0, templates[x].Red(), templates[x].Green(), templates[x].Blue());
        picture.SetAlpha(x, 0, wxALPHA_OPAQUE);
    }
    picture.SetRGB(6, 0, 0xFF, 0x00, 0x00); // the mouth: never replaced
    picture.SetAlpha(6, 0, wxALPHA_OPAQUE);
    picture.SetRGB(7, 0, 0xA4, 0x93, 0x01); // near a template colour, transparent
    picture.SetAlpha(7, 0, 40);

    // White has no hue, so the replaced pixels turn into greys and their brightness alone tells
    // which shade was used.
    const wxImage white = MainChatTab::TintTabIcon(wxBitmap(picture), *wxWHITE);
    // dark, light, the colour, then the same for the server's body, bright and screen.
    const double values[] = {0.5, 0.9, 1.0, 0.5, 0.9, 1.0};
    for (int x = 0; x < 6; ++x) {
        // One step of a colour channel is 1/255, about 0.004. The tolerance lets half of 255 come
        // out as 127 or 128, yet keeps 0.9 and 1.0 well apart.
        EXPECT_NEAR(values[x], ValueOf(white, x), 0.005) << x;
        EXPECT_EQ(white.GetRed(x, 0), white.GetGreen(x, 0)) << x; // greys
        EXPECT_EQ(white.GetRed(x, 0), white.GetBlue(x, 0)) << x;
        EXPECT_EQ(wxALPHA_OPAQUE, white.GetAlpha(x, 0)) << x;
    }
    EXPECT_EQ(wxColour(0xFF, 0x00, 0x00), wxColour(white.GetRed(6, 0), white.GetGreen(6, 0), white.GetBlue(6, 0)));
    EXPECT_EQ(wxColour(0xA4, 0x93, 0x01), wxColour(white.GetRed(7, 0), white.GetGreen(7, 0), white.GetBlue(7, 0)));
    // Transparency is carried over as well: the pixel keeps its 40 and does not become opaque.
    EXPECT_EQ(40, white.GetAlpha(7, 0));

    // Any shade of black is black, so the six template pixels must end with all channels at 0.
    const wxImage black = MainChatTab::TintTabIcon(wxBitmap(picture), *wxBLACK);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(0, black.GetRed(x, 0) + black.GetGreen(x, 0) + black.GetBlue(x, 0)) << x;
}

bool SameTabPicture(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage x = a.ConvertToImage();
    const wxImage y = b.ConvertToImage();
    // The sizes are compared first because the byte count is taken from the first picture alone.
    // With a smaller second one, memcmp would read past its end.
    return x.GetSize() == y.GetSize() && memcmp(x.GetData(), y.GetData(), x.GetWidth() * x.GetHeight() * 3) == 0;
}

TEST_F(ChatTabTest, ChannelsGoBeforeTheServerPageAndPrivatePagesFollowTheSelection)
{
    wxAuiNotebook& book = Tab().GetNotebook();
    Join("alpha");
    Join("beta");
    // The lobby's page was there first, and each new channel was put in front of it, which gives
    // alpha, beta, lobby.
    ASSERT_EQ(3u, book.GetPageCount());
    EXPECT_EQ(wxString("alpha"), book.GetPageText(0));
    EXPECT_EQ(wxString("beta"), book.GetPageText(1));
    EXPECT_EQ(wxString(kLobby), book.GetPageText(2));

    struct Case {
        // The page selected before bob's page is added, and whether the new page then takes the
        // selection.
        int selected;
        bool new_page_selected;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        book.SetSelection(static_cast<size_t>(c.selected));
        ChatPanel* before = Tab().GetActiveChatPanel();
        ChatPanel* bob = Tab().AddChatPanel(UserNamed("bob"));
        // Bob's page lands at 2 whichever page was selected, and the server page moves on to 3.
        // With beta at 1 selected the selection stays there; with alpha or the server page it goes
        // to bob.
        EXPECT_EQ(2, book.GetPageIndex(bob)) << c.selected;
        EXPECT_EQ(c.new_page_selected ? bob : before, Tab().GetActiveChatPanel()) << c.selected;
        // Puts the book back to its three pages, so that the next round starts from the same
        // positions.
        EXPECT_TRUE(Tab().RemoveChatPanel(bob));
        PumpFor(20);
    }
    EXPECT_FALSE(Tab().RemoveChatPanel(nullptr));
}

TEST_F(ChatTabTest, ReuseIsExactWhileLookupIgnoresCase)
{
    wxAuiNotebook& book = Tab().GetNotebook();
    ChatPanel& main = Join("main");
    // A channel with the same name as a user gives two pages of the same title. They must be told
    // apart by what they are bound to.
    ChatPanel* bob_channel = &Join("bob");
    ChatPanel* bob = Tab().AddChatPanel(UserNamed("bob"));
    EXPECT_NE(bob_channel, bob);
    EXPECT_EQ(bob_channel, Tab().GetChannelChatPanel("BOB"));
    EXPECT_EQ(bob, Tab().GetUserChatPanel("BOB"));
    const size_t pages = book.GetPageCount();
    ui().JoinChannel("Main", wxEmptyString);
    // "Main" is not the same as "main" when a page is looked for to re-use, so one page is added.
    // The lookup that ignores case still finds the older page for "MAIN".
    ASSERT_TRUE(PumpUntil([&] { return book.GetPageCount() == pages + 1; }));
    EXPECT_EQ(wxString("main"), book.GetPageText(static_cast<size_t>(book.GetPageIndex(&main))));
    EXPECT_EQ(&main, Tab().GetChannelChatPanel("MAIN"));
    // Re-use selects the page and binds it again.
    Channel& channel = ui().GetServer().GetChannel("main");
    EXPECT_EQ(&main, Tab().AddChatPanel(channel));
    EXPECT_EQ(&main, Tab().GetActiveChatPanel());
    EXPECT_EQ(&channel, main.GetChannel());
    // The server, "main", the channel "bob", the user bob and "Main" make five; adding the channel
    // again has made no sixth.
    EXPECT_EQ(5u, book.GetPageCount());
}

TEST_F(ChatTabTest, SelectingAPageLowersItsRaisedIcon)
{
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    wxAuiNotebook& book = Tab().GetNotebook();
    wxImageList& images = Tab().GetImageList();
    ChatPanel& alpha = Join("alpha");
    ChatPanel& beta = Join("beta");
    ChatPanel* bob = Tab().AddChatPanel(UserNamed("bob"));
    // A raise has two parts, the index kept in the panel and the picture on the tab. Both are set
    // by hand here, as lowering has to put back both.
    const auto raise = [&](ChatPanel& panel, int icon) {
        panel.SetIconIndex(icon);
        book.SetPageBitmap(static_cast<size_t>(book.GetPageIndex(&panel)), images.GetBitmap(icon));
    };
    // Beta is selected first so that neither of the pages to be raised is the one in front.
    book.SetSelection(static_cast<size_t>(book.GetPageIndex(&beta)));
    raise(alpha, ChatPanel::ICON_CHANNEL_IMPORTANT);
    raise(*bob, ChatPanel::ICON_PRIVATE_MESSAGE);
    PumpFor(100);
    SaveScreenshot(&ui().mw(), "chat_tabs_raised");

    // A page-changed event without a previous selection keeps the raise.
    wxAuiNotebookEvent changed(wxEVT_AUINOTEBOOK_PAGE_CHANGED, MainChatTab::kNotebookId);
    changed.SetSelection(book.GetPageIndex(&alpha));
    changed.SetOldSelection(-1);
    changed.SetEventObject(&book);
    // The book itself has not changed its selection; the handler alone sees the event. Alpha must
    // therefore still be raised when it is really selected next.
    book.GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(ChatPanel::ICON_CHANNEL_IMPORTANT, alpha.GetIconIndex());

    book.SetSelection(static_cast<size_t>(book.GetPageIndex(&alpha)));
    EXPECT_EQ(ChatPanel::ICON_CHANNEL, alpha.GetIconIndex());
    // The index alone would not show what the tab displays, so the tab's picture is compared with
    // the plain one too.
    EXPECT_TRUE(SameTabPicture(images.GetBitmap(ChatPanel::ICON_CHANNEL),
                            book.GetPageBitmap(static_cast<size_t>(book.GetPageIndex(&alpha)))));
    book.SetSelection(static_cast<size_t>(book.GetPageIndex(&beta)));
    EXPECT_EQ(ChatPanel::ICON_CHANNEL, beta.GetIconIndex());
    // Re-using the raised private page lowers it.
    EXPECT_EQ(bob, Tab().AddChatPanel(UserNamed("bob")));
    EXPECT_EQ(ChatPanel::ICON_PRIVATE, bob->GetIconIndex());
    PumpFor(100);
    SaveScreenshot(&ui().mw(), "chat_tabs_plain");
}

// Middle-clicks the page's tab with the real pointer and waits for the page to be gone.
// Watched through a weak reference: a closed page's panel is deleted, and a page made
// afterwards may get its address.
void MiddleClickTab(wxAuiNotebook& book, wxWindow* page)
{
    const wxWeakRef<wxWindow> alive(page);
    // A notebook that has been split has several tab strips as children, so the page is looked for
    // in every strip, and children of other kinds are passed over.
    for (wxWindow* child : book.GetChildren()) {
        auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child);
        if (tabs == nullptr)
            continue;
        for (size_t i = 0; i < tabs->GetPageCount(); ++i) {
            if (tabs->GetPage(i).window != page)
                continue;
            const wxRect rect = tabs->GetPage(i).rect;
            wxUIActionSimulator sim;
            // The tab's rectangle is relative to its strip, while the pointer needs screen
            // coordinates. The spot is ten pixels in from the left edge, at half the height.
            sim.MouseMove(tabs->ClientToScreen(wxPoint(rect.x + 10, rect.y + rect.height / 2)));
            PumpFor(50);
            sim.MouseClick(wxMOUSE_BTN_MIDDLE);
            PumpUntil([&] { return !alive; });
            // The click may have removed the tab, so the loops over tabs and children must not go
            // on.
            return;
        }
    }
    ADD_FAILURE() << "no tab";
}

TEST_F(ChatTabTest, ClosingAChannelTabLeavesItAndRemovingAPageSendsNothing)
{
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_CHAT);
    ui().mw().Raise();
    wxAuiNotebook& book = Tab().GetNotebook();
    ChatPanel& main = Join("main");
    ChatPanel& tea = Join("tea");
    ChatPanel* bob = Tab().AddChatPanel(UserNamed("bob"));
    // The pointer acts on what is really on screen, so the book has to be visible before the first
    // click.
    ASSERT_TRUE(PumpUntil([&] { return book.IsShownOnScreen(); }));
    PumpFor(100);
    m_lobby->ClearReceived();
    const auto leaves = [&] {
        return m_lobby->CountLines([](const FakeLobbyLine& line) { return line.text.rfind("LEAVE", 0) == 0; });
    };
    // A join asked for after the action shows that nothing more is on the way.
    int marker = 0;
    const auto settle = [&] {
        // Each round uses a new name. A repeated one would be found among the lines already
        // received, and the wait would prove nothing.
        const std::string name = "marker" + std::to_string(++marker);
        ui().GetServer().JoinChannel(name, wxEmptyString);
        ASSERT_TRUE(m_lobby->WaitForLineStartingWith("JOIN " + name));
    };

    const wxWeakRef<ChatPanel> closed(&main);
    // Main's page is closed by the click, and its LEAVE is the single one expected in this test.
    // The private page, the server page and the removal of "tea" must leave the count at 1.
    MiddleClickTab(book, &main);
    settle();
    // The page went with its panel.
    EXPECT_FALSE(closed);
    EXPECT_EQ(nullptr, Tab().GetChannelChatPanel("main"));
    // Must hold before the next check takes element 0 of the matching lines.
    ASSERT_EQ(1u, leaves());
    EXPECT_EQ("LEAVE main", m_lobby->LinesMatching([](const FakeLobbyLine& l) {
        return l.text.rfind("LEAVE", 0) == 0;
    })[0].text);
    MiddleClickTab(book, bob);
    MiddleClickTab(book, &ServerPanel());
    settle();
    EXPECT_EQ(1u, leaves());
    EXPECT_TRUE(Tab().RemoveChatPanel(&tea));
    settle();
    EXPECT_EQ(1u, leaves());
    EXPECT_EQ(nullptr, Tab().GetChannelChatPanel("tea"));
}

// Sorts both lists, then lets a newcomer mark just the first. The order after Update shows which
// list was sorted again.
TEST_F(ChatTabTest, UpdateSortsOnlyTheNickListsMarkedForSorting)
{
    ChatPanel& marked = Join("alpha");
    ChatPanel& settled = Join("beta");
    settled.GetNickList()->SortList(true);
    marked.GetNickList()->SortList(true);
    marked.OnChannelJoin(UserNamed("carol"));
    // A change the lists are not told of: only a sort shows it.
    User& alice = UserNamed("alice");
    // A copy, since the next line changes the status in place. It is put back at the end.
    const UserStatus before = alice.GetStatus();
    alice.GetStatus().moderator = true;
    Tab().Update();
    const auto nicks = [](ChatPanel& panel) {
        std::vector<wxString> listed;
        for (long row = 0; row < panel.GetNickList()->GetUserCount(); ++row)
            listed.push_back(panel.GetNickList()->GetUserAt(row)->GetNick());
        return listed;
    };
    // The moderator now comes first, followed by the rest from z to a. The other list still has
    // alice behind bob, the order from before her status changed.
    EXPECT_EQ((std::vector<wxString>{"alice", "carol", "bob"}), nicks(marked));
    EXPECT_EQ((std::vector<wxString>{"bob", "alice"}), nicks(settled));
    alice.SetStatus(before);
}

TEST_F(ChatTabTest, APageChangeToNoPageIsLogged)
{
    Join("alpha");
    wxAuiNotebook& book = Tab().GetNotebook();
    LogCapture log;
    wxAuiNotebookEvent changed(wxEVT_AUINOTEBOOK_PAGE_CHANGED, MainChatTab::kNotebookId);
    // A valid old page is given because the handler treats -1 differently. The new index 7 lies
    // beyond the two pages, alpha and the server's, so no page is found for it.
    changed.SetOldSelection(0);
    changed.SetSelection(7);
    changed.SetEventObject(&book);
    book.GetEventHandler()->ProcessEvent(changed);
    EXPECT_TRUE(log.HasContaining("Newpage NULL."));
}

} // namespace
