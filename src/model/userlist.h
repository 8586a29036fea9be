#ifndef VX_MODEL_USERLIST_H
#define VX_MODEL_USERLIST_H

// Ordered, non-owning map nick -> User. The server keeps every online user in one;
// battles and channels derive from it to list their members.

#include <wx/string.h>

#include <map>
#include <string_view>

class User;

class UserList
{
public:
    UserList() = default;
    // A copy must not keep a position into the other list's map.
    UserList(const UserList& other) : m_users(other.m_users) {}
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
    // The order of wxString's operator<, compared here rather than in the toolkit's library:
    // a lookup compares a dozen nicks, and every protocol line makes one.
    struct NickLess
    {
        bool operator()(const wxString& a, const wxString& b) const
        {
            return std::wstring_view(a.wx_str(), a.length()) < std::wstring_view(b.wx_str(), b.length());
        }
    };
    typedef std::map<wxString, User*, NickLess> user_map_t;
    user_map_t m_users;
    // Loops over all members go forward one step per call from here.
    mutable user_map_t::const_iterator m_seek;
    mutable int m_seekpos = -1;
};

#endif
