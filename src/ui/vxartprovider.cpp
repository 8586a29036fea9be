/*
 * Paints and measures the tab strip of a wxAUI notebook: background, tabs with caption, bitmap and
 * close glyph, strip buttons and the page list menu. The constructor builds the glyph bitmaps,
 * fonts and colours once and the drawing methods reuse them. SetFlags has to come before
 * SetSizingInfo, and both before DrawTab, which takes its tab height from the stored strip height.
 * Drawing and the best strip height both go through MeasureTab, so a tab is painted at the size it
 * was laid out with. Colour shading, label shortening and the size formulas come from
 * tabartrules.h.
 */
#include "ui/vxartprovider.h"

#include "ui/tabartrules.h"

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

namespace {

// Each glyph table holds sixteen rows of two bytes, in the bit order that GlyphBitmap reads.
const unsigned char kCloseBits[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xe7, 0xf3, 0xcf,
                                      0xf9, 0x9f, 0xfc, 0x3f, 0xfe, 0x3f, 0xfe, 0x9f, 0xfc, 0xcf, 0xf9,
                                      0xe7, 0xf3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const unsigned char kLeftBits[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 0x7f, 0xfe, 0x3f,
                                     0xfe, 0x1f, 0xfe, 0x0f, 0xfe, 0x1f, 0xfe, 0x3f, 0xfe, 0x7f, 0xfe,
                                     0xff, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const unsigned char kRightBits[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xdf, 0xff, 0x9f, 0xff, 0x1f,
                                      0xff, 0x1f, 0xfe, 0x1f, 0xfc, 0x1f, 0xfe, 0x1f, 0xff, 0x9f, 0xff,
                                      0xdf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const unsigned char kListBits[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                     0xff, 0x0f, 0xf8, 0xff, 0xff, 0x0f, 0xf8, 0x1f, 0xfc, 0x3f, 0xfe,
                                     0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

const wxColour kGlyphActive(0, 0, 0);
// Serves disabled strip buttons and also a tab's close glyph while the mouse is not on it.
const wxColour kGlyphDisabled(128, 128, 128);
// The mask colour of the glyphs: no glyph colour is this grey.
const unsigned char kGlyphMask = 123;

// The first page id of the drop-down list.
constexpr int kDropDownFirstId = 1000;

// Compares the whole state rather than testing a bit, so a pressed state combined with another
// flag does not move the glyph.
void ShiftIfPressed(wxRect& rect, int button_state)
{
    if (button_state == wxAUI_BUTTON_STATE_PRESSED) {
        rect.x++;
        rect.y++;
    }
}

// The bitmap of a page or a size asked for, as the window shows it.
wxBitmap BitmapOf(const wxBitmapBundle& bundle, wxWindow* wnd)
{
    // Gives an invalid bitmap for a page without an image; callers test IsOk or go through SizeOf.
    if (!bundle.IsOk())
        return wxBitmap();
    // Without a window there is no display scale to choose by, so the bundle's default size is
    // used.
    return wnd ? bundle.GetBitmapFor(wnd) : bundle.GetBitmap(bundle.GetDefaultSize());
}

wxSize SizeOf(const wxBitmap& bitmap)
{
    // An invalid bitmap must not be asked for its size; zero by zero lets the measuring code treat
    // "no bitmap" like any other size.
    return bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
}

// A dotted frame around the box (its right and bottom being the last pixels inside),
// every other pixel, the walk going on around the corners. GTK's Cairo context has no
// inverting logical function, so the dots are plain black.
void DrawDottedFocus(wxDC& dc, const wxRect& box)
{
    const int left = box.GetLeft();
    const int top = box.GetTop();
    const int right = box.GetRight();
    const int bottom = box.GetBottom();
    dc.SetPen(*wxBLACK_PEN);

    // Each side starts where the last one's step of two would land. With left and top 0, right 4
    // and bottom 3 the dots are (1,0), (3,0), (4,1), (4,3), (2,3), (0,3) and (0,1): always two
    // pixels apart along the frame, corners included.
    int x = left + 1;
    for (; x < right; x += 2)
        dc.DrawPoint(x, top);
    // When the step lands exactly on the corner, the next side draws the corner dot; otherwise the
    // corner is the gap and the next side starts one pixel further on. The two later turns work
    // alike.
    int y = x == right ? top : top + 1;
    for (; y < bottom; y += 2)
        dc.DrawPoint(right, y);
    x = y == bottom ? right : right - 1;
    for (; x > left; x -= 2)
        dc.DrawPoint(x, bottom);
    y = x == left ? bottom : bottom - 1;
    for (; y > top; y -= 2)
        dc.DrawPoint(left, y);
}

} // namespace

// Turns a one-bit table into a bitmap: a set bit becomes transparent, a clear bit takes the
// colour. The colour must differ from the mask grey, or the whole glyph would vanish. The 32 bytes
// allow a kTabGlyphSize of at most 16.
wxBitmap GlyphBitmap(const unsigned char bits[32], const wxColour& colour)
{
    wxImage image(kTabGlyphSize, kTabGlyphSize);
    for (int y = 0; y < kTabGlyphSize; ++y) {
        for (int x = 0; x < kTabGlyphSize; ++x) {
            // Two bytes per row, lowest bit leftmost: pixel (10, 3) is bit 2 of byte 3 * 2 + 1 =
            // 7.
            const unsigned char byte = bits[y * 2 + x / 8];
            if (byte & (1 << (x % 8)))
                image.SetRGB(x, y, kGlyphMask, kGlyphMask, kGlyphMask);
            else
                image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
        }
    }
    image.SetMaskColour(kGlyphMask, kGlyphMask, kGlyphMask);
    return wxBitmap(image);
}

VXArtProvider::VXArtProvider()
{
    m_font_normal = *wxNORMAL_FONT;
    m_font_selected = *wxNORMAL_FONT;
    m_font_selected.SetWeight(wxFONTWEIGHT_BOLD);
    // Measuring with the bold font leaves room for a caption in either weight, so tabs keep their
    // width when the selection moves.
    m_font_measuring = m_font_selected;

    // Goes through SetColour so that the border pen, base pen and base brush exist before anything
    // is drawn.
    SetColour(TabBaseColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE)));
    m_colour_active = *wxWHITE;

    m_bmp_close_active = GlyphBitmap(kCloseBits, kGlyphActive);
    m_bmp_close_disabled = GlyphBitmap(kCloseBits, kGlyphDisabled);
    m_bmp_left_active = GlyphBitmap(kLeftBits, kGlyphActive);
    m_bmp_left_disabled = GlyphBitmap(kLeftBits, kGlyphDisabled);
    m_bmp_right_active = GlyphBitmap(kRightBits, kGlyphActive);
    m_bmp_right_disabled = GlyphBitmap(kRightBits, kGlyphDisabled);
    m_bmp_list_active = GlyphBitmap(kListBits, kGlyphActive);
    m_bmp_list_disabled = GlyphBitmap(kListBits, kGlyphDisabled);
}

// Only the three fonts are carried over. The copy has the constructor's colours, and needs its own
// SetFlags and SetSizingInfo calls before it draws. The caller owns it.
wxAuiTabArt* VXArtProvider::Clone()
{
    VXArtProvider* art = new VXArtProvider;
    art->SetNormalFont(m_font_normal);
    art->SetSelectedFont(m_font_selected);
    art->SetMeasuringFont(m_font_measuring);
    return art;
}

void VXArtProvider::SetFlags(unsigned int flags)
{
    m_flags = flags;
}

void VXArtProvider::SetSizingInfo(const wxSize& tab_ctrl_size, size_t tab_count, wxWindow*)
{
    // Reads the close and list button flags, so a later change of flags needs another call to
    // bring the fixed width up to date.
    m_tab_width_fixed = FixedTabWidth(tab_ctrl_size.GetWidth(), tab_count, (m_flags & wxAUI_NB_CLOSE_BUTTON) != 0,
                                      (m_flags & wxAUI_NB_WINDOWLIST_BUTTON) != 0);
    m_tabctrl_height = tab_ctrl_size.GetHeight();
}

void VXArtProvider::SetNormalFont(const wxFont& font)
{
    m_font_normal = font;
}

void VXArtProvider::SetSelectedFont(const wxFont& font)
{
    m_font_selected = font;
}

void VXArtProvider::SetMeasuringFont(const wxFont& font)
{
    m_font_measuring = font;
}

// The pens and the brush are derived here; setting m_colour_base alone would leave them in the old
// colour.
void VXArtProvider::SetColour(const wxColour& colour)
{
    m_colour_base = colour;
    m_pen_border = wxPen(ShadeColour(colour, 75));
    m_pen_base = wxPen(colour);
    m_brush_base = wxBrush(colour);
}

void VXArtProvider::SetActiveColour(const wxColour& colour)
{
    m_colour_active = colour;
}

// Draws one-pixel frames inside each other, as many as the border is wide. Pen and brush are
// whatever the caller selected into the dc; a solid brush would fill the area.
void VXArtProvider::DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect)
{
    wxRect frame(rect);
    for (int i = 0; i < GetBorderWidth(wnd); ++i) {
        dc.DrawRectangle(frame);
        frame.Deflate(1);
    }
}

void VXArtProvider::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    const wxColour top = ShadeColour(m_colour_base, 90);
    const wxColour bottom = ShadeColour(m_colour_base, 170);
    const bool bottom_tabs = (m_flags & wxAUI_NB_BOTTOM) != 0;

    // For top tabs the gradient stops 3 pixels short, since the base band drawn below covers the
    // last 4 rows.
    const wxRect fill(rect.x, rect.y, rect.width + 2, bottom_tabs ? rect.height : rect.height - 3);
    dc.GradientFillLinear(fill, top, bottom, wxSOUTH);

    dc.SetPen(m_pen_border);
    if (bottom_tabs) {
        dc.SetBrush(wxBrush(bottom));
        // Starting at -1 and being 2 wider puts the band's left and right border lines outside the
        // strip, so only its horizontal lines show.
        dc.DrawRectangle(-1, 0, rect.width + 2, 4);
    } else {
        dc.SetBrush(m_brush_base);
        dc.DrawRectangle(-1, rect.height - 4, rect.width + 2, 4);
    }
}

void VXArtProvider::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& in_rect,
                            int close_button_state, wxRect* out_tab_rect, wxRect* out_button_rect, int* x_extent)
{
    const bool close_shown = close_button_state != wxAUI_BUTTON_STATE_HIDDEN;
    const wxString measured = page.caption.empty() ? wxString("Xj") : page.caption;
    wxCoord selected_width = 0, selected_height = 0, normal_width = 0, normal_height = 0;
    dc.SetFont(m_font_selected);
    dc.GetTextExtent(measured, &selected_width, &selected_height);
    dc.SetFont(m_font_normal);
    dc.GetTextExtent(measured, &normal_width, &normal_height);

    const wxSize tab_size =
        GetTabSize(dc, wnd, page.caption, page.bitmap, page.active, close_button_state, x_extent);

    // The tab is 3 pixels lower than the strip and sits at the bottom of in_rect: with a strip and
    // in_rect 30 high and in_rect.y 0, h is 27 and y is 3.
    const int h = m_tabctrl_height - 3;
    const int w = tab_size.GetWidth();
    const int x = in_rect.x;
    const int y = in_rect.y + in_rect.height - h;

    // GetTabSize left the measuring font in the dc; the label fitting and drawing below need the
    // font the caption is shown in.
    dc.SetFont(page.active ? m_font_selected : m_font_normal);
    const int text_height = page.active ? selected_height : normal_height;

    // A tab that runs past in_rect is cut at its right edge: 100 wide in a space of 60, it is
    // clipped to 60, plus one pixel for the border.
    int clip_width = w;
    if (x + w > in_rect.x + in_rect.width)
        clip_width = in_rect.x + in_rect.width - x;
    dc.SetClippingRegion(x, y, clip_width + 1, h - 3);

    const bool bottom_tabs = (m_flags & wxAUI_NB_BOTTOM) != 0;
    // Both outlines run from the base line around the tab and back, so points 0 and 5 are the ends
    // of the base line in either orientation, which the code below relies on.
    wxPoint border[6];
    if (bottom_tabs) {
        border[0] = wxPoint(x, y);
        border[1] = wxPoint(x, y + h - 6);
        border[2] = wxPoint(x + 2, y + h - 4);
        border[3] = wxPoint(x + w - 2, y + h - 4);
        border[4] = wxPoint(x + w, y + h - 6);
        border[5] = wxPoint(x + w, y);
    } else {
        border[0] = wxPoint(x, y + h - 4);
        border[1] = wxPoint(x, y + 2);
        border[2] = wxPoint(x + 2, y);
        border[3] = wxPoint(x + w - 2, y);
        border[4] = wxPoint(x + w, y + 2);
        border[5] = wxPoint(x + w, y + h - 4);
    }
    const int drawn_top = border[1].y;
    // Negative for bottom tabs, where drawn_top is the lower edge. Adding half of it still gives
    // the middle: with h 27, y + 2 + 10 for top tabs and y + 21 - 10 for bottom ones.
    const int drawn_height = border[0].y - border[1].y;

    if (page.active) {
        dc.SetPen(m_pen_base);
        dc.SetBrush(m_brush_base);
        dc.DrawRectangle(x + 1, y + 1, w - 1, h - 4);

        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(x + 2, y + 1, w - 3, h - 4);

        dc.SetPen(m_pen_base);
        // Puts the base colour back on the two upper corner pixels of the white area, so that it
        // follows the slanted outline.
        dc.DrawPoint(x + 2, y + 1);
        dc.DrawPoint(x + w - 2, y + 1);

        const wxRect r(x + 2, y + h / 2 - 2, w - 2, h / 2);
        dc.GradientFillLinear(r, *wxWHITE, m_colour_base, wxSOUTH);
    } else {
        // The gradient fills the upper half and the plain base colour the lower, overlapping by
        // one row. With h 27 the gradient covers y + 2 to y + 12 and the rectangle y + 12 to y +
        // 22, just above the outline's base line at y + 23 of a top tab.
        wxRect r(x + 3, y + 2, w - 4, (h - 3) / 2 - 1);
        dc.GradientFillLinear(r, m_colour_base, ShadeColour(m_colour_base, 160), wxSOUTH);
        r.y += r.height - 1;
        dc.SetPen(m_pen_base);
        dc.SetBrush(m_brush_base);
        dc.DrawRectangle(r);
    }

    dc.SetPen(m_pen_border);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawPolygon(6, border);

    // The active tab stands on the strip: its base line goes.
    if (page.active) {
        // The line takes the colour of the band DrawBackground painted next to the tab: the shaded
        // one for bottom tabs, the base colour for top tabs.
        if (bottom_tabs)
            dc.SetPen(wxPen(ShadeColour(m_colour_base, 170)));
        else
            dc.SetPen(m_pen_base);
        // Starts one pixel in, so the left border keeps its end pixel.
        dc.DrawLine(border[0].x + 1, border[0].y, border[5].x, border[5].y);
    }

    int text_x = x + 8;
    const int close_width = close_shown ? m_bmp_close_active.GetWidth() : 0;
    const wxBitmap bitmap = BitmapOf(page.bitmap, wnd);
    int bitmap_x = 0;
    if (bitmap.IsOk()) {
        bitmap_x = x + 8;
        dc.DrawBitmap(bitmap, bitmap_x, drawn_top + drawn_height / 2 - bitmap.GetHeight() / 2, true);
        text_x = bitmap_x + bitmap.GetWidth() + 3;
    }

    // The label gets what is left after the bitmap and the close glyph: a tab 100 wide with a
    // 16-pixel bitmap and a 16-pixel close glyph has text_x - x = 27, which leaves 57. Widths are
    // measured in the font selected above.
    const wxString label = FitLabel(page.caption, w - (text_x - x) - close_width, [&dc](const wxString& text) {
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(text, &width, &height);
        return static_cast<int>(width);
    });

    const wxColour remembered = dc.GetTextForeground();
    if (!page.active)
        dc.SetTextForeground(InactiveLabelColour(remembered, dc.GetTextBackground()));
    const int text_y = drawn_top + drawn_height / 2 - text_height / 2 - 1;
    dc.DrawText(label, text_x, text_y);
    // The dc is the caller's and goes on to other tabs, so the inactive label colour must not stay
    // in it.
    dc.SetTextForeground(remembered);

    if (close_shown) {
        const bool lit =
            close_button_state == wxAUI_BUTTON_STATE_HOVER || close_button_state == wxAUI_BUTTON_STATE_PRESSED;
        const wxBitmap& glyph = lit ? m_bmp_close_active : m_bmp_close_disabled;
        wxRect rect(x + w - close_width - 1, y + h / 2 - glyph.GetHeight() / 2, close_width, h);
        ShiftIfPressed(rect, close_button_state);
        dc.DrawBitmap(glyph, rect.x, rect.y, true);
        // Written only when the close button is shown; otherwise the caller's rectangle keeps its
        // old content. A pressed button reports the shifted position.
        if (out_button_rect)
            *out_button_rect = rect;
    }

    if (out_tab_rect)
        *out_tab_rect = wxRect(x, y, w, h);

    // The focus frame surrounds the bitmap and the label, or whichever of them exists. With
    // neither, the rectangle stays empty and nothing is drawn.
    if (page.active && wnd && wxWindow::FindFocus() == wnd) {
        const wxRect text_box(text_x, text_y, selected_width, selected_height);
        wxRect focus;
        if (bitmap.IsOk()) {
            const wxRect bitmap_box(bitmap_x, drawn_top + drawn_height / 2 - bitmap.GetHeight() / 2,
                                    bitmap.GetWidth(), bitmap.GetHeight());
            focus = label.empty() ? bitmap_box : bitmap_box.Union(text_box);
        } else if (!label.empty()) {
            focus = text_box;
        }
        if (!focus.IsEmpty()) {
            focus.Inflate(2, 2);
            DrawDottedFocus(dc, focus);
        }
    }

    // Without this the next tab drawn with the same dc would be confined to this one's area.
    dc.DestroyClippingRegion();
}

// Draws one of the strip's own buttons at the left end of in_rect for wxLEFT and at the right end
// for any other orientation. For an unknown button id nothing is drawn and out_rect is not
// written.
void VXArtProvider::DrawButton(wxDC& dc, wxWindow*, const wxRect& in_rect, int bitmap_id, int button_state,
                               int orientation, wxRect* out_rect)
{
    const bool disabled = (button_state & wxAUI_BUTTON_STATE_DISABLED) != 0;
    const wxBitmap* glyph = nullptr;
    switch (bitmap_id) {
    case wxAUI_BUTTON_CLOSE:
        glyph = disabled ? &m_bmp_close_disabled : &m_bmp_close_active;
        break;
    case wxAUI_BUTTON_WINDOWLIST:
        glyph = disabled ? &m_bmp_list_disabled : &m_bmp_list_active;
        break;
    case wxAUI_BUTTON_LEFT:
        glyph = disabled ? &m_bmp_left_disabled : &m_bmp_left_active;
        break;
    case wxAUI_BUTTON_RIGHT:
        glyph = disabled ? &m_bmp_right_disabled : &m_bmp_right_active;
        break;
    default:
        return;
    }

    const int glyph_width = glyph->GetWidth();
    const int glyph_height = glyph->GetHeight();
    const int glyph_y = (in_rect.y + in_rect.height) / 2 - glyph_height / 2;
    wxRect rect = orientation == wxLEFT
                      ? wxRect(in_rect.x, glyph_y, glyph_width, glyph_height)
                      : wxRect(in_rect.x + in_rect.width - glyph_width, glyph_y, glyph_width, glyph_height);
    ShiftIfPressed(rect, button_state);
    dc.DrawBitmap(*glyph, rect.x, rect.y, true);
    if (out_rect)
        *out_rect = rect;
}

// The active flag is ignored: both states are measured with the same font, so selecting a tab does
// not move its neighbours.
wxSize VXArtProvider::GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap,
                                 bool, int close_button_state, int* x_extent)
{
    const wxSize size = MeasureTab(dc, caption, SizeOf(BitmapOf(bitmap, wnd)), close_button_state);
    if (x_extent)
        *x_extent = size.GetWidth();
    return size;
}

// Leaves the measuring font selected in the dc; callers that draw text afterwards must set their
// own.
wxSize VXArtProvider::MeasureTab(wxDC& dc, const wxString& caption, const wxSize& bitmap, int close_button_state)
{
    dc.SetFont(m_font_measuring);
    wxCoord caption_width = 0, caption_height = 0, text_width = 0, text_height = 0;
    dc.GetTextExtent(caption, &caption_width, &caption_height);
    // The height comes from a fixed sample, so tabs are equally high whatever letters their
    // captions contain.
    dc.GetTextExtent("ABCDEFXj", &text_width, &text_height);

    const int close_width =
        close_button_state != wxAUI_BUTTON_STATE_HIDDEN ? m_bmp_close_active.GetWidth() : 0;
    const int fixed_width = (m_flags & wxAUI_NB_TAB_FIXED_WIDTH) ? m_tab_width_fixed : 0;
    return TabSize(caption_width, text_height, close_width, bitmap, fixed_width);
}

// Returns the index of the chosen page, or -1 when the menu is closed without a choice. The window
// must exist, and active_index must be -1 or the index of a page.
int VXArtProvider::ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& pages, int active_index)
{
    wxMenu menu;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        const wxString& caption = pages.Item(i).caption;
        // The toolkit accepts an empty label only for its stock ids, hence the blank.
        menu.AppendCheckItem(kDropDownFirstId + static_cast<int>(i), caption.empty() ? wxString(" ") : caption);
    }
    if (active_index != -1)
        menu.Check(kDropDownFirstId + active_index, true);

    wxPoint pos = wnd->ScreenToClient(wxGetMousePosition());
    const wxRect client = wnd->GetClientRect();
    // The menu opens at the mouse's horizontal position but at the lower edge of the window, below
    // the tabs.
    pos.y = client.y + client.height;

    const int id = wnd->GetPopupMenuSelectionFromUser(menu, pos);
    // Undoes the offset of the ids: the third page has id 1002 and gives 2. The value for "nothing
    // chosen" lies below the first id.
    return id >= kDropDownFirstId ? id - kDropDownFirstId : -1;
}

int VXArtProvider::GetIndentSize()
{
    return kTabIndentSize;
}

// Follows the pane border of the AUI manager in charge of the window, and falls back to 1 without
// a window, a manager or its art.
int VXArtProvider::GetBorderWidth(wxWindow* wnd)
{
    if (wxAuiManager* manager = wnd ? wxAuiManager::GetManager(wnd) : nullptr)
        if (wxAuiDockArt* art = manager->GetArtProvider())
            return art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    return 1;
}

int VXArtProvider::GetAdditionalBorderSpace(wxWindow*)
{
    return 0;
}

int VXArtProvider::GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                                      const wxSize& required_bmp_size)
{
    wxClientDC dc(wnd);
    dc.SetFont(m_font_measuring);
    // The size counts only when both of its parts are set; otherwise each page is measured with
    // its own bitmap.
    const bool required = required_bmp_size.GetWidth() != -1 && required_bmp_size.GetHeight() != -1;

    int height = 0;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        const wxSize bitmap = required ? required_bmp_size : SizeOf(BitmapOf(pages.Item(i).bitmap, wnd));
        height = std::max(height, MeasureTab(dc, "ABCDEFGHIj", bitmap, wxAUI_BUTTON_STATE_HIDDEN).GetHeight());
    }
    // The highest tab decides, with 2 pixels added; a notebook without pages gives 2.
    return height + 2;
}
