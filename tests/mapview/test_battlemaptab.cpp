// The battle's map page through the real road: a lobby server of the test's own, the
// protocol client, the model and the controller hold the battle; the page is driven as a
// user drives it and the lines the client sends are read back.
#include "mapview/battlemaptab.h"

#include "mapview/detailsfit.h"

#include "battlelist/mainjoinbattletab.h"
#include "content/icorvane.h"
#include "core/conversion.h"
#include "mapview/mapctrl.h"
#include "mapview/mapselectdialog.h"
#include "model/battle.h"
#include "net/server.h"
#include "net/statusencoding.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbychat.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kMap = "Cinder Reach v2";

// Map names contain blanks, so the title and the game name follow behind tabs.
std::string OpenedLine(int id, const std::string& founder, const std::string& hash)
{
    return "BATTLEOPENED " + std::to_string(id) + " 0 0 " + founder + " 10.0.0.1 8452 8 0 0 " + hash + " " + kMap +
           "\tby " + founder + "\tVeldt Wars 3.1";
}

// The map's hash as the server's lines carry it.
std::string SignedHash(const wxString& map)
{
    return HashToSignedText(corvane().GetMapEx(map).hash).ToStdString();
}

// Setting a selection from code sends no event in wxWidgets, so the tests set the control first
// and then send the event a user would have caused. It is handled before this returns, and as a
// command event it also reaches the handlers of the parent windows.
void Command(wxWindow& control, wxEventType type, int value)
{
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(value);
    control.ProcessWindowEvent(event);
}

// A real turn of the wheel over the window's point: the pointer moves there and the X
// server gets the wheel's button (4 up, 5 down), so GTK picks the window under it.
void RealWheel(wxWindow& window, wxPoint at, bool up)
{
    wxUIActionSimulator sim;
    const wxPoint screen = window.ClientToScreen(at);
    sim.MouseMove(screen);
    // The button goes to whatever is under the pointer, so the move has to be finished first.
    PumpUntil([&] { return wxGetMousePosition() == screen; });
    // Needs GTK to run on an X11 display.
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    // X reports one notch of the wheel as a press and a release of the button, so both are sent.
    XTestFakeButtonEvent(display, up ? 4 : 5, True, CurrentTime);
    XTestFakeButtonEvent(display, up ? 4 : 5, False, CurrentTime);
    // Xlib buffers requests; without the flush they could stay in this process while the test
    // waits.
    XFlush(display);
    PumpFor(200);
}

// Connects the page to the test's lobby server. A test gets its page from Joined, RelayHosted or
// OpenPage, acts on its controls, and compares the lines that reach m_lobby. The test's server
// does not answer by itself: every confirmation is a line the test sends, so the state before and
// after an echo can be checked separately.
class BattleMapTabTest : public LobbyChatTest
{
protected:
    void TearDown() override
    {
        // The page was built on a reference to the battle, so it goes before the base class cleans
        // up.
        ClosePage();
        LobbyChatTest::TearDown();
    }

    MainJoinBattleTab& Join() { return ui().mw().GetJoinTab(); }

    // Logged in as alice and in battle 4 of the founder on "Cinder Reach v2", with the
    // map's hash as given (the real one makes the map present); the page open in front.
    BattleMapTab& Joined(const std::string& founder, const std::string& hash = SignedHash(kMap))
    {
        LogInAsAlice(m_lobby);
        // Any founder other than alice and bob has to be announced as a user before a battle can
        // name them.
        if (founder != "alice" && founder != "bob")
            m_lobby.SendLine("ADDUSER " + founder + " XX 1");
        m_lobby.SendLine(OpenedLine(4, founder, hash));
        m_lobby.SendLine("JOINBATTLE 4 1");
        // Only a guest is announced as joining; the founder is in the battle from its opening
        // line.
        if (founder != "alice")
            m_lobby.SendLine("JOINEDBATTLE 4 alice");
        // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function
        // returning void.
        EXPECT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
        return OpenPage(dynamic_cast<Battle&>(*Join().GetCurrentBattle()));
    }

    // A relay-hosted battle that alice asked a relay host for.
    BattleMapTab& RelayHosted()
    {
        // Plays both sides of the talk with the relay host: the manager becomes known, is asked
        // for a host, names relaybot, and relaybot opens the battle that alice then enters as a
        // guest.
        LogInAsAlice(m_lobby);
        m_lobby.SendLine("ADDUSER Manager1 XX 1");
        m_lobby.SendLine("SAIDPRIVATE RelayHostManagerList managerlist Manager1");
        EXPECT_TRUE(PumpUntil([&] { return ui().GetServer().UserExists("Manager1"); }));
        // The wait above only proves that the user line arrived. The manager list came after it
        // and is given a moment to be handled.
        PumpFor(100);
        BattleOptions options;
        options.relay_hosted = true;
        options.map_name = kMap;
        options.mod_name = "Veldt Wars 3.1";
        // Opens no battle directly: with relay_hosted set, the request goes to the manager as a
        // private message.
        ui().GetServer().HostBattle(options, "");
        EXPECT_TRUE(WaitForSent(m_lobby, "SAYPRIVATE Manager1 !spawn"));
        m_lobby.SendLine("SAIDPRIVATE Manager1 relaybot");
        m_lobby.SendLine("ADDUSER relaybot XX 1");
        m_lobby.SendLine(OpenedLine(4, "relaybot", SignedHash(kMap)));
        // Nothing in the test asks for this: the client itself joins the battle that the named
        // host has opened.
        EXPECT_TRUE(WaitForSent(m_lobby, "JOINBATTLE 4"));
        m_lobby.SendLine("JOINBATTLE 4 1");
        m_lobby.SendLine("JOINEDBATTLE 4 alice");
        EXPECT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
        Battle& battle = dynamic_cast<Battle&>(*Join().GetCurrentBattle());
        EXPECT_TRUE(battle.IsRelayHosted());
        return OpenPage(battle);
    }

    BattleMapTab& OpenPage(Battle& battle)
    {
        m_page = new BattleMapTab(&Join().GetNotebook(), ui(), battle);
        // The last argument selects the page; together with the selection on the next line it is
        // really on screen, which paints and real pointer events need.
        Join().GetNotebook().AddPage(m_page, _("Map"), true);
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
        // Counts the paints and passes each on. Without Skip the minimap's own handler would not
        // run and nothing would be drawn.
        m_page->GetMinimap().Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++m_paints;
            event.Skip();
        });
        PumpFor(100);
        return *m_page;
    }

    void ClosePage()
    {
        // A test may close the page itself, and TearDown then calls this again.
        if (m_page == nullptr)
            return;
        wxAuiNotebook& tabs = Join().GetNotebook();
        // Destroys the page as well, so references to it or its controls end here.
        tabs.DeletePage(tabs.GetPageIndex(m_page));
        m_page = nullptr;
    }

    // The lines the client sent since the last clear that start with the text.
    std::vector<std::string> Sent(const std::string& prefix)
    {
        std::vector<std::string> found;
        // Searching backwards from position 0 can only match at the start of the line, which makes
        // this a "starts with" test.
        for (const std::string& line : SentLines(m_lobby))
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

    // Picks the map's entry in the choice as a user does.
    void PickInChoice(BattleMapTab& page, const wxString& map)
    {
        wxChoice& choice = page.GetMapChoice();
        // The entry is found by position, since the choice lists shortened names: "Glasswater
        // Basin 1.3" appears as "Glasswater Basin 1". This relies on the choice having the order
        // of the map list.
        const int index = corvane().GetMapIndex(map);
        ASSERT_GE(index, 0) << map;
        choice.SetSelection(index);
        Command(choice, wxEVT_CHOICE, index);
    }

    // Two boxes the server confirmed, in a battle without any (else the wait would end on
    // the old ones, and the new lines would come after it).
    void TwoBoxes(Battle& battle)
    {
        ASSERT_EQ(battle.GetNumRects(), 0u);
        m_lobby.SendLine("ADDSTARTRECT 0 0 0 50 50");
        m_lobby.SendLine("ADDSTARTRECT 1 150 150 200 200");
        // Lines are handled in the order they were sent, so once box 1 exists box 0 does too.
        ASSERT_TRUE(PumpUntil([&] { return battle.GetStartRect(1).exists; }));
    }

    // "Select": the dialog opens modally over the stand-in's maps; the map is clicked in
    // its grid (none for an empty name), then the button pressed.
    void Browse(BattleMapTab& page, int button, const wxString& map)
    {
        // Set up before the button is pressed, because the modal dialog holds the Command call
        // below until something closes it.
        DialogAnswerer answer(30000);
        answer.Press(button, [&](wxDialog& dialog) {
            auto& select = dynamic_cast<MapSelectDialog&>(dialog);
            MapGridCtrl& grid = select.Grid();
            // The grid fills over time; a click before all five maps and their details are there
            // could hit the wrong cell.
            ASSERT_TRUE(PumpUntil([&] { return grid.GetCells().size() == 5u && grid.GetInfoRequestsInFlight() == 0; },
                                  30000));
            if (map.empty())
                return;
            const auto cells = grid.GetCells();
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (cells[i]->map.name != map)
                    continue;
                const int columns = grid.GetColumns();
                // Cells are 99 pixels apart and 49 is about the middle of one. With three columns,
                // cell 4 is in column 1 of row 1, so the click goes to (148, 148), less the
                // scrolled distance.
                const wxPoint at = wxPoint((int(i) % columns) * 99 + 49, (int(i) / columns) * 99 + 49) -
                                   grid.GetScrollOffset();
                // The pointer moves onto the cell before the button goes down and up, as with a
                // real mouse.
                for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                    wxMouseEvent event(type);
                    event.SetEventObject(&grid);
                    event.SetPosition(at);
                    event.m_leftDown = type == wxEVT_LEFT_DOWN;
                    grid.GetEventHandler()->ProcessEvent(event);
                }
            }
            // Leaves only this lambda, so the test itself goes on after a failure here.
            ASSERT_NE(select.GetSelectedMap(), nullptr);
            EXPECT_EQ(select.GetSelectedMap()->name, map);
        });
        Command(page.GetBrowseButton(), wxEVT_BUTTON, 0);
        // Fails if the dialog was not answered, for instance because it did not open.
        EXPECT_TRUE(answer.Done());
    }

    // Column 0 holds the label, column 1 the value.
    static wxString Row(BattleMapTab& page, int row) { return page.GetInfoList().GetItemText(row, 1); }

    BattleMapTab* m_page = nullptr;
    // Paints of the minimap since the last reset by a test.
    int m_paints = 0;
};

TEST_F(BattleMapTabTest, TheFoundersStartTypeIsStoredAndSentAndTheMinimapWaitsForItsEcho)
{
    BattleMapTab& page = Joined("alice");
    wxRadioBox& types = page.GetStartTypeBox();
    ASSERT_EQ(types.GetCount(), 4u);
    EXPECT_EQ(types.GetString(0), "Fixed");
    EXPECT_EQ(types.GetString(1), "Random");
    EXPECT_EQ(types.GetString(2), "Choose in game");
    EXPECT_EQ(types.GetString(3), "Chose before game");
    EXPECT_TRUE(types.IsEnabled());
    EXPECT_FALSE(page.GetMinimap().IsReadOnly());
    EXPECT_EQ(page.GetMinimap().GetMinSize(), wxSize(352, 352));

    // Each picture of the minimap's chain repaints it as it arrives, later the more the
    // machine is loaded: counted paints start once the last one is here at the shown size.
    MapCtrl& minimap = page.GetMinimap();
    ASSERT_TRUE(PumpUntil([&] { return minimap.HasHeightmap() && minimap.GetLastSize() == minimap.GetClientSize(); },
                          30000));
    m_lobby.ClearReceived();
    PumpFor(300);
    // Reset only after the pause, so that paints still due from loading are not counted.
    m_paints = 0;
    types.SetSelection(1);
    Command(types, wxEVT_RADIOBOX, 1);
    // The model has the value at once, before any answer from the server.
    EXPECT_EQ(page.GetBattle().GetOptionsWrapper().GetValue("startpostype", EngineOptions), "1");
    ASSERT_TRUE(WaitForSent(m_lobby, "SETSCRIPTTAGS"));
    EXPECT_EQ(Sent("SETSCRIPTTAGS"), std::vector<std::string>{"SETSCRIPTTAGS game/startpostype=1"});
    PumpFor(300);
    // The choice alone must not repaint the minimap; that waits for the echo.
    EXPECT_EQ(m_paints, 0);

    // The server's echo of the tag reaches the model; the page redraws on its tag.
    m_lobby.SendLine("SETSCRIPTTAGS game/startpostype=1");
    // The echo repeats the value already stored, so there is no change to wait for, only time to
    // let pass.
    PumpFor(200);
    // The test itself tells the page about the changed option, here and in the other tests.
    page.UpdateOption("2_startpostype");
    EXPECT_TRUE(PumpUntil([this] { return m_paints > 0; }));
    EXPECT_EQ(types.GetSelection(), 1);
}

TEST_F(BattleMapTabTest, ARelayHostedBattleOffersTwoTypesOffsetByTwo)
{
    BattleMapTab& page = RelayHosted();
    Battle& battle = page.GetBattle();
    wxRadioBox& types = page.GetStartTypeBox();
    ASSERT_EQ(types.GetCount(), 2u);
    EXPECT_EQ(types.GetString(0), "Choose in game");
    EXPECT_EQ(types.GetString(1), "Chose before game");
    EXPECT_TRUE(types.IsEnabled());

    m_lobby.ClearReceived();
    types.SetSelection(1);
    Command(types, wxEVT_RADIOBOX, 1);
    // Position 1 of the two offered types is stored as 1 + 2 = 3.
    EXPECT_EQ(battle.GetOptionsWrapper().GetValue("startpostype", EngineOptions), "3");
    // The founder is the relay host, so the tag reaches the server through a private command to
    // it.
    EXPECT_TRUE(WaitForSent(m_lobby, "SAYPRIVATE relaybot !setscripttags game/startpostype=3"));

    // Stored values: through an option change and through a full update.
    const struct {
        const char* stored;
        // The order of the cases matters. Stored values 2 and 3 select 0 and 1, while 0 and 1 have
        // no entry here and leave the selection as it was: "1" is expected to show 1 after "3",
        // but 0 after "2".
        int selected;
    } cases[] = {{"2", 0}, {"3", 1}, {"0", 1}, {"1", 1}, {"2", 0}, {"1", 0}};
    for (bool full : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.stored) + (full ? " full" : " option"));
            battle.GetOptionsWrapper().SetValue("startpostype", c.stored, EngineOptions);
            if (full)
                page.Update();
            else
                page.UpdateOption("2_startpostype");
            EXPECT_EQ(types.GetSelection(), c.selected);
        }
    }
}

TEST_F(BattleMapTabTest, TheFoundersMapChoiceAnnouncesTheMapAndRemovesEveryBox)
{
    BattleMapTab& page = Joined("alice");
    Battle& battle = page.GetBattle();
    // The boxes show in start type 2.
    m_lobby.SendLine("SETSCRIPTTAGS game/startpostype=2");
    // The value has to be in the model before the page is told to look at it.
    ASSERT_TRUE(PumpUntil([&] {
        return battle.GetOptionsWrapper().GetValue("startpostype", EngineOptions) == "2";
    }));
    page.UpdateOption("2_startpostype");
    EXPECT_EQ(page.GetStartTypeBox().GetSelection(), 2);
    TwoBoxes(battle);
    ASSERT_TRUE(PumpUntil([&] { return page.GetMinimap().HasMinimap(); }, 30000));
    // The boxes went into the model without the page being told, so the picture is redrawn for the
    // screenshot.
    page.GetMinimap().Refresh();
    PumpFor(300);
    SaveScreenshot(&ui().mw(), "battlemap_startboxes");
    for (const wxString& map : {wxString("Hollow Spire v1"), wxString(kMap)}) {
        SCOPED_TRACE(map);
        // The first round uses the boxes placed above; its map change removes them, so the second
        // needs new ones.
        if (battle.GetNumRects() == 0)
            TwoBoxes(battle);
        m_lobby.ClearReceived();
        PickInChoice(page, map);
        // Waits for the last line expected, so that the comparison below sees the complete list.
        ASSERT_TRUE(WaitForSent(m_lobby, "REMOVESTARTRECT 1"));
        const std::vector<std::string> expected = {"UPDATEBATTLEINFO 0 0 " + SignedHash(map) + " " + map.ToStdString(),
                                                   "REMOVESTARTRECT 0", "REMOVESTARTRECT 1"};
        // Compares everything that was sent, in order: the map first, then the boxes from the
        // lowest number up.
        EXPECT_EQ(SentLines(m_lobby), expected);
        // The server has not answered yet, so the model took the new map and dropped the boxes by
        // itself.
        EXPECT_EQ(battle.LoadMap().name, map);
        EXPECT_EQ(battle.GetNumRects(), 0u);
    }
    // The server confirms the map; the page shows it in the choice and its rows.
    m_lobby.SendLine("UPDATEBATTLEINFO 4 0 0 " + SignedHash("Hollow Spire v1") + " Hollow Spire v1");
    // The loop ended on the first map again, so this confirmation is a real change for the page to
    // show.
    ASSERT_TRUE(PumpUntil([&] { return battle.GetHostMapName() == "Hollow Spire v1"; }));
    page.Update();
    EXPECT_EQ(page.GetMapChoice().GetStringSelection(), "Hollow Spire v1");
    EXPECT_EQ(Row(page, 0), "8x8");
}

TEST_F(BattleMapTabTest, AMapChangeAfterALowerBoxWentRemovesEveryBoxLeft)
{
    BattleMapTab& page = Joined("alice");
    Battle& battle = page.GetBattle();
    ASSERT_EQ(battle.GetNumRects(), 0u);
    m_lobby.SendLine("ADDSTARTRECT 0 0 0 50 50");
    m_lobby.SendLine("ADDSTARTRECT 1 150 150 200 200");
    m_lobby.SendLine("ADDSTARTRECT 2 0 150 50 200");
    m_lobby.SendLine("REMOVESTARTRECT 0");
    // Waits for both ends of the sequence: box 2 has arrived and box 0 has gone.
    ASSERT_TRUE(PumpUntil([&] { return battle.GetStartRect(2).exists && !battle.GetStartRect(0).exists; }));
    // Two boxes are left, but their numbers are 1 and 2. A removal that ran from 0 up to the count
    // would stop before box 2.
    ASSERT_EQ(battle.GetNumRects(), 2u);

    m_lobby.ClearReceived();
    PickInChoice(page, "Hollow Spire v1");
    ASSERT_TRUE(WaitForSent(m_lobby, "REMOVESTARTRECT 2"));
    EXPECT_EQ(SentLines(m_lobby),
              (std::vector<std::string>{"UPDATEBATTLEINFO 0 0 " + SignedHash("Hollow Spire v1") + " Hollow Spire v1",
                                        "REMOVESTARTRECT 1", "REMOVESTARTRECT 2"}));
    EXPECT_EQ(battle.GetNumRects(), 0u);
    for (unsigned int ally = 0; ally < 3; ++ally)
        EXPECT_FALSE(battle.GetStartRect(ally).IsOk()) << ally;
}

TEST_F(BattleMapTabTest, AGuestSuggestsTheMapsFullNameAndTheBattleKeepsItsMap)
{
    BattleMapTab& page = Joined("carol");
    Battle& battle = page.GetBattle();
    EXPECT_FALSE(page.GetStartTypeBox().IsEnabled());
    EXPECT_TRUE(page.GetMinimap().IsReadOnly());
    EXPECT_EQ(page.GetMapChoice().GetStringSelection(), kMap);

    m_lobby.ClearReceived();
    PickInChoice(page, "Glasswater Basin 1.3");
    // The choice shows the shortened name, while the line sent must carry the full one.
    EXPECT_EQ(page.GetMapChoice().GetStringSelection(), "Glasswater Basin 1");
    ASSERT_TRUE(WaitForSent(m_lobby, "SAYBATTLEEX"));
    EXPECT_EQ(Sent("SAYBATTLEEX"), std::vector<std::string>{"SAYBATTLEEX suggests Glasswater Basin 1.3"});
    EXPECT_TRUE(Sent("UPDATEBATTLEINFO").empty());
    EXPECT_EQ(battle.GetHostMapName(), kMap);
    // A suggestion changes nothing in the battle, so the update puts the choice back on the host's
    // map.
    page.Update();
    EXPECT_EQ(page.GetMapChoice().GetStringSelection(), kMap);

    // A choice position without a map sends nothing.
    m_lobby.ClearReceived();
    // The position exists only in the event; the control keeps its selection.
    Command(page.GetMapChoice(), wxEVT_CHOICE, 99);
    // That nothing is sent cannot be waited for, so a fixed time has to pass before the check.
    PumpFor(200);
    EXPECT_TRUE(Sent("SAYBATTLEEX").empty());
}

TEST_F(BattleMapTabTest, SelectChangesTheFoundersMapAndSendsAGuestsSuggestion)
{
    {
        // The block keeps these references from outliving the page and the battle, both of which
        // go before the second half.
        BattleMapTab& page = Joined("alice");
        Battle& battle = page.GetBattle();
        TwoBoxes(battle);
        m_lobby.ClearReceived();
        Browse(page, wxID_OK, "Saltmarsh Crossing");
        ASSERT_TRUE(WaitForSent(m_lobby, "REMOVESTARTRECT 1"));
        EXPECT_EQ(SentLines(m_lobby),
                  (std::vector<std::string>{"UPDATEBATTLEINFO 0 0 " + SignedHash("Saltmarsh Crossing") +
                                                " Saltmarsh Crossing",
                                            "REMOVESTARTRECT 0", "REMOVESTARTRECT 1"}));
        // Cancel after a pick, and OK without one, change nothing.
        m_lobby.ClearReceived();
        // The pick is made in full, so only the Cancel button can be what keeps it from being
        // used.
        Browse(page, wxID_CANCEL, "Hollow Spire v1");
        Browse(page, wxID_OK, "");
        PumpFor(200);
        EXPECT_TRUE(SentLines(m_lobby).empty());
        EXPECT_EQ(battle.LoadMap().name, "Saltmarsh Crossing");
    }
    // Before the server ends the battle the page was built on.
    ClosePage();
    m_lobby.SendLine("LEFTBATTLE 4 alice");
    m_lobby.SendLine("BATTLECLOSED 4");
    // The next wait looks for any current battle, so the old one has to be gone or it would end at
    // once.
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() == nullptr; }));
    m_lobby.SendLine("ADDUSER carol XX 1");
    m_lobby.SendLine(OpenedLine(5, "carol", SignedHash(kMap)));
    m_lobby.SendLine("JOINBATTLE 5 1");
    m_lobby.SendLine("JOINEDBATTLE 5 alice");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
    BattleMapTab& page = OpenPage(dynamic_cast<Battle&>(*Join().GetCurrentBattle()));
    m_lobby.ClearReceived();
    Browse(page, wxID_OK, "Glasswater Basin 1.3");
    ASSERT_TRUE(WaitForSent(m_lobby, "SAYBATTLEEX"));
    // The whole list is compared: a guest sends the suggestion and neither a map change nor box
    // removals.
    EXPECT_EQ(SentLines(m_lobby), std::vector<std::string>{"SAYBATTLEEX suggests Glasswater Basin 1.3"});
}

// The guest's read-only minimap: a box hovered in start type 2 is no target once the
// positions are chosen before the game.
TEST_F(BattleMapTabTest, AGuestsClickInStartType3AfterAHoveredBoxChangesAndSendsNothing)
{
    BattleMapTab& page = Joined("carol");
    Battle& battle = page.GetBattle();
    MapCtrl& minimap = page.GetMinimap();
    ASSERT_TRUE(minimap.IsReadOnly());
    // Acts as the server setting the type, then tells the page. The type is in the model before
    // the page redraws.
    const auto startType = [&](const std::string& type) {
        m_lobby.SendLine("SETSCRIPTTAGS game/startpostype=" + type);
        ASSERT_TRUE(PumpUntil(
            [&] { return battle.GetOptionsWrapper().GetValue("startpostype", EngineOptions) == type; }));
        page.UpdateOption("2_startpostype");
    };
    // Calls the minimap's handlers directly, without moving the real pointer, so no other window
    // gets in between.
    const auto mouse = [&](wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetEventObject(&minimap);
        event.SetPosition(at);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        minimap.GetEventHandler()->ProcessEvent(event);
    };
    startType("2");
    TwoBoxes(battle);
    ASSERT_TRUE(PumpUntil([&] { return minimap.HasMinimap(); }, 30000));
    // The minimap gives the box in its own pixels; ten in from the corner is inside it.
    const wxPoint inside = minimap.GetStartRect(1).GetPosition() + wxPoint(10, 10);
    mouse(wxEVT_MOTION, inside);
    // Makes sure the hover was registered; otherwise the clicks below would prove nothing.
    ASSERT_EQ(minimap.GetMouseOverRect(), 1);

    // No motion follows the change of type, so the hovered box must not still count when the click
    // comes.
    startType("3");
    User& me = battle.GetMe();
    // If the guest were already in ally 1, a click that joined the box's ally would change nothing
    // and go unnoticed.
    ASSERT_NE(me.GetBattleStatus().ally, 1);
    // The packed number compares the status in one step; the position is compared on its own.
    const int packed = PackBattleStatus(me.GetBattleStatus());
    const UserPosition pos = me.GetBattleStatus().pos;
    m_lobby.ClearReceived();
    mouse(wxEVT_LEFT_DOWN, inside);
    mouse(wxEVT_LEFT_UP, inside);
    PumpFor(300);
    EXPECT_EQ(PackBattleStatus(me.GetBattleStatus()), packed);
    EXPECT_EQ(me.GetBattleStatus().pos.x, pos.x);
    EXPECT_EQ(me.GetBattleStatus().pos.y, pos.y);
    // Compares with an empty list rather than a flag, so a failure prints the lines that were
    // sent.
    EXPECT_EQ(SentLines(m_lobby), std::vector<std::string>{});
}

TEST_F(BattleMapTabTest, TheInfoRowsFollowAPresentMapAndKeepWhatTheyShowedForAMissingOne)
{
    BattleMapTab& page = Joined("carol");
    Battle& battle = page.GetBattle();
    // What the content gives for "Cinder Reach v2", in the order of the labels below.
    const std::vector<wxString> rows = {"12x12", "2-18", "0", "130", "500", "2.400"};
    ASSERT_EQ(page.GetInfoList().GetItemCount(), 6);
    const std::vector<wxString> labels = {"Size", "Windspeed", "Tidal strength", "Gravity", "Extractor radius",
                                          "Max metal"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(page.GetInfoList().GetItemText(row, 0), labels[row]);
        EXPECT_EQ(Row(page, row), rows[row]);
    }
    ASSERT_TRUE(PumpUntil([&] { return page.GetMinimap().HasMinimap(); }, 30000));
    PumpFor(300);
    SaveScreenshot(&ui().mw(), "battlemap_guest");

    // The host switches to a map that is not here.
    m_lobby.SendLine("UPDATEBATTLEINFO 4 0 0 12345 Ashen Gorge v4");
    ASSERT_TRUE(PumpUntil([&] { return battle.GetHostMapName() == "Ashen Gorge v4"; }));
    PumpFor(200);
    // Begins after the server's line was handled, so it catches only what the update itself logs.
    LogCapture log;
    page.Update();
    EXPECT_FALSE(battle.MapExists());
    // With no details for the new map, the rows and the choice stay on the last map that was
    // present.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(Row(page, row), rows[row]);
    EXPECT_EQ(page.GetMapChoice().GetStringSelection(), kMap);
    EXPECT_FALSE(log.HasContaining("Map does not exist."));
}

// The side panel at the size the main window first opens with: every label and value in
// its column, every start type inside the radio box, the panel inside the page.
TEST_F(BattleMapTabTest, TheSidePanelsTextsFitAtTheMainWindowsFirstSize)
{
    const wxSize before = ui().mw().GetSize();
    // Set before the page is opened, so the page is laid out at this size from the start.
    ui().mw().SetSize(wxSize(880, 600));
    BattleMapTab& page = Joined("alice");
    ASSERT_TRUE(PumpUntil([&] { return page.GetMinimap().HasMinimap(); }, 30000));
    PumpFor(300);
    SaveScreenshot(&ui().mw(), "battlemap_sidepanel_880x600");

    wxListCtrl& rows = page.GetInfoList();
    ExpectCellsInsideColumns(rows);

    wxRadioBox& types = page.GetStartTypeBox();
    // Below its best size the box would cut off some of its labels.
    EXPECT_GE(types.GetSize().x, types.GetBestSize().x);
    EXPECT_GE(types.GetSize().y, types.GetBestSize().y);
    for (unsigned int i = 0; i < types.GetCount(); ++i)
        EXPECT_LT(types.GetTextExtent(types.GetString(i)).x, types.GetSize().x) << types.GetString(i);
    // The virtual size is the whole scrollable area, so a control further down still counts as
    // inside the page.
    const wxSize area = page.GetVirtualSize();
    // GetRight is the last pixel inside: in an area 300 wide it may be 299 at most.
    for (wxWindow* control : {static_cast<wxWindow*>(&rows), static_cast<wxWindow*>(&types)})
        EXPECT_LE(control->GetRect().GetRight(), area.x - 1) << control->GetName();
    // Gives the main window back its size, since it was resized outside the page.
    ui().mw().SetSize(before);
}

TEST_F(BattleMapTabTest, AContentReloadRefillsTheChoiceWithoutASelection)
{
    BattleMapTab& page = Joined("carol");
    ASSERT_NE(page.GetMapChoice().GetSelection(), wxNOT_FOUND);
    ui().ReloadCorvane();
    // The reload is passed on by hand, as the page's refill is what is tested.
    page.OnCorvaneReloaded();
    const wxArrayString maps = corvane().GetMapList();
    ASSERT_EQ(page.GetMapChoice().GetCount(), maps.size());
    // Checks the names and also the order, which PickInChoice relies on when it uses a map's index
    // as the position.
    for (std::size_t i = 0; i < maps.size(); ++i)
        EXPECT_EQ(page.GetMapChoice().GetString(i), RefineMapname(maps[i]));
    // Refilling loses the selection, and the next update finds the battle's map again.
    EXPECT_EQ(page.GetMapChoice().GetSelection(), wxNOT_FOUND);
    page.Update();
    EXPECT_EQ(page.GetMapChoice().GetStringSelection(), kMap);
}

TEST_F(BattleMapTabTest, AWheelOverTheMinimapSwitchesItsPictureAndElsewhereScrollsThePage)
{
    BattleMapTab& page = Joined("alice");
    // A window smaller than the page, so that it scrolls.
    const wxSize before = ui().mw().GetSize();
    ui().mw().SetSize(wxSize(640, 420));
    PumpFor(300);
    MapCtrl& minimap = page.GetMinimap();
    // The wheel is to end on the metal map, so that picture has to be loaded first.
    ASSERT_TRUE(PumpUntil([&] { return minimap.HasMetalmap(); }, 30000));
    // At the top, so that the turn down at the end has room to scroll.
    page.Scroll(0, 0);
    PumpFor(100);
    const wxPoint start = page.GetViewStart();

    RealWheel(minimap, wxPoint(20, 20), false);
    EXPECT_EQ(minimap.GetCurrentInfoMap(), MapCtrl::IM_Heightmap);
    // One turn down led to the heightmap; two turns up lead from there to the metal map.
    RealWheel(minimap, wxPoint(20, 20), true);
    RealWheel(minimap, wxPoint(20, 20), true);
    EXPECT_EQ(minimap.GetCurrentInfoMap(), MapCtrl::IM_Metalmap);
    // The minimap must keep the wheel to itself, or the page would have moved along with the
    // pictures.
    EXPECT_EQ(page.GetViewStart(), start);

    // Beside the minimap, below the radio box, on the page itself.
    const wxRect types = page.GetStartTypeBox().GetRect();
    // Ten pixels below the radio box, or five above the lower edge of the visible page if that
    // comes first, since the pointer can only hit what is shown.
    const wxPoint beside(types.GetLeft() + 10, std::min(types.GetBottom() + 10, page.GetClientSize().y - 5));
    ASSERT_FALSE(minimap.GetRect().Contains(beside));
    // The window under the pointer gets the wheel, so the point must belong to the page and not to
    // one of its controls.
    ASSERT_EQ(wxFindWindowAtPoint(page.ClientToScreen(beside)), &page);
    RealWheel(page, beside, false);
    EXPECT_EQ(minimap.GetCurrentInfoMap(), MapCtrl::IM_Metalmap);
    EXPECT_TRUE(PumpUntil([&] { return page.GetViewStart() != start; }));
    ui().mw().SetSize(before);
}

}  // namespace
