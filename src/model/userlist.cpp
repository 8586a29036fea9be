#include "model/userlist.h"

#include "core/checks.h"
#include "model/user.h"

#include <algorithm>

UserList& UserList::operator=(const UserList& other)
{
    if (this == &other)
        return *this;
    const std::uint64_t removals = std::max(m_removals, other.m_removals) + 1;
    m_slots = other.m_slots;
    m_users = other.m_users;
    m_hashes = other.m_hashes;
    m_order = other.m_order;
    m_ordered = other.m_ordered;
    m_removals = removals;
    return *this;
}

// FNV-1a over the characters, the halves folded: nicks are short, and this stays inline.
std::uint32_t UserList::Hash(std::wstring_view nick)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : nick) {
        hash ^= static_cast<std::uint32_t>(c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::size_t UserList::FindSlot(std::wstring_view nick, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.index == 0 || (slot.hash == hash && View(m_users[slot.index - 1]->GetNick()) == nick))
            return i;
    }
}

// The slot that points at m_users[index].
std::size_t UserList::SlotOf(std::uint32_t index) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = m_hashes[index] & mask;
    while (m_slots[i].index != index + 1)
        i = (i + 1) & mask;
    return i;
}

User* UserList::Find(const wxString& nick) const
{
    return FindNick(View(nick));
}

User* UserList::FindNick(std::wstring_view nick) const
{
    if (m_users.empty())
        return nullptr;
    const Slot& slot = m_slots[FindSlot(nick, Hash(nick))];
    return slot.index == 0 ? nullptr : m_users[slot.index - 1];
}

void UserList::Grow()
{
    // Sixteen slots first: a battle's members fit without growing.
    std::vector<Slot> old(m_slots.empty() ? 16 : m_slots.size() * 2, Slot{0, 0});
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.index == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].index != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

std::size_t UserList::SlotForAdding(std::wstring_view nick, std::uint32_t& hash)
{
    if ((m_users.size() + 1) * 4 > m_slots.size() * 3)
        Grow();
    if (m_users.empty()) {
        // Battles and channels list a few: room for them at once rather than by doublings.
        m_users.reserve(8);
        m_hashes.reserve(8);
    }
    hash = Hash(nick);
    return FindSlot(nick, hash);
}

void UserList::ListInFreeSlot(std::size_t slot, std::uint32_t hash, User& user)
{
    m_users.push_back(&user);
    m_hashes.push_back(hash);
    m_slots[slot] = Slot{hash, static_cast<std::uint32_t>(m_users.size())};
    m_ordered = false;
}

void UserList::Reserve(std::size_t count)
{
    while (count * 4 > m_slots.size() * 3)
        Grow();
    m_users.reserve(count);
    m_hashes.reserve(count);
}

void UserList::AddUser(User& user)
{
    std::uint32_t hash = 0;
    const std::size_t found = SlotForAdding(View(user.GetNick()), hash);
    Slot& slot = m_slots[found];
    if (slot.index != 0) {
        // The same nick for another object: it takes the old one's place.
        User*& listed = m_users[slot.index - 1];
        if (listed != &user)
            ++m_removals;
        if (m_ordered)
            *std::find(m_order.begin(), m_order.end(), listed) = &user;
        listed = &user;
        return;
    }
    ListInFreeSlot(found, hash, user);
}

void UserList::RemoveUser(const wxString& nick)
{
    if (m_users.empty())
        return;
    const std::wstring_view key = View(nick);
    std::size_t hole = FindSlot(key, Hash(key));
    const std::uint32_t index = m_slots[hole].index;
    if (index == 0)
        return;
    ++m_removals;
    // A built order stays built: loops that take members out one by one walk it meanwhile.
    if (m_ordered) {
        const auto place = std::lower_bound(m_order.begin(), m_order.end(), key, [](const User* user, std::wstring_view k) {
            return View(user->GetNick()) < k;
        });
        m_order.erase(place);
    }
    // Close the hole: move back each later entry of the run that the hole cuts off from
    // its home slot, so that every lookup still reaches what it looks for.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; m_slots[next].index != 0; next = (next + 1) & mask) {
        const std::size_t home = m_slots[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot{0, 0};
    // The last user moves into the freed place.
    const std::uint32_t last = static_cast<std::uint32_t>(m_users.size() - 1);
    if (index - 1 != last) {
        m_slots[SlotOf(last)].index = index;
        m_users[index - 1] = m_users[last];
        m_hashes[index - 1] = m_hashes[last];
    }
    m_users.pop_back();
    m_hashes.pop_back();
}

User& UserList::GetUser(const wxString& nick) const
{
    User* user = Find(nick);
    ASSERT_EXCEPTION(user != nullptr, "UserList::GetUser(\"" + nick + "\"): no such user");
    return *user;
}

User& UserList::GetUser(int index) const
{
    if (!m_ordered) {
        m_order = m_users;
        std::sort(m_order.begin(), m_order.end(), [](const User* a, const User* b) {
            return View(a->GetNick()) < View(b->GetNick());
        });
        m_ordered = true;
    }
    return *m_order[static_cast<std::size_t>(index)];
}
