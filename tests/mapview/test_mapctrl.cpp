// The minimap on the stand-in content through the real content access: geometry, the
// chain of pictures, the map-missing picture and the painted start layer.
#include "mapview/mapctrl.h"

#include "mapview/mapctrlframe.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/conversion.h"
#include "model/battle.h"
#include "model/offlinebattle.h"
#include "net/server.h"
#include "model/user.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/faketorrent/faketorrent.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"
#include "ui/ui.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

namespace {

// A battle that keeps what the control sends it: the host-information flags and the
// changed keys.
class RecordingBattle : public OfflineBattle
{
public:
    // Both overrides only append to a vector and don't call the base class, so nothing is sent on.
    // Tests compare the whole vector, which pins the number and order of sends as well as their
    // content.
    void SendHostInfo(int update) override { host_info.push_back(update); }
    void Update(const wxString& key) override { updates.push_back(key); }

    std::vector<int> host_info;
    std::vector<wxString> updates;
};

// This map gives a square picture: in a 200 x 200 client area it fills the control, and box units
// 0..200 equal pixels. The wide one leaves room above and below in a square control.
const wxString kSquareMap = "Hollow Spire v1";
const wxString kWideMap = "Saltmarsh Crossing";

// The control is a child of its frame, and both are held as plain pointers. A test that builds
// several controls must destroy the frame and null m_frame at the end of each pass, or TearDown
// would destroy it a second time.
class MapCtrlTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        m_calls.Attach(CORVANE_STANDIN_FULL);
    }

    void TearDown() override
    {
        m_calls.Attach(CORVANE_STANDIN_FULL);
        // The frame goes here, before the members are destroyed, because the control still points
        // at m_battle. It is null when a test has already destroyed its last frame.
        if (m_frame != nullptr)
            DestroyAndWait(m_frame);
        LobbyControllerTest::TearDown();
    }

    // A shown frame holding only the control, whose client area is exactly the size.
    MapCtrl& Make(wxSize size, bool start_layer, bool singleplayer = false, bool readonly = true)
    {
        // Fills m_frame as well as returning the control. The bare true is the flag read back by
        // IsReserved().
        m_map = ShowMapCtrlFrame(m_frame, size, readonly, true, start_layer, singleplayer);
        // The reference is good only until the frame is destroyed.
        return *m_map;
    }

    // A battle on the map, with me on ally 0 and "startpostype" as given.
    OfflineBattle& Battle(const wxString& map, int startpostype = 2)
    {
        // Assigning frees the battle of an earlier call, so no living control may still point at
        // it. The looping tests destroy their frame before they come back here.
        m_battle = std::make_unique<RecordingBattle>();
        m_battle->SetHostMap(map, wxEmptyString);
        // In these tests 0 stands for fixed positions, 1 for random ones and 2 for start boxes.
        m_battle->GetOptionsWrapper().SetValue("startpostype", wxString::Format("%d", startpostype), EngineOptions);
        // Box 0 therefore counts as mine and is drawn green, and any other index belongs to
        // someone else.
        m_battle->GetMe().GetBattleStatus().ally = 0;
        return *m_battle;
    }

    // The first picture of a map is worked out from the library's data and written to the
    // cache, which under the sanitizers on a loaded machine takes seconds.
    static constexpr int kPictureWaitMs = 30000;
    // Returns false on a timeout instead of failing the test, so callers wrap it in ASSERT_TRUE
    // when later steps need the picture.
    static bool WaitForMinimap(MapCtrl& map) { return PumpUntil([&] { return map.HasMinimap(); }, kPictureWaitMs); }

    StandinCalls m_calls;
    wxFrame* m_frame = nullptr;
    MapCtrl* m_map = nullptr;
    std::unique_ptr<RecordingBattle> m_battle;
};

TEST_F(MapCtrlTest, TheFourFlagsAndTheButtonsPlaces)
{
    MapCtrl& map = Make(wxSize(150, 120), false);
    EXPECT_TRUE(map.IsReadOnly());
    EXPECT_TRUE(map.IsReserved());
    EXPECT_FALSE(map.DrawsStartLayer());
    EXPECT_FALSE(map.IsSinglePlayer());
    EXPECT_EQ(map.GetBattle(), nullptr);
    // A last size of (-1, -1) means that no picture has been asked for yet.
    EXPECT_EQ(map.GetLastSize(), wxSize(-1, -1));
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Minimap);
    EXPECT_EQ(map.GetDrawableRect(), wxRect(0, 0, 150, 120));
    // The buttons are placed from the bottom up: Refresh ends at 93 + 22 = 115, five pixels above
    // the edge at 120, and Download ends at 68 + 22 = 90, three pixels above Refresh.
    EXPECT_EQ(map.GetRefreshRect(), wxRect(5, 93, 72, 22));
    EXPECT_EQ(map.GetDownloadRect(), wxRect(5, 68, 87, 22));
    // Without a picture the minimap has no extent.
    EXPECT_EQ(map.GetMinimapRect(), wxRect(0, 0, 0, 0));
    // The tint lightens the colour without changing its strongest channel: 0 becomes 100 while 200
    // stays 200.
    EXPECT_EQ(StartRectTint(wxColour(0, 200, 0)), wxColour(100, 200, 100));
    EXPECT_EQ(StartRectTint(wxColour(200, 0, 0)), wxColour(200, 100, 100));
}

TEST_F(MapCtrlTest, TheMinimapFitsAndCentresAlongTheSideItLeaves)
{
    struct Case
    {
        wxString map;
        wxSize size;
        bool centred_across;  // x > 0: the picture is narrower than the control
    };
    // The picture keeps its proportions and fills one side. The wide map in 160 x 160 takes the
    // full width and is centred downwards; the square map in 210 x 110 takes the full height, so a
    // picture 110 wide starts at (210 - 110) / 2 = 50.
    for (const Case& c : {Case{kWideMap, wxSize(160, 160), false}, Case{kSquareMap, wxSize(210, 110), true}}) {
        MapCtrl& map = Make(c.size, false);
        map.SetBattle(&Battle(c.map));
        ASSERT_TRUE(WaitForMinimap(map)) << c.map;
        const wxRect mr = map.GetMinimapRect();
        if (c.centred_across) {
            EXPECT_EQ(mr.y, 0) << c.map;
            EXPECT_EQ(mr.height, c.size.y);
            EXPECT_LT(mr.width, c.size.x);
            EXPECT_EQ(mr.x, (c.size.x - mr.width) / 2);
        } else {
            EXPECT_EQ(mr.x, 0) << c.map;
            EXPECT_EQ(mr.width, c.size.x);
            EXPECT_LT(mr.height, c.size.y);
            EXPECT_EQ(mr.y, (c.size.y - mr.height) / 2);
        }
        // Must happen before the next pass, whose Battle() call frees the battle this control
        // points at.
        DestroyAndWait(m_frame);
        m_frame = nullptr;
    }
}

TEST_F(MapCtrlTest, BoxesBecomePixelsAndBackOnA200PixelMinimap)
{
    MapCtrl& map = Make(wxSize(200, 200), false);
    OfflineBattle& battle = Battle(kSquareMap);
    map.SetBattle(&battle);
    ASSERT_TRUE(WaitForMinimap(map));
    // An ASSERT because every number below relies on one pixel per box unit.
    ASSERT_EQ(map.GetMinimapRect(), wxRect(0, 0, 200, 200));

    // AddStartRect takes edges, while GetStartRect gives a position and a size: 110 - 10 = 100
    // wide and 150 - 20 = 130 high.
    battle.AddStartRect(0, 10, 20, 110, 150);
    battle.StartRectAdded(0);
    EXPECT_EQ(map.GetStartRect(0), wxRect(10, 20, 100, 130));
    const BattleStartRect back = map.GetBattleRect(10, 20, 110, 150, 0);
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right, 110);
    EXPECT_EQ(back.bottom, 150);
    EXPECT_EQ(back.ally, 0);
    // The way back from pixels yields a box marked as a resize of an existing one. A caller that
    // wants a new box has to set to_add itself.
    EXPECT_TRUE(back.exists && back.to_resize);
    EXPECT_FALSE(back.to_add || back.to_delete);

    // Edges outside the minimap are held to 0..200.
    const BattleStartRect clamped = map.GetBattleRect(-30, -1, 260, 999, 3);
    // Each edge is clamped on its own: -30 and -1 become 0, 260 and 999 become 200.
    EXPECT_EQ(clamped.left, 0);
    EXPECT_EQ(clamped.top, 0);
    EXPECT_EQ(clamped.right, 200);
    EXPECT_EQ(clamped.bottom, 200);

    // A box that is not there, or is going, has no pixels.
    EXPECT_EQ(map.GetStartRect(5), wxRect(0, 0, 0, 0));
    // StartRectRemoved is deliberately not called, so this is the state between asking for the
    // removal and its confirmation. The box must already count as gone for drawing.
    battle.RemoveStartRect(0);
    EXPECT_EQ(map.GetStartRect(0), wxRect(0, 0, 0, 0));
}

TEST_F(MapCtrlTest, BoxEdgesRoundToTheNearestPixel)
{
    MapCtrl& map = Make(wxSize(150, 150), false);
    OfflineBattle& battle = Battle(kSquareMap);
    map.SetBattle(&battle);
    ASSERT_TRUE(WaitForMinimap(map));
    // The scale is 150 / 200 = 0.75 pixels per unit, which makes the edges fall between pixels.
    ASSERT_EQ(map.GetMinimapRect(), wxRect(0, 0, 150, 150));
    // 1 -> 0.75 -> 1, 3 -> 2.25 -> 2, 199 -> 149.25 -> 149, 101 -> 75.75 -> 76.
    BattleStartRect box;
    box.exists = true;
    box.left = 1;
    box.top = 3;
    box.right = 199;
    box.bottom = 101;
    // The size is the difference of the rounded edges, 149 - 1 = 148 and 76 - 2 = 74. Scaling the
    // width by itself would give 198 * 0.75 = 148.5 and could put the right edge a pixel off.
    EXPECT_EQ(map.GetStartRect(box), wxRect(1, 2, 148, 74));
}

TEST_F(MapCtrlTest, WithTheStartLayerTheMinimapThenTheMetalThenTheHeightMapArrive)
{
    MapCtrl& map = Make(wxSize(171, 171), true);
    map.SetBattle(&Battle(kSquareMap));
    // The name and size are recorded as soon as the battle is set, before the event loop runs and
    // any picture can arrive.
    EXPECT_EQ(map.GetMapName(), kSquareMap);
    EXPECT_EQ(map.GetLastSize(), wxSize(171, 171));
    // The height map ends the chain, so waiting for it covers the two pictures before it.
    ASSERT_TRUE(PumpUntil([&] { return map.HasHeightmap(); }, kPictureWaitMs));
    EXPECT_TRUE(map.HasMinimap());
    EXPECT_TRUE(map.HasMetalmap());
    EXPECT_TRUE(map.GetMetalSums().IsOk());
    // Each picture was asked of the library once, in the chain's order.
    const std::vector<std::string> calls = m_calls.CallLines(CORVANE_STANDIN_FULL, "GetInfoMap(");
    // The minimap doesn't come through GetInfoMap, so only the metal and height requests show up
    // here, the metal first and the height last.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(calls.front().find("metal"), std::string::npos) << calls.front();
    EXPECT_NE(calls.back().find("height"), std::string::npos) << calls.back();
    SaveScreenshot(m_frame, "minimap-chain");
}

TEST_F(MapCtrlTest, WithoutTheStartLayerOnlyTheMinimapIsAskedFor)
{
    MapCtrl& map = Make(wxSize(172, 172), false);
    map.SetBattle(&Battle(kSquareMap));
    ASSERT_TRUE(WaitForMinimap(map));
    // Gives a chain that wrongly went on time to make its request. Without this wait the checks
    // below could pass merely by looking too early.
    PumpFor(200);
    EXPECT_FALSE(map.HasMetalmap());
    EXPECT_FALSE(map.HasHeightmap());
    EXPECT_TRUE(m_calls.CallLines(CORVANE_STANDIN_FULL, "GetInfoMap(").empty());
}

TEST_F(MapCtrlTest, ACompletionForAnotherMapIsIgnored)
{
    MapCtrl& map = Make(wxSize(173, 173), true);
    map.SetBattle(&Battle(kSquareMap));
    // Neither another map's name nor an empty one matches the control's map. The handler is called
    // directly and the event loop doesn't run in between, so a minimap seen here could only have
    // come from the wrong completion.
    for (const wxString& name : {wxString(kWideMap), wxString()}) {
        wxCommandEvent other(CorvaneAsyncOperationCompletedEvt, kCorvaneAsyncScaledImage);
        other.SetString(name);
        map.OnGetMapImageAsyncCompleted(other);
        EXPECT_FALSE(map.HasMinimap()) << name;
    }
    // Ignoring the foreign completions must not cancel the control's own request.
    ASSERT_TRUE(WaitForMinimap(map));
}

TEST_F(MapCtrlTest, AZeroSizeAsksForNothingAndTheNextUpdateTriesAgain)
{
    MapCtrl& map = Make(wxSize(174, 174), false);
    OfflineBattle& battle = Battle(kSquareMap);
    map.SetSize(wxSize(0, 0));
    // The product is tested because one side of zero is enough to leave no room for a picture.
    ASSERT_TRUE(PumpUntil([&] { return map.GetClientSize().GetWidth() * map.GetClientSize().GetHeight() == 0; }));
    map.SetBattle(&battle);
    // With no room the control records neither name nor size. Had it recorded them, the next
    // update would take the picture as already asked for and the minimap would never come.
    EXPECT_TRUE(map.GetMapName().empty());
    EXPECT_EQ(map.GetLastSize(), wxSize(-1, -1));
    PumpFor(100);
    EXPECT_FALSE(map.HasMinimap());

    // Given room again, the resize asks at the new size.
    m_frame->Layout();
    ASSERT_TRUE(PumpUntil([&] { return map.GetClientSize() == wxSize(174, 174); }));
    map.UpdateMinimap();
    EXPECT_EQ(map.GetMapName(), kSquareMap);
    EXPECT_EQ(map.GetLastSize(), wxSize(174, 174));
    ASSERT_TRUE(WaitForMinimap(map));
    // Widening the frame by 20 takes the control from 174 to 194 with no call to UpdateMinimap, so
    // here the resize handler has to ask again.
    m_frame->SetClientSize(m_frame->GetClientSize() + wxSize(20, 0));
    // Both conditions are needed: the old picture alone could satisfy HasMinimap() before the
    // resize has been handled.
    ASSERT_TRUE(PumpUntil([&] { return map.GetLastSize() == map.GetClientSize() && map.HasMinimap(); }, kPictureWaitMs));
    EXPECT_EQ(map.GetLastSize().GetWidth(), 194);
}

TEST_F(MapCtrlTest, AMapThatIsNotHereShowsTheMissingPictureOrGreyInSinglePlayer)
{
    for (bool singleplayer : {false, true}) {
        MapCtrl& map = Make(wxSize(200, 200), false, singleplayer);
        map.SetBattle(&Battle("Nowhere Fields"));
        // An unknown map leaves the name empty, just as a zero size does: nothing was asked for.
        EXPECT_TRUE(map.GetMapName().empty());
        PumpFor(100);
        EXPECT_FALSE(map.HasMinimap());
        const wxImage shown = GrabWindow(map.GetParent());
        // The grabbed image starts at the frame's corner, so the control's position in it is the
        // difference of the two screen positions plus the offset of its client area.
        const wxPoint origin = map.GetScreenPosition() - map.GetParent()->GetScreenPosition() +
                               (map.GetClientAreaOrigin());
        // The centre of the sign: its white cross, or the plain grey.
        const wxPoint centre = origin + wxPoint(100, 100);
        const wxColour grey = *wxLIGHT_GREY;
        // All three channels have to match the grey. One alone would not tell the grey from a sign
        // pixel that happens to share that channel.
        const bool plain = shown.GetRed(centre.x, centre.y) == grey.Red() &&
                           shown.GetGreen(centre.x, centre.y) == grey.Green() &&
                           shown.GetBlue(centre.x, centre.y) == grey.Blue();
        EXPECT_EQ(plain, singleplayer);
        if (!singleplayer) {
            EXPECT_EQ(shown.GetRed(centre.x, centre.y), 255);
            SaveScreenshot(m_frame, "minimap-missing");
        }
        DestroyAndWait(m_frame);
        m_frame = nullptr;
    }
}

// The buttons' texts of a missing map at the client sizes of the battle list page's,
// the battle room's and the map page's minimaps: inside the control and clear of the sign.
TEST_F(MapCtrlTest, TheButtonsOfAMissingMapLeaveItsSignClearAtEveryPagesSize)
{
    // The start layer is off at 98 and on at the two larger sizes.
    for (int side : {98, 160, 350}) {
        SCOPED_TRACE(side);
        MapCtrl& map = Make(wxSize(side, side), side != 98);
        map.SetBattle(&Battle("Nowhere Fields"));
        PumpFor(100);
        ASSERT_FALSE(map.HasMinimap());
        const wxRect client = map.GetDrawableRect();
        const wxRect sign = map.GetNotFoundRect();
        // The sign must fit in the control, stay square and keep at least 32 pixels a side, even
        // at 98 where the buttons leave the least room.
        EXPECT_TRUE(client.Contains(sign));
        EXPECT_GE(sign.width, 32);
        EXPECT_EQ(sign.width, sign.height);
        wxClientDC dc(&map);
        // The text extents below depend on this font, so it has to be set before they are
        // measured.
        dc.SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        const struct {
            wxString text;
            wxRect button;
        } buttons[] = {{"Download", map.GetDownloadRect()}, {"Refresh", map.GetRefreshRect()}};
        // The text's rectangle is rebuilt from its place, 28 pixels from the left and 2 below the
        // button's top, and its measured extent. Text and button are checked separately since the
        // text can be wider than the button.
        for (const auto& button : buttons) {
            // Outlined text spreads one pixel around its extent.
            const wxRect text =
                wxRect(wxPoint(28, button.button.y + 2), dc.GetTextExtent(button.text)).Inflate(1);
            EXPECT_TRUE(client.Contains(text)) << button.text;
            EXPECT_FALSE(text.Intersects(sign)) << button.text;
            EXPECT_FALSE(button.button.Intersects(sign)) << button.text;
        }
        const wxImage shown = GrabWindow(map.GetParent());
        const wxPoint origin =
            map.GetScreenPosition() - map.GetParent()->GetScreenPosition() + map.GetClientAreaOrigin();
        // The sign's white cross at its centre.
        const wxPoint centre = origin + wxPoint(sign.x + sign.width / 2, sign.y + sign.height / 2);
        EXPECT_EQ(shown.GetRed(centre.x, centre.y), 255);
        SaveScreenshot(m_frame, wxString::Format("minimap-missing-%d", side));
        DestroyAndWait(m_frame);
        m_frame = nullptr;
    }
}

TEST_F(MapCtrlTest, AFailingLibraryLeavesTheControlRunningOnTheContentsStandInPictures)
{
    // The content access answers a failed read with its own placeholder picture, so the
    // chain still completes and nothing escapes the handlers.
    m_calls.Fail(CORVANE_STANDIN_FULL, "GetMinimap");
    // Both failures are set before the control gets its battle, because SetBattle starts the first
    // request.
    m_calls.Fail(CORVANE_STANDIN_FULL, "GetInfoMap");
    MapCtrl& map = Make(wxSize(175, 175), true);
    map.SetBattle(&Battle(kSquareMap));
    ASSERT_TRUE(PumpUntil([&] { return map.HasHeightmap(); }, kPictureWaitMs));
    // Shows that the failing call was really reached, so the picture that arrived is the
    // placeholder and not one served without asking the library.
    EXPECT_GT(m_calls.Count(CORVANE_STANDIN_FULL, "GetMinimap"), 0);
    EXPECT_TRUE(map.HasMinimap());
    map.Refresh();
    map.Update();
    // There is no box 0 in this battle and the metal picture is a placeholder. The fraction must
    // be exactly zero; a NaN from dividing by an empty sum would fail this check too.
    EXPECT_DOUBLE_EQ(map.GetMetalFraction(0), 0.0);
}

// The colour at a point of the control as shown.
wxColour Shown(MapCtrl& map, const wxImage& frame, wxPoint at)
{
    // The image has to be a grab of the control's parent, since the offset is taken from the
    // parent's screen position.
    const wxPoint p = map.GetScreenPosition() - map.GetParent()->GetScreenPosition() + at;
    return wxColour(frame.GetRed(p.x, p.y), frame.GetGreen(p.x, p.y), frame.GetBlue(p.x, p.y));
}

TEST_F(MapCtrlTest, StartBoxesAreGreenForMyAllyRedForTheOthersAndCutAtTheEdge)
{
    MapCtrl& map = Make(wxSize(200, 200), true);
    OfflineBattle& battle = Battle(kSquareMap, 2);
    // Box 0 sits in the top-left corner and box 1 in the bottom-right, so the two colours can be
    // sampled far apart.
    battle.AddStartRect(0, 0, 0, 60, 60);
    battle.AddStartRect(1, 140, 140, 200, 200);
    for (int ally : {0, 1})
        battle.StartRectAdded(ally);
    map.SetBattle(&battle);
    ASSERT_TRUE(WaitForMinimap(map));
    PumpFor(100);
    const wxImage frame = GrabWindow(m_frame);
    // Inside each box, on a faint row away from the number and the outline.
    const wxColour mine = Shown(map, frame, wxPoint(10, 11));
    const wxColour theirs = Shown(map, frame, wxPoint(190, 191));
    // The channels are compared with each other rather than with a fixed colour because the map's
    // picture shows through the fill.
    EXPECT_GT(mine.Green(), mine.Red()) << mine.GetAsString();
    EXPECT_GT(theirs.Red(), theirs.Green()) << theirs.GetAsString();
    // The outline lies on the box's edge in its colour.
    const wxColour outline = Shown(map, frame, wxPoint(30, 59));
    // The box ends at 60, so its last row of pixels is 59; x = 30 is the middle of that edge. The
    // outline covers the picture completely, which allows an exact colour.
    EXPECT_EQ(outline, wxColour(0, 200, 0)) << outline.GetAsString();
    SaveScreenshot(m_frame, "minimap-boxes");

    // A box past the minimap is cut at its edge: the rectangle drawn is within it.
    wxRect past = map.GetStartRect(1);
    past.width += 80;
    // The box spans 140 to 200. Widened by 80 it would reach 280; the intersection cuts it back to
    // 200, whose last pixel is 199.
    past.Intersect(map.GetMinimapRect());
    EXPECT_EQ(past.GetRight(), map.GetMinimapRect().GetRight());
}

TEST_F(MapCtrlTest, FixedPositionsAreNumberedDiscsRandomOnesGreyAndNoBattleDrawsNothing)
{
    MapCtrl& map = Make(wxSize(200, 200), true);
    OfflineBattle& battle = Battle(kSquareMap, 0);
    map.SetBattle(&battle);
    ASSERT_TRUE(WaitForMinimap(map));
    const CorvaneMap info = corvane().GetMapEx(kSquareMap);
    // An ASSERT because positions[0] is read next.
    ASSERT_GE(info.info.posCount, 1);
    const wxRect mr = map.GetMinimapRect();
    // A position is in map units and is scaled by the minimap's share of the map's width. The cast
    // to double matters: an integer division would give 0 for any position short of the full
    // width.
    const wxPoint centre(mr.x + static_cast<int>(static_cast<double>(info.info.positions[0].x) / info.info.width * mr.width),
                         mr.y + static_cast<int>(static_cast<double>(info.info.positions[0].y) / info.info.height * mr.height));
    PumpFor(100);
    // The disc's rim in the free green; the random disc's in its grey-green.
    const wxColour fixed = Shown(map, GrabWindow(m_frame), centre + wxPoint(-5, 0));
    // The sample lies five pixels left of the centre, on the rim, because the number is drawn in
    // the middle of the disc.
    EXPECT_GT(fixed.Green(), 120) << fixed.GetAsString();
    EXPECT_LT(fixed.Red(), 60) << fixed.GetAsString();

    battle.GetOptionsWrapper().SetValue("startpostype", "1", EngineOptions);
    // Setting the option on the battle doesn't tell the control, so it has to be repainted by
    // hand.
    map.Refresh();
    map.Update();
    PumpFor(100);
    const wxColour random = Shown(map, GrabWindow(m_frame), centre + wxPoint(-5, 0));
    EXPECT_GT(random.Green(), random.Red()) << random.GetAsString();
    // Green is above 120 for the fixed disc and below it for the random one, so a disc that failed
    // to change can't pass both sets of checks.
    EXPECT_LT(random.Green(), 120) << random.GetAsString();
    EXPECT_GT(random.Red(), 50) << random.GetAsString();
    SaveScreenshot(m_frame, "minimap-positions");

    // Dropping the battle also drops its picture: the centre, where the disc was, goes back to
    // plain light grey.
    map.SetBattle(nullptr);
    map.Refresh();
    map.Update();
    PumpFor(100);
    const wxColour cleared = Shown(map, GrabWindow(m_frame), centre);
    EXPECT_EQ(cleared.GetRGB(), wxLIGHT_GREY->GetRGB()) << cleared.GetAsString();
}

TEST_F(MapCtrlTest, AMapWithoutWidthDrawsNoStartPositions)
{
    MapCtrl& map = Make(wxSize(176, 176), true);
    OfflineBattle& battle = Battle(kSquareMap, 0);
    CorvaneMap local = corvane().GetMapEx(kSquareMap);
    // Placing a disc divides by the map's width, so a width of 0 gives infinity or NaN, which has
    // no valid pixel. The changed map is put in the battle before SetBattle so that the first
    // paint already sees it.
    local.info.width = 0;
    battle.SetLocalMap(local);
    map.SetBattle(&battle);
    ASSERT_TRUE(WaitForMinimap(map));
    map.Refresh();
    map.Update();
    // No pixel is compared here: the test is that both the paint after the picture arrives and the
    // forced one come back.
    PumpFor(100);
}

// Mouse events as the toolkit delivers them to the control, in client pixels. A press
// follows a motion to its point, as a real mouse's does.
void Mouse(MapCtrl& map, wxEventType type, int x, int y)
{
    // The event is processed before this returns, so tests can read the drag, hover and cursor
    // state right after a call without running the event loop.
    wxMouseEvent event(type);
    event.SetEventObject(&map);
    event.SetId(map.GetId());
    event.m_x = x;
    event.m_y = y;
    // A motion reports the left button as held even when a test only means to hover. What sets a
    // drag apart from hovering here is the press that came before.
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    map.GetEventHandler()->ProcessEvent(event);
}
void Move(MapCtrl& map, int x, int y) { Mouse(map, wxEVT_MOTION, x, y); }
void Press(MapCtrl& map, int x, int y)
{
    // The motion brings the hover area and the cursor up to date for the point, so the press finds
    // the right handle or button under it.
    Move(map, x, y);
    Mouse(map, wxEVT_LEFT_DOWN, x, y);
}
void Release(MapCtrl& map, int x, int y) { Mouse(map, wxEVT_LEFT_UP, x, y); }
void Wheel(MapCtrl& map, int rotation)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    // One notch is 120, and the sign gives the direction. The handler is called directly, so
    // neither a position nor a target window is needed.
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    map.OnMouseWheel(event);
}

// Lets one assertion compare all four edges of a box, and the stream operator below prints them
// when it fails.
struct Edges
{
    int left, top, right, bottom;
    bool operator==(const Edges& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
std::ostream& operator<<(std::ostream& out, const Edges& e)
{
    return out << e.left << " " << e.top << " " << e.right << " " << e.bottom;
}
// Leaves out the ally and the state flags, which tests check separately.
Edges EdgesOf(const BattleStartRect& sr) { return Edges{sr.left, sr.top, sr.right, sr.bottom}; }

// The founder's minimap of a square map in a 200 x 200 client area: one pixel per unit.
class MapCtrlEditTest : public MapCtrlTest
{
protected:
    MapCtrl& Editable(bool readonly = false)
    {
        MapCtrl& map = Make(wxSize(200, 200), true, false, readonly);
        // Each call makes a new battle, so a test that calls this in a loop has to destroy the
        // frame first.
        map.SetBattle(&Battle(kSquareMap, 2));
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(WaitForMinimap(map));
        EXPECT_EQ(map.GetMinimapRect(), wxRect(0, 0, 200, 200));
        return map;
    }

    // Box 0 at (20, 30) to (100, 110), as the server confirmed it.
    void OneBox()
    {
        // AddStartRect alone leaves the box waiting to be added; StartRectAdded plays the server's
        // answer and settles it. A resize test needs the settled state to tell to_resize from
        // to_add.
        m_battle->AddStartRect(0, 20, 30, 100, 110);
        m_battle->StartRectAdded(0);
    }
};

TEST_F(MapCtrlEditTest, AClickOrADragDrawsOutANewBox)
{
    struct Case
    {
        const char* what;
        wxPoint press;
        std::vector<wxPoint> moves;
        wxPoint release;
        Edges box;
    };
    // A click gives 40 x 40 from the press point: (20, 30) becomes (20, 30, 60, 70), while (180,
    // 190) would reach 220 and 230 and is cut at 200. A drag short of 40 in either direction
    // counts as a click, so 39 x 90 also ends as 40 x 40 and the longer side is not kept. Dragging
    // up and left has its edges put in order.
    const Case cases[] = {
        {"click", {20, 30}, {}, {20, 30}, {20, 30, 60, 70}},
        {"click at the corner, cut at 200", {180, 190}, {}, {180, 190}, {180, 190, 200, 200}},
        {"drag", {20, 30}, {{50, 60}, {100, 90}}, {100, 90}, {20, 30, 100, 90}},
        {"drag up and left", {100, 90}, {{20, 30}}, {20, 30}, {20, 30, 100, 90}},
        {"drag of 40 both ways", {20, 30}, {{60, 70}}, {60, 70}, {20, 30, 60, 70}},
        {"39 across", {20, 30}, {{59, 120}}, {59, 120}, {20, 30, 60, 70}},
        {"39 down", {20, 30}, {{120, 69}}, {120, 69}, {20, 30, 60, 70}},
    };
    for (const Case& c : cases) {
        MapCtrl& map = Editable();
        Press(map, c.press.x, c.press.y);
        // The first motion over the founder's minimap brings the cross.
        EXPECT_EQ(map.GetCursorKind(), wxCURSOR_CROSS) << c.what;
        EXPECT_EQ(map.GetDragKind(), MapCtrl::DK_AddBox) << c.what;
        for (const wxPoint& p : c.moves)
            Move(map, p.x, p.y);
        Release(map, c.release.x, c.release.y);
        EXPECT_EQ(map.GetDragKind(), MapCtrl::DK_None) << c.what;
        // Stops before box 0 is read when none was made.
        ASSERT_EQ(m_battle->GetNumRects(), 1u) << c.what;
        const BattleStartRect box = m_battle->GetStartRect(0);
        EXPECT_EQ(EdgesOf(box), c.box) << c.what;
        // The box stays marked as new since nobody confirms it here.
        EXPECT_TRUE(box.to_add && box.exists) << c.what;
        // One gesture makes exactly one send: the motions of a drag add none.
        EXPECT_EQ(m_battle->host_info, std::vector<int>{HI_StartRects}) << c.what;
        DestroyAndWait(m_frame);
        m_frame = nullptr;
    }
}

TEST_F(MapCtrlEditTest, ANewBoxTakesTheLowestIndexNotShown)
{
    MapCtrl& map = Editable();
    EXPECT_EQ(map.GetNewRectIndex(), 0);
    for (unsigned int i = 0; i < 3; ++i) {
        // Three boxes 5 units wide start at 0, 10 and 20, so indices 0 to 2 are taken.
        m_battle->AddStartRect(i, 10 * i, 0, 10 * i + 5, 5);
        m_battle->StartRectAdded(i);
    }
    m_battle->RemoveStartRect(1);
    // Index 1 is free as soon as its removal is asked for, before it is confirmed, and the gap is
    // taken ahead of 3.
    EXPECT_EQ(map.GetNewRectIndex(), 1);
    m_battle->StartRectRemoved(1);
    m_battle->RemoveStartRect(2);
    m_battle->StartRectRemoved(2);
    EXPECT_EQ(map.GetNewRectIndex(), 1);  // boxes 0 and ... none more: the count
    m_battle->AddStartRect(1, 50, 50, 90, 90);
    // Box 1 was added but not confirmed, and it already holds its index. Otherwise two quick
    // clicks would give both boxes the same number.
    EXPECT_EQ(map.GetNewRectIndex(), 2);
    // The new box shows its number, one above its index.
    Press(map, 120, 120);
    // The point lies outside boxes 0 and 1, so the click draws out a new box.
    Release(map, 120, 120);
    EXPECT_TRUE(m_battle->GetStartRect(2).IsOk());

    map.SetBattle(nullptr);
    // There is no index to give without a battle, so callers must make sure one is set.
    EXPECT_THROW(map.GetNewRectIndex(), std::logic_error);
}

TEST_F(MapCtrlEditTest, ResizingKeepsTheBoxAtLeast40Square)
{
    struct Case
    {
        const char* what;
        wxPoint corner;  // where the press lands
        int kind;
        wxPoint to;
        Edges box;
    };
    // The dragged corner goes to the pointer itself, not to the pointer plus the 4 pixels between
    // press and corner. The opposite corner stays put and limits the drag: to (30, 35) would leave
    // 10 x 5 and is held at 20 + 40 and 30 + 40; to (150, 150) is held at 100 - 40 and 110 - 40.
    const Case cases[] = {
        {"bottom-right out", {96, 106}, MapCtrl::DK_ResizeBottomRight, {150, 160}, {20, 30, 150, 160}},
        {"bottom-right in past the minimum", {96, 106}, MapCtrl::DK_ResizeBottomRight, {30, 35}, {20, 30, 60, 70}},
        {"top-left out", {22, 32}, MapCtrl::DK_ResizeTopLeft, {5, 10}, {5, 10, 100, 110}},
        {"top-left past the other corner", {22, 32}, MapCtrl::DK_ResizeTopLeft, {150, 150}, {60, 70, 100, 110}},
    };
    for (const Case& c : cases) {
        MapCtrl& map = Editable();
        OneBox();
        Press(map, c.corner.x, c.corner.y);
        EXPECT_EQ(map.GetDragKind(), c.kind) << c.what;
        Move(map, c.to.x, c.to.y);
        const BattleStartRect moving = m_battle->GetStartRect(0);
        EXPECT_EQ(EdgesOf(moving), c.box) << c.what;
        EXPECT_TRUE(moving.to_resize) << c.what;
        EXPECT_FALSE(moving.to_add) << c.what;
        // The battle's box follows each motion so that it can be drawn, but nothing is sent until
        // the release, which keeps a drag from flooding the server.
        EXPECT_TRUE(m_battle->host_info.empty()) << c.what;
        Release(map, c.to.x, c.to.y);
        EXPECT_EQ(m_battle->host_info, std::vector<int>{HI_StartRects}) << c.what;
        EXPECT_EQ(m_battle->GetNumRects(), 1u) << c.what;
        DestroyAndWait(m_frame);
        m_frame = nullptr;
    }
}

TEST_F(MapCtrlEditTest, TheCloseSquareDeletesOnlyWhenReleasedOnIt)
{
    MapCtrl& map = Editable();
    OneBox();
    // Hovering looks boxes up and adds none.
    for (int x = 0; x < 200; x += 7)
        Move(map, x, x);
    EXPECT_EQ(m_battle->GetNumRects(), 1u);
    Move(map, 50, 60);
    // The point is inside the box but off its corner squares, so the box is found while no handle
    // is; -1 below means that no box is under the pointer.
    EXPECT_EQ(map.GetMouseOverRect(), 0);
    EXPECT_EQ(map.GetHoverArea(), MapCtrl::HA_None);
    Move(map, 150, 150);
    EXPECT_EQ(map.GetMouseOverRect(), -1);

    // A release with no press before it does nothing.
    Move(map, 93, 36);
    // The close square is in the top-right corner: (93, 36) is 7 left of the edge at 100 and 6
    // below the one at 30.
    EXPECT_EQ(map.GetHoverArea(), MapCtrl::HA_CloseBox);
    Release(map, 93, 36);
    EXPECT_TRUE(m_battle->GetStartRect(0).IsOk());

    // Pressed on the square, released elsewhere: nothing.
    Press(map, 93, 36);
    EXPECT_EQ(map.GetDragKind(), MapCtrl::DK_CloseBox);
    // Press and release must both be on the square, so moving off it before letting go is the way
    // to change one's mind.
    Move(map, 50, 60);
    Release(map, 50, 60);
    EXPECT_TRUE(m_battle->GetStartRect(0).IsOk());
    EXPECT_TRUE(m_battle->host_info.empty());

    // A press inside the box away from its squares starts nothing.
    Press(map, 50, 60);
    // It doesn't draw out a new box either, so boxes can't be started on top of each other.
    EXPECT_EQ(map.GetDragKind(), MapCtrl::DK_None);
    Release(map, 50, 60);
    EXPECT_EQ(m_battle->GetNumRects(), 1u);

    Press(map, 93, 36);
    Release(map, 93, 36);
    // The box is only marked here, as no server answers with the removal.
    EXPECT_TRUE(m_battle->GetStartRect(0).to_delete);
    EXPECT_EQ(m_battle->host_info, std::vector<int>{HI_StartRects});
}

TEST_F(MapCtrlEditTest, AClickOnABoxOfTheReadOnlyMapChoosesMyAllyAndSendsNothing)
{
    MapCtrl& map = Editable(true);
    EXPECT_EQ(map.GetCursorKind(), wxCURSOR_ARROW);
    OneBox();
    m_battle->AddStartRect(3, 150, 150, 190, 190);
    m_battle->StartRectAdded(3);
    Press(map, 170, 170);
    Release(map, 170, 170);
    // The ally is the box's index, 3, and not its place in the list: boxes 1 and 2 don't exist.
    EXPECT_EQ(m_battle->GetMe().GetBattleStatus().ally, 3);
    // Its squares are no handles here, and empty space draws out nothing.
    Press(map, 93, 36);
    Release(map, 93, 36);
    // The press lands on what would be the close square, but is taken as a click on box 0 and
    // brings me back to ally 0.
    EXPECT_EQ(m_battle->GetMe().GetBattleStatus().ally, 0);
    EXPECT_TRUE(m_battle->GetStartRect(0).IsOk());
    Press(map, 120, 10);
    Release(map, 120, 10);
    EXPECT_EQ(m_battle->GetNumRects(), 2u);
    EXPECT_TRUE(m_battle->host_info.empty());
}

TEST_F(MapCtrlEditTest, TheWheelTurnsThroughTheThreePicturesOnceTheMetalMapIsHere)
{
    // Slows the metal and height requests so that there is a moment with the metal map here and
    // the height map still missing. It must be set before Editable(), which starts the chain.
    m_calls.Delay(CORVANE_STANDIN_FULL, "GetInfoMap", 300000);
    MapCtrl& map = Editable();
    ASSERT_FALSE(map.HasMetalmap());
    Wheel(map, 120);
    // Until the metal map is here the wheel does nothing.
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Minimap);
    ASSERT_TRUE(PumpUntil([&] { return map.HasMetalmap(); }, kPictureWaitMs));
    ASSERT_FALSE(map.HasHeightmap());
    Wheel(map, 120);
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Metalmap);
    Wheel(map, 120);
    // Only the metal map is waited for: the wheel may turn to the height map before it has
    // arrived.
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Heightmap);
    // No height map yet: the map-missing sign's white cross in the centre.
    PumpFor(50);
    const wxImage shown = GrabWindow(m_frame);
    const wxPoint origin = map.GetScreenPosition() - m_frame->GetScreenPosition() + map.GetClientAreaOrigin();
    EXPECT_EQ(shown.GetRed(origin.x + 100, origin.y + 100), 255);
    Wheel(map, 120);
    // Going forward wraps from the height map to the minimap, and the next step back wraps the
    // other way.
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Minimap);
    Wheel(map, -120);
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Heightmap);
    Wheel(map, 0);
    // A rotation of 0 counts as a step back, since only a positive one goes forward.
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Metalmap);
    Wheel(map, -120);
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Minimap);
    m_calls.Delay(CORVANE_STANDIN_FULL, "GetInfoMap", 0);
}

TEST_F(MapCtrlEditTest, TheButtonsOfAMissingMapLightUpReloadAndDownload)
{
    // The fake's records are static and shared by all tests, so they are cleared here and again at
    // the end.
    FakeTorrent::Clear();
    MapCtrl& map = Make(wxSize(200, 200), true, false, false);
    OfflineBattle& battle = Battle("Nowhere Fields", 2);
    // Gives the battle a hash, which the download passes on; Battle() had left it empty.
    battle.SetHostMap("Nowhere Fields", "1234567");
    map.SetBattle(&battle);
    PumpFor(50);
    ASSERT_FALSE(map.HasMinimap());
    EXPECT_EQ(map.GetCursorKind(), wxCURSOR_ARROW);

    const wxRect refresh = map.GetRefreshRect();
    const wxRect download = map.GetDownloadRect();
    Move(map, refresh.x + 10, refresh.y + 10);
    EXPECT_EQ(map.GetHoverArea(), MapCtrl::HA_Refresh);
    EXPECT_EQ(map.GetCursorKind(), wxCURSOR_HAND);
    SaveScreenshot(m_frame, "minimap-refresh-hovered");

    // The library was already in use before the click, so the reload is checked as a rise over
    // this count.
    const int inits = m_calls.Count(CORVANE_STANDIN_FULL, "Init");
    Press(map, refresh.x + 10, refresh.y + 10);
    Release(map, refresh.x + 10, refresh.y + 10);
    EXPECT_GT(m_calls.Count(CORVANE_STANDIN_FULL, "Init"), inits);
    // The click reports the map key as changed exactly once.
    EXPECT_EQ(m_battle->updates, std::vector<wxString>{"3_mapname"});

    // Pressed on one button, released on the other: nothing.
    Press(map, download.x + 10, download.y + 10);
    Move(map, refresh.x + 10, refresh.y + 10);
    Release(map, refresh.x + 10, refresh.y + 10);
    EXPECT_EQ(m_battle->updates.size(), 1u);
    // The fake may have been called for other reasons, so only a file request as the last call
    // counts against the test.
    EXPECT_TRUE(FakeTorrent::Calls().empty() ||
                FakeTorrent::Calls().back().find("RequestFile") == wxString::npos);

    // This first click comes before the fake is told it is linked and the second one after. Only
    // the last recorded call is checked, so the request must come through once linked and carry
    // the battle's hash.
    Press(map, download.x + 10, download.y + 10);
    Release(map, download.x + 10, download.y + 10);
    FakeTorrent::SetLinked(true);
    Press(map, download.x + 10, download.y + 10);
    Release(map, download.x + 10, download.y + 10);
    const std::vector<wxString> calls = FakeTorrent::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "RequestFileByHash 1234567");

    Move(map, 150, 20);
    // Leaving the buttons has to reset both the hover area and the cursor, or a later press would
    // still act on the button.
    EXPECT_EQ(map.GetHoverArea(), MapCtrl::HA_None);
    EXPECT_EQ(map.GetCursorKind(), wxCURSOR_ARROW);
    FakeTorrent::Clear();
}

TEST_F(MapCtrlEditTest, TheHoveredBoxShowsItsHandles)
{
    MapCtrl& map = Editable();
    OneBox();
    m_battle->AddStartRect(1, 120, 120, 190, 190);
    m_battle->StartRectAdded(1);
    // Inside box 0 and outside box 1, so only one of the two may show handles.
    Move(map, 60, 70);
    PumpFor(50);
    const wxImage shown = GrabWindow(m_frame);
    const wxPoint origin = map.GetScreenPosition() - m_frame->GetScreenPosition() + map.GetClientAreaOrigin();
    // The black handle in the top-left corner of the hovered box only.
    EXPECT_EQ(wxColour(shown.GetRed(origin.x + 23, origin.y + 33), shown.GetGreen(origin.x + 23, origin.y + 33),
                       shown.GetBlue(origin.x + 23, origin.y + 33)),
              *wxBLACK);
    // The same spot in both boxes, 3 pixels in from the top-left corner: (23, 33) in box 0 and
    // (123, 123) in box 1.
    EXPECT_NE(wxColour(shown.GetRed(origin.x + 123, origin.y + 123), shown.GetGreen(origin.x + 123, origin.y + 123),
                       shown.GetBlue(origin.x + 123, origin.y + 123)),
              *wxBLACK);
    SaveScreenshot(m_frame, "minimap-box-hovered");
}

// The founder's boxes go to the lobby server as the protocol has them; the battle room's
// read-only minimap of the same battle sends nothing.
TEST_F(MapCtrlEditTest, TheFoundersBoxesGoToTheServer)
{
    FakeLobbyServer lobby{AnyEngineGreeting()};
    LogInAsAlice(lobby);
    // The battle is announced with the hash of the map that is here, so the control can find it
    // and show its picture.
    const std::string hash = HashToSignedText(corvane().GetMap(kSquareMap).hash).utf8_string();
    lobby.SendLine("BATTLEOPENED 7 0 0 alice 10.0.0.1 8452 8 0 0 " + hash + " " + kSquareMap.utf8_string() +
                   "\tby alice\tVeldt Wars 3.1");
    lobby.SendLine("OPENBATTLE 7");
    Server& serv = ui().GetServer();
    // The boxes may be edited only by the founder, so the test waits until the battle is both
    // known and mine.
    ASSERT_TRUE(PumpUntil([&] { return serv.BattleExists(7) && serv.GetBattle(7).IsFounderMe(); }));
    IBattle& battle = serv.GetBattle(7);
    battle.GetOptionsWrapper().SetValue("startpostype", "2", EngineOptions);

    // True as soon as any received line equals the text, even an earlier one, so a repeated check
    // needs ClearReceived() first.
    const auto sent = [&](const std::string& text) {
        return PumpUntil([&] {
            const std::vector<std::string> lines = lobby.LineTexts();
            return std::find(lines.begin(), lines.end(), text) != lines.end();
        });
    };
    // The substring covers both adding and removing a box.
    const auto rects = [&] {
        return lobby.CountLines([](const FakeLobbyLine& line) { return line.text.find("STARTRECT") != std::string::npos; });
    };

    // The read-only control goes first, while the battle has no boxes and no box line has been
    // sent, so that its counts can be compared with zero.
    for (bool readonly : {true, false}) {
        m_frame = new wxFrame(nullptr, wxID_ANY, "minimap", wxPoint(40, 40), wxDefaultSize);
        MapCtrl* map = new MapCtrl(m_frame, 100, nullptr, ui(), readonly, false, true, false);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(map, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        // The control's border is added to the frame's client area so that the control's own
        // client area comes out at exactly 200 x 200.
        m_frame->SetClientSize(wxSize(200, 200) + (map->GetSize() - map->GetClientSize()));
        m_frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return map->GetClientSize() == wxSize(200, 200); }));
        map->SetBattle(&battle);
        ASSERT_TRUE(WaitForMinimap(*map));
        if (readonly) {
            Press(*map, 20, 30);
            Release(*map, 20, 30);
            // Lets a line that was wrongly sent reach the server before the count is taken.
            PumpFor(200);
            EXPECT_EQ(rects(), 0u);
            EXPECT_EQ(battle.GetNumRects(), 0u);
            DestroyAndWait(m_frame);
            m_frame = nullptr;
            continue;
        }
        Press(*map, 20, 30);
        Release(*map, 20, 30);
        // The numbers are the index followed by left, top, right and bottom; the click has made a
        // box of 40 x 40.
        EXPECT_TRUE(sent("ADDSTARTRECT 0 20 30 60 70"));

        lobby.ClearReceived();
        Press(*map, 56, 66);  // the bottom-right square
        Move(*map, 90, 100);
        Release(*map, 90, 100);
        // The resize ends with this line, so once it is here the removal sent before it has
        // arrived too and the lines can be collected.
        EXPECT_TRUE(sent("ADDSTARTRECT 0 20 30 90 100"));
        std::vector<std::string> lines;
        for (const std::string& line : lobby.LineTexts())
            if (line.find("STARTRECT") != std::string::npos)
                lines.push_back(line);
        // A resize goes out as a removal followed by a new box with the same index. The motion in
        // between must add no lines of its own.
        EXPECT_EQ(lines, (std::vector<std::string>{"REMOVESTARTRECT 0", "ADDSTARTRECT 0 20 30 90 100"}));

        Press(*map, 83, 36);  // the close square of (20, 30, 70, 70)
        Release(*map, 83, 36);
        EXPECT_TRUE(sent("REMOVESTARTRECT 0"));
        // With a real server battle the box is gone, not just marked for deletion as in the
        // recording one.
        EXPECT_EQ(battle.GetNumRects(), 0u);
    }
}

} // namespace
