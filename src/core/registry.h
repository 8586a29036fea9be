#ifndef VX_CORE_REGISTRY_H
#define VX_CORE_REGISTRY_H

// Read-only access to the system registry where older clients and the platform keep
// values. Keys are full names ("HKEY_CURRENT_USER\Software\..."). On Linux there is no
// registry: the default backend holds nothing. Tests install a fixture backend.

#include <wx/string.h>

#include <memory>

class RegistryBackend
{
public:
    virtual ~RegistryBackend() = default;
    virtual bool KeyExists(const wxString& key) const = 0;
    virtual bool ReadString(const wxString& key, const wxString& value, wxString& out) const = 0;
    virtual bool ReadLong(const wxString& key, const wxString& value, long& out) const = 0;
};

namespace Registry {

bool KeyExists(const wxString& key);
bool ReadString(const wxString& key, const wxString& value, wxString& out);
bool ReadLong(const wxString& key, const wxString& value, long& out);

// Replaces the backend and returns the previous one; null restores the empty one.
std::unique_ptr<RegistryBackend> SetBackend(std::unique_ptr<RegistryBackend> backend);

} // namespace Registry

#endif
