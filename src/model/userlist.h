#ifndef VX_MODEL_USERLIST_H
#define VX_MODEL_USERLIST_H

// Ordered, non-owning map nick -> User. The server keeps every online user in one;
// battles and channels derive from it to list their members.

#include <wx/string.h>

#include <map>
#include <string_view>
#include <unordered_map>

class User;

class UserList
{
public:
    UserList() = default;
    // A copy must not keep a position into the other list's map.
    UserList(const UserList& other) : m_users(other.m_users) { Reindex(); }
    UserList& operator=(const UserList& other);
    virtual ~UserList() = default;

    void AddUser(User& user);
    void RemoveUser(const wxString& nick);
    bool UserExists(const wxString& nick) const;
    int GetNumUsers() const { return static_cast<int>(m_users.size()); }

    // Raises assert_exception when the nick is not listed.
    User& GetUser(const wxString& nick) const;
    // The index-th user in nick order; index must be below GetNumUsers.
    User& GetUser(int index) const;

private:
    // The order of wxString's operator<, compared here rather than in the toolkit's library.
    struct NickLess
    {
        bool operator()(const wxString& a, const wxString& b) const { return View(a) < View(b); }
    };
    typedef std::map<wxString, User*, NickLess> user_map_t;

    static std::wstring_view View(const wxString& nick) { return std::wstring_view(nick.wx_str(), nick.length()); }
    void Reindex();
    user_map_t::const_iterator Find(const wxString& nick) const;

    user_map_t m_users;
    // Lookups by nick go through a hash of the map's own keys (a map node never moves):
    // a server lists thousands of users, and every protocol line looks one up.
    std::unordered_map<std::wstring_view, user_map_t::iterator> m_index;
    // Loops over all members go forward one step per call from here.
    mutable user_map_t::const_iterator m_seek;
    mutable int m_seekpos = -1;
};

#endif
