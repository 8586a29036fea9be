// A list's tooltip and the next click, with the X server's own pointer (XTest): the pointer
// rests on a row until the tip opens, then one click on a button beside the list does what
// the button does; the tip goes when the pointer leaves its row and lets every press reach
// the window under the pointer.
#include "battlelist/battlelistctrl.h"
#include "battlelist/battlelisttab.h"
#include "battlelist/mainjoinbattletab.h"
#include "content/icorvane.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "model/offlinebattle.h"
#include "replays/replaylist.h"
#include "replays/replaylistctrl.h"
#include "replays/replaytab.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/screenshot.h"
#include "support/tarnel/tarnelrecord.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/vxtipwindow.h"
#include "ui/windowplacement.h"
#include "widgets/listctrlcommon.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>

#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <string>

namespace {

Display* XDisplay()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

// The X server's pointer moved to the window's point, as a hand moves it.
void PointAt(wxWindow& window, const wxPoint& at)
{
    const wxPoint screen = window.ClientToScreen(at);
    XTestFakeMotionEvent(XDisplay(), -1, screen.x, screen.y, CurrentTime);
    XFlush(XDisplay());
    PumpUntil([&] { return wxGetMousePosition() == screen; });
    PumpFor(30);
}

// One press and release of the left button where the pointer is.
void Click()
{
    XTestFakeButtonEvent(XDisplay(), 1, True, CurrentTime);
    XTestFakeButtonEvent(XDisplay(), 1, False, CurrentTime);
    XFlush(XDisplay());
    PumpFor(50);
}

// The list's open tooltip window, or null.
VXTipWindow* OpenTip(wxWindow& list)
{
    for (wxWindow* child : list.GetChildren())
        if (auto* tip = dynamic_cast<VXTipWindow*>(child); tip != nullptr && tip->IsShown())
            return tip;
    return nullptr;
}

// The middle of the row's cell in that column, in the list's coordinates.
wxPoint InRow(wxListCtrl& list, long row, int column, int nudge = 0)
{
    list.EnsureVisible(row);
    PumpFor(30);
    wxRect rect;
    EXPECT_TRUE(list.GetItemRect(row, rect));
    int left = 0;
    for (int before = 0; before < column; ++before)
        left += list.GetColumnWidth(before);
    return wxPoint(left + list.GetColumnWidth(column) / 2 + nudge, rect.y + rect.height / 2);
}

// The pointer rests on the row's cell until the list's tip opens over it; the list's own
// timer then stops, so that only the pointer can close it. GTK takes the first pointer
// event of a process for setting up its device: a move the rows did not see is made again
// a pixel aside.
template <class List>
VXTipWindow* RestUntilTip(List& list, long row, int column, int nudge = 0)
{
    wxWindow* rows = listctrl::RowsWindow(list);
    if (rows == nullptr)
        return nullptr;
    bool seen = false;
    const auto see = [&seen](wxMouseEvent& event) {
        seen = true;
        event.Skip();
    };
    rows->Bind(wxEVT_MOTION, see);
    for (int attempt = 0; attempt < 3 && !seen; ++attempt) {
        PointAt(list, InRow(list, row, column, nudge + attempt));
        PumpUntil([&] { return seen; }, 1000);
    }
    rows->Unbind(wxEVT_MOTION, see);
    VXTipWindow* tip = nullptr;
    if (!seen || !PumpUntil([&] { return (tip = OpenTip(list)) != nullptr; }, 5000))
        return nullptr;
    list.CancelTooltipTimer();
    return tip;
}

// The button with that id inside the window, or null.
wxButton* FindButton(wxWindow& window, int id)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button != nullptr && button->GetId() == id)
            return button;
        if (wxButton* inside = FindButton(*child, id))
            return inside;
    }
    return nullptr;
}

// The middle of the button's part inside its window (a page may be laid out wider than a
// small window).
void ClickButton(wxButton& button)
{
    const wxRect shown = button.GetScreenRect().Intersect(wxGetTopLevelParent(&button)->GetScreenRect());
    ASSERT_FALSE(shown.IsEmpty());
    PointAt(button, button.ScreenToClient(Centre(shown)));
    Click();
}

class ListTipClickTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        settings().SetShowTooltips(true);
        // Mapped, so that the X server sends the pointer's events to it.
        WaitUntilOnScreen(ui().mw());
    }

    void TearDown() override
    {
        // The pointer away from every window, for the tests after this one.
        const wxSize screen = wxGetDisplaySize();
        XTestFakeMotionEvent(XDisplay(), -1, screen.x - 1, screen.y - 1, CurrentTime);
        XFlush(XDisplay());
        PumpFor(30);
        LobbyControllerTest::TearDown();
    }
};

TEST_F(ListTipClickTest, OneClickOnWatchAfterTheReplaysTipOpened)
{
    ReplayTab& page = ui().mw().GetReplaysTab();
    wxAuiNotebook& notebook = ui().mw().GetNotebook();
    notebook.SetSelection(notebook.GetPageIndex(&page));
    ReplayListCtrl& list = page.GetListCtrl();
    page.ReloadList();
    ASSERT_TRUE(PumpUntil([&] { return list.IsShownOnScreen() && list.GetItemCount() > 1; }));

    // Two replays the engine plays at once: the installed version, map and game.
    const wxString version = settings().GetTarnelVersionList().at(settings().GetCurrentTarnelIndex());
    std::vector<long> playable;
    for (long row = 0; row < list.GetRowCount(); ++row) {
        const Replay& replay = *list.GetRow(row);
        if (replay.engine_version == version && replay.battle.MapExists() && replay.battle.ModExists())
            playable.push_back(row);
    }
    ASSERT_GE(playable.size(), 2u);
    const long row = playable[0];
    // The map column: its tip is the replay's map.
    const int column = 2;

    // The tip of a row is taken off by a press on that row, which selects it.
    ASSERT_NE(RestUntilTip(list, row, column), nullptr);
    Click();
    EXPECT_EQ(OpenTip(list), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return list.GetSelectedIndex() == row && page.GetWatchButton().IsEnabled(); }));

    // Over the selected row the tip opens again; the pointer goes to Watch, one click.
    wxRemoveFile(EngineRecordPath());
    VXTipWindow* tip = RestUntilTip(list, row, column, 4);
    ASSERT_NE(tip, nullptr);
    SaveScreenshot(&ui().mw(), "replays_tip_before_watch");
    ClickButton(page.GetWatchButton());
    EXPECT_EQ(OpenTip(list), nullptr);
    ASSERT_TRUE(PumpUntil([] { return ui().IsTarnelRunning() || wxFileExists(EngineRecordPath()); }, 5000))
        << "the click on Watch started nothing";
    ASSERT_TRUE(PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000));
    TarnelRecord record;
    ASSERT_TRUE(ReadTarnelRecord(EngineRecordPath(), record));
    EXPECT_EQ(record.args, wxArrayString(1, &list.GetRow(row)->filename));

    // The pointer on another row takes the tip away; so does leaving the list.
    ASSERT_NE(RestUntilTip(list, row, column), nullptr);
    PointAt(list, InRow(list, playable[1], column));
    EXPECT_TRUE(PumpUntil([&] { return OpenTip(list) == nullptr; }));
    ASSERT_NE(RestUntilTip(list, playable[1], column, 4), nullptr);
    PointAt(page.GetWatchButton(), wxPoint(2, 2));
    EXPECT_TRUE(PumpUntil([&] { return OpenTip(list) == nullptr; }));
}

std::string Opened(int id, const std::string& founder, const std::string& map)
{
    const std::string hash = HashToSignedText(corvane().GetMapEx(wxString::FromUTF8(map)).hash).utf8_string();
    return "BATTLEOPENED " + std::to_string(id) + " 0 0 " + founder + " 10.0.0.1 8452 8 0 0 " + hash + " " + map +
           "\tby " + founder + "\tVeldt Wars 3.1";
}

TEST_F(ListTipClickTest, OneClickOnJoinAfterTheBattleListsTipOpened)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogInAsAlice(lobby);
    lobby.SendLine("ADDUSER carol DE 2000");
    lobby.SendLine(Opened(7, "bob", "Cinder Reach v2"));
    lobby.SendLine(Opened(8, "carol", "Cinder Reach v2"));
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    BattleListTab& page = ui().mw().GetJoinTab().GetBattleListTab();
    BattleListCtrl& list = page.GetListCtrl();
    ASSERT_TRUE(PumpUntil([&] { return list.IsShownOnScreen() && list.GetBattleCount() == 2; }));
    long row = -1;
    for (long at = 0; at < list.GetBattleCount(); ++at)
        if (list.GetDataFromIndex(at)->GetBattleId() == 7)
            row = at;
    ASSERT_GE(row, 0);
    const int column = BattleListCtrl::kColumnDescription;

    // Selected with a press on the row whose tip is open; the tip again, then Join.
    ASSERT_NE(RestUntilTip(list, row, column), nullptr);
    Click();
    ASSERT_TRUE(PumpUntil([&] { return page.GetSelectedBattle() != nullptr && page.GetSelectedBattle()->GetBattleId() == 7; }));
    ASSERT_NE(RestUntilTip(list, row, column, 4), nullptr);
    lobby.ClearReceived();
    wxButton* join = FindButton(page, BattleListTab::BATTLE_JOIN);
    ASSERT_NE(join, nullptr);
    ClickButton(*join);
    const auto sent = lobby.WaitForLineStartingWith("JOINBATTLE");
    ASSERT_TRUE(sent) << "the click on Join sent nothing";
    EXPECT_EQ(sent->text.rfind("JOINBATTLE 7", 0), 0u) << sent->text;
    EXPECT_EQ(OpenTip(list), nullptr);
    ui().Disconnect();
}

} // namespace
