// The user list's look-ups by nick, in both its forms (nicks read from the records, or kept
// beside the table too), around the edges of the kept form: lengths about fifteen
// characters, characters about 256, a nick that is another's prefix or differs in one place.
#include "model/user.h"
#include "model/userlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

const UserList::Lookups kForms[] = {UserList::Lookups::kSome, UserList::Lookups::kMany};

std::wstring_view View(const wxString& text)
{
    return std::wstring_view(text.wx_str(), text.length());
}

// Nicks near every edge of the kept form, and for each the nicks one change away.
std::vector<std::wstring> EdgeNicks()
{
    const std::wstring bases[] = {
        L"",
        L"a",
        L"abcdefg",                        // 7
        L"abcdefgh",                       // 8
        L"abcdefghi",                      // 9
        L"player00000",                    // 11
        L"abcdefghijklmno",                // 15
        L"abcdefghijklmnop",               // 16
        L"[clan]abcdefghijklmnopqrstuvw",  // 29
        L"\u00ff\u00ffxyz\u00ff",          // the highest one-byte character
        L"ab\u0161",                       // U+0161: the same low byte as 'a'
        L"\u0100abcdefghij",               // the lowest above a byte, first
        L"abcdefghijklmn\u0100",           // and last of fifteen
        L"\U0001F600smile",                // beyond the basic plane
        std::wstring(L"ab\0", 3),          // a nul inside
        std::wstring(L"abcdefgh\0", 9),
    };
    std::vector<std::wstring> nicks;
    for (const std::wstring& base : bases) {
        nicks.push_back(base);
        nicks.push_back(base + L"x");
        nicks.push_back(base + std::wstring(1, L'\0'));
        if (!base.empty())
            nicks.push_back(base.substr(0, base.size() - 1));
        for (std::size_t i = 0; i < base.size(); ++i) {
            std::wstring changed = base;
            changed[i] = static_cast<wchar_t>(changed[i] ^ 1);
            nicks.push_back(changed);
            changed[i] = static_cast<wchar_t>(base[i] + 0x100);
            nicks.push_back(changed);
        }
    }
    std::sort(nicks.begin(), nicks.end());
    nicks.erase(std::unique(nicks.begin(), nicks.end()), nicks.end());
    return nicks;
}

wxString Text(const std::wstring& nick)
{
    return wxString(nick.data(), nick.size());
}

} // namespace

// Every other nick listed: each listed one is found as itself by every look-up, each one
// left out by none, whatever it shares with a listed one.
TEST(UserListLookup, NicksNearTheKeptFormsEdgesFindOnlyThemselves)
{
    const std::vector<std::wstring> nicks = EdgeNicks();
    std::vector<std::unique_ptr<User>> users;
    for (const std::wstring& nick : nicks)
        users.push_back(std::make_unique<User>(Text(nick)));
    for (const UserList::Lookups form : kForms) {
        for (int parity = 0; parity < 2; ++parity) {
            UserList list(form);
            for (std::size_t i = parity; i < nicks.size(); i += 2)
                list.AddUser(*users[i]);
            for (std::size_t i = 0; i < nicks.size(); ++i) {
                const bool listed = i % 2 == static_cast<std::size_t>(parity);
                User* expected = listed ? users[i].get() : nullptr;
                const wxString nick = Text(nicks[i]);
                EXPECT_EQ(listed, list.UserExists(nick)) << i;
                EXPECT_EQ(expected, list.FindNick(nicks[i])) << i;
                UserList::Key key;
                EXPECT_EQ(expected, list.FindNick(nicks[i], key)) << i;
            }
            // A copy finds the same.
            const UserList copy(list);
            for (std::size_t i = parity; i < nicks.size(); i += 2)
                EXPECT_EQ(users[i].get(), copy.FindNick(nicks[i])) << i;
        }
    }
}

// What one list's look-up works out serves another list of either form: the user added
// with it is found, replaced and removed as one added by his nick.
TEST(UserListLookup, AKeyFromOneListAddsToAnother)
{
    const std::vector<std::wstring> nicks = EdgeNicks();
    std::vector<std::unique_ptr<User>> users;
    UserList server(UserList::Lookups::kMany);
    for (const std::wstring& nick : nicks) {
        users.push_back(std::make_unique<User>(Text(nick)));
        server.AddUser(*users.back());
    }
    for (const UserList::Lookups form : kForms) {
        UserList channel(form);
        for (std::size_t i = 0; i < nicks.size(); ++i) {
            UserList::Key key;
            User* user = server.FindNick(nicks[i], key);
            ASSERT_EQ(users[i].get(), user) << i;
            channel.AddUser(*user, key);
        }
        ASSERT_EQ(static_cast<int>(nicks.size()), channel.GetNumUsers());
        for (std::size_t i = 0; i < nicks.size(); ++i)
            EXPECT_EQ(users[i].get(), &channel.GetUser(Text(nicks[i]))) << i;
        // Replaced by another record of the nick, then removed, each by its nick.
        User other(Text(nicks[3]));
        channel.AddUser(other, UserList::KeyOf(other.GetNick()));
        EXPECT_EQ(&other, channel.FindNick(nicks[3]));
        EXPECT_EQ(static_cast<int>(nicks.size()), channel.GetNumUsers());
        for (std::size_t i = 0; i < nicks.size(); i += 2)
            channel.RemoveUser(Text(nicks[i]));
        for (std::size_t i = 0; i < nicks.size(); ++i)
            EXPECT_EQ(i % 2 == 1, channel.FindNick(nicks[i]) != nullptr) << i;
    }
}

// Rounds over every record in a random order (added when its nick is not listed, else
// replacing or removing the listed one) of short, long and wide nicks agree with an
// ordered map in both forms, through a copy and two assignments after each round.
TEST(UserListLookup, BothFormsAgreeWithAnOrderedMap)
{
    const wchar_t alphabet[] = {L'a', L'b', L'\u00ff', L'\u0100', L'\u0161', L'\0'};
    std::mt19937 random(7);
    std::vector<std::unique_ptr<User>> users;
    for (int i = 0; i < 400; ++i) {
        std::wstring nick;
        const std::size_t length = random() % 20;
        for (std::size_t c = 0; c < length; ++c)
            nick += c < 6 && random() % 3 != 0 ? alphabet[random() % 6] : static_cast<wchar_t>(L'a' + random() % 3);
        users.push_back(std::make_unique<User>(Text(nick)));
    }
    for (const UserList::Lookups form : kForms) {
        UserList list(form);
        std::map<wxString, User*> expected;
        std::vector<User*> order;
        for (const auto& user : users)
            order.push_back(user.get());
        for (int round = 0; round < 6; ++round) {
            std::shuffle(order.begin(), order.end(), random);
            for (User* user : order) {
                const auto found = expected.find(user->GetNick());
                if (found == expected.end() || random() % 3 == 0) {
                    list.AddUser(*user);
                    expected[user->GetNick()] = user;
                } else {
                    list.RemoveUser(user->GetNick());
                    expected.erase(found);
                }
            }
            const UserList copy(list);
            list = UserList();
            list = copy;
            ASSERT_EQ(static_cast<int>(expected.size()), list.GetNumUsers()) << round;
            int index = 0;
            for (const auto& entry : expected) {
                ASSERT_EQ(entry.second, &list.GetUser(index++)) << round;
                ASSERT_EQ(entry.second, list.FindNick(View(entry.first))) << round;
            }
            for (const auto& user : users) {
                const auto found = expected.find(user->GetNick());
                ASSERT_EQ(found == expected.end() ? nullptr : found->second, list.FindNick(View(user->GetNick())))
                    << round;
            }
        }
    }
}
