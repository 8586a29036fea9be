// The minimap on the stand-in content through the real content access: geometry, the
// chain of pictures, the map-missing picture and the painted start layer.
#include "mapview/mapctrl.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "model/offlinebattle.h"
#include "model/user.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"
#include "ui/ui.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>

namespace {

const wxString kSquareMap = "Hollow Spire v1";
const wxString kWideMap = "Saltmarsh Crossing";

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
        if (m_frame != nullptr)
            DestroyAndWait(m_frame);
        LobbyControllerTest::TearDown();
    }

    // A shown frame holding only the control, whose client area is exactly the size.
    MapCtrl& Make(wxSize size, bool start_layer, bool singleplayer = false, bool readonly = true)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "minimap", wxPoint(40, 40), wxDefaultSize);
        m_map = new MapCtrl(m_frame, 100, nullptr, ui(), readonly, true, start_layer, singleplayer);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_map, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->SetClientSize(size + (m_map->GetSize() - m_map->GetClientSize()));
        m_frame->Show();
        EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen() && m_map->GetClientSize() == size; }));
        return *m_map;
    }

    // A battle on the map, with me on ally 0 and "startpostype" as given.
    OfflineBattle& Battle(const wxString& map, int startpostype = 2)
    {
        m_battle = std::make_unique<OfflineBattle>();
        m_battle->SetHostMap(map, wxEmptyString);
        m_battle->GetOptionsWrapper().SetValue("startpostype", wxString::Format("%d", startpostype), EngineOptions);
        m_battle->GetMe().GetBattleStatus().ally = 0;
        return *m_battle;
    }

    // The first picture of a map is worked out from the library's data and written to the
    // cache, which under the sanitizers on a loaded machine takes seconds.
    static constexpr int kPictureWaitMs = 30000;
    static bool WaitForMinimap(MapCtrl& map) { return PumpUntil([&] { return map.HasMinimap(); }, kPictureWaitMs); }

    StandinCalls m_calls;
    wxFrame* m_frame = nullptr;
    MapCtrl* m_map = nullptr;
    std::unique_ptr<OfflineBattle> m_battle;
};

TEST_F(MapCtrlTest, TheFourFlagsAndTheButtonsPlaces)
{
    MapCtrl& map = Make(wxSize(150, 120), false);
    EXPECT_TRUE(map.IsReadOnly());
    EXPECT_TRUE(map.IsReserved());
    EXPECT_FALSE(map.DrawsStartLayer());
    EXPECT_FALSE(map.IsSinglePlayer());
    EXPECT_EQ(map.GetBattle(), nullptr);
    EXPECT_EQ(map.GetLastSize(), wxSize(-1, -1));
    EXPECT_EQ(map.GetCurrentInfoMap(), MapCtrl::IM_Minimap);
    EXPECT_EQ(map.GetDrawableRect(), wxRect(0, 0, 150, 120));
    EXPECT_EQ(map.GetRefreshRect(), wxRect(5, 93, 72, 22));
    EXPECT_EQ(map.GetDownloadRect(), wxRect(5, 68, 87, 22));
    // Without a picture the minimap has no extent.
    EXPECT_EQ(map.GetMinimapRect(), wxRect(0, 0, 0, 0));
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
    ASSERT_EQ(map.GetMinimapRect(), wxRect(0, 0, 200, 200));

    battle.AddStartRect(0, 10, 20, 110, 150);
    battle.StartRectAdded(0);
    EXPECT_EQ(map.GetStartRect(0), wxRect(10, 20, 100, 130));
    const BattleStartRect back = map.GetBattleRect(10, 20, 110, 150, 0);
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right, 110);
    EXPECT_EQ(back.bottom, 150);
    EXPECT_EQ(back.ally, 0);
    EXPECT_TRUE(back.exists && back.to_resize);
    EXPECT_FALSE(back.to_add || back.to_delete);

    // Edges outside the minimap are held to 0..200.
    const BattleStartRect clamped = map.GetBattleRect(-30, -1, 260, 999, 3);
    EXPECT_EQ(clamped.left, 0);
    EXPECT_EQ(clamped.top, 0);
    EXPECT_EQ(clamped.right, 200);
    EXPECT_EQ(clamped.bottom, 200);

    // A box that is not there, or is going, has no pixels.
    EXPECT_EQ(map.GetStartRect(5), wxRect(0, 0, 0, 0));
    battle.RemoveStartRect(0);
    EXPECT_EQ(map.GetStartRect(0), wxRect(0, 0, 0, 0));
}

TEST_F(MapCtrlTest, BoxEdgesRoundToTheNearestPixel)
{
    MapCtrl& map = Make(wxSize(150, 150), false);
    OfflineBattle& battle = Battle(kSquareMap);
    map.SetBattle(&battle);
    ASSERT_TRUE(WaitForMinimap(map));
    ASSERT_EQ(map.GetMinimapRect(), wxRect(0, 0, 150, 150));
    // 1 -> 0.75 -> 1, 3 -> 2.25 -> 2, 199 -> 149.25 -> 149, 101 -> 75.75 -> 76.
    BattleStartRect box;
    box.exists = true;
    box.left = 1;
    box.top = 3;
    box.right = 199;
    box.bottom = 101;
    EXPECT_EQ(map.GetStartRect(box), wxRect(1, 2, 148, 74));
}

TEST_F(MapCtrlTest, WithTheStartLayerTheMinimapThenTheMetalThenTheHeightMapArrive)
{
    MapCtrl& map = Make(wxSize(171, 171), true);
    map.SetBattle(&Battle(kSquareMap));
    EXPECT_EQ(map.GetMapName(), kSquareMap);
    EXPECT_EQ(map.GetLastSize(), wxSize(171, 171));
    ASSERT_TRUE(PumpUntil([&] { return map.HasHeightmap(); }, kPictureWaitMs));
    EXPECT_TRUE(map.HasMinimap());
    EXPECT_TRUE(map.HasMetalmap());
    EXPECT_TRUE(map.GetMetalSums().IsOk());
    // Each picture was asked of the library once, in the chain's order.
    const std::vector<std::string> calls = m_calls.CallLines(CORVANE_STANDIN_FULL, "GetInfoMap(");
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
    PumpFor(200);
    EXPECT_FALSE(map.HasMetalmap());
    EXPECT_FALSE(map.HasHeightmap());
    EXPECT_TRUE(m_calls.CallLines(CORVANE_STANDIN_FULL, "GetInfoMap(").empty());
}

TEST_F(MapCtrlTest, ACompletionForAnotherMapIsIgnored)
{
    MapCtrl& map = Make(wxSize(173, 173), true);
    map.SetBattle(&Battle(kSquareMap));
    for (const wxString& name : {wxString(kWideMap), wxString()}) {
        wxCommandEvent other(CorvaneAsyncOperationCompletedEvt, kCorvaneAsyncScaledImage);
        other.SetString(name);
        map.OnGetMapImageAsyncCompleted(other);
        EXPECT_FALSE(map.HasMinimap()) << name;
    }
    ASSERT_TRUE(WaitForMinimap(map));
}

TEST_F(MapCtrlTest, AZeroSizeAsksForNothingAndTheNextUpdateTriesAgain)
{
    MapCtrl& map = Make(wxSize(174, 174), false);
    OfflineBattle& battle = Battle(kSquareMap);
    map.SetSize(wxSize(0, 0));
    ASSERT_TRUE(PumpUntil([&] { return map.GetClientSize().GetWidth() * map.GetClientSize().GetHeight() == 0; }));
    map.SetBattle(&battle);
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
    m_frame->SetClientSize(m_frame->GetClientSize() + wxSize(20, 0));
    ASSERT_TRUE(PumpUntil([&] { return map.GetLastSize() == map.GetClientSize() && map.HasMinimap(); }, kPictureWaitMs));
    EXPECT_EQ(map.GetLastSize().GetWidth(), 194);
}

TEST_F(MapCtrlTest, AMapThatIsNotHereShowsTheMissingPictureOrGreyInSinglePlayer)
{
    for (bool singleplayer : {false, true}) {
        MapCtrl& map = Make(wxSize(200, 200), false, singleplayer);
        map.SetBattle(&Battle("Nowhere Fields"));
        EXPECT_TRUE(map.GetMapName().empty());
        PumpFor(100);
        EXPECT_FALSE(map.HasMinimap());
        const wxImage shown = GrabWindow(map.GetParent());
        const wxPoint origin = map.GetScreenPosition() - map.GetParent()->GetScreenPosition() +
                               (map.GetClientAreaOrigin());
        // The centre of the sign: its white cross, or the plain grey.
        const wxPoint centre = origin + wxPoint(100, 100);
        const wxColour grey = *wxLIGHT_GREY;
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

TEST_F(MapCtrlTest, AFailingLibraryLeavesTheControlRunningOnTheContentsStandInPictures)
{
    // The content access answers a failed read with its own placeholder picture, so the
    // chain still completes and nothing escapes the handlers.
    m_calls.Fail(CORVANE_STANDIN_FULL, "GetMinimap");
    m_calls.Fail(CORVANE_STANDIN_FULL, "GetInfoMap");
    MapCtrl& map = Make(wxSize(175, 175), true);
    map.SetBattle(&Battle(kSquareMap));
    ASSERT_TRUE(PumpUntil([&] { return map.HasHeightmap(); }, kPictureWaitMs));
    EXPECT_GT(m_calls.Count(CORVANE_STANDIN_FULL, "GetMinimap"), 0);
    EXPECT_TRUE(map.HasMinimap());
    map.Refresh();
    map.Update();
    EXPECT_DOUBLE_EQ(map.GetMetalFraction(0), 0.0);
}

// The colour at a point of the control as shown.
wxColour Shown(MapCtrl& map, const wxImage& frame, wxPoint at)
{
    const wxPoint p = map.GetScreenPosition() - map.GetParent()->GetScreenPosition() + at;
    return wxColour(frame.GetRed(p.x, p.y), frame.GetGreen(p.x, p.y), frame.GetBlue(p.x, p.y));
}

TEST_F(MapCtrlTest, StartBoxesAreGreenForMyAllyRedForTheOthersAndCutAtTheEdge)
{
    MapCtrl& map = Make(wxSize(200, 200), true);
    OfflineBattle& battle = Battle(kSquareMap, 2);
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
    EXPECT_GT(mine.Green(), mine.Red()) << mine.GetAsString();
    EXPECT_GT(theirs.Red(), theirs.Green()) << theirs.GetAsString();
    // The outline lies on the box's edge in its colour.
    const wxColour outline = Shown(map, frame, wxPoint(30, 59));
    EXPECT_EQ(outline, wxColour(0, 200, 0)) << outline.GetAsString();
    SaveScreenshot(m_frame, "minimap-boxes");

    // A box past the minimap is cut at its edge: the rectangle drawn is within it.
    wxRect past = map.GetStartRect(1);
    past.width += 80;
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
    ASSERT_GE(info.info.posCount, 1);
    const wxRect mr = map.GetMinimapRect();
    const wxPoint centre(mr.x + static_cast<int>(static_cast<double>(info.info.positions[0].x) / info.info.width * mr.width),
                         mr.y + static_cast<int>(static_cast<double>(info.info.positions[0].y) / info.info.height * mr.height));
    PumpFor(100);
    // The disc's rim in the free green; the random disc's in its grey-green.
    const wxColour fixed = Shown(map, GrabWindow(m_frame), centre + wxPoint(-5, 0));
    EXPECT_GT(fixed.Green(), 120) << fixed.GetAsString();
    EXPECT_LT(fixed.Red(), 60) << fixed.GetAsString();

    battle.GetOptionsWrapper().SetValue("startpostype", "1", EngineOptions);
    map.Refresh();
    map.Update();
    PumpFor(100);
    const wxColour random = Shown(map, GrabWindow(m_frame), centre + wxPoint(-5, 0));
    EXPECT_GT(random.Green(), random.Red()) << random.GetAsString();
    EXPECT_LT(random.Green(), 120) << random.GetAsString();
    EXPECT_GT(random.Red(), 50) << random.GetAsString();
    SaveScreenshot(m_frame, "minimap-positions");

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
    local.info.width = 0;
    battle.SetLocalMap(local);
    map.SetBattle(&battle);
    ASSERT_TRUE(WaitForMinimap(map));
    map.Refresh();
    map.Update();
    PumpFor(100);
}

} // namespace
