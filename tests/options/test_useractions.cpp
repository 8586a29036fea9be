// User groups answered from memory after a reload from the settings store.
#include <gtest/gtest.h>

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
