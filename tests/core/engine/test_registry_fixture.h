#ifndef VX_TESTS_CORE_ENGINE_TEST_REGISTRY_FIXTURE_H
#define VX_TESTS_CORE_ENGINE_TEST_REGISTRY_FIXTURE_H

// A registry of a few keys and values, installed for one scope.

#include <map>
#include <memory>
#include <set>

#include <wx/string.h>

#include "core/registry.h"

class FixtureRegistry : public RegistryBackend {
public:
    std::set<wxString> keys;
    // (key, value name) -> text; numbers are the texts that read as decimal numbers.
    std::map<std::pair<wxString, wxString>, wxString> values;

    bool KeyExists(const wxString& key) const override { return keys.count(key) != 0; }
    bool ReadString(const wxString& key, const wxString& value, wxString& out) const override
    {
        const auto it = values.find({key, value});
        if (!KeyExists(key) || it == values.end())
            return false;
        out = it->second;
        return true;
    }
    bool ReadLong(const wxString& key, const wxString& value, long& out) const override
    {
        wxString text;
        return ReadString(key, value, text) && text.ToLong(&out);
    }
};

// Installs a fixture for its lifetime; the empty registry comes back afterwards.
class ScopedRegistry {
public:
    ScopedRegistry()
    {
        auto backend = std::make_unique<FixtureRegistry>();
        m_registry = backend.get();
        Registry::SetBackend(std::move(backend));
    }
    ~ScopedRegistry() { Registry::SetBackend(nullptr); }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

    FixtureRegistry& operator*() { return *m_registry; }
    FixtureRegistry* operator->() { return m_registry; }

    void Set(const wxString& key, const wxString& value, const wxString& text)
    {
        m_registry->keys.insert(key);
        m_registry->values[{key, value}] = text;
    }

private:
    FixtureRegistry* m_registry;
};

#endif
