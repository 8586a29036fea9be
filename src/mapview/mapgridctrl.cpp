/*
 * Shows maps as a draggable grid of thumbnails and fetches their data in the background. Names
 * enter through AddMap, which takes a known entry from the cache or asks for its information; each
 * answer arrives as an event, adds a cell and lets waiting requests go out. Thumbnails wait until
 * no map information is under way, then are asked for by painting a cell or, when nothing else
 * runs, one at a time. m_maps owns the shown entries, while the grid, hovered cell and selection
 * only point into it and must be reset when it is emptied. Sorting uses the current column count,
 * so it comes after adding and filtering.
 */
#include "mapview/mapgridctrl.h"

#include "core/checks.h"
#include "core/settings.h"
#include "mapgridimages.h"
#include "ui/uiutils.h"

#include <wx/dcbuffer.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

wxDEFINE_EVENT(MapGridSelectionChangedEvt, wxCommandEvent);
wxDEFINE_EVENT(MapGridLoadingCompletedEvt, wxCommandEvent);

// Both are references to the tags defined above, so binding through either name reaches the same
// event type.
const wxEventTypeTag<wxCommandEvent>& MapGridCtrl::SelectionChangedEvt = MapGridSelectionChangedEvt;
const wxEventTypeTag<wxCommandEvent>& MapGridCtrl::LoadingCompletedEvt = MapGridLoadingCompletedEvt;

wxBEGIN_EVENT_TABLE(MapGridCtrl, wxPanel)
    EVT_PAINT(MapGridCtrl::OnPaint)
    EVT_SIZE(MapGridCtrl::OnResize)
    EVT_MOTION(MapGridCtrl::OnMouseMove)
    EVT_LEFT_DOWN(MapGridCtrl::OnLeftDown)
    EVT_LEFT_UP(MapGridCtrl::OnLeftUp)
wxEND_EVENT_TABLE()

wxSize MapGridShape(int n)
{
    // Adding 0.5 before the cast rounds the root to the nearest whole number, and the rows take up
    // the rest: 5 maps have a root of 2.24, giving 2 columns and 3 rows; 7 have 2.65, giving 3 and
    // 3. For 0 maps both are 0, and the test below avoids dividing by zero.
    const int columns = static_cast<int>(std::sqrt(static_cast<double>(n)) + 0.5);
    const int rows = columns == 0 ? 0 : (n + columns - 1) / columns;
    return wxSize(columns, rows);
}

int ClampGridOffset(int offset, int extent, int cells)
{
    const int span = cells * MapGridCtrl::kCellSpacing;
    // Ten cells span 990 pixels; a window 400 wide holds only 4 of them, so the offset is kept
    // from -1 to 590.
    if (extent / MapGridCtrl::kCellSpacing < cells)
        return std::max(-1, std::min(span - extent, offset));
    // Four cells span 396 pixels, so an extent of 400 gives -2 and the grid starts 2 pixels in.
    // The old offset plays no part here.
    return (span - extent) / 2;
}

double MapGridAspectRatio(const MapInfo& info)
{
    // Ordering the sides first makes the ratio independent of orientation: 512 by 1024 and 1024 by
    // 512 both give 2.0.
    const int larger = std::max(info.width, info.height);
    const int smaller = std::min(info.width, info.height);
    return static_cast<double>(larger) / (smaller == 0 ? 1 : smaller);
}

namespace {

// Needs only the less-than operator, so it serves whole and floating values alike and cannot
// overflow as a subtraction could.
template <typename T>
int Compare(T a, T b)
{
    // Values that cannot be ordered (NaN) compare equal.
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    return 0;
}

} // namespace

int MapGridComparator(int key, const MapGridEntry& a, const MapGridEntry& b)
{
    const MapInfo& x = a.map.info;
    const MapInfo& y = b.map.info;
    switch (key) {
    case MapGridCtrl::SortKey_Name: {
        // Only the sign of the result is kept, because the sort multiplies it by -1 for a
        // descending order.
        const int c = a.map.name.CmpNoCase(b.map.name);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case MapGridCtrl::SortKey_TidalStrength: return Compare(x.tidalStrength, y.tidalStrength);
    case MapGridCtrl::SortKey_Gravity: return Compare(x.gravity, y.gravity);
    case MapGridCtrl::SortKey_MaxMetal: return Compare(x.maxMetal, y.maxMetal);
    case MapGridCtrl::SortKey_ExtractorRadius: return Compare(x.extractorRadius, y.extractorRadius);
    case MapGridCtrl::SortKey_MinWind: return Compare(x.minWind, y.minWind);
    case MapGridCtrl::SortKey_MaxWind: return Compare(x.maxWind, y.maxWind);
    // The sums order the same way as the averages and lose nothing to rounding: sums of 10 and 11
    // differ, while both halve to 5 in whole numbers.
    case MapGridCtrl::SortKey_AverageWind: return Compare(x.minWind + x.maxWind, y.minWind + y.maxWind);
    case MapGridCtrl::SortKey_Area: return Compare(x.width * x.height, y.width * y.height);
    case MapGridCtrl::SortKey_AspectRatio: return Compare(MapGridAspectRatio(x), MapGridAspectRatio(y));
    case MapGridCtrl::SortKey_PosCount: return Compare(x.posCount, y.posCount);
    default: break;
    }
    // A key added to the enum needs a case above, or sorting by it ends here.
    ASSERT_EXCEPTION(false, "unimplemented SortKey in MapGridCtrl::Sort");
    return 0;
}

// Relies on stable sorting, where each later pass keeps the earlier order among equals. The whole
// list is ordered by name, then by the vertical key, and is then cut into rows that are each
// ordered by the horizontal key. With 6 cells in 3 columns, the 3 that come first by the vertical
// key fill the top row, whatever their horizontal values.
void SortMapGridCells(std::vector<MapGridEntry*>& cells, int columns, int vertical_key, int horizontal_key,
                      bool vertical_descending, bool horizontal_descending)
{
    if (cells.empty())
        return;
    const auto pass = [](auto first, auto last, int key, bool descending) {
        // Checked here too, since a range of one cell never calls the comparator and would let a
        // bad key through.
        ASSERT_EXCEPTION(key >= 0 && key < MapGridCtrl::SortKey_Count, "unimplemented SortKey in MapGridCtrl::Sort");
        const int sign = descending ? -1 : 1;
        // Turning the sign leaves equal cells equal, so a descending pass keeps their earlier
        // order instead of reversing it.
        std::stable_sort(first, last, [key, sign](const MapGridEntry* a, const MapGridEntry* b) {
            return sign * MapGridComparator(key, *a, *b) < 0;
        });
    };
    pass(cells.begin(), cells.end(), MapGridCtrl::SortKey_Name, false);
    // Skipped when the name pass has already produced exactly this order.
    if (vertical_key != MapGridCtrl::SortKey_Name || vertical_descending)
        pass(cells.begin(), cells.end(), vertical_key, vertical_descending);
    // With the same key and direction each row is already in order, being a slice of the sorted
    // list.
    if (horizontal_key == vertical_key && horizontal_descending == vertical_descending)
        return;
    // Before the rows are walked, so a bad key raises once.
    ASSERT_EXCEPTION(horizontal_key >= 0 && horizontal_key < MapGridCtrl::SortKey_Count,
                     "unimplemented SortKey in MapGridCtrl::Sort");
    const int count = static_cast<int>(cells.size());
    // The test on columns keeps the loop from running forever on a step of 0; the minimum ends the
    // last row where the cells end.
    for (int start = 0; columns > 0 && start < count; start += columns)
        pass(cells.begin() + start, cells.begin() + std::min(start + columns, count), horizontal_key,
             horizontal_descending);
}

MapGridCtrl::MapGridCtrl(wxWindow* parent, wxSize size, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, size, wxSIMPLE_BORDER | wxFULL_REPAINT_ON_RESIZE),
      m_async(this),
      m_selection_follows_mouse(settings().GetMapSelectorFollowsMouse())
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; the handler then paints the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxLIGHT_GREY);
    Bind(CorvaneAsyncOperationCompletedEvt, &MapGridCtrl::OnCompleted, this);

    m_img_background.Create(kThumbnailSize, kThumbnailSize, false);
    const wxColour back = GetBackgroundColour();
    m_img_background.SetRGB(wxRect(0, 0, kThumbnailSize, kThumbnailSize), back.Red(), back.Green(), back.Blue());
    // The alpha channel of this image is later copied onto each thumbnail, hence the check that it
    // has one.
    m_img_minimap_alpha = ImageFromMemory(map_select_1_png, map_select_1_png_size);
    ASSERT_EXCEPTION(m_img_minimap_alpha.HasAlpha(), "map_select_1_png must have an alpha channel");
    m_img_map_frame = ImageFromMemory(map_select_2_png, map_select_2_png_size);
    ASSERT_EXCEPTION(m_img_map_frame.HasAlpha(), "map_select_2_png must have an alpha channel");
    // Made once, as every cell still waiting for its thumbnail draws this same bitmap.
    m_img_foreground = wxBitmap(BlendImage(m_img_map_frame, m_img_background, true));
}

MapGridCtrl::~MapGridCtrl() = default;

// The pointer leads into m_maps and holds until Clear or Filter empties that map.
const MapGridEntry* MapGridCtrl::FindShown(const wxString& name) const
{
    const auto it = m_maps.find(name);
    return it == m_maps.end() ? nullptr : &it->second;
}

void MapGridCtrl::Append(MapGridEntry& entry)
{
    // The address stays valid while more maps are added, because std::map does not move its
    // elements. The entry must already be in m_maps, whose size UpdateGridShape reads.
    m_grid.push_back(&entry);
    UpdateGridShape();
}

void MapGridCtrl::AddMap(const wxString& mapname)
{
    if (m_maps.count(mapname) != 0)
        return;
    const auto cached = m_maps_unused.find(mapname);
    if (cached != m_maps_unused.end()) {
        // The entry moves over with its thumbnail and state, so a map shown before comes back
        // without a new request.
        MapGridEntry& entry = m_maps[mapname] = cached->second;
        m_maps_unused.erase(cached);
        Append(entry);
        return;
    }
    RequestMapInfo(mapname);
}

void MapGridCtrl::AddMap(const CorvaneMap& map)
{
    // Also drops the second answer when one name was asked for twice.
    if (m_maps.count(map.name) != 0)
        return;
    // Fresh information replaces the cached copy; the new entry starts at state 0 and gets its
    // thumbnail anew.
    m_maps_unused.erase(map.name);
    MapGridEntry& entry = m_maps[map.name];
    entry.map = map;
    Append(entry);
}

void MapGridCtrl::Clear()
{
    // insert keeps an entry already cached.
    m_maps_unused.insert(m_maps.begin(), m_maps.end());
    m_maps_unused.insert(m_maps_filtered.begin(), m_maps_filtered.end());
    // Only the waiting names are dropped. The counters stay as they are, because requests already
    // sent still complete and count themselves down.
    m_pending_mapinfo.clear();
    m_grid.clear();
    m_maps.clear();
    m_maps_filtered.clear();
    // These two pointed into m_maps and would dangle after the clearing above.
    m_mouseover_map = nullptr;
    m_selected_map = nullptr;
}

// Sets all shown entries aside, then tests them together with those an earlier call hid, so a
// looser predicate brings maps back. Each entry goes into the cache as well, from where AddMap
// fetches the passing ones without a request. The selection is lost, and the grid is left in the
// order of the names in the map until the next Sort.
int MapGridCtrl::Filter(const std::function<bool(const MapGridEntry&)>& pred)
{
    m_maps_filtered.insert(m_maps.begin(), m_maps.end());
    m_maps_unused.insert(m_maps.begin(), m_maps.end());
    m_grid.clear();
    m_maps.clear();
    m_mouseover_map = nullptr;
    m_selected_map = nullptr;
    std::vector<wxString> passing;
    // Names are gathered first, since erasing from the map while walking it would invalidate the
    // iterator.
    for (const auto& [name, entry] : m_maps_filtered)
        if (pred(entry))
            passing.push_back(name);
    for (const wxString& name : passing) {
        AddMap(name);
        m_maps_filtered.erase(name);
    }
    return static_cast<int>(m_maps.size());
}

void MapGridCtrl::Sort(int vertical_sort_key, int horizontal_sort_key, bool vertical_direction,
                       bool horizontal_direction)
{
    if (m_maps.empty())
        return;
    // Only the pointers in m_grid change places; m_maps itself stays ordered by name.
    SortMapGridCells(m_grid, m_columns, vertical_sort_key, horizontal_sort_key, vertical_direction,
                     horizontal_direction);
}

void MapGridCtrl::UpdateGridShape()
{
    const wxSize shape = MapGridShape(static_cast<int>(m_maps.size()));
    m_columns = shape.x;
    m_rows = shape.y;
    // A new number of cells moves the limits of the offset, so it is fitted again at once.
    ClampScrollOffset();
}

void MapGridCtrl::ClampScrollOffset()
{
    const wxSize size = GetClientSize();
    m_pos.x = ClampGridOffset(m_pos.x, size.x, m_columns);
    m_pos.y = ClampGridOffset(m_pos.y, size.y, m_rows);
}

void MapGridCtrl::OnResize(wxSizeEvent& /*event*/)
{
    // No Refresh is needed, as the panel is created with wxFULL_REPAINT_ON_RESIZE.
    ClampScrollOffset();
}

void MapGridCtrl::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(*wxLIGHT_GREY, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (m_maps.empty())
        return;
    // Nothing may leave a paint handler.
    try {
        // An offset of 250 gives column 2 as the first, drawn at -52 and so partly cut off by the
        // left edge.
        int x0 = -(m_pos.x % kCellSpacing);
        int y0 = -(m_pos.y % kCellSpacing);
        int c0 = m_pos.x / kCellSpacing;
        int r0 = m_pos.y / kCellSpacing;
        // Adding 197 rounds the width up to whole cells and adds one for a cell cut at the edge:
        // 600 pixels give 797 / 99 = 8 columns.
        const int c1 = std::min(c0 + (size.x + 197) / kCellSpacing, m_columns);
        const int r1 = std::min(r0 + (size.y + 197) / kCellSpacing, m_rows);
        // A centred grid has a negative offset. At -150 the division gives column -1 and the
        // remainder x0 = 51; stepping on to column 0 puts it at 150.
        if (c0 < 0) {
            x0 += -c0 * kCellSpacing;
            c0 = 0;
        }
        if (r0 < 0) {
            y0 += -r0 * kCellSpacing;
            r0 = 0;
        }
        const int cells = static_cast<int>(m_grid.size());
        for (int row = r0, y = y0; row < r1; ++row, y += kCellSpacing) {
            for (int col = c0, x = x0; col < c1; ++col, x += kCellSpacing) {
                const int index = row * m_columns + col;
                // The last row may hold fewer cells than there are columns.
                if (index >= cells)
                    break;
                DrawCell(dc, *m_grid[index], x, y);
            }
        }
    } catch (const std::exception& e) {
        wxLogWarning("Painting the map grid failed: %s", e.what());
    }
}

void MapGridCtrl::DrawCell(wxDC& dc, MapGridEntry& entry, int x, int y)
{
    switch (entry.state) {
    case 0:
        // The request may be declined while others run; the state then stays 0 and the next paint
        // tries again. Cells in view thus get their thumbnails first.
        RequestThumbnail(entry);
        dc.DrawBitmap(m_img_foreground, x, y, true);
        break;
    case 1:
        dc.DrawBitmap(m_img_foreground, x, y, true);
        break;
    case 2: {
        const int w = entry.thumbnail.GetWidth();
        const int h = entry.thumbnail.GetHeight();
        // Centres a thumbnail that is smaller than the cell: one 98 by 49 moves down by 24 pixels.
        x += (kThumbnailSize - w) / 2;
        y += (kThumbnailSize - h) / 2;
        dc.DrawBitmap(entry.thumbnail, x, y, false);
        if (&entry == m_selected_map) {
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 1, wxPENSTYLE_SOLID));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(x - 1, y - 1, w + 2, h + 2);
        }
        break;
    }
    default: break;
    }
}

void MapGridCtrl::RequestThumbnail(MapGridEntry& entry)
{
    if (m_async_mapinfo_fetches != 0 || m_async_image_fetches >= kMaxImageRequests)
        return;
    m_async.GetMinimap(entry.map.name, kThumbnailSize, kThumbnailSize);
    // Set after the call, so a request that throws leaves the cell at 0 and uncounted.
    entry.state = 1;
    ++m_async_image_fetches;
}

void MapGridCtrl::RequestMapInfo(const wxString& mapname)
{
    if (m_async_mapinfo_fetches >= kMaxInfoRequests) {
        m_pending_mapinfo.push_back(mapname);
        return;
    }
    m_async.GetMapEx(mapname);
    ++m_async_mapinfo_fetches;
}

void MapGridCtrl::IssuePendingRequests()
{
    // Names are taken from the back, the latest first. RequestMapInfo cannot queue the name again,
    // because the loop has just checked for a free slot.
    while (m_async_mapinfo_fetches < kMaxInfoRequests && !m_pending_mapinfo.empty()) {
        const wxString name = m_pending_mapinfo.back();
        m_pending_mapinfo.pop_back();
        RequestMapInfo(name);
    }
    // Thumbnails out of view are fetched only when nothing is in flight, and one per call, which
    // leaves the other slot to cells being painted.
    if (m_async_mapinfo_fetches != 0 || m_async_image_fetches != 0)
        return;
    const int cells = std::min(static_cast<int>(m_grid.size()), m_columns * m_rows);
    for (int i = 0; i < cells; ++i) {
        if (m_grid[i]->state == 0) {
            RequestThumbnail(*m_grid[i]);
            return;
        }
    }
}

void MapGridCtrl::StoreThumbnail(const wxString& mapname, const wxBitmap& bitmap)
{
    // The entry may have been hidden or cached since the request, and Filter keeps a second copy
    // in the cache, so each of the three maps is updated.
    for (EntryMap* entries : {&m_maps, &m_maps_unused, &m_maps_filtered}) {
        const auto it = entries->find(mapname);
        if (it != entries->end()) {
            it->second.thumbnail = bitmap;
            it->second.state = 2;
        }
    }
}

void MapGridCtrl::OnCompleted(wxCommandEvent& event)
{
    if (event.GetId() == kCorvaneAsyncScaledImage)
        OnGetMapImageAsyncCompleted(event);
    else if (event.GetId() == kCorvaneAsyncMapInfo)
        OnGetMapExAsyncCompleted(event);
}

void MapGridCtrl::OnGetMapImageAsyncCompleted(wxCommandEvent& event)
{
    const wxString mapname = event.GetString();
    wxLogVerbose("OnGetMapImageAsyncCompleted ( %s )", mapname);
    if (!mapname.empty()) {
        // A read that fails keeps the placeholder; the counters must still move on.
        try {
            wxImage img = corvane().GetMinimap(mapname, kThumbnailSize, kThumbnailSize);
            ASSERT_EXCEPTION(img.IsOk(), "no thumbnail");
            const int w = img.GetWidth();
            const int h = img.GetHeight();
            // The helper images are brought to the thumbnail's own size, as the copy below reads
            // exactly w times h alpha values from the mask.
            const wxImage background = BorderInvariantResizeImage(m_img_background, w, h);
            const wxImage mask = BorderInvariantResizeImage(m_img_minimap_alpha, w, h);
            const wxImage frame = BorderInvariantResizeImage(m_img_map_frame, w, h);
            img.SetAlpha();
            if (mask.HasAlpha())
                std::copy(mask.GetAlpha(), mask.GetAlpha() + static_cast<std::size_t>(w) * h, img.GetAlpha());
            img = BlendImage(img, background, false);
            img = BlendImage(frame, img, false);
            StoreThumbnail(mapname, wxBitmap(img));
            // The repaint shows the new thumbnail and, through DrawCell, asks for others in view.
            Refresh();
        } catch (const std::exception& e) {
            wxLogWarning("The thumbnail of %s could not be read: %s", mapname, e.what());
        }
    }
    // Reached after an empty name or a failed read too; a missed decrement would block a slot for
    // good.
    --m_async_image_fetches;
    IssuePendingRequests();
}

void MapGridCtrl::OnGetMapExAsyncCompleted(wxCommandEvent& event)
{
    const wxString mapname = event.GetString();
    wxLogVerbose("OnGetMapExAsyncCompleted ( %s )", mapname);
    if (!mapname.empty()) {
        try {
            AddMap(corvane().GetMapEx(mapname));
        } catch (const std::exception&) {
            // The map is left out.
        }
        Refresh();
    }
    --m_async_mapinfo_fetches;
    IssuePendingRequests();
    // IssuePendingRequests has just refilled the free slots, so zero means that no name is waiting
    // either. With 7 maps, 5 requests go out and 2 wait, and only the seventh answer gets here.
    if (m_async_mapinfo_fetches == 0) {
        wxCommandEvent done(LoadingCompletedEvt, GetId());
        done.SetEventObject(this);
        GetEventHandler()->QueueEvent(done.Clone());
    }
}

const MapGridEntry* MapGridCtrl::CellAt(wxPoint client) const
{
    const wxPoint p = client + m_pos;
    // Without this test, division towards zero would count a point up to 98 pixels left of or
    // above the grid as the first column or row.
    if (p.x < 0 || p.y < 0)
        return nullptr;
    const int column = p.x / kCellSpacing;
    const int row = p.y / kCellSpacing;
    const std::size_t index = static_cast<std::size_t>(row) * m_columns + column;
    // The column is checked by itself, since an index past the end of a row would land in the next
    // row.
    if (column >= m_columns || index >= m_grid.size())
        return nullptr;
    return m_grid[index];
}

void MapGridCtrl::OnLeftDown(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_HAND));
    // The first position stays for telling a click from a drag; the last one moves along with each
    // motion.
    m_first_mouse_pos = m_last_mouse_pos = event.GetPosition();
    m_in_mouse_drag = true;
}

void MapGridCtrl::OnMouseMove(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_HAND));
    if (m_in_mouse_drag) {
        if (!event.LeftIsDown()) {
            // Released outside the window: this motion is the release.
            OnLeftUp(event);
            return;
        }
        // The content follows the hand: moving the mouse right lowers the offset.
        m_pos -= event.GetPosition() - m_last_mouse_pos;
        m_last_mouse_pos = event.GetPosition();
        ClampScrollOffset();
        Refresh();
        return;
    }
    MapGridEntry* old = m_mouseover_map;
    m_mouseover_map = const_cast<MapGridEntry*>(CellAt(event.GetPosition()));
    // Selects only on entering another cell, so moving about within one cell does not send the
    // event again.
    if (m_mouseover_map != old && m_selection_follows_mouse && m_mouseover_map != nullptr)
        SelectCell(m_mouseover_map);
}

void MapGridCtrl::OnLeftUp(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_ARROW));
    m_in_mouse_drag = false;
    const wxPoint d = event.GetPosition() - m_first_mouse_pos;
    // The button counts as clicked if it is released within 3 pixels of where it went down: (2, 2)
    // is 2.83 away and selects, (3, 1) is 3.16 away and does not. The cell is the one found by the
    // last motion before the press.
    if (std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y) <= 3.0)
        SelectCell(m_mouseover_map);
}

// A null cell clears the selection and sends no event.
void MapGridCtrl::SelectCell(MapGridEntry* cell)
{
    m_selected_map = cell;
    if (cell != nullptr) {
        wxLogMessage("MapGridCtrl: Selected map: %s", cell->map.name);
        wxCommandEvent evt(SelectionChangedEvt, GetId());
        evt.SetEventObject(this);
        evt.SetString(cell->map.name);
        // QueueEvent takes ownership of the clone and delivers it later, when the selection may
        // already have changed again.
        GetEventHandler()->QueueEvent(evt.Clone());
    }
    Refresh();
}
