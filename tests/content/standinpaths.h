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
#include <string>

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

    // The export does nothing and answers 0 or a null text.
    void Fail(const wxString& path, const char* exportName)
    {
        if (auto fail = Hook<corvane_test_SetFailure_fn>(path, "corvane_test_SetFailure"))
            fail(exportName, 1);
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
