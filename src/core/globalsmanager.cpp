#include "core/globalobjectholder.h"

#include <wx/log.h>

#include <algorithm>
#include <mutex>

namespace {

GlobalsManager* g_manager = nullptr;
bool g_globalsGone = false;
// A download thread may reach its first global while the user-interface thread registers
// another one; registration is the only shared step and is serialised here.
std::recursive_mutex g_registrationLock;

} // namespace

bool IGlobalObjectHolder::RegisterSelf()
{
    std::lock_guard<std::recursive_mutex> lock(g_registrationLock);
    GlobalsManager* manager = GetGlobalsManager();
    return manager ? manager->RegisterGlobal(this) : false;
}

void IGlobalObjectHolder::UnregisterSelf()
{
    std::lock_guard<std::recursive_mutex> lock(g_registrationLock);
    if (GlobalsManager* manager = GetGlobalsManager())
        manager->UnregisterGlobal(this);
}

GlobalsManager::GlobalsManager()
{
    wxLogMessage("GlobalsManager::GlobalsManager()");
}

bool GlobalsManager::RegisterGlobal(IGlobalObjectHolder* holder)
{
    // The common trace form: name, " ( ", no parameters, " )".
    wxLogVerbose("GlobalsManager::RegisterGlobal ( " " )");
    std::lock_guard<std::recursive_mutex> lock(g_registrationLock);
    if (m_destroyed)
        return false;
    m_objects.push_back(holder);
    return true;
}

void GlobalsManager::UnregisterGlobal(IGlobalObjectHolder* holder)
{
    std::lock_guard<std::recursive_mutex> lock(g_registrationLock);
    if (!m_destroyed)
        m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), holder), m_objects.end());
}

void GlobalsManager::DestroyAll()
{
    wxLogMessage("GlobalsManager::DestroyAll()");
    // A destructor that reaches a global not created yet must not grow the list being walked.
    m_destroyed = true;
    for (IGlobalObjectHolder* holder : m_objects)
        holder->Nullify();
    for (IGlobalObjectHolder* holder : m_objects) {
        try {
            holder->Destroy();
        } catch (const std::runtime_error& e) {
            wxLogMessage("GlobalsManager::DestroyAll(), runtume_error '%s' when destroying", e.what());
        }
    }
    m_objects.clear();
    m_destroyed = true;
    wxLogMessage("GlobalsManager::DestroyAll() done");
}

GlobalsManager* GetGlobalsManager()
{
    std::lock_guard<std::recursive_mutex> lock(g_registrationLock);
    if (g_globalsGone)
        return nullptr;
    if (!g_manager)
        g_manager = new GlobalsManager;
    return g_manager;
}

void DestroyGlobals()
{
    if (g_manager) {
        g_manager->DestroyAll();
        delete g_manager;
        g_manager = nullptr;
    }
    g_globalsGone = true;
}
