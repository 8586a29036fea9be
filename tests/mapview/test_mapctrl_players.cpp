// The minimap's player placement over the stand-in content: the geometry of markers and
// info boxes, the nearest start position, the markers placed when a map loads, hovering,
// dragging and the info box's buttons in a single-player battle, and the founder's drops
// going to the lobby server through the real road.
#include "mapview/mapctrl.h"

#include "mapview/mapctrlframe.h"

#include "battleroom/singleplayerbattle.h"
#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/conversion.h"
#include "core/platform.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/iconimagelist.h"
#include "ui/lobby/lobbytest.h"
#include "ui/ui.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

const wxString kVeldt = "Veldt Wars 3.1"; // sides Meridian, Ashfall
const wxString kIron = "Iron Tide 1.4";   // sides Meridian, Ashfall, Tidewardens
const wxString kSteppe = "Korrigan Steppe"; // eight start positions, square
const wxString kSpire = "Hollow Spire v1";  // two

// Builds a mouse event by hand and runs it through the control's handlers before returning, so a
// test can check the control's state on the very next line. A motion reports the left button as
// held even for plain hovering, and a release reports it as up.
void Mouse(MapCtrl& map, wxEventType type, wxPoint at)
{
    wxMouseEvent event(type);
    event.SetEventObject(&map);
    event.SetId(map.GetId());
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    map.GetEventHandler()->ProcessEvent(event);
}
void Move(MapCtrl& map, wxPoint at) { Mouse(map, wxEVT_MOTION, at); }
// The motion comes first so that the control already knows which marker and which part lie under
// the pointer when the button goes down.
void Press(MapCtrl& map, wxPoint at)
{
    Move(map, at);
    Mouse(map, wxEVT_LEFT_DOWN, at);
}
void Release(MapCtrl& map, wxPoint at) { Mouse(map, wxEVT_LEFT_UP, at); }
void ClickAt(MapCtrl& map, wxPoint at)
{
    Press(map, at);
    Release(map, at);
}

// Reads one pixel of a grabbed frame at a point given relative to the control. The control's place
// inside its parent comes from the difference of the two screen positions, so the picture must
// start at the parent's own corner.
wxColour Shown(MapCtrl& map, const wxImage& frame, wxPoint at)
{
    const wxPoint p = map.GetScreenPosition() - map.GetParent()->GetScreenPosition() + at;
    return wxColour(frame.GetRed(p.x, p.y), frame.GetGreen(p.x, p.y), frame.GetBlue(p.x, p.y));
}

// --- Pure geometry.

TEST(PlacementGeometry, OffsetToFitMovesARectangleInsideItsContainer)
{
    struct Case
    {
        const char* what;
        wxRect rect;
        wxRect container;
        wxPoint offset;
    };
    const wxRect box(0, 0, 100, 100);
    // Each offset is the smallest shift that brings the rectangle inside. A box at y 95 that is 70
    // high ends at 165, which is 65 past the bottom at 100, hence -65. An edge at 80 + 20 = 100
    // only touches and needs no shift.
    const Case cases[] = {
        {"inside", wxRect(10, 10, 20, 20), box, wxPoint(0, 0)},
        {"touching the right and bottom edges", wxRect(80, 80, 20, 20), box, wxPoint(0, 0)},
        {"past the left", wxRect(-5, 10, 20, 20), box, wxPoint(5, 0)},
        {"past the top", wxRect(10, -7, 20, 20), box, wxPoint(0, 7)},
        {"past the right", wxRect(90, 10, 20, 20), box, wxPoint(-10, 0)},
        {"past the bottom", wxRect(10, 85, 20, 20), box, wxPoint(0, -5)},
        {"past the left and the bottom", wxRect(-3, 95, 75, 70), box, wxPoint(3, -65)},
        {"a container away from the origin", wxRect(0, 0, 20, 20), wxRect(10, 10, 50, 50), wxPoint(10, 10)},
        {"exactly the container", wxRect(5, 5, 75, 70), wxRect(0, 0, 75, 70), wxPoint(-5, -5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapCtrl::GetOffsetToFit(c.rect, c.container), c.offset) << c.what;
    // Each container is one pixel too small in one direction only, 74 against a width of 75 and 69
    // against a height of 70, so width and height must each be checked on their own.
    for (const wxRect& container : {wxRect(0, 0, 74, 100), wxRect(0, 0, 100, 69)}) {
        try {
            MapCtrl::GetOffsetToFit(wxRect(0, 0, 75, 70), container);
            ADD_FAILURE() << "no logic error for " << container.width << "x" << container.height;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Can't fit rect inside target container");
        }
    }
}

TEST(PlacementGeometry, EachPartOfAnInfoBoxIsFoundInItsOrder)
{
    // The box stands away from the origin, so a lookup that forgot to subtract the box's corner
    // would give wrong areas here.
    const wxRect box(100, 50, 75, 70);
    struct Case
    {
        wxPoint at; // relative to the box
        MapCtrl::HoverArea area;
    };
    // Several points sit right on the borders between parts. The user's picture covers 0 to 15 in
    // both directions, so (15, 15) still moves the user and (16, 16) is empty. The bonus arrows
    // change over between rows 59 and 60. (74, 69) is the last pixel inside the box, and (-1, 5)
    // is already outside.
    const Case cases[] = {
        {{60, 5}, MapCtrl::HA_RemoveUser}, {{72, 17}, MapCtrl::HA_RemoveUser}, {{40, 25}, MapCtrl::HA_Side},
        {{62, 36}, MapCtrl::HA_AllyUp},    {{62, 43}, MapCtrl::HA_AllyDown},   {{72, 59}, MapCtrl::HA_BonusUp},
        {{62, 60}, MapCtrl::HA_BonusDown}, {{0, 0}, MapCtrl::HA_MoveUser},     {{15, 15}, MapCtrl::HA_MoveUser},
        {{16, 16}, MapCtrl::HA_None},      {{30, 60}, MapCtrl::HA_None},       {{-1, 5}, MapCtrl::HA_None},
        {{74, 69}, MapCtrl::HA_None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapCtrl::GetUserBoxArea(box, box.x + c.at.x, box.y + c.at.y), c.area) << c.at.x << "," << c.at.y;
    // A compact marker holds only its picture.
    EXPECT_EQ(MapCtrl::GetUserBoxArea(wxRect(10, 10, 20, 20), 12, 12), MapCtrl::HA_MoveUser);
    // (28, 28) is (18, 18) within the marker: still inside its 20 x 20 pixels, but beyond the 16 x
    // 16 picture.
    EXPECT_EQ(MapCtrl::GetUserBoxArea(wxRect(10, 10, 20, 20), 28, 28), MapCtrl::HA_None);
}

TEST(PlacementGeometry, TheArrowsPictureLightsTheRequestedTriangle)
{
    const wxImage none = ArrowsPicture(ArrowsLit::None).ConvertToImage();
    const wxImage up = ArrowsPicture(ArrowsLit::Up).ConvertToImage();
    const wxImage down = ArrowsPicture(ArrowsLit::Down).ConvertToImage();
    ASSERT_EQ(none.GetSize(), wxSize(16, 16));
    const auto rgb = [](const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // The tips' outlines: row 1 of the upper triangle, row 14 of the lower one.
    EXPECT_EQ(rgb(none, 7, 1), *wxBLACK);
    EXPECT_EQ(rgb(none, 7, 14), *wxBLACK);
    EXPECT_EQ(rgb(up, 7, 1), *wxWHITE);
    EXPECT_EQ(rgb(up, 7, 14), *wxBLACK);
    EXPECT_EQ(rgb(down, 7, 1), *wxBLACK);
    EXPECT_EQ(rgb(down, 7, 14), *wxWHITE);
    // Green inside, clear around.
    EXPECT_EQ(rgb(none, 7, 4), wxColour(0x00, 0xFF, 0x66));
    EXPECT_TRUE(none.IsTransparent(0, 0));
    // Row 8 lies in the gap between the two triangles, where the background must show through.
    EXPECT_TRUE(none.IsTransparent(7, 8));
}

// --- On the X server.

class PlacementTest : public LobbyControllerTest
{
protected:
    // The frame goes first because its control holds a pointer to the battle, and the battle goes
    // before the base class takes down what it was built on. The frame pointer is null when a test
    // showed no control or has already destroyed it.
    void TearDown() override
    {
        if (m_frame != nullptr)
            DestroyAndWait(m_frame);
        m_frame = nullptr;
        m_battle.reset();
        LobbyControllerTest::TearDown();
    }

    // The player and as many bots, on the game and the map, as the game page makes them.
    SinglePlayerBattle& Battle(const wxString& map, const wxString& game = kVeldt, int bots = 2)
    {
        // A second call replaces the battle, so references to the earlier one and its users end
        // there.
        m_battle = std::make_unique<SinglePlayerBattle>(ui(), nullptr);
        m_battle->SetLocalMod(corvane().GetMod(game));
        m_battle->SetHostMod(game, wxString());
        m_battle->SetHostMap(map, wxString());
        m_battle->SendHostInfo(0x400);
        // The free team, ally and colour are asked for anew in each round, after the previous bot
        // has joined, so that the bots don't get the same ones.
        for (int i = 1; i <= bots; ++i) {
            UserBattleStatus status;
            status.owner = m_battle->GetMe().GetNick();
            status.ai_library = "Halberd";
            status.team = m_battle->GetFreeTeam();
            status.ally = m_battle->GetFreeAlly();
            status.colour = m_battle->GetFreeColour();
            // The name comes from the team and not from the loop counter. Bot(1) and Bot(2)
            // therefore find their users only because the free teams after the player's are 1 and
            // 2.
            m_battle->OnBotAdded(wxString::Format("Bot%d", status.team), status);
        }
        return *m_battle;
    }

    // A shown editable single-player minimap of that client size over the battle, its
    // picture loaded.
    MapCtrl& Show(IBattle& battle, wxSize size = wxSize(200, 200), bool singleplayer = true)
    {
        // Fills in m_frame, which TearDown destroys later. A test that shows a second control must
        // destroy the first frame itself, or its pointer is overwritten here.
        m_map = ShowMapCtrlFrame(m_frame, size, false, false, true, singleplayer);
        // The battle must be set before the wait below, since the minimap to load is that of the
        // battle's map. EXPECT is used for the wait because ASSERT can't return from a function
        // that gives back a value.
        m_map->SetBattle(&battle);
        EXPECT_TRUE(PumpUntil([&] { return m_map->HasMinimap(); }, 30000));
        return *m_map;
    }

    // Looks the bot up by name on each call, so it must not be used once the bot has been removed.
    // Like Info(), it reads m_battle, which stays null in the online test.
    User& Bot(int n) { return m_battle->GetUser(wxString::Format("Bot%d", n)); }
    const MapInfo& Info() { return m_battle->LoadMap().info; }

    // Hovers the user's marker, then the point of its info box.
    void Hover(MapCtrl& map, User& user, wxPoint in_box = wxPoint(5, 5))
    {
        // Two moves are needed: the first, onto the compact marker, makes the user the hovered
        // one, and only then does the pointer go to a part of the open box. The box's place is
        // asked for separately, since near an edge it is shifted away from the marker.
        const wxRect compact = map.GetUserRect(user, false);
        Move(map, compact.GetPosition() + wxPoint(5, 5));
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_EQ(map.GetHoveredUser(), &user);
        Move(map, map.GetUserRect(user, true).GetPosition() + in_box);
    }

    wxFrame* m_frame = nullptr;
    MapCtrl* m_map = nullptr;
    std::unique_ptr<SinglePlayerBattle> m_battle;
};

TEST_F(PlacementTest, LoadingTheMapGivesEveryUserAFreeStartPosition)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    MapCtrl& map = Show(battle);
    const MapInfo& info = Info();
    // Eight positions for three users leave enough for everyone to get one of their own.
    ASSERT_EQ(info.posCount, 8);
    std::set<std::pair<int, int>> taken;
    for (int i = 0; i < battle.GetNumUsers(); ++i) {
        const UserPosition& pos = battle.GetUser(i).GetBattleStatus().pos;
        bool start = false;
        for (int p = 0; p < info.posCount; ++p)
            start = start || (info.positions[p].x == pos.x && info.positions[p].y == pos.y);
        EXPECT_TRUE(start) << battle.GetUser(i).GetNick() << " at " << pos.x << "," << pos.y;
        taken.insert({pos.x, pos.y});
    }
    // The set drops duplicates, so a size of three proves that no two users share a position.
    EXPECT_EQ(taken.size(), 3u);
    // A marker stands on its position: 10 pixels up and left of it, 20 x 20.
    const wxPoint p = map.GetUserPixelPos(battle.GetMe());
    const UserPosition& mine = battle.GetMe().GetBattleStatus().pos;
    // Map units become pixels by dividing by the map's extent and multiplying by the control's 200
    // pixels, cut down to a whole number. On a map 1000 wide, 333 gives 66.6 and so pixel 66.
    EXPECT_EQ(p, wxPoint(static_cast<int>(static_cast<double>(mine.x) / info.width * 200),
                         static_cast<int>(static_cast<double>(mine.y) / info.height * 200)));
    wxRect compact(p.x - 10, p.y - 10, 20, 20);
    // A marker close to an edge is pushed back inside. With p.x at 4 the left side would be -6, so
    // it moves 6 to the right.
    compact.Offset(MapCtrl::GetOffsetToFit(compact, map.GetDrawableRect()));
    EXPECT_EQ(map.GetUserRect(battle.GetMe(), false), compact);
}

TEST_F(PlacementTest, TheNearestStartPositionIsTheEarliestOfEquallyNearOnes)
{
    SinglePlayerBattle& battle = Battle(kSteppe, kVeldt, 0);
    MapCtrl& map = Show(battle);
    const MapInfo& info = Info();
    const StartPos a = info.positions[0];
    const StartPos b = info.positions[4];
    struct Case
    {
        const char* what;
        int x, y;
        int index;
    };
    // The second point is 30 and 40 units off the fifth position, a distance of exactly 50. The
    // third is equally far from two positions, so the search must replace its best only when a
    // later one is strictly nearer.
    const Case cases[] = {
        {"on the first", a.x, a.y, 0},
        {"near the fifth", b.x + 30, b.y - 40, 4},
        {"halfway between the first and the fifth", (a.x + b.x) / 2, (a.y + b.y) / 2, 0},
    };
    for (const Case& c : cases) {
        const MapCtrl::NearestStart n = map.FindNearestStartPosition(c.x, c.y);
        EXPECT_EQ(n.index, c.index) << c.what;
        const StartPos& s = info.positions[c.index];
        EXPECT_EQ(n.x, s.x) << c.what;
        EXPECT_EQ(n.y, s.y) << c.what;
        const double dx = c.x - s.x;
        const double dy = c.y - s.y;
        // The distance is cut down to a whole number, not rounded.
        EXPECT_EQ(n.distance, static_cast<int>(std::sqrt(dx * dx + dy * dy))) << c.what;
    }
    // Exactly halfway the two distances are equal.
    EXPECT_EQ((a.x + b.x) % 2, 0);
    // An odd sum would lose its half in the division above, and one position would then be
    // slightly nearer than the other, so the tie would not be tested.
    EXPECT_EQ((a.y + b.y) % 2, 0);

    // No map, no start positions.
    SinglePlayerBattle none(ui(), nullptr);
    map.SetBattle(&none);
    EXPECT_EQ(map.FindNearestStartPosition(100, 100).index, -1);
    // The empty battle dies at the end of this test while the control lives on until TearDown, so
    // the control must be pointed back at the battle that outlasts it.
    map.SetBattle(&battle);
}

TEST_F(PlacementTest, ADraggedMarkerIsHeldToTheMapAndSnapsOnlyWithinTenPixels)
{
    SinglePlayerBattle& battle = Battle(kSteppe, kVeldt, 0);
    MapCtrl& map = Show(battle);
    // The minimap fills the whole control, so the conversions below need neither a margin nor a
    // second scale.
    ASSERT_EQ(map.GetMinimapRect(), wxRect(0, 0, 200, 200));
    const MapInfo& info = Info();
    const StartPos top = info.positions[4]; // (5120, 900) on a 20 x 20 map
    const auto pixel = [&](int units, int extent) { return static_cast<int>(static_cast<double>(units) / extent * 200); };
    // The reverse of pixel(), also cut down to a whole number. Going from units to pixels and back
    // can lose a little, which is why a snapped marker is expected on the exact start position and
    // a free one on the converted pixel.
    const auto unit = [&](int px, int extent) { return static_cast<int>(px / 200.0 * extent); };
    const wxPoint top_px(pixel(top.x, info.width), pixel(top.y, info.height));
    struct Case
    {
        const char* what;
        wxPoint to;
        int x, y;
    };
    // The pointer is first held to the map: (-40, 260) becomes (0, 200), which is x 0 and y at the
    // full height. Around the fifth position, offsets of (3, 2) and of nine pixels lie within ten
    // and snap, while eleven does not. That last case expects the position's own x, so its pixel
    // column must convert back without loss.
    const Case cases[] = {
        {"far from every position", wxPoint(100, 60), unit(100, info.width), unit(60, info.height)},
        {"past the left and the bottom", wxPoint(-40, 260), 0, info.height},
        {"past the right and the top", wxPoint(230, -9), info.width, 0},
        {"three and two pixels off the fifth", top_px + wxPoint(3, 2), top.x, top.y},
        {"nine pixels below the fifth", top_px + wxPoint(0, 9), top.x, top.y},
        {"eleven pixels below the fifth", top_px + wxPoint(0, 11), top.x, unit(top_px.y + 11, info.height)},
    };
    User& me = battle.GetMe();
    for (const Case& c : cases) {
        // On the picture of the open box, which near an edge is pushed away from the marker.
        Hover(map, me);
        // Each case starts where the previous one dropped the player, so the box is looked up
        // again every time.
        Press(map, map.GetUserRect(me, true).GetPosition() + wxPoint(5, 5));
        ASSERT_EQ(map.GetDragKind(), MapCtrl::DK_MoveUser) << c.what;
        Move(map, c.to);
        Release(map, c.to);
        EXPECT_EQ(map.GetDragKind(), MapCtrl::DK_None);
        EXPECT_EQ(me.GetBattleStatus().pos.x, c.x) << c.what;
        EXPECT_EQ(me.GetBattleStatus().pos.y, c.y) << c.what;
    }
}

TEST_F(PlacementTest, OnlyTheHoveredMarkerOpensAndItsBoxStaysInsideTheControl)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    MapCtrl& map = Show(battle);
    User& bot = Bot(1);
    Hover(map, bot);
    EXPECT_EQ(map.GetUserRect(bot, true).GetSize(), wxSize(75, 70));
    // Asking for the compact form gives 20 x 20 even for the user whose box is open.
    for (int i = 0; i < battle.GetNumUsers(); ++i)
        EXPECT_EQ(map.GetUserRect(battle.GetUser(i), false).GetSize(), wxSize(20, 20));
    // Gives the control time to repaint, as the grab takes what is on the screen.
    PumpFor(100);
    const wxImage frame = GrabWindow(m_frame);
    // The open box's title strip in the bot's colour, right of its picture.
    const wxRect box = map.GetUserRect(bot, true);
    EXPECT_EQ(Shown(map, frame, box.GetPosition() + wxPoint(30, 8)), bot.GetBattleStatus().colour);
    // The others are compact markers in their colours.
    for (User* other : {&Bot(2), &battle.GetMe()}) {
        const wxRect r = map.GetUserRect(*other, false);
        // The open box may cover part of another marker, and its colour could not be seen there.
        if (box.Intersects(r))
            continue;
        // Column 18 lies right of the 16-pixel picture but still inside the 20-pixel marker, so it
        // shows the user's colour.
        EXPECT_EQ(Shown(map, frame, r.GetPosition() + wxPoint(18, 10)), other->GetBattleStatus().colour)
            << other->GetNick();
    }
    SaveScreenshot(m_frame, "minimap-infobox");

    // Near the right and bottom edges the box is pushed back inside.
    UserPosition& pos = bot.GetBattleStatus().pos;
    // Written straight into the record. Only the computed rectangle is checked from here on, so no
    // repaint is needed.
    pos.x = Info().width;
    pos.y = Info().height;
    const wxRect corner = map.GetUserRect(bot, true);
    EXPECT_TRUE(map.GetDrawableRect().Contains(corner)) << corner.x << "," << corner.y;
    // In a 200 x 200 area a 75 x 70 box in the corner starts at (125, 130), and its last pixel is
    // (199, 199).
    EXPECT_EQ(corner.GetBottomRight(), map.GetDrawableRect().GetBottomRight());
}

TEST_F(PlacementTest, TheInfoBoxButtonsChangeAllyBonusAndSide)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    MapCtrl& map = Show(battle);
    struct Case
    {
        const char* what;
        // A pointer to a member lets one table drive the ally, the bonus and the side through the
        // same loop.
        int UserBattleStatus::*field;
        int before;
        wxPoint at;
        int after;
    };
    const wxPoint ally_up(66, 38), ally_down(66, 47), bonus_up(66, 56), bonus_down(66, 64), side(44, 27);
    // The ally is stored from 0 and named from 1, so ally 16 is stored as 15 and goes up to 0. The
    // bonus moves in steps of 5 between 0 and 100 and wraps at both ends. The game in use has two
    // sides, so side 1 goes back to 0.
    const Case cases[] = {
        {"ally 16 up", &UserBattleStatus::ally, 15, ally_up, 0},
        {"ally 3 up", &UserBattleStatus::ally, 2, ally_up, 3},
        {"ally 1 down", &UserBattleStatus::ally, 0, ally_down, 15},
        {"bonus 95 up", &UserBattleStatus::handicap, 95, bonus_up, 100},
        {"bonus 100 up", &UserBattleStatus::handicap, 100, bonus_up, 0},
        {"bonus 0 down", &UserBattleStatus::handicap, 0, bonus_down, 100},
        {"bonus 5 down", &UserBattleStatus::handicap, 5, bonus_down, 0},
        {"side 0 on", &UserBattleStatus::side, 0, side, 1},
        {"side 1 wraps", &UserBattleStatus::side, 1, side, 0},
    };
    User& bot = Bot(2);
    for (const Case& c : cases) {
        bot.GetBattleStatus().*c.field = c.before;
        Hover(map, bot, c.at);
        Press(map, map.GetUserRect(bot, true).GetPosition() + c.at);
        Release(map, map.GetUserRect(bot, true).GetPosition() + c.at);
        EXPECT_EQ(bot.GetBattleStatus().*c.field, c.after) << c.what;
    }
    // The side follows the game: three sides wrap after the third.
    battle.SetHostMod(kIron, wxString());
    // Index 2 is the last of the three sides, so one click must lead back to 0.
    bot.GetBattleStatus().side = 2;
    Hover(map, bot, side);
    ClickAt(map, map.GetUserRect(bot, true).GetPosition() + side);
    EXPECT_EQ(bot.GetBattleStatus().side, 0);

    // A release over another part than the press does nothing.
    UserBattleStatus& status = bot.GetBattleStatus();
    status.ally = 4;
    status.handicap = 20;
    Hover(map, bot, ally_up);
    // The press lands on the ally arrow and the release on the bonus arrow. Neither value may
    // change: a click counts only when both ends are on the same part.
    Press(map, map.GetUserRect(bot, true).GetPosition() + ally_up);
    Move(map, map.GetUserRect(bot, true).GetPosition() + bonus_up);
    Release(map, map.GetUserRect(bot, true).GetPosition() + bonus_up);
    EXPECT_EQ(status.ally, 4);
    EXPECT_EQ(status.handicap, 20);
}

TEST_F(PlacementTest, TheOwnBoxHasNoRemoveButtonAndABotsRemovesIt)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    MapCtrl& map = Show(battle);
    const wxPoint remove(65, 10);
    User& me = battle.GetMe();
    Hover(map, me, remove);
    // The own box still reports the remove area under the pointer. It is the click that has no
    // effect, so the area alone doesn't tell whether a user can be removed.
    EXPECT_EQ(map.GetHoverArea(), MapCtrl::HA_RemoveUser);
    ClickAt(map, map.GetUserRect(me, true).GetPosition() + remove);
    EXPECT_EQ(battle.GetNumUsers(), 3);
    EXPECT_TRUE(battle.UserExists(me.GetNick()));

    Hover(map, Bot(1), remove);
    ClickAt(map, map.GetUserRect(Bot(1), true).GetPosition() + remove);
    EXPECT_FALSE(battle.UserExists("Bot1"));
    EXPECT_EQ(battle.GetNumBots(), 1u);
    // The removed bot was the hovered user, so the control must let go of its pointer along with
    // it.
    EXPECT_EQ(map.GetHoveredUser(), nullptr);
    // Lets pending events and repaints run, which must cope with the bot being gone.
    PumpFor(50);
}

TEST_F(PlacementTest, FreePositionsShowADiscAndATeamFollowingItselfOneMarker)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    MapCtrl& map = Show(battle);
    const MapInfo& info = Info();
    const auto centre = [&](int p) {
        return wxPoint(static_cast<int>(static_cast<double>(info.positions[p].x) / info.width * 200),
                       static_cast<int>(static_cast<double>(info.positions[p].y) / info.height * 200));
    };
    // The player watches from the first position, the bots share a team and stand apart.
    User& me = battle.GetMe();
    // These changes go directly into the records without telling the control, so the test asks for
    // a repaint itself further down.
    me.GetBattleStatus().spectator = true;
    me.GetBattleStatus().pos = UserPosition{info.positions[0].x, info.positions[0].y};
    // The bot keeps the name Bot2 although its team is now that of the first, so lookups by name
    // still work.
    Bot(2).GetBattleStatus().team = Bot(1).GetBattleStatus().team;
    Bot(1).GetBattleStatus().pos = UserPosition{info.positions[1].x, info.positions[1].y};
    Bot(2).GetBattleStatus().pos = UserPosition{info.positions[2].x, info.positions[2].y};
    Move(map, wxPoint(100, 100));
    map.Refresh();
    PumpFor(100);
    const wxImage frame = GrabWindow(m_frame);
    const wxImage disc = MapCtrlPicture(MapCtrlPictureId::StartFree).ConvertToImage();
    // The expected colour is read from the picture itself, so redrawing the disc doesn't break the
    // test.
    const wxColour disc_centre(disc.GetRed(8, 8), disc.GetGreen(8, 8), disc.GetBlue(8, 8));
    // Positions 0 to 2 are taken by the spectator and the two bots.
    for (int p = 3; p < info.posCount; ++p)
        EXPECT_EQ(Shown(map, frame, centre(p)), disc_centre) << "free position " << p;
    // Where the spectator stands: neither a disc nor a marker.
    EXPECT_NE(Shown(map, frame, centre(0)), disc_centre);
    // A marker starts 10 pixels left of and above its centre, so 8 to the right of the centre is
    // its point (18, 10), where the user's colour would be.
    EXPECT_NE(Shown(map, frame, centre(0) + wxPoint(8, 0)), me.GetBattleStatus().colour);
    // The team's first bot has the marker, the second none.
    const wxColour first = Bot(1).GetBattleStatus().colour;
    const wxColour second = Bot(2).GetBattleStatus().colour;
    // With equal colours the checks on the second bot could not tell its marker from that of the
    // first.
    ASSERT_NE(first, second);
    EXPECT_EQ(Shown(map, frame, map.GetUserRect(Bot(1), false).GetPosition() + wxPoint(18, 10)), first);
    const wxColour at_second = Shown(map, frame, map.GetUserRect(Bot(2), false).GetPosition() + wxPoint(18, 10));
    EXPECT_NE(at_second, second);
    EXPECT_NE(at_second, disc_centre);
    SaveScreenshot(m_frame, "minimap-players");
}

TEST_F(PlacementTest, AUserWhoLeftIsDroppedFromTheHover)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    MapCtrl& map = Show(battle);
    // Taken while the bot still exists, since its rectangle can't be asked for after the kick.
    const wxRect box = map.GetUserRect(Bot(1), true);
    Hover(map, Bot(1));
    ASSERT_EQ(map.GetHoveredUser(), &Bot(1));
    // The record goes with the bot; the control must not reach it again.
    battle.KickPlayer(Bot(1));
    // Clicks where the remove button was, before the control has had another motion to find out
    // that the bot is gone.
    ClickAt(map, box.GetPosition() + wxPoint(65, 10));
    EXPECT_EQ(map.GetHoveredUser(), nullptr);
    map.Refresh();
    // Update() paints at once, so a leftover pointer to the removed user would be used right here.
    map.Update();
    Move(map, box.GetPosition() + wxPoint(5, 5));
    // Only the kicked bot is gone; the click removed nobody else.
    EXPECT_EQ(battle.GetNumUsers(), 2);
}

TEST_F(PlacementTest, AControlSmallerThanAnInfoBoxPaintsAndHovers)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    LogCapture log;
    MapCtrl& map = Show(battle, wxSize(60, 60));
    // The 75 x 70 box can't fit into 60 x 60, so asking for it throws. Hovering and painting below
    // must therefore manage without it.
    EXPECT_THROW(map.GetUserRect(battle.GetMe(), true), std::logic_error);
    // The count starts here, so lines from showing the control don't matter.
    log.Clear();
    for (int i = 0; i < 3; ++i) {
        Move(map, map.GetUserRect(battle.GetMe(), false).GetPosition() + wxPoint(5, 5));
        map.Refresh();
        map.Update();
        PumpFor(30);
    }
    EXPECT_EQ(map.GetHoveredUser(), &battle.GetMe());
    int warnings = 0;
    for (const LogLine& line : log.Lines())
        warnings += line.text.Contains("smaller than a player's marker") ? 1 : 0;
    // Three rounds of hovering and painting give a single warning, so it must not be repeated with
    // each repaint.
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(log.HasContaining("logic error"));
}

TEST_F(PlacementTest, AMapWithoutWidthDrawsNoMarkersAndKeepsPositions)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    MapCtrl& map = Show(battle);
    const UserPosition was = battle.GetMe().GetBattleStatus().pos;
    // Kept from before the change, as there is no valid marker place to ask for on a map without
    // width.
    const wxRect marker = map.GetUserRect(battle.GetMe(), false);
    CorvaneMap flat = battle.LoadMap();
    flat.hash = "1";
    // Turning a position into a pixel divides by the width, so zero leaves no place to draw a
    // marker or to drop one.
    flat.info.width = 0;
    battle.SetLocalMap(flat);
    // Makes sure the battle really hands out the changed map; otherwise the checks below would be
    // about the normal one.
    ASSERT_EQ(battle.LoadMap().info.width, 0);
    Press(map, marker.GetPosition() + wxPoint(6, 6));
    Move(map, wxPoint(150, 150));
    Release(map, wxPoint(150, 150));
    EXPECT_EQ(battle.GetMe().GetBattleStatus().pos.x, was.x);
    EXPECT_EQ(battle.GetMe().GetBattleStatus().pos.y, was.y);
    EXPECT_EQ(map.GetHoveredUser(), nullptr);
    map.Refresh();
    PumpFor(100);
    const wxImage frame = GrabWindow(m_frame);
    EXPECT_NE(Shown(map, frame, marker.GetPosition() + wxPoint(18, 10)), battle.GetMe().GetBattleStatus().colour);
}

// A game without sides: a content folder of its own with one more game.
void AddGameWithoutSides(const wxString& folder)
{
    // Runs as a callback with the content folder. The game declares no sides, which is what its
    // test depends on.
    const wxString game = folder + "/games/bare_field_v1.sdd";
    ASSERT_TRUE(wxFileName::Mkdir(game, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The file is closed when this function returns, so its text is complete before the folder is
    // read.
    wxFFile info(game + "/modinfo.txt", "w");
    ASSERT_TRUE(info.Write(wxString("[game]\nname = Bare Field 1.0\nshortname = BF\nversion = 1.0\n"
                                    "game = Bare Field\nshortgame = BF\ndescription = A game without factions.\n"
                                    "depends = tarnel_base.sdd\n")));
}

TEST_F(PlacementTest, AGameWithoutSidesGivesSideZeroAndTheDigitOnePicture)
{
    // Must come before Battle(), which looks the game up in this content.
    ServedContent content(AddGameWithoutSides);
    const wxString game = "Bare Field 1.0";
    ASSERT_TRUE(corvane().ModExists(game));
    ASSERT_TRUE(corvane().GetSideNames(game).empty());
    SinglePlayerBattle& battle = Battle(kSteppe, game);
    MapCtrl& map = Show(battle);
    User& bot = Bot(1);
    // Side 1 doesn't exist in a game without sides. The click has no number of sides to wrap at,
    // and a plain remainder would divide by zero, so the result must simply be 0.
    bot.GetBattleStatus().side = 1;
    const wxPoint side(44, 27);
    Hover(map, bot, side);
    ClickAt(map, map.GetUserRect(bot, true).GetPosition() + side);
    EXPECT_EQ(bot.GetBattleStatus().side, 0);

    // Stays inside the box to keep it open, but moves the pointer off the side picture before the
    // grab.
    Move(map, map.GetUserRect(bot, true).GetPosition() + wxPoint(5, 5));
    map.Refresh();
    PumpFor(100);
    const wxImage frame = GrabWindow(m_frame);
    const wxImage one = icons().GetBitmap(icons().IconSideFallback0).ConvertToImage();
    const wxImage two = icons().GetBitmap(icons().IconSideFallback1).ConvertToImage();
    // The side picture's corner within the box. The point (44, 27) clicked above is its pixel (7,
    // 7).
    const wxPoint at = map.GetUserRect(bot, true).GetPosition() + wxPoint(37, 20);
    // Where the two pictures differ, the box shows the first.
    int compared = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const wxColour a(one.GetRed(x, y), one.GetGreen(x, y), one.GetBlue(x, y));
            const wxColour b(two.GetRed(x, y), two.GetGreen(x, y), two.GetBlue(x, y));
            // Edge pixels blend with what lies below.
            const bool solid = (!one.HasAlpha() || one.GetAlpha(x, y) == 255) && !one.IsTransparent(x, y);
            if (a == b || !solid)
                continue;
            EXPECT_EQ(Shown(map, frame, at + wxPoint(x, y)), a) << x << "," << y;
            ++compared;
        }
    // Guards against an empty comparison: two identical pictures would otherwise pass without a
    // single pixel checked.
    EXPECT_GT(compared, 0);
}

// --- Online.

TEST_F(PlacementTest, TheFoundersDropGoesToTheServerAndTheBoxesChangesDoNot)
{
    FakeLobbyServer lobby{AnyEngineGreeting()};
    LogInAsAlice(lobby);
    IBattle& battle = OpenBattleOfAlice(lobby, 7, kSpire);
    ASSERT_TRUE(battle.IsFounderMe());
    battle.GetOptionsWrapper().SetValue("startpostype", "3", EngineOptions);
    User& me = battle.GetMe();
    const int team = me.GetBattleStatus().team;

    MapCtrl& map = Show(battle, wxSize(200, 200), false);
    // Drops the lines from logging in and opening the battle, so that what is found later was
    // caused by the drag.
    lobby.ClearReceived();
    const wxRect marker = map.GetUserRect(me, false);
    // Only the compact marker online.
    Move(map, marker.GetPosition() + wxPoint(5, 5));
    ASSERT_EQ(map.GetHoveredUser(), &me);
    // Asking for the open form also gives the compact size here, because this control is not a
    // single-player one.
    EXPECT_EQ(map.GetUserRect(me, true).GetSize(), wxSize(20, 20));
    Press(map, marker.GetPosition() + wxPoint(5, 5));
    Move(map, wxPoint(120, 60));
    Release(map, wxPoint(120, 60));
    const UserPosition pos = me.GetBattleStatus().pos;
    // Built from the position the drop left in the record, so it checks that the server gets the
    // same map units. Both coordinates travel in one line, separated by a tab.
    const std::string expected = wxString::Format("SETSCRIPTTAGS game/Team%d/StartPosX=%d\tgame/Team%d/StartPosY=%d",
                                                  team, pos.x, team, pos.y)
                                     .utf8_string();
    // The line crosses a real connection, so the test waits for it. The whole text must match, not
    // just a part.
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<std::string> lines = lobby.LineTexts();
        return std::find(lines.begin(), lines.end(), expected) != lines.end();
    })) << expected;
    // The next Show() overwrites m_frame, so the first frame has to go now. Setting it to null
    // keeps TearDown from destroying it twice if that call fails.
    DestroyAndWait(m_frame);
    m_frame = nullptr;

    // The info box of a single-player control over the same battle changes the record only.
    MapCtrl& boxes = Show(battle);
    lobby.ClearReceived();
    UserBattleStatus& status = me.GetBattleStatus();
    const int ally = status.ally;
    const int bonus = status.handicap;
    const int side = status.side;
    // One click each on ally up, bonus up and the side picture.
    for (const wxPoint at : {wxPoint(66, 38), wxPoint(66, 56), wxPoint(44, 27)}) {
        Hover(boxes, me, at);
        ClickAt(boxes, boxes.GetUserRect(me, true).GetPosition() + at);
    }
    EXPECT_EQ(status.ally, (ally + 1) % 16);
    // Written to hold for whatever value the battle started with: 100 wraps to 0, anything lower
    // rises by 5.
    EXPECT_EQ(status.handicap, bonus == 100 ? 0 : bonus + 5);
    EXPECT_NE(status.side, side);
    // Nothing can be waited for when no line is expected, so time is given for a stray one to
    // arrive.
    PumpFor(300);
    // Keep-alive lines may come at any moment and are the only ones allowed. The rfind from
    // position 0 tests whether the line starts with PING.
    for (const std::string& line : lobby.LineTexts())
        EXPECT_TRUE(line.rfind("PING", 0) == 0) << line;
}

} // namespace

TEST_F(PlacementTest, TheInfoBoxTextsFitInsideItBeforeTheArrows)
{
    SinglePlayerBattle& battle = Battle(kSteppe);
    MapCtrl& map = Show(battle);
    User& bot = Bot(1);
    // These two fonts must stay the same as those the control draws the box with, or the measured
    // widths say nothing about the real texts.
    const wxFont rows(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
    const wxFont bonus(6, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
    struct Case
    {
        int ally;
        int handicap;
    };
    // The shortest and the longest texts: "ally:   1" with "bonus: 0%", and "ally:   16" with
    // "bonus: 100%".
    for (const Case c : {Case{0, 0}, Case{15, 100}}) {
        UserBattleStatus& status = bot.GetBattleStatus();
        status.ally = c.ally;
        status.handicap = c.handicap;
        Hover(map, bot);
        const wxRect box = map.GetUserRect(bot, true);
        // The leftmost column of the box's arrows, as the pointer finds them.
        const auto arrows_left = [&](int y) {
            // Walks along one row until the hit test reports a part. This finds the arrows only in
            // rows below the user's picture, which would otherwise be met first. Without a hit the
            // result is the column just past the box.
            for (int x = box.x; x <= box.GetRight(); ++x)
                if (map.GetUserBoxArea(box, x, box.y + y) != MapCtrl::HA_None)
                    return x;
            return box.GetRight() + 1;
        };
        struct Text
        {
            wxString text;
            const wxFont* font;
            int top;
            int arrows_row; // a row of the arrows beside it, -1 for none
        };
        const Text texts[] = {
            {"side:", &rows, 19, -1},
            {wxString::Format("ally:   %d", c.ally + 1), &rows, 35, 38},
            {wxString::Format("bonus: %d%%", c.handicap), &bonus, 54, 56},
        };
        for (const Text& t : texts) {
            int w = 0;
            int h = 0;
            map.GetTextExtent(t.text, &w, &h, nullptr, nullptr, t.font);
            // Drawn 3 pixels in, with an outline of 2 to the right and below.
            const wxRect drawn(box.x + 3, box.y + t.top, w + 2, h + 2);
            EXPECT_TRUE(box.Contains(drawn)) << t.text << " " << drawn.GetRight() << "," << drawn.GetBottom();
            if (t.arrows_row != -1) {
                // GetRight() is the last column covered, so strictly less means that the text and
                // the arrows share no column.
                EXPECT_LT(drawn.GetRight(), arrows_left(t.arrows_row)) << t.text;
            }
        }
        // The side picture starts after its text.
        int side = 0;
        map.GetTextExtent("side:", &side, nullptr, nullptr, nullptr, &rows);
        // Probes the first column after the indent of 3, the text and its outline of 2. With a
        // text 30 wide that is column 35, which must not belong to the side picture yet.
        EXPECT_EQ(map.GetUserBoxArea(box, box.x + 3 + side + 2, box.y + 27), MapCtrl::HA_None);
        PumpFor(100);
        SaveScreenshot(m_frame, wxString::Format("minimap-infobox-ally%d-bonus%d", c.ally + 1, c.handicap));
    }
}
