#ifndef VX_MAPVIEW_MAPGRIDCTRL_H
#define VX_MAPVIEW_MAPGRIDCTRL_H

// Maps as a near-square grid of 98-pixel thumbnails, one every 99 pixels. The grid is
// dragged with the left button and a map selected by a click (or by hovering, when so
// set). Map information and thumbnails come from the content access in the background,
// a few requests at a time; a cell without its thumbnail shows a placeholder frame.

#include "content/corvaneasyncops.h"
#include "content/icorvane.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <functional>
#include <map>
#include <vector>

// One map of the grid. Copies share the thumbnail's image data.
struct MapGridEntry
{
    CorvaneMap map;
    wxBitmap thumbnail;
    // 0: no thumbnail asked for, 1: asked for, 2: here.
    int state = 0;
};

wxDECLARE_EVENT(MapGridSelectionChangedEvt, wxCommandEvent);
wxDECLARE_EVENT(MapGridLoadingCompletedEvt, wxCommandEvent);

class MapGridCtrl : public wxPanel
{
public:
    enum SortKey {
        SortKey_Name,
        SortKey_TidalStrength,
        SortKey_Gravity,
        SortKey_MaxMetal,
        SortKey_ExtractorRadius,
        SortKey_MinWind,
        SortKey_MaxWind,
        SortKey_AverageWind,
        SortKey_Area,
        SortKey_AspectRatio,
        SortKey_PosCount,
        SortKey_Count
    };

    static constexpr int kThumbnailSize = 98;
    static constexpr int kCellSpacing = 99;
    static constexpr int kMaxInfoRequests = 5;
    static constexpr int kMaxImageRequests = 2;

    // A map was selected (the event's string its name); all map information asked for
    // has arrived. Both are queued on the grid and climb to its owner.
    static const wxEventTypeTag<wxCommandEvent>& SelectionChangedEvt;
    static const wxEventTypeTag<wxCommandEvent>& LoadingCompletedEvt;

    MapGridCtrl(wxWindow* parent, wxSize size = wxDefaultSize, wxWindowID id = wxID_ANY);
    ~MapGridCtrl() override;

    void AddMap(const wxString& mapname);
    void AddMap(const CorvaneMap& map);
    void Clear();
    // Keeps the shown entries that pass; returns how many are shown.
    int Filter(const std::function<bool(const MapGridEntry&)>& pred);
    void Sort(int vertical_sort_key, int horizontal_sort_key, bool vertical_direction = false,
              bool horizontal_direction = false);
    void ClampScrollOffset();
    const CorvaneMap* GetSelectedMap() const { return m_selected_map == nullptr ? nullptr : &m_selected_map->map; }

    // For the tests and the dialog.
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    wxPoint GetScrollOffset() const { return m_pos; }
    void SetScrollOffset(wxPoint pos) { m_pos = pos; }
    std::vector<const MapGridEntry*> GetCells() const { return {m_grid.begin(), m_grid.end()}; }
    const MapGridEntry* FindShown(const wxString& name) const;
    int GetInfoRequestsInFlight() const { return m_async_mapinfo_fetches; }
    int GetImageRequestsInFlight() const { return m_async_image_fetches; }
    std::size_t GetQueueSize() const { return m_pending_mapinfo.size(); }
    const wxBitmap& GetPlaceholder() const { return m_img_foreground; }
    // The cell at a client point, null over empty space.
    const MapGridEntry* CellAt(wxPoint client) const;

    void OnGetMapImageAsyncCompleted(wxCommandEvent& event);
    void OnGetMapExAsyncCompleted(wxCommandEvent& event);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnResize(wxSizeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    typedef std::map<wxString, MapGridEntry> EntryMap;

    void UpdateGridShape();
    void DrawCell(wxDC& dc, MapGridEntry& entry, int x, int y);
    void RequestThumbnail(MapGridEntry& entry);
    void RequestMapInfo(const wxString& mapname);
    void IssuePendingRequests();
    void StoreThumbnail(const wxString& mapname, const wxBitmap& bitmap);
    void SelectCell(MapGridEntry* cell);
    void Append(MapGridEntry& entry);
    void OnCompleted(wxCommandEvent& event);

    CorvaneAsyncOps m_async;
    bool m_selection_follows_mouse;
    std::vector<wxString> m_pending_mapinfo;
    EntryMap m_maps;
    EntryMap m_maps_unused;
    EntryMap m_maps_filtered;
    std::vector<MapGridEntry*> m_grid;
    int m_columns = 0;
    int m_rows = 0;
    wxPoint m_pos;
    wxPoint m_first_mouse_pos;
    wxPoint m_last_mouse_pos;
    bool m_in_mouse_drag = false;
    int m_async_mapinfo_fetches = 0;
    int m_async_image_fetches = 0;
    MapGridEntry* m_mouseover_map = nullptr;
    MapGridEntry* m_selected_map = nullptr;
    wxImage m_img_background;
    wxImage m_img_minimap_alpha;
    wxImage m_img_map_frame;
    wxBitmap m_img_foreground;

    wxDECLARE_EVENT_TABLE();
};

// The grid's shape for n maps: (columns, rows), near square.
wxSize MapGridShape(int n);
// The scroll offset along one axis: dragged within [-1, cells·99 - extent] when the
// cells do not fit, else centred (zero or negative).
int ClampGridOffset(int offset, int extent, int cells);
// The larger side over the smaller, the smaller taken as 1 when 0.
double MapGridAspectRatio(const MapInfo& info);
// -1, 0 or 1 by the key; a key outside 0..10 raises assert_exception.
int MapGridComparator(int key, const MapGridEntry& a, const MapGridEntry& b);
// The three passes of MapGridCtrl::Sort over cells laid out in that many columns.
void SortMapGridCells(std::vector<MapGridEntry*>& cells, int columns, int vertical_key, int horizontal_key,
                      bool vertical_descending, bool horizontal_descending);

#endif
