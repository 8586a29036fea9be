#ifndef VX_MODEL_USERLIST_H
#define VX_MODEL_USERLIST_H

// Non-owning map nick -> User, walked in nick order. The server keeps every online user in
// one; battles and channels derive from it to list their members.
//
// A listed user's nick must not change while he is listed: the list finds him by it.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class User;

class UserList
{
public:
    // How often the list is asked for a nick it holds, against how often it changes.
    enum class Lookups
    {
        kSome,
        // Every protocol line asks the server's list: it keeps each nick's text beside its
        // table, so that a look-up that hits reads no user record. Costs 16 bytes a user.
        kMany,
    };

    UserList() = default;
    explicit UserList(Lookups lookups) : m_keep_texts(lookups == Lookups::kMany) {}
    UserList(const UserList& other) = default;
    // What was listed before counts as removed.
    UserList& operator=(const UserList& other);
    virtual ~UserList() = default;

    // What a look-up works out from a nick, the same in every list, for adding the user
    // found to another list without working it out again: valid for that nick only.
    class Key
    {
        friend class UserList;
        std::uint32_t hash = 0;
        // A nick of at most fifteen characters, all below 256: its characters a byte each,
        // its length in the last byte. Any other nick: zeros and kLongNick.
        std::uint64_t low = 0;
        std::uint64_t high = 0;
    };

    static Key KeyOf(const wxString& nick);

    void AddUser(User& user);
    // key: what a look-up of the user's nick gave, or KeyOf it.
    void AddUser(User& user, const Key& key);
    // Room for count users in all, so that a long list grows its table once.
    void Reserve(std::size_t count);
    // The listed user of the nick, or the one make() returns (a user of that nick), then
    // listed; added says which. The nick is looked up once.
    template <class Make>
    User& FindOrAdd(const wxString& nick, Make make, bool& added);
    void RemoveUser(const wxString& nick);
    bool UserExists(const wxString& nick) const { return Find(nick) != nullptr; }
    // The listed user of the nick, or null; for nicks cut from a line, without a text.
    User* FindNick(std::wstring_view nick) const;
    User* FindNick(std::wstring_view nick, Key& key) const;
    int GetNumUsers() const { return static_cast<int>(m_users.size()); }

    // Raises assert_exception when the nick is not listed.
    User& GetUser(const wxString& nick) const;
    // The index-th user in nick order; index must be below GetNumUsers.
    User& GetUser(int index) const;
    // The index-th user in no particular order, for walks that need none (no sort after
    // an addition); index must be below GetNumUsers.
    User& GetUnorderedUser(int index) const { return *m_users[static_cast<std::size_t>(index)]; }

    // Counts the removals and replacements of listed users: a pointer to a listed user
    // stays good while the count is unchanged.
    std::uint64_t GetRemovalCount() const { return m_removals; }

private:
    // Every protocol line looks a nick up, and a server lists tens of thousands: an open
    // table finds one with a single visit to memory, where a tree of nicks visits a dozen.
    // Its slots are small, so that the tables of a large server stay in the cache; each holds
    // the low half of the nick's hash and the user's place in m_users plus one (0: free).
    struct Slot
    {
        std::uint32_t hash;
        std::uint32_t index;
    };
    struct Text
    {
        std::uint64_t low;
        std::uint64_t high;
    };
    static std::wstring_view View(const wxString& s) { return std::wstring_view(s.wx_str(), s.length()); }
    // A nick to compare with, read only when a slot's hash matches: the nick of a user
    // being added is in his record, where reading it would cost a cache miss.
    struct NickRef
    {
        std::wstring_view view;
        const wxString* text = nullptr;
        std::wstring_view Get() const { return text != nullptr ? View(*text) : view; }
    };
    static Key MakeKey(std::wstring_view nick);
    User* Find(const wxString& nick) const;
    // Whether m_users[index] has the nick of that key.
    bool Holds(std::uint32_t index, const NickRef& nick, const Key& key) const;
    // The slot that holds the nick, or the free slot where it would go.
    std::size_t FindSlot(const NickRef& nick, const Key& key) const;
    std::uint32_t HashOf(std::uint32_t index) const;
    std::size_t SlotOf(std::uint32_t index) const;
    void Grow();
    // A table of size slots (a power of two) holding the listed users.
    void Rehash(std::size_t size);
    // Makes room for one more user, then finds the nick's slot.
    std::size_t SlotForAdding(std::wstring_view nick, const Key& key);
    void ListInFreeSlot(std::size_t slot, const Key& key, User& user);
    // The same two, inline where the list's own functions add.
    std::size_t AddingSlot(const NickRef& nick, const Key& key);
    void Append(std::size_t slot, const Key& key, User& user);

    std::vector<Slot> m_slots; // empty or a power of two in size, at most three quarters full
    std::vector<User*> m_users;
    // With m_keep_texts, each listed user's nick as his key holds it, beside him.
    std::vector<Text> m_texts;
    bool m_keep_texts = false;
    // The users in the order of wxString's operator<, built again after an addition when
    // the list is next walked by index; removals keep it.
    mutable std::vector<User*> m_order;
    mutable bool m_ordered = false;
    std::uint64_t m_removals = 0;
};

template <class Make>
User& UserList::FindOrAdd(const wxString& nick, Make make, bool& added)
{
    const Key key = KeyOf(nick);
    const std::size_t slot = SlotForAdding(View(nick), key);
    added = m_slots[slot].index == 0;
    if (!added)
        return *m_users[m_slots[slot].index - 1];
    User& user = make();
    ListInFreeSlot(slot, key, user);
    return user;
}

#endif
