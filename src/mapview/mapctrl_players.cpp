// The minimap's player placement, while the start positions are chosen before the game:
// a marker per team at its start position, dragged across the map and snapped onto the
// map's start positions, and in single-player mode the info box of the hovered marker
// with its side, ally and bonus arrows and the bot's remove button.
#include "mapview/mapctrl.h"

#include "core/checks.h"
#include "model/user.h"
#include "ui/iconimagelist.h"
#include "ui/uiutils.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

// Places and edits the players on the map, with the mouse methods and the drawing sharing
// FittedUserRect so that hit tests match what is seen. UserHover finds the marker and the area
// under the mouse, keeping them in m_user and m_rect_area. UserPress remembers that area and may
// start a drag, which UserHover passes to UserDrag; UserRelease acts only if the area is still the
// same. Since m_user is a plain pointer into the battle's member list, it is checked through
// HoveredMember before use.
const wxSize kCompactMarker(20, 20);
// The least size of an info box. The places in kBoxAreas are measured in it, and a wider box
// shifts its right-hand parts by the difference.
const wxSize kInfoBox(75, 70);
const wxColour kDarkGrey(50, 50, 50);

struct AreaPlace
{
    MapCtrl::HoverArea area;
    wxRect place;
    bool right; // moves with the box's right edge
};

// The parts of an info box of the least size, relative to its corner, in the order they
// are tested.
const AreaPlace kBoxAreas[] = {
    {MapCtrl::HA_RemoveUser, wxRect(59, 4, 14, 14), true}, {MapCtrl::HA_Side, wxRect(37, 20, 16, 16), false},
    {MapCtrl::HA_AllyUp, wxRect(61, 35, 12, 8), true},     {MapCtrl::HA_AllyDown, wxRect(61, 43, 12, 8), true},
    {MapCtrl::HA_BonusUp, wxRect(61, 52, 12, 8), true},    {MapCtrl::HA_BonusDown, wxRect(61, 60, 12, 8), true},
    {MapCtrl::HA_MoveUser, wxRect(0, 0, 16, 16), false},
};

// Where the texts start, and what the outline adds to them.
const int kTextLeft = 3;
const int kOutline = 2;
const int kBonusTop = 54;
// Has to agree with the x of the arrow areas in kBoxAreas, or clicks would miss the drawn arrows.
const int kArrowsLeft = 61;

// These fonts are used both to measure the box in InfoBoxSize and to draw it in DrawUser; a
// different font in one place would let the texts run into the arrows.
wxFont RowFont() { return wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT); }
wxFont BonusFont() { return wxFont(6, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT); }

// The arrows: an up triangle on rows 1..6 and a down one on rows 9..14, both two pixels
// wide at the tip and twelve at the base.
bool InUpArrow(int x, int y)
{
    // Each row adds one pixel on either side: row 1 covers x 7 to 8, row 6 covers x 2 to 13.
    return y >= 1 && y <= 6 && x >= 7 - (y - 1) && x <= 8 + (y - 1);
}

bool InDownArrow(int x, int y)
{
    return y >= 9 && y <= 14 && x >= 7 - (14 - y) && x <= 8 + (14 - y);
}

} // namespace

// Paints both triangles on a key colour that is masked out at the end. The picture's upper eight
// rows hold the up arrow and the lower eight the down arrow, matching the two 8-pixel-high areas
// in kBoxAreas.
wxBitmap ArrowsPicture(ArrowsLit lit)
{
    const wxColour light(0x69, 0xFF, 0xA5);
    const wxColour green(0x00, 0xFF, 0x66);
    const wxColour dark(0x00, 0x94, 0x3B);
    // The key colour must differ from every colour painted below, or parts of the arrows would
    // become transparent.
    const wxColour clear(255, 0, 255);
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), clear.Red(), clear.Green(), clear.Blue());
    const auto paint = [&](bool (*inside)(int, int), bool lit_one, int first_row) {
        const wxColour outline = lit_one ? *wxWHITE : *wxBLACK;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (!inside(x, y))
                    continue;
                // A pixel is on the edge if one of its four neighbours lies outside the triangle.
                // The tests are plain arithmetic, so coordinates beyond the image do no harm.
                const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                // Counted from the triangle's first row, two rows each are light, green and dark:
                // for the down arrow, image rows 9 and 10 are light, 11 and 12 green, 13 and 14
                // dark.
                const int row = y - first_row;
                const wxColour& fill = edge ? outline : row < 2 ? light : row < 4 ? green : dark;
                image.SetRGB(x, y, fill.Red(), fill.Green(), fill.Blue());
            }
    };
    paint(InUpArrow, lit == ArrowsLit::Up, 1);
    paint(InDownArrow, lit == ArrowsLit::Down, 9);
    image.SetMaskColour(clear.Red(), clear.Green(), clear.Blue());
    return wxBitmap(image);
}

// Unlike PrepareStartPositions it loads no pictures, which suits the mouse handling.
bool MapCtrl::MapHasExtent()
{
    RefreshMap();
    return m_map.info.width > 0 && m_map.info.height > 0;
}

// Scales map units to pixels and adds the minimap's corner: position 4096 on a map 8192 wide, with
// the minimap at x 10 and 400 wide, gives 10 + 200 = 210.
wxPoint MapCtrl::GetUserPixelPos(User& user)
{
    RefreshMap();
    const wxRect mr = GetMinimapRect();
    const MapInfo& info = m_map.info;
    // Without the map's extent a position has no place; the minimap's corner stands in.
    if (info.width <= 0 || info.height <= 0)
        return mr.GetTopLeft();
    const UserPosition& pos = user.GetBattleStatus().pos;
    const double fx = static_cast<double>(pos.x) / info.width;
    const double fy = static_cast<double>(pos.y) / info.height;
    return wxPoint(mr.x + static_cast<int>(fx * mr.width), mr.y + static_cast<int>(fy * mr.height));
}

// The 10 pixels centre the 20-pixel compact marker on the position. The info box starts at the
// same corner and grows right and down from it; outside single-player mode, selected changes
// nothing.
wxRect MapCtrl::UnshiftedUserRect(User& user, bool selected)
{
    ASSERT_LOGIC(m_battle != nullptr, "getting a user's marker not in a battle");
    const wxPoint p = GetUserPixelPos(user);
    return wxRect(wxPoint(p.x - 10, p.y - 10), selected && m_singleplayer ? InfoBoxSize() : kCompactMarker);
}

// Requires a drawable area that can hold the rectangle, as GetOffsetToFit asserts. FittedUserRect
// is the variant that copes with a smaller one.
wxRect MapCtrl::GetUserRect(User& user, bool selected)
{
    wxRect r = UnshiftedUserRect(user, selected);
    r.Offset(GetOffsetToFit(r, GetDrawableRect()));
    return r;
}

wxRect MapCtrl::FittedUserRect(User& user, bool selected)
{
    wxRect r = UnshiftedUserRect(user, selected);
    const wxRect container = GetDrawableRect();
    if (container.width < r.width || container.height < r.height) {
        // This runs for every marker on each paint and mouse move, so the flag limits the warning
        // to one.
        if (!m_fit_logged)
            wxLogWarning("The minimap is smaller than a player's marker (%dx%d); markers are drawn where they stand.",
                         r.width, r.height);
        m_fit_logged = true;
        return r;
    }
    r.Offset(GetOffsetToFit(r, container));
    return r;
}

// Returns the smallest move that brings rect inside container. A rect from x 390 to 409 in a
// container from 0 to 399 gets -10. Because the rect fits, at most one side per axis sticks out
// and correcting it can't push out the other.
wxPoint MapCtrl::GetOffsetToFit(const wxRect& rect, const wxRect& container)
{
    ASSERT_LOGIC(container.width >= rect.width && container.height >= rect.height,
                 "Can't fit rect inside target container");
    wxPoint offset(0, 0);
    if (rect.x < container.x)
        offset.x = container.x - rect.x;
    else if (container.GetRight() < rect.GetRight())
        offset.x = container.GetRight() - rect.GetRight();
    if (rect.y < container.y)
        offset.y = container.y - rect.y;
    else if (container.GetBottom() < rect.GetBottom())
        offset.y = container.GetBottom() - rect.GetBottom();
    return offset;
}

MapCtrl::HoverArea MapCtrl::GetUserBoxArea(const wxRect& rect, int x, int y)
{
    // The areas are stored relative to the box's corner, so the mouse position is converted to
    // match.
    const wxPoint p(x - rect.x, y - rect.y);
    // A compact marker holds only the picture, which is tested last.
    const int shift = std::max(0, rect.width - kInfoBox.x);
    // The first match wins. In a compact marker only the 16 by 16 move area can be hit, as the
    // others start beyond its 20 pixels; its outer rim gives HA_None. In a box 85 wide the remove
    // button is tested at 59 + 10 = 69.
    for (const AreaPlace& a : kBoxAreas) {
        wxRect place = a.place;
        if (a.right)
            place.x += shift;
        if (place.Contains(p))
            return a.area;
    }
    return HA_None;
}

wxSize MapCtrl::InfoBoxSize() const
{
    // The widest values, so that the box keeps its size while they change.
    const wxFont row = RowFont();
    const wxFont bonus = BonusFont();
    int ally = 0;
    // Allies run from 0 to 15 and are shown one higher, so 16 is the widest text.
    GetTextExtent(wxString::Format(_("ally:   %d"), 16), &ally, nullptr, nullptr, nullptr, &row);
    int most = 0;
    int most_high = 0;
    GetTextExtent(wxString::Format(_("bonus: %d%%"), 100), &most, &most_high, nullptr, nullptr, &bonus);
    // The texts end 3 pixels before the arrows, which take the last 14; the bonus row
    // 2 above the bottom edge.
    const int arrows = kInfoBox.x - kArrowsLeft;
    // A widest text of 60 pixels gives 3 + 60 + 2 + 3 + 14 = 82; one of 50 gives 72, and the
    // minimum of 75 applies.
    const int width = kTextLeft + std::max(ally, most) + kOutline + 3 + arrows;
    const int height = kBonusTop + most_high + kOutline + 2;
    return wxSize(std::max(kInfoBox.x, width), std::max(kInfoBox.y, height));
}

// Works in map units, not pixels. An index of -1 tells the caller that the map has no start
// positions.
MapCtrl::NearestStart MapCtrl::FindNearestStartPosition(int x, int y)
{
    RefreshMap();
    NearestStart best;
    const MapInfo& info = m_map.info;
    const int count = std::clamp(info.posCount, 0, 16);
    for (int i = 0; i < count; ++i) {
        const double dx = x - info.positions[i].x;
        const double dy = y - info.positions[i].y;
        // The fraction is dropped, so distances of 5.2 and 5.9 count as equal, and on equality the
        // lower index stays.
        const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        if (best.index == -1 || d < best.distance) {
            best.index = i;
            best.x = info.positions[i].x;
            best.y = info.positions[i].y;
            best.distance = d;
        }
    }
    return best;
}

void MapCtrl::RelocateUsers()
{
    if (m_battle == nullptr)
        return;
    // Removing a user changes the member list: the users are taken first.
    std::vector<User*> users;
    for (int i = 0; i < m_battle->GetNumUsers(); ++i)
        users.push_back(&m_battle->GetUser(i));
    for (User* user : users) {
        // Caught inside the loop, so a failure with one user doesn't keep the others from being
        // placed.
        try {
            UserBattleStatus& status = user->GetBattleStatus();
            status.pos = m_battle->GetFreePosition();
            // An x of -1 means no free position was left, and the user is removed from the battle.
            if (status.pos.x == -1)
                m_battle->KickPlayer(*user);
        } catch (const std::exception& e) {
            wxLogWarning("Placing %s on the map failed: %s", user->GetNick(), e.what());
        }
    }
}

// Compares addresses only and never reads through m_user, so a pointer to a user who has left is
// dropped without being touched. Call it again after anything that may change the members.
User* MapCtrl::HoveredMember()
{
    if (m_user == nullptr || m_battle == nullptr)
        return m_user = nullptr;
    for (int i = 0; i < m_battle->GetNumUsers(); ++i)
        if (&m_battle->GetUser(i) == m_user)
            return m_user;
    return m_user = nullptr;
}

void MapCtrl::UserHover(const wxPoint& pos)
{
    if (!m_battle->MapExists() || !MapHasExtent())
        return;
    // A drag bypasses the hit tests, so m_rect_area keeps the value it had at the press, which
    // UserRelease compares.
    if (m_maction == DK_MoveUser) {
        UserDrag(pos);
        return;
    }
    if (User* user = HoveredMember()) {
        // The hovered user is tested against the open box, not the compact marker, so the mouse
        // can reach the arrows without closing it.
        const wxRect r = FittedUserRect(*user, true);
        if (r.Contains(pos)) {
            const int area = GetUserBoxArea(r, pos.x, pos.y);
            // Repainting only on a change of area avoids a redraw for every mouse move.
            if (area != m_rect_area) {
                m_rect_area = area;
                RefreshRect(r, false);
            }
        } else {
            m_user = nullptr;
            RefreshRect(r);
        }
    }
    // While a box stays open it has precedence over markers beneath it. If it was just left, the
    // search below can pick up another marker in the same call.
    if (m_user != nullptr)
        return;
    for (int i = 0; i < m_battle->GetNumUsers(); ++i) {
        User& user = m_battle->GetUser(i);
        const wxRect r = FittedUserRect(user, false);
        if (!r.Contains(pos))
            continue;
        m_rect_area = GetUserBoxArea(r, pos.x, pos.y);
        m_user = &user;
        // The refreshed area is that of the open box, since the next paint draws it larger than
        // the marker that was hit.
        RefreshRect(FittedUserRect(user, true), false);
        return;
    }
}

// Turns the mouse position into map units and stores it in the user's status. Nothing is sent
// while dragging; UserRelease does that. The caller has already checked that the map has an
// extent.
void MapCtrl::UserDrag(const wxPoint& pos)
{
    User* user = HoveredMember();
    // The dragged user has left the battle, so the drag ends with them.
    if (user == nullptr) {
        m_maction = DK_None;
        return;
    }
    const wxRect mr = GetMinimapRect();
    const MapInfo& info = m_map.info;
    if (mr.width <= 0 || mr.height <= 0)
        return;
    // Taken before the position changes, so the refresh at the end covers both the old and the new
    // place.
    const wxRect old = FittedUserRect(*user, false);
    const double fx = static_cast<double>(pos.x - mr.x) / mr.width;
    const double fy = static_cast<double>(pos.y - mr.y) / mr.height;
    // A mouse outside the minimap stays at the map's border. Inside, x 210 with the minimap at 10
    // and 400 wide is half way, or 4096 on a map 8192 wide.
    int x = std::clamp(static_cast<int>(fx * info.width), 0, info.width);
    int y = std::clamp(static_cast<int>(fy * info.height), 0, info.height);
    const NearestStart nearest = FindNearestStartPosition(x, y);
    // The snapping radius is 10 pixels converted to map units: 10 / 400 * 8192 = 204.8 in the same
    // example.
    if (nearest.index != -1 && nearest.distance < 10.0 / mr.width * info.width) {
        // The exact coordinates are copied because DrawUserPositions treats a start position as
        // held only if both values are equal.
        x = nearest.x;
        y = nearest.y;
    }
    UserPosition& stored = user->GetBattleStatus().pos;
    stored.x = x;
    stored.y = y;
    RefreshRect(old.Union(FittedUserRect(*user, false)), false);
}

void MapCtrl::UserPress()
{
    User* user = HoveredMember();
    if (user == nullptr)
        return;
    m_mdown_area = m_rect_area;
    // Only a press on the move area starts a drag; on the other areas the action waits for the
    // release.
    m_maction = m_rect_area == HA_MoveUser ? DK_MoveUser : DK_None;
    RefreshRect(FittedUserRect(*user, true));
}

void MapCtrl::UserRelease()
{
    User* user = HoveredMember();
    // The press state is copied and then cleared before any return, so neither a cancelled click
    // nor a vanished user leaves a drag running.
    const int pressed = m_mdown_area;
    const bool dragging = m_maction == DK_MoveUser;
    m_mdown_area = HA_None;
    m_maction = DK_None;
    // Releasing over a different area than the one pressed cancels the click.
    if (user == nullptr || m_rect_area != pressed)
        return;
    UserBattleStatus& status = user->GetBattleStatus();
    switch (pressed) {
    case HA_MoveUser:
        if (dragging)
            m_battle->SendUserPosition(*user);
        return;
    // Ally and bonus wrap around at both ends: ally 15 goes up to 0 and 0 goes down to 15, while a
    // bonus of 100 goes up to 0 and one below 5 goes down to 100.
    case HA_AllyUp: status.ally = (status.ally + 1) % 16; break;
    case HA_AllyDown: status.ally = status.ally - 1 < 0 ? 15 : status.ally - 1; break;
    case HA_BonusUp: status.handicap = status.handicap == 100 ? 0 : status.handicap + 5; break;
    case HA_BonusDown: status.handicap = status.handicap - 5 < 0 ? 100 : status.handicap - 5; break;
    case HA_Side:
        try {
            const wxArrayString sides = corvane().GetSideNames(m_battle->GetHostModName());
            // With no sides the index becomes 0, which also avoids a modulo by zero. If the lookup
            // throws, the side stays as it was.
            status.side = sides.empty() ? 0 : (status.side + 1) % static_cast<int>(sides.size());
        } catch (const std::exception& e) {
            wxLogDebug("changing %s's side: %s", user->GetNick(), e.what());
        }
        break;
    case HA_RemoveUser: {
        if (user == &m_battle->GetMe())
            return;
        // The rectangle is computed and m_user cleared before the kick, because the user may not
        // be used once removed.
        const wxRect r = FittedUserRect(*user, true);
        m_user = nullptr;
        m_battle->KickPlayer(*user);
        RefreshRect(r);
        return;
    }
    default: return;
    }
    RefreshRect(FittedUserRect(*user, true), false);
}

// Always yields a picture to draw: a failed lookup, an index out of range or an invalid image
// leads to the fallback icons, the first for side 0 and the second for the others.
wxBitmap MapCtrl::SidePicture(const UserBattleStatus& status)
{
    try {
        const wxString game = m_battle->GetHostModName();
        const wxArrayString sides = corvane().GetSideNames(game);
        ASSERT_EXCEPTION(!sides.empty(), "Mod has no sides.");
        ASSERT_EXCEPTION(status.side >= 0 && status.side < static_cast<int>(sides.size()), "Side index out of bounds");
        wxImage picture = corvane().GetSidePicture(game, sides[static_cast<size_t>(status.side)]);
        if (picture.IsOk()) {
            // The box reserves 16 by 16 pixels, so pictures of other sizes are scaled to that.
            if (picture.GetSize() != wxSize(16, 16))
                picture.Rescale(16, 16, wxIMAGE_QUALITY_HIGH);
            return wxBitmap(picture);
        }
    } catch (const std::exception&) {
        // The digit pictures stand in below.
    }
    IconImageList& list = icons();
    return list.GetBitmap(status.side == 0 ? list.IconSideFallback0 : list.IconSideFallback1);
}

void MapCtrl::DrawUserPositions(wxDC& dc)
{
    wxLogVerbose("DrawUserPositions (  )");
    // PrepareStartPositions comes last in the test and also loads the marker pictures, which are
    // dereferenced below and in DrawUser.
    if (m_battle == nullptr || !m_battle->MapExists() || !PrepareStartPositions())
        return;
    const MapInfo& info = m_map.info;
    const wxRect mr = GetMinimapRect();
    const int count = std::clamp(info.posCount, 0, 16);
    for (int i = 0; i < count; ++i) {
        const StartPos& start = info.positions[i];
        // A start position gets the free marker only if no user stands exactly on it.
        bool held = false;
        for (int u = 0; u < m_battle->GetNumUsers() && !held; ++u) {
            const UserPosition& pos = m_battle->GetUser(u).GetBattleStatus().pos;
            held = pos.x == start.x && pos.y == start.y;
        }
        if (!held)
            dc.DrawBitmap(*m_start_free_img, mr.GetPosition() + StartPositionOffset(start), true);
    }
    User* hovered = HoveredMember();
    int last = -1;
    for (int u = 0; u < m_battle->GetNumUsers(); ++u) {
        User& user = m_battle->GetUser(u);
        const UserBattleStatus& status = user.GetBattleStatus();
        // Spectators have no marker. A user with the same team as the one drawn just before is
        // skipped, so neighbours in the list who share a team show one marker.
        if (status.spectator || status.team == last)
            continue;
        last = status.team;
        // During a drag the user is drawn as a compact marker, so the box doesn't cover the map
        // under the mouse.
        DrawUser(dc, user, &user == hovered && m_singleplayer && m_maction != DK_MoveUser);
    }
}

void MapCtrl::DrawUser(wxDC& dc, User& user, bool selected)
{
    const UserBattleStatus& status = user.GetBattleStatus();
    const wxBitmap& picture = status.IsBot() ? *m_bot_img : *m_player_img;
    dc.SetFont(RowFont());
    dc.SetTextForeground(*wxWHITE);
    wxRect r = FittedUserRect(user, selected);
    const wxColour c = status.colour;

    if (!selected) {
        dc.SetPen(wxPen(ColourDelta(c, -40), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(r);
        dc.DrawBitmap(picture, r.x + 2, r.y + 2, true);
        const wxString ally = wxString::Format("%d", status.ally + 1);
        wxCoord tw = 0;
        wxCoord th = 0;
        dc.GetTextExtent(ally, &tw, &th);
        // The 3 pixels leave room for the outline's two and one more at the right edge.
        DrawOutlinedText(dc, ally, r.x + r.width - tw - 3, r.y + r.height - th - 1, kDarkGrey, *wxWHITE);
        return;
    }

    wxRect back = r;
    // The remove button and the arrows keep to the right edge of a widened box.
    const int shift = r.width - kInfoBox.x;
    // Drawn from a copy and without clipping, since the box may reach beyond the minimap. The
    // level of 180 makes it much denser than a start box at 70.
    DrawStartRect(dc, -1, back, ColourDelta(c, -40), false, 180, false);
    DrawOutlinedText(dc, _("side:"), r.x + kTextLeft, r.y + 19, kDarkGrey, *wxWHITE);
    if (m_rect_area == HA_Side) {
        // One pixel larger on each side than the side picture, so the highlight frames it.
        wxRect lit(r.x + 36, r.y + 19, 18, 18);
        DrawStartRect(dc, -1, lit, c, false, 70, true);
    }
    dc.DrawBitmap(SidePicture(status), r.x + 37, r.y + 20, true);

    DrawOutlinedText(dc, wxString::Format(_("ally:   %d"), status.ally + 1), r.x + kTextLeft, r.y + 35, kDarkGrey,
                     *wxWHITE);
    const auto lit = [this](HoverArea up, HoverArea down) {
        return m_rect_area == up ? ArrowsLit::Up : m_rect_area == down ? ArrowsLit::Down : ArrowsLit::None;
    };
    // The offsets used here and for the other parts repeat those in kBoxAreas, including the
    // shift; change them together.
    dc.DrawBitmap(ArrowsPicture(lit(HA_AllyUp, HA_AllyDown)), r.x + kArrowsLeft + shift, r.y + 35, true);

    dc.SetFont(BonusFont());
    DrawOutlinedText(dc, wxString::Format(_("bonus: %d%%"), status.handicap), r.x + kTextLeft, r.y + kBonusTop,
                     kDarkGrey, *wxWHITE);
    dc.DrawBitmap(ArrowsPicture(lit(HA_BonusUp, HA_BonusDown)), r.x + kArrowsLeft + shift, r.y + 52, true);

    dc.SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
    // The title bar is painted after the body, and the remove button and the user's picture go on
    // top of it, so this order matters.
    dc.DrawRectangle(r.x + 1, r.y + 1, r.width - 2, 18);
    // The own user gets no remove button, in line with UserRelease, which ignores a click there.
    if (&user != &m_battle->GetMe()) {
        const std::unique_ptr<wxBitmap>& close = m_rect_area == HA_RemoveUser ? m_close_hi_img : m_close_img;
        if (close)
            dc.DrawBitmap(*close, r.x + 59 + shift, r.y + 4, true);
    }
    dc.DrawBitmap(picture, r.x + 2, r.y + 2, true);
}
