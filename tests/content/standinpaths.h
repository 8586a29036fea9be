#ifndef VX_TESTS_CONTENT_STANDINPATHS_H
#define VX_TESTS_CONTENT_STANDINPATHS_H

// Reaches the stand-in library's test hooks. The hooks live in the same loaded
// instance that the binding uses: a handle held here keeps that instance, and its
// counters, alive while the binding unloads and loads it again.

#include "support/corvane/corvanetesthooks.h"

#include <wx/string.h>

#include <dlfcn.h>

#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

class StandinCalls
{
public:
    StandinCalls() = default;
    ~StandinCalls()
    {
        for (auto& entry : m_handles)
            dlclose(entry.second);
    }
    StandinCalls(const StandinCalls&) = delete;
    StandinCalls& operator=(const StandinCalls&) = delete;

    // Opens the library (or joins the instance already loaded) and clears its hooks.
    void Attach(const wxString& path)
    {
        if (Handle(path))
            if (auto reset = Hook<corvane_test_Reset_fn>(path, "corvane_test_Reset"))
                reset();
    }

    int Count(const wxString& path, const char* exportName)
    {
        auto count = Hook<corvane_test_CallCount_fn>(path, "corvane_test_CallCount");
        return count ? count(exportName) : -1;
    }

    wxString LastArgs(const wxString& path, const char* exportName)
    {
        auto args = Hook<corvane_test_LastArgs_fn>(path, "corvane_test_LastArgs");
        const char* text = args ? args(exportName) : nullptr;
        return text ? wxString::FromUTF8(text) : wxString();
    }

    // The same, as the bytes the export received.
    std::string RawLastArgs(const wxString& path, const char* exportName)
    {
        auto args = Hook<corvane_test_LastArgs_fn>(path, "corvane_test_LastArgs");
        const char* text = args ? args(exportName) : nullptr;
        return text ? std::string(text) : std::string();
    }

    // The calls since the last reset, in call order, one "Name(args)" each (arguments as
    // LastArgs gives them); only the lines that begin with the prefix.
    std::vector<std::string> CallLines(const wxString& path, const std::string& prefix = std::string())
    {
        std::vector<std::string> calls;
        auto log = Hook<corvane_test_CallLog_fn>(path, "corvane_test_CallLog");
        std::istringstream lines(log ? log() : "");
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, prefix.size(), prefix) == 0)
                calls.push_back(line);
        return calls;
    }

    // The names of the exports called since the last reset, in call order.
    std::vector<std::string> CallNames(const wxString& path)
    {
        std::vector<std::string> names = CallLines(path);
        for (std::string& line : names)
            line = line.substr(0, line.find('('));
        return names;
    }

    // An export of the library itself, to ask it directly.
    template <class F>
    F Export(const wxString& path, const char* name)
    {
        return Hook<F>(path, name);
    }

    // The export does nothing and answers 0 or a null text.
    void Fail(const wxString& path, const char* exportName)
    {
        if (auto fail = Hook<corvane_test_SetFailure_fn>(path, "corvane_test_SetFailure"))
            fail(exportName, 1);
    }

    // The export still does its work but answers the value (parsed as its result
    // type); a null value gives the real answers back.
    bool Result(const wxString& path, const char* exportName, const char* value)
    {
        auto result = Hook<corvane_test_SetResult_fn>(path, "corvane_test_SetResult");
        return result && result(exportName, value);
    }

    // The name exports and the map information fill their whole text buffers with the
    // byte and no terminator.
    void NameFill(const wxString& path, int byte)
    {
        if (auto fill = Hook<corvane_test_SetNameFill_fn>(path, "corvane_test_SetNameFill"))
            fill(byte);
    }

    // Replaces a map's "height" or "metal" info map: values "v,v,..." row after row.
    bool InfoMap(const wxString& path, const char* map, const char* info, int width, int height,
                 const std::string& values)
    {
        auto set = Hook<corvane_test_SetInfoMap_fn>(path, "corvane_test_SetInfoMap");
        return set && set(map, info, width, height, values.c_str());
    }

    // Replaces the first pixels of a map's minimap (5-6-5 values).
    bool MinimapPixels(const wxString& path, const char* map, const std::string& values)
    {
        auto set = Hook<corvane_test_SetMinimapPixels_fn>(path, "corvane_test_SetMinimapPixels");
        return set && set(map, values.c_str());
    }

    // The number of start positions the map information reports, whatever it is.
    bool MapPosCount(const wxString& path, const char* map, int count)
    {
        auto set = Hook<corvane_test_SetMapPosCount_fn>(path, "corvane_test_SetMapPosCount");
        return set && set(map, count);
    }

    // The export takes that many microseconds more, as a slow library would.
    bool Delay(const wxString& path, const char* exportName, int microseconds)
    {
        auto delay = Hook<corvane_test_SetDelay_fn>(path, "corvane_test_SetDelay");
        return delay && delay(exportName, microseconds);
    }

    // InitFindVFS finds exactly these names, in this order.
    void FindResults(const wxString& path, const std::string& namesOneALine)
    {
        if (auto set = Hook<corvane_test_SetFindResults_fn>(path, "corvane_test_SetFindResults"))
            set(namesOneALine.c_str());
    }

    void QueueErrors(const wxString& path, std::initializer_list<const char*> errors)
    {
        auto push = Hook<corvane_test_PushError_fn>(path, "corvane_test_PushError");
        for (const char* error : errors)
            if (push)
                push(error);
    }

    // The first game of the stand-in's list, asked of the library directly.
    wxString FirstGameName(const wxString& path)
    {
        auto name = Hook<const char* (*)(int)>(path, "GetPrimaryModName");
        const char* text = name ? name(0) : nullptr;
        return text ? wxString::FromUTF8(text) : wxString();
    }

private:
    void* Handle(const wxString& path)
    {
        const std::string key = path.utf8_string();
        auto it = m_handles.find(key);
        if (it != m_handles.end())
            return it->second;
        void* handle = dlopen(key.c_str(), RTLD_NOW);
        if (handle)
            m_handles[key] = handle;
        return handle;
    }

    template <class F>
    F Hook(const wxString& path, const char* name)
    {
        void* handle = Handle(path);
        return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
    }

    std::map<std::string, void*> m_handles;
};

#endif
