#ifndef VX_UI_VXARTPROVIDER_H
#define VX_UI_VXARTPROVIDER_H

// The tab art of the lobby's notebooks: tabs with bevelled top corners, filled with
// gradients of the system's face colour, the active one lighter with a bold label,
// inactive labels dimmed. Each notebook owns one and clones it for its tab strips.

#include <wx/aui/tabart.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/pen.h>

class VXArtProvider : public wxAuiTabArt
{
public:
    VXArtProvider();
    ~VXArtProvider() override = default;

    wxAuiTabArt* Clone() override;
    void SetFlags(unsigned int flags) override;
    void SetSizingInfo(const wxSize& tab_ctrl_size, size_t tab_count, wxWindow* wnd = nullptr) override;
    void SetNormalFont(const wxFont& font) override;
    void SetSelectedFont(const wxFont& font) override;
    void SetMeasuringFont(const wxFont& font) override;
    // The base colour and what is made of it (border, pens, brush).
    void SetColour(const wxColour& colour) override;
    // Kept for the toolkit; the active tab is drawn in white over the base colour.
    void SetActiveColour(const wxColour& colour) override;

    // The notebook's frame, in the pen the caller chose, as wide as the docking art's
    // pane border.
    void DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& in_rect,
                 int close_button_state, wxRect* out_tab_rect, wxRect* out_button_rect, int* x_extent) override;
    // Buttons other than close, window list, left and right draw nothing.
    void DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& in_rect, int bitmap_id, int button_state,
                    int orientation, wxRect* out_rect) override;
    wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap, bool active,
                      int close_button_state, int* x_extent) override;
    // The chosen page's index, -1 when the list was closed without a choice.
    int ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& pages, int active_index) override;
    int GetIndentSize() override;
    int GetBorderWidth(wxWindow* wnd) override;
    int GetAdditionalBorderSpace(wxWindow* wnd) override;
    int GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages, const wxSize& required_bmp_size) override;

    // What the drawing reads, for its callers and tests.
    const wxColour& GetBaseColour() const { return m_colour_base; }
    int GetFixedTabWidth() const { return m_tab_width_fixed; }
    int GetTabCtrlHeight() const { return m_tabctrl_height; }
    unsigned int GetFlags() const { return m_flags; }
    const wxFont& GetNormalFont() const { return m_font_normal; }
    const wxFont& GetSelectedFont() const { return m_font_selected; }
    const wxFont& GetMeasuringFont() const { return m_font_measuring; }

private:
    // GetTabSize over a bitmap's size (0 x 0 for none).
    wxSize MeasureTab(wxDC& dc, const wxString& caption, const wxSize& bitmap, int close_button_state);

    wxFont m_font_normal;
    wxFont m_font_selected;
    wxFont m_font_measuring;
    wxColour m_colour_base;
    wxColour m_colour_active;
    wxPen m_pen_base;
    wxPen m_pen_border;
    wxBrush m_brush_base;
    wxBitmap m_bmp_close_active;
    wxBitmap m_bmp_close_disabled;
    wxBitmap m_bmp_left_active;
    wxBitmap m_bmp_left_disabled;
    wxBitmap m_bmp_right_active;
    wxBitmap m_bmp_right_disabled;
    wxBitmap m_bmp_list_active;
    wxBitmap m_bmp_list_disabled;
    int m_tab_width_fixed = 100;
    int m_tabctrl_height = 0;
    unsigned int m_flags = 0;
};

// A 16 x 16 glyph of 32 bytes (two a row from the top, the first holding the left eight
// pixels, least significant bit leftmost; a 0 bit is drawn, a 1 bit is transparent) in
// the given colour, with a mask.
wxBitmap GlyphBitmap(const unsigned char bits[32], const wxColour& colour);

#endif
