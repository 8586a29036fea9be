// User groups answered from memory after a reload from the settings store.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "options/useractions.h"
#include "support/temporaryhome.h"

namespace {

// Writes the group straight to the settings store and leaves the UserActions model alone, so a
// test has to call Reload() before its lookups can see the group.
void SetGroup(const wxString& group, std::initializer_list<const char*> members, int actions)
{
    wxArrayString nicks;
    for (const char* nick : members)
        nicks.Add(nick);
    settings().AddGroup(group);
    settings().SetGroupMembers(nicks, group);
    settings().SetGroupActions(group, actions);
}

} // namespace

TEST(UserActions, AnswersFromTheGroupsOfTheStore)
{
    UserActions& groups = useractions();
    // Holds as long as no group of the store lists alice yet. An unknown nick has no actions, and
    // its group is the empty string.
    EXPECT_FALSE(groups.UserHasAction(UserActions::ActionHighlight, "alice"));
    EXPECT_EQ(groups.GetUserGroup("alice"), "");

    SetGroup("Friends", {"Zed", "alice", "Bob"}, UserActions::ActionHighlight | UserActions::ActionNotifyLogin);
    SetGroup("Muted", {"troll"}, UserActions::ActionIgnoreChat);
    // A hand-edited store may list one nick in two groups.
    SetGroup("Zeta", {"Bob"}, UserActions::ActionAutokick);
    groups.Reload();

    // UserHasAction() answers for one action bit at a time. alice's group has both ActionHighlight
    // and ActionNotifyLogin, yet the two or-ed together give false, and so does ActionNone.
    struct Case {
        int action;
        const char* nick;
        bool expected;
    };
    const Case cases[] = {
        {UserActions::ActionHighlight, "alice", true},
        {UserActions::ActionNotifyLogin, "Zed", true},
        {UserActions::ActionHighlight, "Alice", false},  // nicks compare with case
        {UserActions::ActionIgnoreChat, "alice", false},
        {UserActions::ActionIgnoreChat, "troll", true},
        {UserActions::ActionNone, "alice", false},
        {UserActions::ActionHighlight | UserActions::ActionNotifyLogin, "alice", false},  // no single bit
        {UserActions::ActionHighlight, "stranger", false},
        {UserActions::ActionHighlight, "Bob", true},  // both groups' actions
        {UserActions::ActionAutokick, "Bob", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groups.UserHasAction(c.action, c.nick), c.expected) << c.action << " " << c.nick;

    EXPECT_EQ(groups.GetUserGroup("alice"), "Friends");
    EXPECT_EQ(groups.GetUserGroup("troll"), "Muted");
    EXPECT_EQ(groups.GetUserGroup("Bob"), "Zeta");  // the group whose name sorts last

    // The store alone changes here, and Reload() has to forget what the model held before. alice
    // loses her group and its actions, while troll in the untouched group keeps his.
    settings().DeleteGroup("Friends");
    groups.Reload();
    EXPECT_FALSE(groups.UserHasAction(UserActions::ActionHighlight, "alice"));
    EXPECT_EQ(groups.GetUserGroup("alice"), "");
    EXPECT_TRUE(groups.UserHasAction(UserActions::ActionIgnoreChat, "troll"));
}

TEST(UserActions, GroupEditsGoToTheStoreAndBack)
{
    UserActions& groups = useractions();
    // Groups that an earlier test of the same process left in the store would upset the name lists
    // below. The loop deletes them from the store, and Reload() then brings the model in line.
    for (const wxString& group : groups.GetGroupNames())
        settings().DeleteGroup(group);
    groups.Reload();

    groups.AddGroup("clan");
    groups.AddGroup("Allies");
    // Names come back by character code and not in the order they were added: "A" is 65 and "c" is
    // 99, so Allies precedes clan.
    EXPECT_EQ(groups.GetGroupNames(), (wxArrayString{2, std::array<wxString, 2>{"Allies", "clan"}.data()}));

    groups.AddUserToGroup("clan", "zoe");
    groups.AddUserToGroup("clan", "adam");
    // The edit has already reached the store, without a save call, and the members are written
    // sorted: zoe was added first but stands second.
    EXPECT_EQ(settings().GetGroupMembers("clan"), (wxArrayString{2, std::array<wxString, 2>{"adam", "zoe"}.data()}));
    EXPECT_TRUE(groups.IsKnownUser("zoe", false));
    EXPECT_FALSE(groups.IsKnownUser("Zoe", false));

    // One group per nick: a second group leaves it where it is.
    groups.AddUserToGroup("Allies", "zoe");
    EXPECT_EQ(groups.GetUserGroup("zoe"), "clan");
    EXPECT_TRUE(settings().GetGroupMembers("Allies").IsEmpty());

    // RemoveUser() is given no group. It finds the nick's group itself and writes the shortened
    // member list back, which leaves adam alone in clan.
    groups.RemoveUser("zoe");
    EXPECT_FALSE(groups.IsKnownUser("zoe", false));
    EXPECT_EQ(settings().GetGroupMembers("clan"), (wxArrayString{1, std::array<wxString, 1>{"adam"}.data()}));
    // A nick in no group changes nothing.
    groups.RemoveUser("nobody");
    EXPECT_EQ(groups.GetUserGroup("adam"), "clan");

    // Adding an existing group keeps its members.
    groups.AddGroup("clan");
    EXPECT_EQ(groups.GetUserGroup("adam"), "clan");
}

namespace {

// Runs on over all tests of the process and is not set back to zero, so a test notes the count
// first and compares differences.
int g_update_ui_calls = 0;

// The view refresh, counted.
int UpdateUiCalls()
{
    // Reading the count also installs the counter. A test must therefore call this once before the
    // changes it wants counted, as refreshes before the first call are missed.
    UserActions::SetViewRefresh([] { ++g_update_ui_calls; });
    return g_update_ui_calls;
}

// Every group of the store gone, the model reloaded.
UserActions& NoGroups()
{
    // Goes by the store's list of groups and not the model's, because a test may end with a group
    // that was written to the store and not reloaded, as the one on the action bits does.
    UserActions& groups = useractions();
    for (const wxString& group : settings().GetGroups())
        settings().DeleteGroup(group);
    groups.Reload();
    return groups;
}

wxArrayString Names(std::initializer_list<const char*> names)
{
    // Keeps the order given, so a comparison with this list checks the order of the names as well
    // as the names.
    wxArrayString list;
    for (const char* name : names)
        list.Add(name);
    return list;
}

} // namespace

TEST(UserActions, TheActionBitsAreTheStoresKeys)
{
    EXPECT_STREQ(UserActions::ActionKeys[0], "none");
    EXPECT_STREQ(UserActions::ActionKeys[7], "notify_status");
    // Bit i belongs to ActionKeys[i]: i = 0 is the value 1 under "none", and i = 7 is 128 under
    // "notify_status". Reordering the keys would change what a stored group means.
    for (int i = 0; i < UserActions::ActionCount; ++i) {
        SCOPED_TRACE(UserActions::ActionKeys[i]);
        NoGroups();
        // There is no AddGroup() before this. Writing the actions is enough for the group to exist
        // in the store and be found by Reload().
        settings().SetGroupActions("bits", 1 << i);
        EXPECT_EQ(settings().ReadStringNoDefault(wxString("/Groups/bits/Opts/ActionsList/") + UserActions::ActionKeys[i],
                                                 "<none>"),
                  "1");
        useractions().Reload();
        EXPECT_EQ(useractions().GetGroupActions("bits"), 1 << i);
    }
    // Bits above 128 are not stored.
    NoGroups();
    // 0x300 is 256 + 512. Both bits are dropped without an error, and the one known bit beside
    // them is stored as usual.
    settings().SetGroupActions("bits", 0x300 | UserActions::ActionAutokick);
    EXPECT_EQ(settings().GetGroupActions("bits"), UserActions::ActionAutokick);
}

TEST(UserActions, ActionsReadFromTheStoreInEachForm)
{
    // Keys set to 0 and keys that are absent both read as ActionNone. The older form holds the
    // bits as one number: 6 is 2 + 4, the bits of highlight and notify_login.
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;  // below /Groups/g/Opts/
        int actions;
    } cases[] = {
        {"highlight alone", {{"ActionsList/highlight", "1"}}, UserActions::ActionHighlight},
        {"all zeros", {{"ActionsList/highlight", "0"}, {"ActionsList/none", "0"}}, UserActions::ActionNone},
        {"nothing", {{"HLColor", "#102030"}}, UserActions::ActionNone},
        {"older form", {{"Actions", "6"}}, 6},
    };
    // The checks after the loop read what the last case left in the store, so the older form has
    // to stay the last row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserActions& groups = NoGroups();
        for (const auto& entry : c.entries)
            settings().WriteString(wxString("/Groups/g/Opts/") + entry.first, entry.second);
        groups.Reload();
        // ActionNone is the bit 1 and not 0. A group without actions therefore differs from a name
        // that is no group, which gives 0.
        EXPECT_EQ(groups.GetGroupActions("g"), c.actions);
        EXPECT_EQ(groups.GetGroupActions("not a group"), 0);
    }
    // The older form was converted.
    EXPECT_FALSE(settings().KeyExists("/Groups/g/Opts/Actions"));
    EXPECT_EQ(settings().ReadStringNoDefault("/Groups/g/Opts/ActionsList/highlight", ""), "1");
    EXPECT_EQ(settings().ReadStringNoDefault("/Groups/g/Opts/ActionsList/notify_login", ""), "1");
}

TEST(UserActions, EachChangeIsStoredReloadedAndShown)
{
    UserActions& groups = NoGroups();
    // Taken after NoGroups() and before the first edit, so that the difference at the end covers
    // the edits of this test alone.
    const int before = UpdateUiCalls();
    groups.AddGroup("g");
    EXPECT_EQ(groups.GetGroupActions("g"), UserActions::ActionNone);
    EXPECT_EQ(groups.GetGroupColor("g").GetAsString(wxC2S_HTML_SYNTAX), "#FF0000");

    groups.ChangeAction("g", UserActions::ActionIgnoreChat, true);
    // 9 is 1 + 8: the bit of ActionNone stays set beside the one for ignore_chat, and both keys
    // are stored as "1". Taking the action away again leaves the 1.
    EXPECT_EQ(groups.GetGroupActions("g"), 9);
    EXPECT_EQ(settings().ReadStringNoDefault("/Groups/g/Opts/ActionsList/none", ""), "1");
    EXPECT_EQ(settings().ReadStringNoDefault("/Groups/g/Opts/ActionsList/ignore_chat", ""), "1");
    groups.ChangeAction("g", UserActions::ActionIgnoreChat, false);
    EXPECT_EQ(groups.GetGroupActions("g"), UserActions::ActionNone);

    groups.SetGroupColor("g", wxColour(1, 2, 3));
    EXPECT_EQ(settings().ReadStringNoDefault("/Groups/g/Opts/HLColor", ""), "#010203");
    groups.AddUserToGroup("g", "carol");
    groups.ChangeAction("g", UserActions::ActionHighlight, true);
    EXPECT_TRUE(groups.UserHasAction(UserActions::ActionHighlight, "carol"));
    groups.RemoveUser("carol");
    groups.DeleteGroup("g");
    // One refresh for each edit: the group added, three action changes, the colour, the member
    // added, the member removed and the group deleted make 8.
    EXPECT_EQ(UpdateUiCalls() - before, 8);
    EXPECT_TRUE(groups.GetGroupNames().IsEmpty());

    // A nick in no group: nothing written, nothing shown.
    groups.RemoveUser("carol");
    EXPECT_EQ(UpdateUiCalls() - before, 8);
}

TEST(UserActions, MembersAreListedByCharacterCodesAndStoredSoByTheNextChange)
{
    UserActions& groups = NoGroups();
    settings().AddGroup("g");
    settings().SetGroupMembers(Names({"Yuri", "bea", "Carl"}), "g");
    groups.Reload();
    // Reload() sorts in memory at most. The store keeps the order it was given until an edit
    // writes the list back.
    EXPECT_EQ(settings().GetGroupMembers("g"), Names({"Yuri", "bea", "Carl"}));
    groups.AddUserToGroup("g", "Abe");
    // The codes decide, so capitals come before small letters: A is 65, C 67, Y 89 and b 98. The
    // new member is sorted in and not appended.
    EXPECT_EQ(settings().GetGroupMembers("g"), Names({"Abe", "Carl", "Yuri", "bea"}));
    EXPECT_TRUE(groups.IsKnownUser("Carl", false));
    EXPECT_FALSE(groups.IsKnownUser("carl", false));

    // Entries 0 and 2 only: two entries, so 2 is not read, and the next write drops it.
    settings().SetGroupMembers(Names({}), "h");
    settings().WriteString("/Groups/h/Members/0", "first");
    settings().WriteString("/Groups/h/Members/2", "third");
    groups.Reload();
    EXPECT_EQ(groups.GetUserGroup("first"), "h");
    EXPECT_EQ(groups.GetUserGroup("third"), "");
    groups.AddUserToGroup("h", "second");
    EXPECT_EQ(settings().GetGroupMembers("h"), Names({"first", "second"}));

    // A deleted group's members lose their group and actions.
    groups.ChangeAction("h", UserActions::ActionIgnorePm, true);
    // Checked while the group exists, so that the same question answered with false after
    // DeleteGroup() shows the effect of the deletion.
    EXPECT_TRUE(groups.UserHasAction(UserActions::ActionIgnorePm, "first"));
    groups.DeleteGroup("h");
    EXPECT_FALSE(groups.UserHasAction(UserActions::ActionIgnorePm, "first"));
    EXPECT_FALSE(groups.IsKnownUser("first", false));
}

TEST(UserActions, TheEmptyNameIsRefusedAndOtherNamesAreGroupsOfTheirOwn)
{
    UserActions& groups = NoGroups();
    groups.AddGroup("kept");
    groups.AddUserToGroup("kept", "ann");
    // Counted after the valid group is set up. The five calls with an empty name must then leave
    // the count, the group and its member as they are.
    const int before = UpdateUiCalls();
    groups.AddGroup("");
    groups.AddUserToGroup("", "bob");
    groups.ChangeAction("", UserActions::ActionHighlight, true);
    groups.SetGroupColor("", *wxBLUE);
    groups.DeleteGroup("");
    EXPECT_EQ(UpdateUiCalls(), before);
    EXPECT_EQ(groups.GetGroupNames(), Names({"kept"}));
    EXPECT_EQ(groups.GetUserGroup("ann"), "kept");
    EXPECT_FALSE(groups.IsKnownUser("bob", false));

    // Groups are kept under paths such as /Groups/g/Opts, where a slash separates levels. A name
    // with a slash in it, or one made of dots, must still be stored and read back as one plain
    // name.
    for (const char* name : {"a/b", ".", ".."}) {
        SCOPED_TRACE(name);
        groups.AddGroup(name);
        groups.AddUserToGroup(name, wxString("member of ") + name);
        groups.ChangeAction(name, UserActions::ActionAutokick, true);
        EXPECT_EQ(groups.GetUserGroup(wxString("member of ") + name), name);
        EXPECT_TRUE(groups.UserHasAction(UserActions::ActionAutokick, wxString("member of ") + name));
    }
    // "." is 46, "a" is 97 and "k" is 107, and of two names with the same start the shorter comes
    // first.
    EXPECT_EQ(groups.GetGroupNames(), Names({".", "..", "a/b", "kept"}));
    for (const char* name : {"a/b", ".", ".."})
        groups.DeleteGroup(name);
    // Deleting "." or ".." must take that group alone. The neighbour with its member and its
    // actions shows that nothing else under the groups went along.
    EXPECT_EQ(groups.GetGroupNames(), Names({"kept"}));
    EXPECT_EQ(settings().GetGroupMembers("kept"), Names({"ann"}));
    EXPECT_EQ(groups.GetGroupActions("kept"), UserActions::ActionNone);
}
