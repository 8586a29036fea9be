#ifndef VX_MAPVIEW_MAPCTRL_H
#define VX_MAPVIEW_MAPCTRL_H

// The minimap of a battle: the map's picture (or its metal or height map) scaled to the
// control, and over it the battle's start layout by its "startpostype": the ally teams'
// start boxes (2), the map's own start positions (0 fixed, 1 random) or the players'
// markers on the positions chosen before the game (3). A map that is
// not here shows the map-missing picture with Download and Refresh. The pictures come
// from the content access in the background, in a chain: minimap, then (with the start
// layer and info-map support) metal map, then height map.

#include "content/corvaneasyncops.h"
#include "content/icorvane.h"
#include "mapview/metalsums.h"
#include "model/ibattle.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/panel.h>

#include <memory>

class Ui;
class User;
class wxDC;

// The control's own pictures, drawn by scripts/art/make-minimapicons.
enum class MapCtrlPictureId {
    Close,
    CloseHighlighted,
    StartFree,
    StartRandom,
    Player,
    Bot,
    NotFound,
    Reload,
    Download
};
wxBitmap MapCtrlPicture(MapCtrlPictureId id);

class MapCtrl : public wxPanel
{
public:
    enum InfoMap { IM_Minimap = 0, IM_Metalmap = 1, IM_Heightmap = 2 };

    // The part of the control under the mouse.
    enum HoverArea {
        HA_None = -1,
        HA_ResizeTopLeft,
        HA_CloseBox,
        HA_ResizeBottomRight,
        HA_AllyUp,
        HA_AllyDown,
        HA_Side,
        HA_BonusUp,
        HA_BonusDown,
        HA_RemoveUser,
        HA_MoveUser,
        HA_Download,
        HA_Refresh
    };

    // What the last press started.
    enum DragKind { DK_None = 0, DK_AddBox, DK_CloseBox, DK_ResizeTopLeft, DK_ResizeBottomRight, DK_MoveUser };

    // The smallest box, in pixels, that editing makes.
    static constexpr int kMinBoxSize = 40;

    // The reserved flag is kept as the pages pass it; nothing depends on it.
    MapCtrl(wxWindow* parent, int size, IBattle* battle, Ui& ui, bool readonly, bool reserved,
            bool draw_start_layer, bool singleplayer);
    ~MapCtrl() override;

    void SetBattle(IBattle* battle);
    IBattle* GetBattle() const { return m_battle; }
    // The pictures follow the battle's map and the client size; then a repaint.
    void UpdateMinimap();
    void LoadMinimap();
    void FreeMinimap();

    wxRect GetDrawableRect() const;
    // Where the minimap is drawn: scaled to fit, centred along the side it does not fill.
    wxRect GetMinimapRect() const;
    // A box in pixels; the empty rectangle for one that is not shown.
    wxRect GetStartRect(const BattleStartRect& sr) const;
    wxRect GetStartRect(int index) const;
    // Pixels to a box record for that ally, each edge clamped to 0..200.
    BattleStartRect GetBattleRect(int x1, int y1, int x2, int y2, int ally = -1) const;
    wxRect GetRefreshRect() const;
    wxRect GetDownloadRect() const;
    // Where the map-missing sign goes: centred, or above the buttons where they would
    // cover it.
    wxRect GetNotFoundRect() const;
    // The share of the map's metal inside the ally's box.
    double GetMetalFraction(int index) const;

    InfoMap GetCurrentInfoMap() const { return m_current_infomap; }
    void SetCurrentInfoMap(InfoMap kind) { m_current_infomap = kind; }

    // For the tests and the pages: what is loaded.
    const wxString& GetMapName() const { return m_mapname; }
    wxSize GetLastSize() const { return m_lastsize; }
    bool HasMinimap() const { return m_minimap != nullptr; }
    bool HasMetalmap() const { return m_metalmap != nullptr; }
    bool HasHeightmap() const { return m_heightmap != nullptr; }
    const MetalSums& GetMetalSums() const { return m_metal_sums; }
    bool IsReadOnly() const { return m_readonly; }
    bool IsReserved() const { return m_reserved; }
    bool DrawsStartLayer() const { return m_draw_start_layer; }
    bool IsSinglePlayer() const { return m_singleplayer; }

    void OnGetMapImageAsyncCompleted(wxCommandEvent& event);
    // Cycles the background kind once the metal map is here; the pages forward their
    // wheel events.
    void OnMouseWheel(wxMouseEvent& event);

    // The index a new box takes: the lowest one not shown, else the count.
    int GetNewRectIndex() const;
    // Records the hovered box (an index, -1 on the minimap off every box, -2 off it).
    void SetMouseOverRect(int index);

    // Player placement (start type 3). The pixel of the user's start position.
    wxPoint GetUserPixelPos(User& user);
    // The user's marker: 20 x 20 around the position, or the 75 x 70 info box growing
    // right and down from the same corner when selected in single-player mode; shifted
    // into the control. A logic error without a battle or when the control is too small.
    wxRect GetUserRect(User& user, bool selected);
    // The shift that moves the rectangle inside the container; a logic error ("Can't fit
    // rect inside target container") when the container is narrower or lower.
    static wxPoint GetOffsetToFit(const wxRect& rect, const wxRect& container);
    // The part of a marker at (x, y), tested in the info box's order; the remove button
    // and the arrows keep to the box's right edge.
    static HoverArea GetUserBoxArea(const wxRect& rect, int x, int y);
    // The info box: 75 x 70, wider or higher where its texts in this control's fonts need.
    wxSize InfoBoxSize() const;
    struct NearestStart
    {
        int index = -1; // -1: the map has no start positions
        int x = 0;
        int y = 0;
        int distance = 0;
    };
    // The nearest of the map's start positions to a point in map units; the earliest of
    // equally near ones.
    NearestStart FindNearestStartPosition(int x, int y);
    // Every user gets a free start position; one for whom none is left is removed.
    void RelocateUsers();
    // The user whose marker is under the mouse, or null.
    User* GetHoveredUser() const { return m_user; }

    // The editing state, for the tests.
    int GetMouseOverRect() const { return m_rect; }
    int GetHoverArea() const { return m_rect_area; }
    int GetDragKind() const { return m_maction; }
    wxStockCursor GetCursorKind() const { return m_cursor_kind; }

protected:
    void OnPaint(wxPaintEvent& event);
    void OnResize(wxSizeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    void DrawOutlinedText(wxDC& dc, const wxString& str, int x, int y, const wxColour& outline,
                          const wxColour& font);
    void DrawBackground(wxDC& dc);
    void DrawStartRects(wxDC& dc);
    // Cuts rect to the minimap when clip is set (and writes the cut back).
    void DrawStartRect(wxDC& dc, int index, wxRect& sr, const wxColour& col, bool mouseover, int alphalevel,
                       bool clip);
    void DrawStartPositions(wxDC& dc);
    // Refreshes the map and the marker pictures; false while the map's extent is unknown.
    bool PrepareStartPositions();
    // Where a 16 x 16 picture centred on the start position goes, from the minimap's corner.
    wxPoint StartPositionOffset(const StartPos& pos) const;
    void RequireMarkerImages();
    void UpdateCursor();
    void DrawUserPositions(wxDC& dc);
    void DrawUser(wxDC& dc, User& user, bool selected);

private:
    // The battle's "startpostype", 0 when it has none.
    long GetStartPosType() const;
    void RefreshMap();
    // A press or release: the buttons of a missing map, else the boxes.
    void DispatchButton(const wxPoint& pos, void (MapCtrl::*button)(), void (MapCtrl::*box)(const wxPoint&));
    void ButtonHover(const wxPoint& pos);
    void ButtonPress();
    void ButtonRelease();
    void BoxHover(const wxPoint& pos);
    void BoxPress(const wxPoint& pos);
    void Drag(const wxPoint& pos);
    void ResizeTo(const wxRect& wanted);
    void EndDrag(const wxPoint& pos);
    int StartRectCount() const;
    // The placement's mouse handling.
    void UserHover(const wxPoint& pos);
    void UserDrag(const wxPoint& pos);
    void UserPress();
    void UserRelease();
    // m_user, dropped first when that user is no longer in the battle.
    User* HoveredMember();
    // The map's extent is known: positions can be placed.
    bool MapHasExtent();
    // GetUserRect for the paint and mouse handlers: a marker that cannot fit is logged
    // once and used unshifted.
    wxRect FittedUserRect(User& user, bool selected);
    wxRect UnshiftedUserRect(User& user, bool selected);
    wxBitmap SidePicture(const UserBattleStatus& status);
    // The chain's next picture from the content caches; what fails to read is logged.
    void TakeMinimap(ICorvane& content, int w, int h);
    void TakeMetalmap(ICorvane& content, int w, int h);
    void TakeHeightmap(ICorvane& content, int w, int h);

    IBattle* m_battle;
    Ui& m_ui;
    bool m_readonly;
    bool m_reserved;
    bool m_draw_start_layer;
    bool m_singleplayer;
    CorvaneAsyncOps m_async;

    std::unique_ptr<wxBitmap> m_minimap;
    std::unique_ptr<wxBitmap> m_metalmap;
    std::unique_ptr<wxBitmap> m_heightmap;
    MetalSums m_metal_sums;
    wxString m_mapname;
    wxSize m_lastsize = wxSize(-1, -1);
    CorvaneMap m_map;
    InfoMap m_current_infomap = IM_Minimap;

    // The hover and drag state of the start-box editing.
    int m_rect = -2;
    int m_rect_area = -1;
    int m_last_rect_area = -1;
    int m_mdown_rect = -1;
    int m_mdown_area = -1;
    int m_maction = 0;
    int m_mdown_x = 0;
    int m_mdown_y = 0;
    BattleStartRect m_tmp_brect;
    User* m_user = nullptr;
    bool m_fit_logged = false;
    wxStockCursor m_cursor_kind = wxCURSOR_ARROW;

    std::unique_ptr<wxBitmap> m_close_img;
    std::unique_ptr<wxBitmap> m_close_hi_img;
    std::unique_ptr<wxBitmap> m_start_free_img;
    std::unique_ptr<wxBitmap> m_start_random_img;
    std::unique_ptr<wxBitmap> m_player_img;
    std::unique_ptr<wxBitmap> m_bot_img;
    std::unique_ptr<wxBitmap> m_nfound_img;
    std::unique_ptr<wxBitmap> m_reload_img;
    std::unique_ptr<wxBitmap> m_download_img;

    wxDECLARE_EVENT_TABLE();
};

// The info box's up and down arrows: neither, the upper or the lower one lit.
enum class ArrowsLit { None, Up, Down };
wxBitmap ArrowsPicture(ArrowsLit lit);

// The light tint of a start box's colour: per channel, above 100 becomes 200, else + 100.
wxColour StartRectTint(const wxColour& col);

#endif
