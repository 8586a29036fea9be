#ifndef VX_CONTENT_ICORVANE_H
#define VX_CONTENT_ICORVANE_H

// The content access: every question about installed maps and games, their checksums,
// archives, information, images, options, sides, units and AI bots goes through
// ICorvane. The one process-wide instance is reached through corvane().

#include "content/corvaneassert.h"
#include "content/optionrecords.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class EvtHandlerRegistry;
class wxEvtHandler;

struct StartPos
{
    int x = 0;
    int y = 0;
};

struct MapInfo
{
    wxString description;
    int tidalStrength = 0;
    int gravity = 0;
    float maxMetal = 0;
    int extractorRadius = 0;
    int minWind = 0;
    int maxWind = 0;
    int width = 0;
    int height = 0;
    // Valid entries at the front of positions, 0 to 16.
    int posCount = 0;
    StartPos positions[16];
    wxString author;
};

struct CorvaneMod
{
    wxString name;
    // Decimal text, as every checksum.
    wxString hash;
};

struct CorvaneMap
{
    wxString name;
    wxString hash;
    MapInfo info;
};

// An optional capability of the loaded content library.
typedef int CorvaneFeature;
enum : CorvaneFeature {
    kCorvaneEngineSettings = 0,  // engine settings can be written
    kCorvaneInfoMaps = 1,        // metal and height maps
    kCorvaneWritableDataDir = 2,
    kCorvaneSkirmishAI = 3
};

// Completion notice of an asynchronous request: a wxCommandEvent whose id says what
// finished and whose string is the map name, empty when the request failed.
enum CorvaneAsyncOperation {
    kCorvaneAsyncImage = 1,
    kCorvaneAsyncScaledImage = 2,
    kCorvaneAsyncMapInfo = 3
};
wxDECLARE_EVENT(CorvaneAsyncOperationCompletedEvt, wxCommandEvent);

class ICorvane
{
public:
    ICorvane() {}
    virtual ~ICorvane() {}

    ICorvane(const ICorvane&) = delete;
    ICorvane& operator=(const ICorvane&) = delete;

    virtual int GetNumMods() const = 0;
    virtual wxArrayString GetModList() const = 0;
    virtual bool ModExists(const wxString& modname) const = 0;
    virtual bool ModExists(const wxString& modname, const wxString& hash) const = 0;
    virtual bool ModExistsWithHash(const wxString& hash) const = 0;
    virtual CorvaneMod GetMod(const wxString& modname) const = 0;
    virtual CorvaneMod GetMod(int index) = 0;
    virtual int GetModIndex(const wxString& name) = 0;
    virtual wxString GetModArchive(int index) = 0;
    virtual OptionGroup GetModOptions(const wxString& name) = 0;
    virtual wxArrayString GetModArchives(const wxString& modname) = 0;

    virtual int GetNumMaps() const = 0;
    virtual wxArrayString GetMapList() const = 0;
    virtual wxArrayString GetModValidMapList(const wxString& modname) = 0;
    virtual bool MapExists(const wxString& mapname) const = 0;
    virtual bool MapExists(const wxString& mapname, const wxString& hash) const = 0;

    virtual CorvaneMap GetMap(const wxString& mapname) const = 0;
    virtual CorvaneMap GetMap(int index) const = 0;
    virtual CorvaneMap GetMapEx(const wxString& mapname) = 0;
    virtual CorvaneMap GetMapEx(int index) = 0;
    virtual wxString GetMapArchive(int index) = 0;
    virtual OptionGroup GetMapOptions(const wxString& name) = 0;
    virtual wxArrayString GetMapArchives(const wxString& mapname) = 0;
    virtual int GetMapIndex(const wxString& name) const = 0;

    virtual wxImage GetMinimap(const wxString& mapname) = 0;
    virtual wxImage GetMinimap(const wxString& mapname, int width, int height) = 0;
    virtual wxImage GetMetalmap(const wxString& mapname) = 0;
    virtual wxImage GetMetalmap(const wxString& mapname, int width, int height) = 0;
    virtual wxImage GetHeightmap(const wxString& mapname) = 0;
    virtual wxImage GetHeightmap(const wxString& mapname, int width, int height) = 0;

    virtual wxArrayString GetSideNames(const wxString& modname) = 0;
    virtual wxImage GetSidePicture(const wxString& modname, const wxString& SideName) = 0;

    virtual int GetNumUnits(const wxString& modname) = 0;
    virtual wxArrayString GetUnitsList(const wxString& modname) = 0;

    virtual bool LoadCorvaneLib(const wxString& corvanelib) = 0;
    virtual void FreeCorvaneLib() = 0;
    virtual bool IsLoaded() const = 0;

    virtual wxString GetEngineNick() = 0;
    virtual void SetEngineNick(const wxString& nick) = 0;
    // Empty when the library cannot tell.
    virtual wxString GetTarnelVersion() = 0;
    virtual bool SupportsFeature(CorvaneFeature feature) = 0;

    virtual wxArrayString GetAIList(const wxString& modname) = 0;
    virtual wxArrayString GetAIInfo(int index) = 0;

    // Loads the library the settings name for the engine in use.
    virtual bool ReloadCorvaneLib() = 0;
    virtual void GetReplayList(std::vector<wxString>& ret) = 0;
    virtual void SetDataPath(const wxString& datapath) = 0;
    // A file of the engine's virtual file system.
    virtual bool FileExists(const wxString& name) = 0;
    virtual wxString GetArchivePath(const wxString& name) = 0;

    // Asynchronous requests: each returns at once; the answer lands in the caches and a
    // CorvaneAsyncOperationCompletedEvt goes to the handler registered under the id.
    virtual void PrefetchMap(const wxString& mapname) = 0;
    virtual int RegisterEvtHandler(wxEvtHandler* evtHandler) = 0;
    virtual void UnregisterEvtHandler(int evtHandlerId) = 0;
    // The registry itself, shared: a window may outlive the content access at exit and
    // still take its handler out of it.
    virtual std::shared_ptr<EvtHandlerRegistry> GetEvtHandlerRegistry() = 0;
    virtual void GetMinimapAsync(const wxString& mapname, int evtHandlerId) = 0;
    virtual void GetMinimapAsync(const wxString& mapname, int width, int height, int evtHandlerId) = 0;
    virtual void GetMetalmapAsync(const wxString& mapname, int evtHandlerId) = 0;
    virtual void GetMetalmapAsync(const wxString& mapname, int width, int height, int evtHandlerId) = 0;
    virtual void GetHeightmapAsync(const wxString& mapname, int evtHandlerId) = 0;
    virtual void GetHeightmapAsync(const wxString& mapname, int width, int height, int evtHandlerId) = 0;
    virtual void GetMapExAsync(const wxString& mapname, int evtHandlerId) = 0;
};

// The process-wide content access, created on first use with its worker thread.
ICorvane& corvane();

#endif
