// Operations that the asynchronous requests, the map images and the game details will
// complete; until then each one is a logic error.

#include "content/tarnelcorvane.h"

#include "core/checks.h"

namespace {

[[noreturn]] void NotYet(const char* file, int line, const char* operation)
{
    ThrowLogicError(file, line, wxString(operation) + " is not available yet");
}

} // namespace

#define VX_NOT_YET(operation) NotYet(__FILE__, __LINE__, operation)


wxImage TarnelCorvane::GetMinimap(const wxString&) { VX_NOT_YET("GetMinimap"); }
wxImage TarnelCorvane::GetMinimap(const wxString&, int, int) { VX_NOT_YET("GetMinimap"); }
wxImage TarnelCorvane::GetMetalmap(const wxString&) { VX_NOT_YET("GetMetalmap"); }
wxImage TarnelCorvane::GetMetalmap(const wxString&, int, int) { VX_NOT_YET("GetMetalmap"); }
wxImage TarnelCorvane::GetHeightmap(const wxString&) { VX_NOT_YET("GetHeightmap"); }
wxImage TarnelCorvane::GetHeightmap(const wxString&, int, int) { VX_NOT_YET("GetHeightmap"); }


void TarnelCorvane::PrefetchMap(const wxString&) { VX_NOT_YET("PrefetchMap"); }
int TarnelCorvane::RegisterEvtHandler(wxEvtHandler*) { VX_NOT_YET("RegisterEvtHandler"); }
void TarnelCorvane::UnregisterEvtHandler(int) { VX_NOT_YET("UnregisterEvtHandler"); }
void TarnelCorvane::GetMinimapAsync(const wxString&, int) { VX_NOT_YET("GetMinimapAsync"); }
void TarnelCorvane::GetMinimapAsync(const wxString&, int, int, int) { VX_NOT_YET("GetMinimapAsync"); }
void TarnelCorvane::GetMetalmapAsync(const wxString&, int) { VX_NOT_YET("GetMetalmapAsync"); }
void TarnelCorvane::GetMetalmapAsync(const wxString&, int, int, int) { VX_NOT_YET("GetMetalmapAsync"); }
void TarnelCorvane::GetHeightmapAsync(const wxString&, int) { VX_NOT_YET("GetHeightmapAsync"); }
void TarnelCorvane::GetHeightmapAsync(const wxString&, int, int, int) { VX_NOT_YET("GetHeightmapAsync"); }
void TarnelCorvane::GetMapExAsync(const wxString&, int) { VX_NOT_YET("GetMapExAsync"); }
