/*
 * Loads a battle's map pictures in the background and converts between control pixels and the
 * 0..200 units of start boxes. UpdateMinimap compares the battle's map name and the client size
 * with m_mapname and m_lastsize; on a difference it drops the pictures and LoadMinimap asks for
 * new ones. Each completion event then stores one picture and may request the next. The rectangle
 * methods depend on the loaded minimap's size, so box positions in pixels exist only while it is
 * there.
 */
#include "mapview/mapctrl.h"

#include "core/checks.h"
#include "model/user.h"

#include <wx/dcbuffer.h>
#include <wx/log.h>

#include <algorithm>
#include <exception>

wxBEGIN_EVENT_TABLE(MapCtrl, wxPanel)
    EVT_PAINT(MapCtrl::OnPaint)
    EVT_SIZE(MapCtrl::OnResize)
    EVT_MOTION(MapCtrl::OnMouseMove)
    EVT_LEFT_DOWN(MapCtrl::OnLeftDown)
    EVT_LEFT_UP(MapCtrl::OnLeftUp)
wxEND_EVENT_TABLE()

MapCtrl::MapCtrl(wxWindow* parent, int size, IBattle* battle, Ui& ui, bool readonly, bool reserved,
                 bool draw_start_layer, bool singleplayer)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(size, size), wxSIMPLE_BORDER | wxFULL_REPAINT_ON_RESIZE),
      m_battle(battle),
      m_ui(ui),
      m_readonly(readonly),
      m_reserved(reserved),
      m_draw_start_layer(draw_start_layer),
      m_singleplayer(singleplayer),
      m_async(this)
{
    // An ally of -1 means that no new box is being drawn out.
    m_tmp_brect.ally = -1;
    // Every pixel is painted here, through a buffer.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxLIGHT_GREY);
    Bind(CorvaneAsyncOperationCompletedEvt, &MapCtrl::OnGetMapImageAsyncCompleted, this);
    // The close pictures belong to box editing, so a read-only control leaves both pointers null
    // here.
    if (!m_readonly) {
        m_close_img = std::make_unique<wxBitmap>(MapCtrlPicture(MapCtrlPictureId::Close));
        m_close_hi_img = std::make_unique<wxBitmap>(MapCtrlPicture(MapCtrlPictureId::CloseHighlighted));
    }
}

MapCtrl::~MapCtrl()
{
    FreeMinimap();
}

// The battle is not owned and may be null; UpdateMinimap then sets the cursor and stops.
void MapCtrl::SetBattle(IBattle* battle)
{
    m_battle = battle;
    UpdateMinimap();
}

wxRect MapCtrl::GetDrawableRect() const
{
    const wxSize size = GetClientSize();
    return wxRect(0, 0, size.GetWidth(), size.GetHeight());
}

wxRect MapCtrl::GetMinimapRect() const
{
    if (!m_minimap)
        return wxRect(0, 0, 0, 0);
    const wxSize size = GetClientSize();
    const int iw = m_minimap->GetWidth();
    const int ih = m_minimap->GetHeight();
    // A 176 x 352 picture in a 352 x 352 client area is moved right by 88; a picture as wide as
    // the area is centred from top to bottom instead.
    if (iw < size.GetWidth())
        return wxRect((size.GetWidth() - iw) / 2, 0, iw, ih);
    return wxRect(0, (size.GetHeight() - ih) / 2, iw, ih);
}

wxRect MapCtrl::GetStartRect(const BattleStartRect& sr) const
{
    if (!sr.IsOk())
        return wxRect(0, 0, 0, 0);
    const wxRect mr = GetMinimapRect();
    // Edges are in 200ths of the minimap, rounded to the nearest pixel: at x 0 and width 352, left
    // 50 becomes pixel 88. The size comes from the rounded edges, so boxes that share an edge meet
    // without a gap.
    const int x = static_cast<int>(mr.x + sr.left * mr.width / 200.0 + 0.5);
    const int y = static_cast<int>(mr.y + sr.top * mr.height / 200.0 + 0.5);
    const int right = static_cast<int>(mr.x + sr.right * mr.width / 200.0 + 0.5);
    const int bottom = static_cast<int>(mr.y + sr.bottom * mr.height / 200.0 + 0.5);
    return wxRect(x, y, right - x, bottom - y);
}

wxRect MapCtrl::GetStartRect(int index) const
{
    // Hover indexes can be -1 or -2, so the sign is tested before the cast to unsigned.
    if (m_battle == nullptr || index < 0)
        return wxRect(0, 0, 0, 0);
    return GetStartRect(m_battle->GetStartRect(static_cast<unsigned int>(index)));
}

BattleStartRect MapCtrl::GetBattleRect(int x1, int y1, int x2, int y2, int ally) const
{
    const wxRect mr = GetMinimapRect();
    const auto edge = [](int pixel, int origin, int extent) {
        // A missing minimap has no extent; callers ask only while one is shown.
        if (extent == 0)
            return 0;
        // The reverse of GetStartRect: over 352 pixels, pixel 88 gives 50, and pixel 400 would
        // give 227 but is held at 200.
        return std::clamp(static_cast<int>((pixel - origin) * 200.0 / extent + 0.5), 0, 200);
    };
    BattleStartRect sr;
    sr.left = edge(x1, mr.x, mr.width);
    sr.top = edge(y1, mr.y, mr.height);
    sr.right = edge(x2, mr.x, mr.width);
    sr.bottom = edge(y2, mr.y, mr.height);
    sr.exists = true;
    sr.to_resize = true;
    sr.to_add = false;
    sr.to_delete = false;
    sr.ally = ally;
    return sr;
}

wxRect MapCtrl::GetRefreshRect() const
{
    return wxRect(5, GetClientSize().GetHeight() - 27, 72, 22);
}

wxRect MapCtrl::GetDownloadRect() const
{
    // Ends 3 pixels above the refresh button; both keep to the bottom left corner as the height
    // changes.
    return wxRect(5, GetClientSize().GetHeight() - 52, 87, 22);
}

wxRect MapCtrl::GetNotFoundRect() const
{
    constexpr int kSide = 64;
    constexpr int kMargin = 3;
    const wxSize size = GetClientSize();
    const wxRect centred(size.GetWidth() / 2 - kSide / 2, size.GetHeight() / 2 - kSide / 2, kSide, kSide);
    const wxRect buttons = GetDownloadRect().Union(GetRefreshRect());
    if (!centred.Intersects(buttons))
        return centred;
    // A control too low for both keeps the sign above the buttons, smaller where it must.
    const int side = std::clamp(buttons.y - 2 * kMargin, 0, kSide);
    return wxRect(size.GetWidth() / 2 - side / 2, (buttons.y - side) / 2, side, side);
}

double MapCtrl::GetMetalFraction(int index) const
{
    if (m_battle == nullptr || index < 0)
        return 0.0;
    return m_metal_sums.Fraction(m_battle->GetStartRect(static_cast<unsigned int>(index)));
}

// A missing battle and a value that is no number both read as type 0.
long MapCtrl::GetStartPosType() const
{
    if (m_battle == nullptr)
        return 0;
    long type = 0;
    if (!m_battle->GetOptionsWrapper().GetValue("startpostype", EngineOptions).ToLong(&type))
        return 0;
    return type;
}

void MapCtrl::RefreshMap()
{
    if (m_battle != nullptr)
        m_map = m_battle->LoadMap();
}

// Clearing the name also makes a late completion event fail its name test, and makes the next
// UpdateMinimap load again.
void MapCtrl::FreeMinimap()
{
    m_minimap.reset();
    m_metalmap.reset();
    m_heightmap.reset();
    m_mapname.clear();
}

void MapCtrl::LoadMinimap()
{
    wxLogVerbose("LoadMinimap (  )");
    // A loaded minimap blocks a new request, so FreeMinimap has to come first. For a map that is
    // not here the name stays empty, so each later update tries again.
    if (m_battle == nullptr || m_minimap || !m_battle->MapExists())
        return;
    const long startpostype = GetStartPosType();
    const wxString name = m_battle->GetHostMapName();
    try {
        const wxSize size = GetClientSize();
        const int w = size.GetWidth();
        const int h = size.GetHeight();
        // Without any area there is nothing to scale to. The impossible size makes the first real
        // resize start the request.
        if (w * h == 0) {
            m_mapname.clear();
            m_lastsize = wxSize(-1, -1);
            return;
        }
        m_async.GetMinimap(name, w, h);
        // Name and size are recorded only after the request was accepted; completion events are
        // checked against this name and read pictures at this size.
        m_mapname = name;
        m_lastsize = wxSize(w, h);
        Refresh();
        Update();
        if (startpostype == 3)
            RelocateUsers();
    } catch (const std::exception& e) {
        wxLogError("Minimap request failed: %s", e.what());
        FreeMinimap();
    }
}

void MapCtrl::UpdateMinimap()
{
    UpdateCursor();
    if (m_battle == nullptr)
        return;
    if (m_battle->GetHostMapName() != m_mapname || GetClientSize() != m_lastsize) {
        FreeMinimap();
        LoadMinimap();
    }
    Refresh();
    Update();
}

void MapCtrl::OnResize(wxSizeEvent& /*event*/)
{
    UpdateMinimap();
}

void MapCtrl::TakeMinimap(ICorvane& content, int w, int h)
{
    try {
        // The event brings no picture: it is read here by name and size.
        const wxImage image = content.GetMinimap(m_mapname, w, h);
        if (!image.IsOk())
            throw std::runtime_error("no picture");
        m_minimap = std::make_unique<wxBitmap>(image);
    } catch (const std::exception& e) {
        // As a failed request does: the map-missing picture until a later update.
        wxLogWarning("Reading the minimap of %s failed: %s", m_mapname, e.what());
        FreeMinimap();
        return;
    }
    // Otherwise the chain ends with the minimap, and the wheel has no other background to show.
    if (m_draw_start_layer && content.SupportsFeature(kCorvaneInfoMaps))
        m_async.GetMetalmap(m_mapname, w, h);
}

void MapCtrl::TakeMetalmap(ICorvane& content, int w, int h)
{
    try {
        // The scaled picture is for display, the full one for the metal sums. Both are read before
        // either is stored, so a failed read leaves no metal map.
        const wxImage scaled = content.GetMetalmap(m_mapname, w, h);
        const wxImage full = content.GetMetalmap(m_mapname);
        if (!scaled.IsOk())
            throw std::runtime_error("no picture");
        m_metalmap = std::make_unique<wxBitmap>(scaled);
        m_metal_sums.Build(full);
    } catch (const std::exception& e) {
        // What is shown stays; the chain ends here.
        wxLogWarning("Reading the metal map of %s failed: %s", m_mapname, e.what());
        return;
    }
    m_async.GetHeightmap(m_mapname, w, h);
}

void MapCtrl::TakeHeightmap(ICorvane& content, int w, int h)
{
    try {
        const wxImage image = content.GetHeightmap(m_mapname, w, h);
        if (!image.IsOk())
            throw std::runtime_error("no picture");
        m_heightmap = std::make_unique<wxBitmap>(image);
    } catch (const std::exception& e) {
        wxLogWarning("Reading the height map of %s failed: %s", m_mapname, e.what());
    }
}

void MapCtrl::OnGetMapImageAsyncCompleted(wxCommandEvent& event)
{
    wxLogVerbose("OnGetMapImageAsyncCompleted (  )");
    const wxString mapname = event.GetString();
    // Drops the answer to a request for a map that has since been replaced or freed.
    if (mapname.empty() || mapname != m_mapname)
        return;
    const int w = m_lastsize.GetWidth();
    const int h = m_lastsize.GetHeight();
    try {
        ICorvane& content = corvane();
        // The step is told from which pictures are still absent, not from the event: the first
        // completion takes the minimap, the second the metal map, the third the height map.
        if (!m_minimap)
            TakeMinimap(content, w, h);
        else if (!m_metalmap)
            TakeMetalmap(content, w, h);
        else if (!m_heightmap)
            TakeHeightmap(content, w, h);
    } catch (const std::exception& e) {
        // Nothing may leave a completion handler.
        wxLogWarning("Map pictures of %s: %s", mapname, e.what());
    }
    Refresh();
    Update();
}
