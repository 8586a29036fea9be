#include "model/userlist.h"

#include "core/checks.h"
#include "model/user.h"

#include <algorithm>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

UserList& UserList::operator=(const UserList& other)
{
    if (this == &other)
        return *this;
    const std::uint64_t removals = std::max(m_removals, other.m_removals) + 1;
    m_slots = other.m_slots;
    m_users = other.m_users;
    m_texts = other.m_texts;
    m_keep_texts = other.m_keep_texts;
    m_order = other.m_order;
    m_ordered = other.m_ordered;
    m_removals = removals;
    return *this;
}

namespace {

constexpr std::uint64_t kLongNick = std::uint64_t{0xFF} << 56;

// A nick's characters a byte each into low and high (the length in high's last byte), as
// UserList::Key holds them; false when it has more than fifteen or one not below 256.
bool Pack(std::wstring_view nick, std::uint64_t& low, std::uint64_t& high)
{
    const std::size_t n = nick.size();
    if (n > 15)
        return false;
#if defined(__SSE2__) && WCHAR_MAX > 0xFFFF
    if (n >= 8) {
        // Characters 0-7 and the last eight, four to a register.
        const auto* p = reinterpret_cast<const __m128i*>(nick.data());
        const auto* tail = reinterpret_cast<const __m128i*>(nick.data() + n - 8);
        const __m128i a = _mm_loadu_si128(p);
        const __m128i b = _mm_loadu_si128(p + 1);
        const __m128i c = _mm_loadu_si128(tail);
        const __m128i d = _mm_loadu_si128(tail + 1);
        const __m128i high_bits = _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)),
                                                _mm_set1_epi32(~0xFF));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(high_bits, _mm_setzero_si128())) != 0xFFFF)
            return false;
        const __m128i zero = _mm_setzero_si128();
        low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(_mm_packs_epi32(a, b), zero)));
        const auto last = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(_mm_packs_epi32(c, d), zero)));
        // last holds characters n-8 .. n-1; high takes those from the eighth on.
        high = (n == 8 ? 0 : last >> (8 * (16 - n))) | (static_cast<std::uint64_t>(n) << 56);
        return true;
    }
#endif
    std::uint64_t bytes[2] = {0, 0};
    std::uint32_t all = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<std::uint32_t>(nick[i]);
        all |= c;
        bytes[i / 8] |= static_cast<std::uint64_t>(c & 0xFF) << (8 * (i % 8));
    }
    if (all > 0xFF)
        return false;
    low = bytes[0];
    high = bytes[1] | (static_cast<std::uint64_t>(n) << 56);
    return true;
}

// FNV-1a over the characters, the halves folded.
std::uint32_t LongNickHash(std::wstring_view nick)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : nick) {
        hash ^= static_cast<std::uint32_t>(c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint32_t PackedHash(std::uint64_t low, std::uint64_t high)
{
    std::uint64_t x = low * 0x9E3779B97F4A7C15ull;
    x ^= (x >> 32) ^ high;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(x ^ (x >> 32));
}

} // namespace

// A packed nick's hash mixes its two words; others are hashed over their characters.
inline UserList::Key UserList::MakeKey(std::wstring_view nick)
{
    Key key;
    if (Pack(nick, key.low, key.high)) {
        key.hash = PackedHash(key.low, key.high);
    } else {
        key.low = 0;
        key.high = kLongNick;
        key.hash = LongNickHash(nick);
    }
    return key;
}

UserList::Key UserList::KeyOf(const wxString& nick)
{
    return MakeKey(View(nick));
}

inline bool UserList::Holds(std::uint32_t index, const NickRef& nick, const Key& key) const
{
    if (m_keep_texts) {
        const Text& text = m_texts[index];
        if (text.low != key.low || text.high != key.high)
            return false;
        if (key.high != kLongNick)
            return true;
    }
    return View(m_users[index]->GetNick()) == nick.Get();
}

inline std::size_t UserList::FindSlot(const NickRef& nick, const Key& key) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.index == 0 || (slot.hash == key.hash && Holds(slot.index - 1, nick, key)))
            return i;
    }
}

std::uint32_t UserList::HashOf(std::uint32_t index) const
{
    if (m_keep_texts && m_texts[index].high != kLongNick)
        return PackedHash(m_texts[index].low, m_texts[index].high);
    return MakeKey(View(m_users[index]->GetNick())).hash;
}

// The slot that points at m_users[index].
std::size_t UserList::SlotOf(std::uint32_t index) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = HashOf(index) & mask;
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
    Key key;
    return FindNick(nick, key);
}

User* UserList::FindNick(std::wstring_view nick, Key& key) const
{
    key = MakeKey(nick);
    if (m_users.empty())
        return nullptr;
    const Slot& slot = m_slots[FindSlot(NickRef{nick}, key)];
    return slot.index == 0 ? nullptr : m_users[slot.index - 1];
}

void UserList::Grow()
{
    // Sixteen slots first: a battle's members fit without growing.
    Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
}

void UserList::Rehash(std::size_t size)
{
    std::vector<Slot> old(size, Slot{0, 0});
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

inline std::size_t UserList::AddingSlot(const NickRef& nick, const Key& key)
{
    if ((m_users.size() + 1) * 4 > m_slots.size() * 3)
        Grow();
    if (m_users.empty()) {
        // Battles and channels list a few: room for them at once rather than by doublings.
        m_users.reserve(8);
        if (m_keep_texts)
            m_texts.reserve(8);
    }
    return FindSlot(nick, key);
}

inline void UserList::Append(std::size_t slot, const Key& key, User& user)
{
    m_users.push_back(&user);
    if (m_keep_texts)
        m_texts.push_back(Text{key.low, key.high});
    m_slots[slot] = Slot{key.hash, static_cast<std::uint32_t>(m_users.size())};
    m_ordered = false;
}

std::size_t UserList::SlotForAdding(std::wstring_view nick, const Key& key)
{
    return AddingSlot(NickRef{nick}, key);
}

void UserList::ListInFreeSlot(std::size_t slot, const Key& key, User& user)
{
    Append(slot, key, user);
}

void UserList::Reserve(std::size_t count)
{
    // The size the doublings would reach, made at once: the tables between would be fresh
    // memory to fill and drop.
    if (count * 4 > m_slots.size() * 3) {
        std::size_t size = m_slots.empty() ? 16 : m_slots.size() * 2;
        while (count * 4 > size * 3)
            size *= 2;
        Rehash(size);
    }
    m_users.reserve(count);
    if (m_keep_texts)
        m_texts.reserve(count);
}

void UserList::AddUser(User& user)
{
    AddUser(user, KeyOf(user.GetNick()));
}

void UserList::AddUser(User& user, const Key& key)
{
    const std::size_t found = AddingSlot(NickRef{{}, &user.GetNick()}, key);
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
    Append(found, key, user);
}

void UserList::RemoveUser(const wxString& nick)
{
    if (m_users.empty())
        return;
    const std::wstring_view key = View(nick);
    std::size_t hole = FindSlot(NickRef{key}, MakeKey(key));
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
        if (m_keep_texts)
            m_texts[index - 1] = m_texts[last];
    }
    m_users.pop_back();
    if (m_keep_texts)
        m_texts.pop_back();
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
