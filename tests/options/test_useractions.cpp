// User groups answered from memory after a reload from the settings store.
#include <gtest/gtest.h>

#include <array>

#include "core/settings.h"
#include "options/useractions.h"
#include "support/temporaryhome.h"

namespace {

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
    EXPECT_FALSE(groups.UserHasAction(UserActions::ActionHighlight, "alice"));
    EXPECT_EQ(groups.GetUserGroup("alice"), "");

    SetGroup("Friends", {"Zed", "alice", "Bob"}, UserActions::ActionHighlight | UserActions::ActionNotifyLogin);
    SetGroup("Muted", {"troll"}, UserActions::ActionIgnoreChat);
    // A hand-edited store may list one nick in two groups.
    SetGroup("Zeta", {"Bob"}, UserActions::ActionAutokick);
    groups.Reload();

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

    settings().DeleteGroup("Friends");
    groups.Reload();
    EXPECT_FALSE(groups.UserHasAction(UserActions::ActionHighlight, "alice"));
    EXPECT_EQ(groups.GetUserGroup("alice"), "");
    EXPECT_TRUE(groups.UserHasAction(UserActions::ActionIgnoreChat, "troll"));
}

TEST(UserActions, GroupEditsGoToTheStoreAndBack)
{
    UserActions& groups = useractions();
    for (const wxString& group : groups.GetGroupNames())
        settings().DeleteGroup(group);
    groups.Reload();

    groups.AddGroup("clan");
    groups.AddGroup("Allies");
    EXPECT_EQ(groups.GetGroupNames(), (wxArrayString{2, std::array<wxString, 2>{"Allies", "clan"}.data()}));

    groups.AddUserToGroup("clan", "zoe");
    groups.AddUserToGroup("clan", "adam");
    EXPECT_EQ(settings().GetGroupMembers("clan"), (wxArrayString{2, std::array<wxString, 2>{"adam", "zoe"}.data()}));
    EXPECT_TRUE(groups.IsKnownUser("zoe", false));
    EXPECT_FALSE(groups.IsKnownUser("Zoe", false));

    // One group per nick: a second group leaves it where it is.
    groups.AddUserToGroup("Allies", "zoe");
    EXPECT_EQ(groups.GetUserGroup("zoe"), "clan");
    EXPECT_TRUE(settings().GetGroupMembers("Allies").IsEmpty());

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
