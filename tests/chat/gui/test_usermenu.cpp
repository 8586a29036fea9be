// The user menu's group items over the user groups of the store: which of them are usable
// for a nick, the items the groups get and keep, and the commands they send to the owner.
#include "chat/usermenu.h"

#include "chat/gui/chatwindowtest.h"
#include "core/settings.h"
#include "options/useractions.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/window.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using VX_GENERIC::kUserMenuCreateGroupId;
using VX_GENERIC::kUserMenuFirstGroupId;
using VX_GENERIC::kUserMenuRemoveFromGroupId;

// An owner that records which of its handlers ran.
class RecordingOwner : public wxWindow
{
public:
    explicit RecordingOwner(wxWindow* parent) : wxWindow(parent, wxID_ANY) {}

    void OnUserMenuCreateGroup(wxCommandEvent&) { calls.push_back("create"); }
    void OnUserMenuDeleteFromGroup(wxCommandEvent&) { calls.push_back("remove"); }
    void OnUserMenuAddToGroup(wxCommandEvent& event)
    {
        // The menu looks groups up by their offset from the first group id, not by the id itself.
        // The id kUserMenuFirstGroupId + 1 gives offset 1, which is "friends" with the groups of
        // SetUp.
        calls.push_back("add " + menu->GetGroupByEvtID(static_cast<unsigned>(event.GetId() - kUserMenuFirstGroupId)));
    }

    // Not owned. It is set after construction because the menu needs its owner first, and it must
    // be set before a group command arrives.
    VX_GENERIC::UserMenu<RecordingOwner>* menu = nullptr;
    std::vector<wxString> calls;
};

class UserMenuTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since the settings, the user actions and the main window are used
        // right after it.
        ChatWindowTest::SetUp();
        // Start from no groups at all, so that the two added below are the only ones and their
        // order and ids are known.
        for (const wxString& group : settings().GetGroups())
            settings().DeleteGroup(group);
        settings().AddGroup("Default");
        settings().AddGroup("friends");
        useractions().Reload();
        useractions().AddUserToGroup("friends", "bob");
        m_owner = new RecordingOwner(&ui().mw());
        m_menu = std::make_unique<VX_GENERIC::UserMenu<RecordingOwner>>(m_owner);
        m_owner->menu = m_menu.get();
    }
    void TearDown() override
    {
        // The menu was built with a pointer to the owner, so it goes before the owner does.
        m_menu.reset();
        m_owner->Destroy();
        for (const wxString& group : settings().GetGroups())
            settings().DeleteGroup(group);
        useractions().Reload();
        ChatWindowTest::TearDown();
    }

    wxMenu& Groups() { return *m_menu->FindItemByPosition(0)->GetSubMenu(); }
    // Gives the submenu's items from top to bottom, with "-" for a separator, whose own label
    // would not tell it apart.
    std::vector<wxString> GroupLabels()
    {
        std::vector<wxString> labels;
        for (const wxMenuItem* item : Groups().GetMenuItems())
            labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
        return labels;
    }
    // Add to group, create, remove.
    std::vector<bool> Enabled()
    {
        return {m_menu->FindItemByPosition(0)->IsEnabled(), Groups().FindItem(kUserMenuCreateGroupId)->IsEnabled(),
                m_menu->FindItem(kUserMenuRemoveFromGroupId)->IsEnabled()};
    }
    // Hands the command straight to the owner, past the menu. It arrives even if the item is
    // disabled, so this tests the binding of the ids and not whether the items are usable.
    void Send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_owner->GetEventHandler()->ProcessEvent(event);
    }

    RecordingOwner* m_owner = nullptr;
    std::unique_ptr<VX_GENERIC::UserMenu<RecordingOwner>> m_menu;
};

TEST_F(UserMenuTest, TheItemsAreUsableAsTheUsersGroupAllows)
{
    EXPECT_EQ(wxString("Add to group..."), m_menu->FindItemByPosition(0)->GetItemLabelText());
    EXPECT_EQ(wxString("Remove from group"), m_menu->FindItemByPosition(1)->GetItemLabelText());
    // No user: all off, the groups not listed yet.
    m_menu->EnableItems(false, "carol");
    EXPECT_EQ((std::vector<bool>{false, false, false}), Enabled());
    EXPECT_EQ((std::vector<wxString>{"Create new group...", "-"}), GroupLabels());

    struct Case {
        const char* nick;
        std::vector<bool> enabled;
    };
    // One menu serves all three nicks in turn, so each call has to set every item anew. carol is
    // in no group and can be added but not removed; bob is in "friends" and gets the opposite.
    // alice gets nothing although the first argument is true.
    for (const Case& c : {Case{"alice", {false, false, false}}, Case{"carol", {true, true, false}},
                          Case{"bob", {false, false, true}}}) {
        m_menu->EnableItems(true, c.nick);
        EXPECT_EQ(c.enabled, Enabled()) << c.nick;
    }
}

TEST_F(UserMenuTest, GroupsGetItemsThatKeepTheirIds)
{
    m_menu->EnableItems(true, "carol");
    EXPECT_EQ((std::vector<wxString>{"Create new group...", "-", "Default", "friends"}), GroupLabels());
    // Ids are handed out in the order of the items, from the first group id upwards: "Default" has
    // offset 0 and "friends" offset 1.
    EXPECT_EQ(kUserMenuFirstGroupId, Groups().FindItem("Default"));
    EXPECT_EQ(kUserMenuFirstGroupId + 1, Groups().FindItem("friends"));

    // A group added after the items were made goes to the end with the next free offset, 2.
    // Sorting it in before "friends" would shift that item's id, and its command would then name
    // the wrong group.
    useractions().AddGroup("clan");
    m_menu->EnableItems(true, "carol");
    EXPECT_EQ((std::vector<wxString>{"Create new group...", "-", "Default", "friends", "clan"}), GroupLabels());
    EXPECT_EQ(kUserMenuFirstGroupId + 2, Groups().FindItem("clan"));
    EXPECT_EQ(kUserMenuFirstGroupId + 1, Groups().FindItem("friends"));
    EXPECT_EQ(wxString("clan"), m_menu->GetGroupByEvtID(2));
    // Offsets 0 to 2 are taken, so 3 belongs to no group and gives an empty name.
    EXPECT_EQ(wxString(), m_menu->GetGroupByEvtID(3));

    Send(kUserMenuCreateGroupId);
    // carol has no group to leave, but the command still reaches the owner because Send doesn't
    // ask the menu.
    Send(kUserMenuRemoveFromGroupId);
    Send(kUserMenuFirstGroupId + 1);
    Send(kUserMenuFirstGroupId + 2);
    EXPECT_EQ((std::vector<wxString>{"create", "remove", "add friends", "add clan"}), m_owner->calls);
}

} // namespace
