// The boxes that collect messages as rows: server messages, activity notices and the
// mute list, and their slots.
#include "ui/uitest.h"

#include "engine-settings-app/xwindows.h"

#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/customdialogs.h"
#include "ui/programicons.h"
#include "ui/custommessagebox.h"
#include "ui/servermessagebox.h"

#include <wx/datetime.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>

namespace {

// Drives the row-collecting boxes through their Show functions and inspects the windows that
// appear. The tests look each box up with Exactly, read its text from its list control with Rows,
// and close it with CloseWithOk. While a box is open, further calls for the same sort of box add
// rows to it; once it has been closed, the next call opens a new one. What the tests share is the
// lobby parent, which the fixture sets before each test and the boxes take as their own parent.
wxArrayString Rows(wxWindow* box)
{
    wxArrayString rows;
    for (wxWindow* child : box->GetChildren())
        if (auto* list = dynamic_cast<wxListCtrl*>(child))
            for (long i = 0; i < list->GetItemCount(); ++i)
                rows.push_back(list->GetItemText(i));
    return rows;
}

// Returns the box only if there is exactly one, so a non-null result also proves that no second
// box was opened. The typeid test is needed because dynamic_cast also accepts classes derived from
// Box. Windows being deleted are skipped: wx destroys top-level windows later, and until then they
// can still be in wxTopLevelWindows.
template <typename Box>
Box* Exactly()
{
    Box* found = nullptr;
    int count = 0;
    for (wxWindow* win : wxTopLevelWindows)
        if (Box* box = dynamic_cast<Box*>(win); box && typeid(*box) == typeid(Box) && !box->IsBeingDeleted()) {
            found = box;
            ++count;
        }
    return count == 1 ? found : nullptr;
}

class RowBoxTest : public UiTest
{
protected:
    void SetUp() override
    {
        m_lobby = MakeFrame();
        SetLobbyBoxParent(m_lobby);
    }

    // Closes the box with its OK button, as the user does, and waits until it is gone.
    static void CloseWithOk(wxWindow* box)
    {
        // The weak reference turns null when the window is destroyed, so the last wait ends at the
        // real destruction and not at mere hiding. A plain pointer would dangle there.
        wxWeakRef<wxWindow> ref = box;
        ASSERT_TRUE(PumpUntil([&] { return ref->IsShownOnScreen(); }));
        ASSERT_TRUE(PressButton(box, wxID_OK));
        ASSERT_TRUE(PumpUntil([&] { return !ref; }));
    }

    wxFrame* m_lobby = nullptr;
};

} // namespace

TEST_F(RowBoxTest, OpenServerBoxCollectsRowsAndAClosedOneIsNeverReused)
{
    ShowServerMessageBox(BOX_KIND_LOBBY, "Server is going down in 5 minutes", "Server message", wxOK);
    // Kind, caption and style all differ from the first call, yet only the text is used: it
    // becomes a second row, and the title stays that of the first call.
    ShowServerMessageBox(BOX_KIND_EDITOR, "You have been muted in #main", "Another caption", wxOK | wxICON_ERROR);
    ServerMessageBox* box = Exactly<ServerMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Rows(box), Strings({"Server is going down in 5 minutes", "You have been muted in #main"}));
    EXPECT_EQ(box->GetTitle(), "Server message");
    EXPECT_EQ(box->GetParent(), m_lobby);
    EXPECT_FALSE(box->IsModal());

    ShowServerMessageBox(BOX_KIND_LOBBY, "Welcome back, the tournament starts at 20:00 in #tourney", "Server message",
                         wxOK);
    // An empty message adds no row, so four calls leave three rows.
    ShowServerMessageBox(BOX_KIND_LOBBY, "", "Server message", wxOK);
    EXPECT_EQ(Rows(box).size(), 3u);
    EXPECT_TRUE(PumpUntil([&] { return box->IsShownOnScreen(); }));
    EXPECT_FALSE(SaveScreenshot(box, "servermessagebox").empty());

    CloseWithOk(box);
    ShowServerMessageBox(BOX_KIND_LOBBY, "Server restarted", "Server message", wxOK);
    // The old pointer refers to a destroyed window by now, so the box is looked up afresh. A
    // single row shows that nothing was carried over.
    box = Exactly<ServerMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Rows(box), Strings({"Server restarted"}));
}

TEST_F(RowBoxTest, ActivityRowsCarryTheLocalTime)
{
    // The clock is read on both sides of the calls because the minute may change between them.
    // With 10:59 before and 11:00 after, a row may start with either.
    const wxString before = wxDateTime::Now().Format("%H:%M: ");
    ShowActNotifBox(BOX_KIND_LOBBY, "Battle \"Duel\" started", "Activity", wxOK);
    ShowActNotifBox(BOX_KIND_LOBBY, "Mira joined #main", "Activity", wxOK);
    const wxString after = wxDateTime::Now().Format("%H:%M: ");
    ActNotifBox* box = Exactly<ActNotifBox>();
    ASSERT_NE(box, nullptr);
    const wxArrayString rows = Rows(box);
    ASSERT_EQ(rows.size(), 2u);
    for (const wxString& row : rows)
        EXPECT_TRUE(row.StartsWith(before) || row.StartsWith(after)) << row;
    EXPECT_TRUE(rows[0].EndsWith(": Battle \"Duel\" started"));
    // Each ? stands for one character and the pattern must cover the whole text, so this checks
    // the shape of the time prefix, as in "10:59: Battle...".
    EXPECT_TRUE(rows[0].Matches("??:??: Battle*"));

    CloseWithOk(box);
    ShowActNotifBox(BOX_KIND_LOBBY, "Tove left", "Activity", wxOK);
    box = Exactly<ActNotifBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Rows(box).size(), 1u);
}

// A notice of a few words under a long caption, as a group's notices are: the box is wide
// enough for the caption in a title bar's bold face beside the frame's icon and buttons, and
// its row is whole in the list. The screenshot shows it framed by a window manager.
TEST_F(RowBoxTest, AShortNoticeKeepsItsCaptionWhole)
{
    WindowManager manager;
    ShowActNotifBox(BOX_KIND_LOBBY, "Wystan is online", "User action notification", wxOK | wxICON_INFORMATION);
    ActNotifBox* box = Exactly<ActNotifBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return box->IsShownOnScreen(); }));
    EXPECT_EQ(box->GetTitle(), "User action notification");
    const wxFont bold = box->GetFont().Bold();
    int caption = 0;
    // Receives the height of the bold text, which then serves as the unit for the icon and
    // buttons. A caption 160 wide and 16 high would ask for a box at least 160 + 4 * 16 = 224
    // wide.
    int line = 0;
    box->GetTextExtent(box->GetTitle(), &caption, &line, nullptr, nullptr, &bold);
    // At least an icon and three buttons, a line's height square each, beside the caption.
    EXPECT_GE(box->GetSize().GetWidth(), caption + 4 * line);

    wxListCtrl* list = nullptr;
    // The cast result is stored on every turn, so the pointer is null after the loop if no child
    // is a list control, and the assertion below catches that.
    for (wxWindow* child : box->GetChildren())
        if ((list = dynamic_cast<wxListCtrl*>(child)) != nullptr)
            break;
    ASSERT_NE(list, nullptr);
    // The two bounds belong together: the column must be wide enough for the text, but no wider
    // than the visible area of the list.
    EXPECT_GE(list->GetColumnWidth(0), list->GetTextExtent(list->GetItemText(0)).GetWidth());
    EXPECT_LE(list->GetColumnWidth(0), list->GetClientSize().GetWidth());

    XWindows x;
    unsigned long shown = 0;
    ASSERT_TRUE(PumpUntil([&] { return (shown = x.Find("User action notification")) != 0; }));
    // Framed once the frame holds the whole window, the same two looks apart (a window
    // manager frames and moves a window in steps).
    wxRect frame;
    // Each turn keeps the last geometry, lets events run, and looks again. The first turn compares
    // with an empty rectangle, so a real geometry needs at least two looks. An outer frame
    // different from the window itself is demanded only while the window manager runs, since
    // without one nothing need surround the window.
    EXPECT_TRUE(PumpUntil([&] {
        const wxRect before = frame;
        PumpFor(50);
        frame = x.OuterGeometry(shown);
        const wxRect own = x.Geometry(shown);
        return frame == before && frame.Contains(own) && (frame != own || !manager.Running());
    }));
    // The wait above does not stop the test when it fails, so an empty area is ruled out before it
    // is grabbed.
    ASSERT_FALSE(frame.IsEmpty());
    EXPECT_FALSE(SaveScreenshot(box, "user_action_notification").empty());
    const wxString folder = wxString(VX_TEST_BINARY_DIR) + "/screenshots";
    EXPECT_TRUE(x.GrabArea(frame).SaveFile(folder + "/user_action_notification_framed.png", wxBITMAP_TYPE_PNG));
}

TEST_F(RowBoxTest, MuteListAlwaysHasTheLobbyIconAndNoTimes)
{
    // An editor-kind box is opened first and stays open, to show that its icon does not spread to
    // the mute list, whose Show function takes no kind at all.
    ShowServerMessageBox(BOX_KIND_EDITOR, "Editor-kind server box", "Server message", wxOK);
    ShowMutelistWindow("Begin mutelist for main", "main mutelist", wxOK | wxICON_INFORMATION);
    ShowMutelistWindow("spammer, 10 minutes", "Mutelist", wxOK | wxICON_INFORMATION);
    ShowMutelistWindow("End mutelist for main", "Mutelist", wxOK | wxICON_INFORMATION);
    MutelistWindow* mutes = Exactly<MutelistWindow>();
    ASSERT_NE(mutes, nullptr);
    EXPECT_TRUE(SamePicture(WindowIcon(*mutes), LobbyIcon()));
    EXPECT_EQ(mutes->GetParent(), m_lobby);
    EXPECT_EQ(mutes->GetTitle(), "main mutelist");
    // Whole rows are compared, so a time prefix such as the activity box adds would fail here.
    EXPECT_EQ(Rows(mutes),
              Strings({"Begin mutelist for main", "spammer, 10 minutes", "End mutelist for main"}));

    ServerMessageBox* server = Exactly<ServerMessageBox>();
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(SamePicture(WindowIcon(*server), EditorIcon()));
}

TEST_F(RowBoxTest, CloseGlobalMessageBoxesEmptiesThreeSlotsAndLeavesTheMuteList)
{
    // Nothing to close: nothing happens.
    CloseGlobalMessageBoxes();
    EXPECT_TRUE(m_lobby->IsShown());
    // The one window left is the lobby frame from SetUp.
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);

    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, "Download complete", "Download complete", wxOK);
    ShowServerMessageBox(BOX_KIND_LOBBY, "Server message", "Server", wxOK);
    ShowActNotifBox(BOX_KIND_LOBBY, "Activity", "Activity", wxOK);
    ShowMutelistWindow("Begin mutelist for main", "main mutelist", wxOK);
    // Weak references let the test watch each window go without touching a destroyed one. The mute
    // list's reference must stay set through both closing calls.
    wxWeakRef<wxWindow> custom = FindTopLevel<CustomMessageBox>();
    wxWeakRef<wxWindow> server = Exactly<ServerMessageBox>();
    wxWeakRef<wxWindow> activity = Exactly<ActNotifBox>();
    wxWeakRef<wxWindow> mutes = Exactly<MutelistWindow>();
    ASSERT_TRUE(custom && server && activity && mutes);

    CloseGlobalMessageBoxes();
    EXPECT_TRUE(PumpUntil([&] { return !custom && !server && !activity; }));
    ASSERT_TRUE(mutes);
    EXPECT_TRUE(mutes->IsShown());
    // A second call right after the first finds the three boxes already gone, and must still leave
    // the mute list alone.
    CloseGlobalMessageBoxes();

    // The emptied slots take new boxes; the mute list still collects.
    ShowServerMessageBox(BOX_KIND_LOBBY, "After", "Server", wxOK);
    ShowMutelistWindow("End mutelist for main", "Mutelist", wxOK);
    ASSERT_NE(Exactly<ServerMessageBox>(), nullptr);
    EXPECT_EQ(Rows(Exactly<ServerMessageBox>()), Strings({"After"}));
    // One row from before the closing calls and one from after: it is still the same window.
    EXPECT_EQ(Rows(mutes).size(), 2u);
}

// The boxes go with the lobby parent, and the slots do not keep them.
TEST_F(RowBoxTest, BoxesGoWithTheirParent)
{
    ShowServerMessageBox(BOX_KIND_LOBBY, "Server message", "Server", wxOK);
    ShowMutelistWindow("Begin mutelist for main", "main mutelist", wxOK);
    // The boxes are children of this frame and are destroyed with it. Destruction is completed by
    // the event loop, hence the wait, and m_lobby must not be used afterwards.
    m_lobby->Destroy();
    EXPECT_TRUE(WaitForWindowsGone());
    EXPECT_EQ(GetLobbyBoxParent(), nullptr);

    ShowMutelistWindow("Begin mutelist for newbies", "newbies mutelist", wxOK);
    MutelistWindow* mutes = Exactly<MutelistWindow>();
    ASSERT_NE(mutes, nullptr);
    // With the lobby parent gone, the new box opens without a parent instead of pointing at the
    // destroyed frame.
    EXPECT_EQ(mutes->GetParent(), nullptr);
    EXPECT_EQ(Rows(mutes), Strings({"Begin mutelist for newbies"}));
}
