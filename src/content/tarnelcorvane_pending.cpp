// Operations that the asynchronous requests, the map images and the game details will
// complete; until then each one is a logic error.

#include "content/tarnelcorvane.h"

#include "core/checks.h"

namespace {

// Because this is marked noreturn, a member whose whole body is one call to it needs no return
// statement, whatever it is declared to return: OptionGroup, wxImage, int or nothing. That holds
// as long as ThrowLogicError throws; coming back from here would be undefined behaviour.
[[noreturn]] void NotYet(const char* file, int line, const char* operation)
{
    // Converting the first operand makes the sum a wxString, since two plain character pointers
    // cannot be added. GetMinimap gives "GetMinimap is not available yet".
    ThrowLogicError(file, line, wxString(operation) + " is not available yet");
}

} // namespace

// A macro, because __FILE__ and __LINE__ expand where it is used: the error then carries the line
// of the member that was called, not one line shared by them all.
#define VX_NOT_YET(operation) NotYet(__FILE__, __LINE__, operation)

OptionGroup TarnelCorvane::GetModOptions(const wxString&) { VX_NOT_YET("GetModOptions"); }
wxArrayString TarnelCorvane::GetModArchives(const wxString&) { VX_NOT_YET("GetModArchives"); }
wxArrayString TarnelCorvane::GetModValidMapList(const wxString&) { VX_NOT_YET("GetModValidMapList"); }
OptionGroup TarnelCorvane::GetMapOptions(const wxString&) { VX_NOT_YET("GetMapOptions"); }
wxArrayString TarnelCorvane::GetMapArchives(const wxString&) { VX_NOT_YET("GetMapArchives"); }

wxImage TarnelCorvane::GetMinimap(const wxString&) { VX_NOT_YET("GetMinimap"); }
// Both overloads give the same text, so the line number is what tells the sized call from the
// plain one.
wxImage TarnelCorvane::GetMinimap(const wxString&, int, int) { VX_NOT_YET("GetMinimap"); }
wxImage TarnelCorvane::GetMetalmap(const wxString&) { VX_NOT_YET("GetMetalmap"); }
wxImage TarnelCorvane::GetMetalmap(const wxString&, int, int) { VX_NOT_YET("GetMetalmap"); }
wxImage TarnelCorvane::GetHeightmap(const wxString&) { VX_NOT_YET("GetHeightmap"); }
wxImage TarnelCorvane::GetHeightmap(const wxString&, int, int) { VX_NOT_YET("GetHeightmap"); }

wxArrayString TarnelCorvane::GetSideNames(const wxString&) { VX_NOT_YET("GetSideNames"); }
wxImage TarnelCorvane::GetSidePicture(const wxString&, const wxString&) { VX_NOT_YET("GetSidePicture"); }
int TarnelCorvane::GetNumUnits(const wxString&) { VX_NOT_YET("GetNumUnits"); }
wxArrayString TarnelCorvane::GetUnitsList(const wxString&) { VX_NOT_YET("GetUnitsList"); }
wxArrayString TarnelCorvane::GetAIList(const wxString&) { VX_NOT_YET("GetAIList"); }
wxArrayString TarnelCorvane::GetAIInfo(int) { VX_NOT_YET("GetAIInfo"); }

// These raise in the caller's own thread, before any event could be posted.
void TarnelCorvane::PrefetchMap(const wxString&) { VX_NOT_YET("PrefetchMap"); }
int TarnelCorvane::RegisterEvtHandler(wxEvtHandler*) { VX_NOT_YET("RegisterEvtHandler"); }
// A destructor that calls this must catch the error, as destructors are noexcept by default and an
// escaping exception ends the program.
void TarnelCorvane::UnregisterEvtHandler(int) { VX_NOT_YET("UnregisterEvtHandler"); }
void TarnelCorvane::GetMinimapAsync(const wxString&, int) { VX_NOT_YET("GetMinimapAsync"); }
void TarnelCorvane::GetMinimapAsync(const wxString&, int, int, int) { VX_NOT_YET("GetMinimapAsync"); }
void TarnelCorvane::GetMetalmapAsync(const wxString&, int) { VX_NOT_YET("GetMetalmapAsync"); }
void TarnelCorvane::GetMetalmapAsync(const wxString&, int, int, int) { VX_NOT_YET("GetMetalmapAsync"); }
void TarnelCorvane::GetHeightmapAsync(const wxString&, int) { VX_NOT_YET("GetHeightmapAsync"); }
void TarnelCorvane::GetHeightmapAsync(const wxString&, int, int, int) { VX_NOT_YET("GetHeightmapAsync"); }
void TarnelCorvane::GetMapExAsync(const wxString&, int) { VX_NOT_YET("GetMapExAsync"); }
