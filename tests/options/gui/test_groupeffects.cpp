// What the groups page's edits do at once in the rest of the lobby.
#include "ui/lobby/lobbychat.h"

#include "options/groupoptionspanel.h"
#include "options/mainoptionstab.h"
#include "options/useractions.h"
#include "support/eventloop.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>

namespace {

// Joins both ends of the effect: chat lines come in from the test lobby, while the group is edited
// through the real options page, so the test sees whether an edit reaches a channel that is
// already open.
class GroupEffectsTest : public LobbyChatTest
{
protected:
    void TearDown() override
    {
        for (const wxString& group : useractions().GetGroupNames())
            useractions().DeleteGroup(group);
        LobbyChatTest::TearDown();
    }

    // The options' own groups page, showing the group.
    static GroupOptionsPanel& PageShowing(const wxString& group)
    {
        GroupOptionsPanel& page = ui().mw().GetOptionsTab().GetGroupOptionsPanel();
        auto* list = dynamic_cast<wxListBox*>(page.FindWindow(GroupOptionsPanel::ID_GROUP_LIST));
        list->SetStringSelection(group);
        // SetStringSelection sends no event, so the list's event is sent by hand; without it the
        // page would go on showing the previous group.
        wxCommandEvent event(wxEVT_LISTBOX, GroupOptionsPanel::ID_GROUP_LIST);
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
        return page;
    }

    static void Tick(GroupOptionsPanel& page, int id)
    {
        auto* box = dynamic_cast<wxCheckBox*>(page.FindWindow(id));
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        // Handlers read the new state through IsChecked, which looks at this number and not at the
        // box.
        event.SetInt(1);
        box->ProcessWindowEvent(event);
    }
};

} // namespace

TEST_F(GroupEffectsTest, IgnoringAGroupsChatDropsItsChannelLinesAtOnce)
{
    ChatPanel& channel = JoinedChannel("main");
    useractions().AddGroup("muted");
    useractions().AddUserToGroup("muted", "bob");
    GroupOptionsPanel& page = PageShowing("muted");
    EXPECT_EQ(page.GetCurrentGroup(), "muted");

    m_lobby.SendLine("SAID main bob before");
    // Shows that bob's lines do reach the channel before the box is ticked; otherwise the final
    // check could pass for another reason.
    ASSERT_TRUE(PumpUntil([&] { return ShowsLine(channel, " <bob> before"); }));
    Tick(page, GroupOptionsPanel::ID_IGNORE_CHAT);
    m_lobby.SendLine("SAID main bob after");
    m_lobby.SendLine("SAID main alice marker");
    // Alice's line was sent after bob's, so once it shows, bob's has already been handled and its
    // absence means it was dropped, not that it is late.
    ASSERT_TRUE(PumpUntil([&] { return ShowsLine(channel, " <alice> marker"); }));
    EXPECT_FALSE(ShowsLine(channel, " <bob> after"));
}
