#ifndef VX_CONTENT_MOSTRECENTLYUSEDCACHE_H
#define VX_CONTENT_MOSTRECENTLYUSEDCACHE_H

// A bounded in-memory cache under text keys that drops the least recently used pair
// when full and counts its hits and misses. Used from the user-interface thread and the
// content worker at once: every operation holds the cache's own lock, and only for one
// lookup and one copy of a value.

#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <list>
#include <map>
#include <utility>

// How a value goes into the cache and comes out of it. A value that shares storage by a
// reference count the toolkit does not guard across threads (wxImage) is copied whole,
// under the cache's lock, so the cache's copy is never shared with a caller.
template <class T>
struct MostRecentlyUsedCacheCopy
{
    static const T& Of(const T& value) { return value; }
};

template <>
struct MostRecentlyUsedCacheCopy<wxImage>
{
    static wxImage Of(const wxImage& image) { return image.IsOk() ? image.Copy() : wxImage(); }
};

template <class T>
class MostRecentlyUsedCache
{
public:
    explicit MostRecentlyUsedCache(int capacity) : m_capacity(capacity < 1 ? 1 : capacity) {}

    ~MostRecentlyUsedCache()
    {
        wxLogVerbose("%s ( %s )", "~MostRecentlyUsedCache", wxString::Format("cache hits: %d", m_hits));
        wxLogVerbose("%s ( %s )", "~MostRecentlyUsedCache", wxString::Format("cache misses: %d", m_misses));
    }

    MostRecentlyUsedCache(const MostRecentlyUsedCache&) = delete;
    MostRecentlyUsedCache& operator=(const MostRecentlyUsedCache&) = delete;

    // Stores the pair as the most recently used one. Two threads that missed the same key
    // together both add it: the later value replaces the pair, so a key has one pair.
    void Add(const wxString& key, const T& value)
    {
        wxCriticalSectionLocker lock(m_lock);
        const auto found = m_index.find(key);
        if (found != m_index.end()) {
            found->second->second = Copy::Of(value);
            m_items.splice(m_items.begin(), m_items, found->second);
            return;
        }
        while (m_size >= m_capacity) {
            --m_size;
            m_index.erase(m_items.back().first);
            m_items.pop_back();
        }
        ++m_size;
        m_items.emplace_front(key, Copy::Of(value));
        m_index[key] = m_items.begin();
    }

    // On a hit copies the value out and makes the pair the most recently used one; on a
    // miss leaves value as it is.
    bool TryGet(const wxString& key, T& value)
    {
        wxCriticalSectionLocker lock(m_lock);
        const auto found = m_index.find(key);
        if (found == m_index.end()) {
            ++m_misses;
            return false;
        }
        m_items.splice(m_items.begin(), m_items, found->second);
        value = Copy::Of(found->second->second);
        ++m_hits;
        return true;
    }

    // Drops every pair; the counters go on.
    void Clear()
    {
        wxCriticalSectionLocker lock(m_lock);
        m_size = 0;
        m_items.clear();
        m_index.clear();
    }

private:
    typedef std::list<std::pair<wxString, T>> ItemList;
    typedef MostRecentlyUsedCacheCopy<T> Copy;

    wxCriticalSection m_lock;
    // Most recently used first.
    ItemList m_items;
    std::map<wxString, typename ItemList::iterator> m_index;
    int m_size = 0;
    const int m_capacity;
    int m_hits = 0;
    int m_misses = 0;
};

#endif
