// The groups page in the running lobby's options, its edits going to the group model.
#include "options/gui/optionspagetest.h"

#include "core/settings.h"
#include "options/groupoptionspanel.h"
#include "options/mainoptionstab.h"
#include "options/selectusersdialog.h"
#include "options/useractions.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/screenshot.h"
#include "ui/mainwindow.h"
#include "ui/servermessagebox.h"
#include "ui/ui.h"
#include "widgets/colorbutton.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

namespace {

// Builds a page of its own over a known set of groups. Tests act on that page's controls and then
// check both what it shows and what the group model or the settings hold.
class GroupOptionsPanelTest : public OptionsPageTest
{
protected:
    void SetUp() override
    {
        OptionsPageTest::SetUp();
        // Starts from an empty model, so that names and order depend only on the groups added
        // here. They are added out of order, so that sorting shows.
        NoGroups();
        useractions().AddGroup("Default");
        useractions().AddGroup("clan");
        useractions().AddGroup("Allies");
        for (const char* nick : {"zed", "Bob", "alice2", "Carl"})
            useractions().AddUserToGroup("Allies", nick);
        useractions().ChangeAction("Allies", UserActions::ActionHighlight, true);
        useractions().SetGroupColor("Allies", wxColour(10, 20, 30));
        ShowPage(MainOptionsTab::PAGE_GROUPS);
        // A page built from that store.
        m_page = new GroupOptionsPanel(&Options().GetNotebook());
        AddScratchPage(m_page, "groups");
    }

    void TearDown() override
    {
        // Goes before the base teardown, which has the options pages read the store again; they
        // should no longer find these groups.
        NoGroups();
        OptionsPageTest::TearDown();
    }

    static void NoGroups()
    {
        for (const wxString& group : useractions().GetGroupNames())
            useractions().DeleteGroup(group);
    }

    // Searched below m_page, because the options' own groups page has controls with the same ids.
    // The lookups are only valid while the scratch page exists.
    wxListBox& Groups() { return *Child<wxListBox>(*m_page, GroupOptionsPanel::ID_GROUP_LIST); }
    wxListBox& Members() { return *Child<wxListBox>(*m_page, GroupOptionsPanel::ID_MEMBERS_LIST); }
    wxCheckBox& Box(int id) { return *Child<wxCheckBox>(*m_page, id); }
    wxButton& Button(int id) { return *Child<wxButton>(*m_page, id); }

    // Toggles the box, then sends the event that SetValue does not send; the number in the event
    // carries the new state to the handler.
    void Click(int id)
    {
        wxCheckBox& box = Box(id);
        box.SetValue(!box.GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(&box);
        event.SetInt(box.GetValue());
        box.ProcessWindowEvent(event);
    }

    // A name that is not in the list leaves the selection as it was, but the event is still sent
    // with that name.
    void SelectGroup(const wxString& name)
    {
        Groups().SetStringSelection(name);
        wxCommandEvent event(wxEVT_LISTBOX, GroupOptionsPanel::ID_GROUP_LIST);
        event.SetEventObject(&Groups());
        event.SetString(name);
        Groups().ProcessWindowEvent(event);
    }

    void AddGroupNamed(const wxString& name)
    {
        DialogAnswerer answer;
        // The cast to a reference throws if another kind of dialog opens, so a wrong dialog cannot
        // pass unnoticed.
        answer.Press(wxID_OK, [&](wxDialog& box) { dynamic_cast<wxTextEntryDialog&>(box).SetValue(name); });
        ASSERT_TRUE(PressButton(m_page, GroupOptionsPanel::ID_ADD_GROUP));
        EXPECT_TRUE(answer.Done());
    }

    GroupOptionsPanel* m_page = nullptr;
};

} // namespace

TEST_F(GroupOptionsPanelTest, ShowsTheFirstGroupByCharacterCodesWithItsMembers)
{
    SaveScreenshot(m_page, "options-groups");
    EXPECT_EQ(m_page->GetCurrentGroup(), "Allies");
    EXPECT_EQ(Groups().GetStringSelection(), "Allies");
    // Ordered by character code, so capitals come before small letters: B is 66, C is 67, a is 97
    // and z is 122.
    EXPECT_EQ(Members().GetStrings(), Strings({"Bob", "Carl", "alice2", "zed"}));
    EXPECT_TRUE(Box(GroupOptionsPanel::ID_HIGHLIGHT).GetValue());
    EXPECT_FALSE(Box(GroupOptionsPanel::ID_AUTOKICK).GetValue());
    EXPECT_EQ(Child<ColorButton>(*m_page, GroupOptionsPanel::ID_HIGHLIGHT_COLOR)->GetColor(), wxColour(10, 20, 30));
    // No member is selected yet, so there is nobody to remove.
    EXPECT_FALSE(Button(GroupOptionsPanel::ID_REMOVE_USERS).IsEnabled());
    EXPECT_FALSE(Button(GroupOptionsPanel::ID_RENAME_GROUP).IsEnabled());
    EXPECT_TRUE(Button(GroupOptionsPanel::ID_REMOVE_GROUP).IsEnabled());
}

TEST_F(GroupOptionsPanelTest, AddingAGroupByName)
{
    // Confirming an empty name adds no group and leaves the shown one in place.
    AddGroupNamed("");
    EXPECT_EQ(useractions().GetGroupNames(), Strings({"Allies", "Default", "clan"}));
    EXPECT_EQ(m_page->GetCurrentGroup(), "Allies");

    SelectGroup("clan");
    // A name that already exists adds no second group; the page switches from clan to it and loads
    // its highlight box and four members.
    AddGroupNamed("Allies");
    EXPECT_EQ(m_page->GetCurrentGroup(), "Allies");
    EXPECT_TRUE(Box(GroupOptionsPanel::ID_HIGHLIGHT).GetValue());
    EXPECT_EQ(Members().GetCount(), 4u);

    // The blanks around the name are kept, so " new " is the group's name everywhere. A new group
    // starts with no actions and the colour red.
    AddGroupNamed(" new ");
    EXPECT_EQ(m_page->GetCurrentGroup(), " new ");
    EXPECT_EQ(useractions().GetGroupActions(" new "), UserActions::ActionNone);
    EXPECT_EQ(useractions().GetGroupColor(" new "), wxColour(255, 0, 0));
    EXPECT_EQ(Groups().GetStringSelection(), " new ");
}

TEST_F(GroupOptionsPanelTest, RemovingAGroupButNeverDefault)
{
    SelectGroup("Default");
    ASSERT_TRUE(PressButton(m_page, GroupOptionsPanel::ID_REMOVE_GROUP));
    EXPECT_EQ(useractions().GetGroupNames(), Strings({"Allies", "Default", "clan"}));

    SelectGroup("Allies");
    ASSERT_TRUE(PressButton(m_page, GroupOptionsPanel::ID_REMOVE_GROUP));
    EXPECT_EQ(useractions().GetGroupNames(), Strings({"Default", "clan"}));
    // Removing the group also frees its members and deletes its settings; the page moves on to
    // Default, the first name left.
    EXPECT_EQ(useractions().GetUserGroup("Bob"), "");
    EXPECT_FALSE(settings().KeyExists("/Groups/Allies"));
    EXPECT_EQ(m_page->GetCurrentGroup(), "Default");

    // With no group left the group's controls rest.
    NoGroups();
    m_page->Update();
    SelectGroup("nothing");
    // Built while there are no groups. It has the notebook as parent but is never added as a page,
    // so it has to be destroyed by hand below.
    auto* fresh = new GroupOptionsPanel(m_page->GetParent());
    for (int id : {GroupOptionsPanel::ID_HIGHLIGHT, GroupOptionsPanel::ID_AUTOKICK, GroupOptionsPanel::ID_ADD_USERS,
                   GroupOptionsPanel::ID_HIGHLIGHT_COLOR})
        EXPECT_FALSE(fresh->FindWindow(id)->IsEnabled()) << id;
    fresh->Destroy();
}

TEST_F(GroupOptionsPanelTest, AClickWritesEveryActionBoxAndTheColourGoesAtOnce)
{
    // The store changed behind the page: a click writes what the page shows.
    useractions().ChangeAction("Allies", UserActions::ActionIgnorePm, true);
    Click(GroupOptionsPanel::ID_AUTOKICK);
    // ActionIgnorePm is missing on purpose: it was set in the model only, its box on the page
    // stayed empty, and writing all the boxes clears it.
    EXPECT_EQ(useractions().GetGroupActions("Allies"),
              UserActions::ActionNone | UserActions::ActionHighlight | UserActions::ActionAutokick);

    DialogAnswerer answer;
    // Two answers for two presses of the colour button: the first is cancelled and must leave the
    // colour alone, the second is confirmed.
    answer.Press(wxID_CANCEL).Press(wxID_OK);
    ASSERT_TRUE(PressButton(m_page, GroupOptionsPanel::ID_HIGHLIGHT_COLOR));
    EXPECT_EQ(useractions().GetGroupColor("Allies"), wxColour(10, 20, 30));
    settings().WriteColourHtml("/CustomColors/Default/0", wxColour(1, 2, 3));
    ASSERT_TRUE(PressButton(m_page, GroupOptionsPanel::ID_HIGHLIGHT_COLOR));
    EXPECT_TRUE(answer.Done());
    // Confirmed with the colour it showed: stored at once.
    EXPECT_EQ(settings().ReadStringNoDefault("/Groups/Allies/Opts/HLColor", ""), "#0A141E");
}

TEST_F(GroupOptionsPanelTest, MembersAddedThroughTheDialogAndRemovedBySelection)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogInAsAlice(lobby);
    lobby.SendLine("ADDUSER offline2 XX 1");
    SelectGroup("clan");
    DialogAnswerer answer;
    answer.Press(wxID_OK, [](wxDialog& box) {
        // Semicolons and commas both separate names, and the blank before the last one is dropped.
        // That "bob" gets in while "Bob" does not shows that names differ by case.
        dynamic_cast<SelectUsersDialog&>(box).GetNamesField().SetValue("Bob;alice;;newcomer, bob");
    });
    ASSERT_TRUE(PressButton(m_page, GroupOptionsPanel::ID_ADD_USERS));
    EXPECT_TRUE(answer.Done());
    // Bob is in Allies, alice is oneself, the empty name is skipped.
    EXPECT_EQ(Members().GetStrings(), Strings({"bob", "newcomer"}));
    EXPECT_EQ(settings().GetGroupMembers("clan"), Strings({"bob", "newcomer"}));

    SelectGroup("Allies");
    // Rows 0 and 2 are Bob and alice2 in the sorted list, which leaves Carl and zed. Both stay
    // selected because the list allows several selections.
    Members().SetSelection(0);
    Members().SetSelection(2);
    // Selecting from code sends no event, and it is this event that makes the page enable the
    // remove button.
    wxCommandEvent selected(wxEVT_LISTBOX, GroupOptionsPanel::ID_MEMBERS_LIST);
    selected.SetEventObject(&Members());
    Members().ProcessWindowEvent(selected);
    EXPECT_TRUE(Button(GroupOptionsPanel::ID_REMOVE_USERS).IsEnabled());
    ASSERT_TRUE(PressButton(m_page, GroupOptionsPanel::ID_REMOVE_USERS));
    EXPECT_EQ(Members().GetStrings(), Strings({"Carl", "zed"}));
    // The list is filled again without a selection, so the button goes back to disabled.
    EXPECT_FALSE(Button(GroupOptionsPanel::ID_REMOVE_USERS).IsEnabled());

    // A member added elsewhere shows up; the group shown stays.
    useractions().AddUserToGroup("Allies", "Elsewhere");
    EXPECT_EQ(m_page->GetCurrentGroup(), "Allies");
}

TEST_F(GroupOptionsPanelTest, ANoticeBoxTickedOnThePageActsOnTheNextLogin)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogInAsAlice(lobby);
    SelectGroup("Allies");
    Click(GroupOptionsPanel::ID_NOTIFY_LOGIN);
    // Carl is a member of Allies, so the tick must already count for him in the model before he
    // logs in below.
    EXPECT_TRUE(useractions().UserHasAction(UserActions::ActionNotifyLogin, "Carl"));

    lobby.SendLine("ADDUSER Carl SE 1");
    // The line travels through the connection before the box can open, so the test pumps events
    // instead of looking at once.
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<ActNotifBox>() != nullptr; }));
    ActNotifBox& box = *FindTopLevel<ActNotifBox>();
    EXPECT_EQ(box.GetTitle(), "User action notification");
    wxArrayString rows;
    for (wxWindow* child : box.GetChildren())
        if (auto* list = dynamic_cast<wxListCtrl*>(child))
            for (long i = 0; i < list->GetItemCount(); ++i)
                rows.push_back(list->GetItemText(i));
    // Carl is the one member who logged in after the tick, so there must be exactly one row.
    ASSERT_EQ(rows.size(), 1u);
    // Text of the row's own comes before the colon, so only the ending is compared.
    EXPECT_TRUE(rows[0].EndsWith(": Carl is online")) << rows[0];
    // The box is a top-level window and does not go away with the page; left open, a later
    // FindTopLevel could find it.
    DestroyAndWait(&box);
}
