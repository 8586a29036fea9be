/*
 * Forwards registry reads to one replaceable, process-wide backend, which at first finds nothing.
 */
#include "core/registry.h"

namespace {

// Reports failure and leaves the out parameters untouched, so callers fall back to their own
// defaults.
class EmptyRegistry : public RegistryBackend
{
public:
    bool KeyExists(const wxString&) const override { return false; }
    bool ReadString(const wxString&, const wxString&, wxString&) const override { return false; }
    bool ReadLong(const wxString&, const wxString&, long&) const override { return false; }
};

std::unique_ptr<RegistryBackend>& Backend()
{
    // Created on first use, so a call during static initialisation works too.
    static std::unique_ptr<RegistryBackend> backend = std::make_unique<EmptyRegistry>();
    return backend;
}

} // namespace

namespace Registry {

bool KeyExists(const wxString& key)
{
    return Backend()->KeyExists(key);
}

bool ReadString(const wxString& key, const wxString& value, wxString& out)
{
    return Backend()->ReadString(key, value, out);
}

bool ReadLong(const wxString& key, const wxString& value, long& out)
{
    return Backend()->ReadLong(key, value, out);
}

std::unique_ptr<RegistryBackend> SetBackend(std::unique_ptr<RegistryBackend> backend)
{
    if (!backend)
        backend = std::make_unique<EmptyRegistry>();
    // After the swap the local pointer owns the old backend, which passes to the caller; dropping
    // the result destroys it.
    std::swap(Backend(), backend);
    return backend;
}

} // namespace Registry
