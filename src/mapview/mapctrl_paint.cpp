// The minimap's painting: the background picture (or the map-missing one), the start
// boxes and the map's start positions.
#include "mapview/mapctrl.h"

#include "core/checks.h"
#include "model/user.h"

#include <wx/dcbuffer.h>
#include <wx/log.h>

#include <exception>

namespace {

// Paints the control in layers: the background first, then start boxes, player markers or plain
// start positions, depending on the start position type. Pictures are created when first needed
// and kept in the control's members, so later paints reuse them. The mouse code and the painting
// share m_rect_area, m_mdown_area and m_rect, which decide what is highlighted. DrawStartRect and
// DrawOutlinedText also serve the drawing of the players' info boxes.
const wxColour kDarkGrey(50, 50, 50);

// Fills an empty slot and leaves a filled one alone, so calling it on every paint costs one test
// once the picture exists.
void Require(std::unique_ptr<wxBitmap>& slot, MapCtrlPictureId id)
{
    if (!slot)
        slot = std::make_unique<wxBitmap>(MapCtrlPicture(id));
}

} // namespace

// Lightens each channel by 100 but stops at 200, so the own box's (0, 200, 0) becomes (100, 200,
// 100). Channels above 200 come down to 200: white turns into (200, 200, 200).
wxColour StartRectTint(const wxColour& col)
{
    const auto light = [](unsigned char v) { return static_cast<unsigned char>(v > 100 ? 200 : v + 100); };
    return wxColour(light(col.Red()), light(col.Green()), light(col.Blue()));
}

// Has to run before the marker pictures are dereferenced; PrepareStartPositions does this for both
// position layers. The close pictures are not loaded here, so their users test for null.
void MapCtrl::RequireMarkerImages()
{
    Require(m_start_free_img, MapCtrlPictureId::StartFree);
    Require(m_start_random_img, MapCtrlPictureId::StartRandom);
    Require(m_player_img, MapCtrlPictureId::Player);
    Require(m_bot_img, MapCtrlPictureId::Bot);
}

// Draws outline copies around the point (x + 1, y + 1) and the text itself on that point. The
// result therefore reaches two pixels further right and down than GetTextExtent reports, which
// callers allow for in their layout. The font is the one already set on the DC.
void MapCtrl::DrawOutlinedText(wxDC& dc, const wxString& str, int x, int y, const wxColour& outline,
                               const wxColour& font)
{
    dc.SetTextForeground(outline);
    dc.DrawText(str, x, y);
    dc.DrawText(str, x, y + 1);
    dc.DrawText(str, x + 1, y);
    dc.DrawText(str, x + 2, y);
    dc.DrawText(str, x, y + 2);
    dc.DrawText(str, x + 2, y + 2);
    // The inner copy comes last, or the outline would cover it.
    dc.SetTextForeground(font);
    dc.DrawText(str, x + 1, y + 1);
}

void MapCtrl::OnPaint(wxPaintEvent& /*event*/)
{
    wxLogVerbose("OnPaint (  )");
    // Constructed before any early return and outside the try block: a paint handler needs its
    // paint DC even when it draws nothing, otherwise Windows keeps the region invalid and goes on
    // sending paint events.
    wxAutoBufferedPaintDC dc(this);
    // Nothing may leave a paint handler; what fails is logged and the rest stays grey.
    try {
        if (m_battle == nullptr) {
            // Without a battle nothing is drawn; the buffer still needs its ground.
            dc.SetBackground(wxBrush(GetBackgroundColour()));
            dc.Clear();
            return;
        }
        DrawBackground(dc);
        if (!m_minimap || !m_draw_start_layer)
            return;
        // Type 2 uses boxes and type 3 uses positions chosen by the players; the remaining types,
        // 0 for fixed positions among them, show the map's own positions.
        switch (GetStartPosType()) {
        case 2:
            DrawStartRects(dc);
            // An ally of -1 means there is no temporary box. It is drawn after the stored boxes so
            // that it lies on top of them.
            if (m_tmp_brect.ally != -1) {
                wxRect r = GetStartRect(m_tmp_brect);
                DrawStartRect(dc, m_tmp_brect.ally, r, *wxWHITE, false, 70, true);
            }
            break;
        case 3:
            DrawUserPositions(dc);
            break;
        default:
            DrawStartPositions(dc);
            break;
        }
    } catch (const std::exception& e) {
        wxLogWarning("Painting the minimap failed: %s", e.what());
    }
}

void MapCtrl::DrawBackground(wxDC& dc)
{
    // Pen and brush share one colour, so the filled rectangles below show no border.
    dc.SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(*wxLIGHT_GREY, wxBRUSHSTYLE_SOLID));
    if (m_battle == nullptr)
        return;
    const wxBitmap* picture = nullptr;
    switch (m_current_infomap) {
    case IM_Minimap: picture = m_minimap.get(); break;
    case IM_Metalmap: picture = m_metalmap.get(); break;
    case IM_Heightmap: picture = m_heightmap.get(); break;
    default: ASSERT_LOGIC(false, "missing InfoMap IM_* enumeration constant in switch");
    }
    const wxSize size = GetClientSize();
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    // A metal or height map is shown only while the minimap is loaded too; otherwise the map
    // counts as missing.
    if (picture != nullptr && m_minimap) {
        const wxRect mr = GetMinimapRect();
        // The bands beside the picture are painted separately. The extra pixel covers the
        // remainder of an odd difference: with a height of 301 and a picture 200 high at y 50, the
        // lower band starts at 250 and its 51 rows reach 300.
        if (mr.y >= 1) {
            dc.DrawRectangle(0, 0, w, (h - mr.height) / 2);
            dc.DrawRectangle(0, mr.y + mr.height, w, (h - mr.height) / 2 + 1);
        }
        if (mr.x >= 1) {
            dc.DrawRectangle(0, 0, (w - mr.width) / 2, h);
            dc.DrawRectangle(mr.x + mr.width, 0, (w - mr.width) / 2 + 1, h);
        }
        dc.DrawBitmap(*picture, mr.x, mr.y, false);
        return;
    }
    dc.DrawRectangle(0, 0, w, h);
    if (m_singleplayer)
        return;
    Require(m_nfound_img, MapCtrlPictureId::NotFound);
    Require(m_reload_img, MapCtrlPictureId::Reload);
    Require(m_download_img, MapCtrlPictureId::Download);
    const bool over_refresh = m_rect_area == HA_Refresh;
    const bool over_download = m_rect_area == HA_Download;
    // A button lifts under the mouse, unless the press started on it.
    const bool lift_refresh = over_refresh && m_mdown_area != HA_Refresh;
    const bool lift_download = over_download && m_mdown_area != HA_Download;
    const wxRect sign = GetNotFoundRect();
    // At its natural width the sign is drawn directly; otherwise a scaled copy is made for this
    // paint. An empty rectangle is skipped, since an image can't be scaled to nothing.
    if (sign.width == m_nfound_img->GetWidth())
        dc.DrawBitmap(*m_nfound_img, sign.x, sign.y, true);
    else if (!sign.IsEmpty())
        dc.DrawBitmap(wxBitmap(m_nfound_img->ConvertToImage().Scale(sign.width, sign.height, wxIMAGE_QUALITY_HIGH)),
                      sign.x, sign.y, true);
    // Lifting moves a picture one pixel right and one up, from (5, h - 27) to (6, h - 28). The
    // label stays in place and swaps its two colours instead.
    dc.DrawBitmap(*m_reload_img, lift_refresh ? 6 : 5, h - (lift_refresh ? 28 : 27), true);
    dc.DrawBitmap(*m_download_img, lift_download ? 6 : 5, h - (lift_download ? 53 : 52), true);
    dc.SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    DrawOutlinedText(dc, _("Refresh"), 28, h - 25, over_refresh ? kDarkGrey : *wxWHITE,
                     over_refresh ? *wxWHITE : kDarkGrey);
    DrawOutlinedText(dc, _("Download"), 28, h - 50, over_download ? kDarkGrey : *wxWHITE,
                     over_download ? *wxWHITE : kDarkGrey);
}

void MapCtrl::DrawStartRects(wxDC& dc)
{
    const int myally = m_battle->GetMe().GetBattleStatus().ally;
    // In index order, so a box of a higher index lies on top, as the hover finds it.
    for (const auto& [index, box] : m_battle->GetStartRects()) {
        // A copy in pixels, which DrawStartRect may clip without touching the battle's own box.
        wxRect r = GetStartRect(box);
        if (r.IsEmpty())
            continue;
        const int i = static_cast<int>(index);
        const wxColour col = i == myally ? wxColour(0, 200, 0) : wxColour(200, 0, 0);
        DrawStartRect(dc, i, r, col, m_rect == i, 70, true);
    }
}

// Draws a translucent box with its number and metal share, then a frame. With clip set, sr is cut
// to the minimap and the caller sees the smaller rectangle. An index of -1 leaves out the texts,
// as the info boxes need. Pen and brush stay changed afterwards, so callers set their own before
// drawing on.
void MapCtrl::DrawStartRect(wxDC& dc, int index, wxRect& sr, const wxColour& col, bool mouseover, int alphalevel,
                            bool clip)
{
    if (clip) {
        sr.Intersect(GetMinimapRect());
        sr.width = std::max(sr.width, 0);
        sr.height = std::max(sr.height, 0);
    }
    // A wxImage needs a positive size, so a box clipped to nothing ends here.
    if (sr.width * sr.height < 1)
        return;

    // Keeps the frame rectangles below hollow, so they don't paint over the fill and the texts.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The striped fill: every third row at the full level, the others lighter.
    const wxColour light = StartRectTint(col);
    wxImage fill(sr.width, sr.height);
    fill.SetRGB(wxRect(0, 0, sr.width, sr.height), light.Red(), light.Green(), light.Blue());
    // The image has no alpha buffer to fill until this call. The buffer holds one byte per pixel,
    // row after row, so row y starts at y * width. A level of 70 gives 70 on rows 0, 3, 6 and 30
    // on the rows between.
    fill.InitAlpha();
    unsigned char* alpha = fill.GetAlpha();
    const unsigned char full = static_cast<unsigned char>(std::clamp(alphalevel, 0, 255));
    const unsigned char faint = static_cast<unsigned char>(std::clamp(alphalevel - 40, 0, 255));
    for (int y = 0; y < sr.height; ++y)
        std::fill(alpha + static_cast<std::size_t>(y) * sr.width, alpha + static_cast<std::size_t>(y + 1) * sr.width,
                  y % 3 == 0 ? full : faint);
    dc.DrawBitmap(wxBitmap(fill), sr.x, sr.y, false);

    if (index != -1) {
        const wxString number = wxString::Format("%d", index + 1);
        wxCoord tw = 0;
        wxCoord th = 0;
        dc.GetTextExtent(number, &tw, &th);
        // The extra -1 cancels the one-pixel drop of the inner text, so the number itself is
        // centred vertically.
        DrawOutlinedText(dc, number, sr.x + sr.width / 2 - tw / 2, sr.y + sr.height / 2 - th / 2 - 1, kDarkGrey,
                         *wxWHITE);
        const double metal = GetMetalFraction(index);
        if (metal != 0.0) {
            const wxString text = wxString::Format(_("Metal: %.1f%%"), metal * 100.0);
            dc.GetTextExtent(text, &tw, &th);
            // The metal line needs a box six text lines high and wider than the text: with lines
            // of 15 pixels, at least 90 pixels of height. Smaller boxes show the number alone.
            if (sr.height >= 6 * th && tw < sr.width)
                DrawOutlinedText(dc, text, sr.x + sr.width / 2 - tw / 2, sr.y + sr.height / 2 + th / 2 + th - 1,
                                 kDarkGrey, *wxWHITE);
        }
    }

    dc.SetPen(wxPen(col, 1, wxPENSTYLE_SOLID));
    if (!mouseover || m_readonly) {
        dc.DrawRectangle(sr);
        return;
    }
    // Under the mouse the coloured frame moves one pixel inwards to make room for a black one. The
    // black brush then fills the 8 by 8 squares at the top left and bottom right corners.
    dc.DrawRectangle(sr.x + 1, sr.y + 1, sr.width - 2, sr.height - 2);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(sr);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(sr.x, sr.y, 8, 8);
    dc.DrawRectangle(sr.x + sr.width - 8, sr.y + sr.height - 8, 8, 8);
    const std::unique_ptr<wxBitmap>& cross = m_rect_area == HA_CloseBox ? m_close_hi_img : m_close_img;
    if (cross)
        dc.DrawBitmap(*cross, sr.x + sr.width - 16, sr.y + 2, true);
}

// Call it before drawing any position and stop on false: StartPositionOffset divides by the map's
// extent.
bool MapCtrl::PrepareStartPositions()
{
    RefreshMap();
    RequireMarkerImages();
    // Positions are in map units; without the map's extent they have no place.
    return m_map.info.width > 0 && m_map.info.height > 0;
}

// Gives the marker's top left corner relative to the minimap; the 8 centres a 16-pixel marker.
// Position 2048 on a map 8192 wide, shown 400 pixels wide, gives 100 - 8 = 92. The cast to double
// keeps the division from truncating to 0.
wxPoint MapCtrl::StartPositionOffset(const StartPos& pos) const
{
    const wxRect mr = GetMinimapRect();
    return wxPoint(static_cast<int>(static_cast<double>(pos.x) / m_map.info.width * mr.width) - 8,
                   static_cast<int>(static_cast<double>(pos.y) / m_map.info.height * mr.height) - 8);
}

void MapCtrl::DrawStartPositions(wxDC& dc)
{
    if (!PrepareStartPositions())
        return;
    const MapInfo& info = m_map.info;
    const wxRect mr = GetMinimapRect();
    const bool fixed = GetStartPosType() == 0;
    if (fixed)
        dc.SetFont(wxFont(7, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
    // Bounds the loop to sixteen entries whatever count the map reports; a negative count draws
    // nothing.
    const int count = std::clamp(info.posCount, 0, 16);
    for (int i = 0; i < count; ++i) {
        const wxPoint offset = StartPositionOffset(info.positions[i]);
        const int ox = offset.x;
        const int oy = offset.y;
        if (!fixed) {
            dc.DrawBitmap(*m_start_random_img, mr.x + ox, mr.y + oy, true);
            continue;
        }
        dc.DrawBitmap(*m_start_free_img, mr.x + ox, mr.y + oy, true);
        const wxString number = wxString::Format("%d", i + 1);
        wxCoord tw = 0;
        wxCoord th = 0;
        dc.GetTextExtent(number, &tw, &th);
        // Adding 8 undoes the marker's offset, so the number is centred on the position itself.
        dc.DrawText(number, mr.x + ox - tw / 2 + 8, mr.y + oy - th / 2 + 8);
    }
}
