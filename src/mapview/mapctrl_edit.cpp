// The minimap's editing: the Download and Refresh buttons of a missing map, the start
// boxes drawn out, resized and closed by the founder, the background kind on the wheel
// and the cursor.
#include "mapview/mapctrl.h"

#include "core/checks.h"
#include "model/user.h"
#include "ui/ui.h"

#include <wx/log.h>

#include <algorithm>
#include <cstdlib>

int MapCtrl::StartRectCount() const
{
    return m_battle == nullptr ? 0 : static_cast<int>(m_battle->GetNumRects());
}

// Fills gaps first: with boxes 0 and 2 shown out of three the result is 1, with all three shown it
// is 3. Boxes are judged by their pixels, so a minimap must be loaded; without one each box is
// empty and the result is 0.
int MapCtrl::GetNewRectIndex() const
{
    ASSERT_LOGIC(m_battle != nullptr, "getting a rectangle index not in a battle");
    const int count = StartRectCount();
    for (int i = 0; i < count; ++i)
        if (GetStartRect(i).IsEmpty())
            return i;
    return count;
}

void MapCtrl::UpdateCursor()
{
    wxStockCursor kind = wxCURSOR_ARROW;
    // Without a minimap the hand marks a hovered button; with one the cross marks boxes that can
    // be edited.
    if (!m_minimap)
        kind = m_rect_area != HA_None ? wxCURSOR_HAND : wxCURSOR_ARROW;
    else if (m_battle != nullptr && GetStartPosType() == 2 && !m_readonly)
        kind = wxCURSOR_CROSS;
    // The IsOk test lets the first call set a cursor even though the recorded kind is already the
    // arrow.
    if (kind == m_cursor_kind && GetCursor().IsOk())
        return;
    m_cursor_kind = kind;
    SetCursor(wxCursor(kind));
}

// The caller sets m_rect_area first. Comparing it with the last one repaints when the mouse goes
// from a box's middle to its corner, while moves within one part cost nothing.
void MapCtrl::SetMouseOverRect(int index)
{
    const int old = m_rect;
    m_rect = index;
    UpdateCursor();
    if (index != old || m_rect_area != m_last_rect_area)
        UpdateMinimap();
    m_last_rect_area = m_rect_area;
}

void MapCtrl::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint pos = event.GetPosition();
    if (m_battle == nullptr || pos == wxDefaultPosition)
        return;
    const long type = GetStartPosType();
    // The placement takes the mouse before the buttons of a missing map.
    if (type == 3) {
        UserHover(pos);
        return;
    }
    if (!m_minimap) {
        ButtonHover(pos);
        return;
    }
    if (m_draw_start_layer && type == 2)
        Drag(pos);
}

void MapCtrl::OnLeftDown(wxMouseEvent& event)
{
    // A read-only control takes no press on the markers: in start type 3 only the buttons
    // of a missing map answer it.
    if (m_battle != nullptr && GetStartPosType() == 3 && !m_readonly)
        UserPress();
    else
        DispatchButton(event.GetPosition(), &MapCtrl::ButtonPress, &MapCtrl::BoxPress);
}

void MapCtrl::OnLeftUp(wxMouseEvent& event)
{
    if (m_battle != nullptr && GetStartPosType() == 3)
        UserRelease();
    else
        DispatchButton(event.GetPosition(), &MapCtrl::ButtonRelease, &MapCtrl::EndDrag);
}

// Gives press and release the same conditions. The button handlers get no position: they rely on
// the area that the last ButtonHover recorded.
void MapCtrl::DispatchButton(const wxPoint& pos, void (MapCtrl::*button)(), void (MapCtrl::*box)(const wxPoint&))
{
    if (m_battle == nullptr)
        return;
    const long type = GetStartPosType();
    if (!m_minimap)
        (this->*button)();
    else if (m_draw_start_layer && type == 2)
        (this->*box)(pos);
}

void MapCtrl::ButtonHover(const wxPoint& pos)
{
    // The single-player page draws no buttons, so their places do nothing there.
    if (m_singleplayer)
        return;
    const int old = m_rect_area;
    if (GetRefreshRect().Contains(pos))
        m_rect_area = HA_Refresh;
    else if (GetDownloadRect().Contains(pos))
        m_rect_area = HA_Download;
    else
        m_rect_area = HA_None;
    UpdateCursor();
    if (m_rect_area != old) {
        Refresh();
        Update();
    }
}

void MapCtrl::ButtonPress()
{
    if (m_singleplayer || m_rect_area == HA_None)
        return;
    // Kept so that ButtonRelease can tell whether the mouse is still on the pressed button.
    m_mdown_area = m_rect_area;
    Refresh();
    Update();
}

void MapCtrl::ButtonRelease()
{
    if (m_singleplayer)
        return;
    // A press that slid off its button does nothing. Two HA_None values also compare equal, but
    // match neither branch.
    if (m_mdown_area == m_rect_area) {
        if (m_rect_area == HA_Refresh) {
            // The content is reloaded before the battle is told of its map and the minimap is
            // requested, so both work on the new list.
            m_ui.ReloadCorvane();
            m_battle->Update(wxString::Format("%d_mapname", 3));
            UpdateMinimap();
        } else if (m_rect_area == HA_Download) {
            m_ui.DownloadMap(m_battle->GetHostMapHash(), m_battle->GetHostMapName());
        }
    }
    m_mdown_area = HA_None;
    Refresh();
    Update();
}

void MapCtrl::BoxHover(const wxPoint& pos)
{
    if (!GetMinimapRect().Contains(pos)) {
        // -2 stands for a place off the minimap and -1 for one on it but off the boxes; BoxPress
        // starts a new box only at -1.
        if (m_rect != -2)
            SetMouseOverRect(-2);
        return;
    }
    // A box of a higher index lies on top; only the boxes the battle holds are looked up.
    const IBattle::StartRectMap rects = m_battle->GetStartRects();
    for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
        const wxRect r = GetStartRect(it->second);
        if (r.IsEmpty() || !r.Contains(pos))
            continue;
        if (!m_readonly) {
            const int cw = m_close_img ? m_close_img->GetWidth() : 12;
            // The close box is tested first and so wins where a small box makes the zones overlap.
            // For a box at (100, 100) of 80 x 60, the lower resize corner starts at (172, 152).
            if (wxRect(r.x + r.width - cw, r.y + 1, cw, cw).Contains(pos))
                m_rect_area = HA_CloseBox;
            else if (wxRect(r.x, r.y, 8, 8).Contains(pos))
                m_rect_area = HA_ResizeTopLeft;
            else if (wxRect(r.x + r.width - 8, r.y + r.height - 8, 8, 8).Contains(pos))
                m_rect_area = HA_ResizeBottomRight;
            else
                m_rect_area = HA_None;
        }
        // Called even when the index is unchanged, because the part under the mouse may have
        // changed.
        SetMouseOverRect(static_cast<int>(it->first));
        return;
    }
    if (m_rect != -1)
        SetMouseOverRect(-1);
}

// Works on the box and part that the last BoxHover found. In a read-only control a press on a box
// makes its index the own ally; otherwise the press picks the drag that Drag and EndDrag carry on.
void MapCtrl::BoxPress(const wxPoint& pos)
{
    if (m_readonly) {
        // Only the model changes: the own colours follow at the next repaint.
        if (m_rect >= 0)
            m_battle->GetMe().GetBattleStatus().ally = m_rect;
        m_maction = DK_None;
        return;
    }
    if (m_rect >= 0) {
        m_mdown_area = m_rect_area;
        m_mdown_rect = m_rect;
        m_mdown_x = pos.x;
        m_mdown_y = pos.y;
        switch (m_rect_area) {
        case HA_ResizeTopLeft: m_maction = DK_ResizeTopLeft; break;
        case HA_CloseBox: m_maction = DK_CloseBox; break;
        case HA_ResizeBottomRight: m_maction = DK_ResizeBottomRight; break;
        // A press in the middle of a box starts no drag, so later moves still count as hovering.
        default: m_maction = DK_None; break;
        }
    } else if (m_rect == -1) {
        m_maction = DK_AddBox;
        m_mdown_x = pos.x;
        m_mdown_y = pos.y;
        // The preview carries the index that the new box would take; EndDrag works it out again
        // when the box is added.
        m_tmp_brect.ally = GetNewRectIndex();
    }
}

void MapCtrl::ResizeTo(const wxRect& wanted)
{
    // Read before the model is changed, since the old place must be repainted too.
    const wxRect r = GetStartRect(m_mdown_rect);
    const BattleStartRect b = GetBattleRect(wanted.x, wanted.y, wanted.x + wanted.width, wanted.y + wanted.height,
                                            m_mdown_rect);
    const unsigned int index = static_cast<unsigned int>(m_mdown_rect);
    // Replaced in the model at once, and marked as resized rather than new.
    m_battle->AddStartRect(index, b.left, b.top, b.right, b.bottom);
    m_battle->StartRectAdded(index);
    m_battle->ResizeStartRect(index);
    // Converted back from the stored units to see what really moved. On a minimap 352 pixels wide
    // one unit is 1.76 pixels, so a small mouse move may change nothing and needs no repaint.
    const wxRect p = GetStartRect(b);
    if (p != r)
        RefreshRect(r.Union(p), false);
}

void MapCtrl::Drag(const wxPoint& pos)
{
    switch (m_maction) {
    case DK_AddBox: {
        const wxRect old = GetStartRect(m_tmp_brect);
        // Taking the smaller and larger coordinates lets the box be drawn out in any direction.
        // Until the release it exists only in m_tmp_brect, not in the battle.
        m_tmp_brect = GetBattleRect(std::min(m_mdown_x, pos.x), std::min(m_mdown_y, pos.y),
                                    std::max(m_mdown_x, pos.x), std::max(m_mdown_y, pos.y), m_tmp_brect.ally);
        const wxRect now = GetStartRect(m_tmp_brect);
        if (now != old)
            RefreshRect(old.Union(now), false);
        break;
    }
    case DK_ResizeBottomRight: {
        const wxRect r = GetStartRect(m_mdown_rect);
        wxRect n(r.x, r.y, pos.x - r.x, pos.y - r.y);
        // The top left corner is fixed, so a mouse left of it or above it still leaves a box of
        // the smallest size.
        n.width = std::max(n.width, kMinBoxSize);
        n.height = std::max(n.height, kMinBoxSize);
        ResizeTo(n);
        break;
    }
    case DK_ResizeTopLeft: {
        const wxRect r = GetStartRect(m_mdown_rect);
        wxRect n(pos.x, pos.y, r.x + r.width - pos.x, r.y + r.height - pos.y);
        // The right and bottom edges stay where they were.
        if (n.width < kMinBoxSize) {
            // For a box from x 100 to 200 and the mouse at 180 the width would be 20, so x becomes
            // 180 + 20 - 40 = 160 and the right edge stays at 200.
            n.x = pos.x + n.width - kMinBoxSize;
            n.width = kMinBoxSize;
        }
        if (n.height < kMinBoxSize) {
            n.y = pos.y + n.height - kMinBoxSize;
            n.height = kMinBoxSize;
        }
        ResizeTo(n);
        break;
    }
    default:
        // A pressed close box comes here as well, so hovering goes on and EndDrag can see whether
        // the mouse has left it.
        BoxHover(pos);
        break;
    }
}

void MapCtrl::EndDrag(const wxPoint& pos)
{
    switch (m_maction) {
    case DK_AddBox: {
        m_tmp_brect.ally = -1;
        BattleStartRect b;
        // Both sides must reach the minimum. A drag of 100 x 30 is treated like a click and gives
        // a 40 x 40 box from the press point, cut at the minimap's edge by GetBattleRect.
        if (std::abs(pos.x - m_mdown_x) >= kMinBoxSize && std::abs(pos.y - m_mdown_y) >= kMinBoxSize)
            b = GetBattleRect(std::min(m_mdown_x, pos.x), std::min(m_mdown_y, pos.y), std::max(m_mdown_x, pos.x),
                              std::max(m_mdown_y, pos.y));
        else
            b = GetBattleRect(m_mdown_x, m_mdown_y, m_mdown_x + kMinBoxSize, m_mdown_y + kMinBoxSize);
        m_battle->AddStartRect(static_cast<unsigned int>(GetNewRectIndex()), b.left, b.top, b.right, b.bottom);
        m_battle->SendHostInfo(HI_StartRects);
        UpdateMinimap();
        break;
    }
    case DK_CloseBox:
        // The box goes only if the release is on the close box of the same box that was pressed.
        if (m_mdown_area == m_rect_area && m_rect == m_mdown_rect) {
            m_battle->RemoveStartRect(static_cast<unsigned int>(m_mdown_rect));
            UpdateMinimap();
            m_battle->SendHostInfo(HI_StartRects);
        }
        break;
    case DK_ResizeTopLeft:
    case DK_ResizeBottomRight:
        // ResizeTo has already changed the model during the drag; the host information is sent
        // once here instead of at each mouse move.
        m_battle->ResizeStartRect(static_cast<unsigned int>(m_mdown_rect));
        m_battle->SendHostInfo(HI_StartRects);
        break;
    default:
        break;
    }
    // Each release ends the drag, whatever it did, so the next move is a hover again.
    m_maction = DK_None;
}

void MapCtrl::OnMouseWheel(wxMouseEvent& event)
{
    // The metal map is the second picture of the chain; before it is here there is nothing to
    // switch to.
    if (!m_metalmap)
        return;
    if (event.GetWheelRotation() > 0)
        m_current_infomap = static_cast<InfoMap>((m_current_infomap + 1) % 3);
    else
        m_current_infomap = static_cast<InfoMap>((m_current_infomap + 2) % 3);
    Refresh();
    Update();
}
