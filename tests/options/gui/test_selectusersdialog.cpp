// The select users dialog: its names field as text, and the online users it lists.
#include "options/gui/optionspagetest.h"

#include "model/userlist.h"
#include "net/server.h"
#include "options/selectusersdialog.h"
#include "options/useractions.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/screenshot.h"
#include "ui/iconimagelist.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// Checks how the select users dialog turns typed and selected names into a list of users. The text
// functions are tested alone, the list and filter on a dialog built directly, and the result
// through GetUsers, where a DialogAnswerer fills in and closes the dialog while the call waits.
// The list is filled at construction from the online users, so LogInWithUsers has to run first;
// without it the list is empty. Users in a group are left out, which is why the fixture deletes
// all groups before and after a test.
class SelectUsersDialogTest : public OptionsPageTest
{
protected:
    // Groups belong to the shared useractions(), so one left over would hide its members from the
    // list and change the expected rows.
    void SetUp() override
    {
        OptionsPageTest::SetUp();
        for (const wxString& group : useractions().GetGroupNames())
            useractions().DeleteGroup(group);
    }

    // The groups go first, while what the base fixture set up is still there.
    void TearDown() override
    {
        for (const wxString& group : useractions().GetGroupNames())
            useractions().DeleteGroup(group);
        OptionsPageTest::TearDown();
    }

    // Alice logged in, with users of their own countries; "Zeke" in a group already.
    void LogInWithUsers()
    {
        LogInAsAlice(m_lobby);
        for (const char* line : {"ADDUSER carol DE 1", "ADDUSER Dave FR 1", "ADDUSER erin QQ 1", "ADDUSER Zeke US 1",
                                 "ADDUSER barbara IT 1"})
            m_lobby.SendLine(line);
        // The lines arrive through the event loop, so the test has to wait for them. Five users
        // are added here; Alice and bob are there from the login, which makes 7.
        ASSERT_TRUE(PumpUntil([] { return ui().GetServer().GetUserList().GetNumUsers() == 7; }));
        // A user in a group must be missing from the dialog although online.
        useractions().AddGroup("friends");
        useractions().AddUserToGroup("friends", "Zeke");
    }

    // Keeps the order of the rows, so a comparison checks the sorting as well as the content.
    static std::vector<wxString> Listed(wxListCtrl& list)
    {
        std::vector<wxString> names;
        for (long i = 0; i < list.GetItemCount(); ++i)
            names.push_back(list.GetItemText(i));
        return names;
    }

    static int IconOf(wxListCtrl& list, const wxString& name)
    {
        for (long i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemText(i) != name)
                continue;
            // GetItem fills only what the mask asks for, so both the row and the image mask must
            // be set before the call.
            wxListItem item;
            item.SetId(i);
            item.SetMask(wxLIST_MASK_IMAGE);
            list.GetItem(item);
            return item.GetImage();
        }
        // Returned when no row has the name. It differs from -1, which the list control uses for a
        // row without an image.
        return -2;
    }

    // Changes the selection of the row with this name, if there is one. The last argument limits
    // the change to the selected state, so focus stays as it was. The list reports the change as
    // an event, and through that the dialog updates its names field.
    static void Select(wxListCtrl& list, const wxString& name, bool on)
    {
        for (long i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i) == name)
                list.SetItemState(i, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }

    // Each test has its own server, which outlives TearDown because members are destroyed after
    // it.
    FakeLobbyServer m_lobby{AnyEngineGreeting()};
};

} // namespace

TEST(SelectUsersNames, TheFieldIsCutAtEverySeparatorAndWrittenWithSemicolons)
{
    // Semicolon, comma and blank each cut on their own, so ", " between two names leaves an empty
    // name in the middle. A separator at the start gives an empty name too, but one at the end
    // gives none.
    const struct
    {
        const char* text;
        wxArrayString names;
    } parsed[] = {
        {"", Strings({})},
        {"ann", Strings({"ann"})},
        {"ann;bob,cid dan", Strings({"ann", "bob", "cid", "dan"})},
        {"ann, bob", Strings({"ann", "", "bob"})},
        {";ann", Strings({"", "ann"})},
        {"ann;", Strings({"ann"})},
        {"ann;;bob", Strings({"ann", "", "bob"})},
    };
    for (const auto& p : parsed)
        EXPECT_EQ(SelectUsersDialog::ParseNamesField(p.text), p.names) << p.text;

    // An empty name at the start leaves no trace, while one in the middle leaves two semicolons:
    // "", "ann", "", "bob" becomes "ann;;bob". Text and list are therefore not exact inverses.
    const struct
    {
        wxArrayString names;
        const char* text;
    } built[] = {
        {Strings({}), ""},
        {Strings({"ann"}), "ann"},
        {Strings({"ann", "bob"}), "ann;bob"},
        {Strings({"", "ann", "", "bob"}), "ann;;bob"},
    };
    for (const auto& b : built)
        EXPECT_EQ(SelectUsersDialog::BuildNamesText(b.names), b.text) << b.text;

    // The last selected first; a name there in another case is not added again.
    EXPECT_EQ(SelectUsersDialog::MergeSelection(Strings({"typed"}), Strings({"ann", "bob"})),
              Strings({"bob", "ann", "typed"}));
    EXPECT_EQ(SelectUsersDialog::MergeSelection(Strings({"ANN"}), Strings({"ann", "bob"})), Strings({"bob", "ANN"}));
}

TEST_F(SelectUsersDialogTest, ListsTheOthersInNoGroupWithTheirFlagsAndFilters)
{
    LogInWithUsers();
    SelectUsersDialog dialog(&ui().mw(), wxID_ANY, "Select Users", wxDefaultPosition, wxSize(358, 518));
    wxListCtrl& list = dialog.GetUserList();
    // Alice, the user logged in, and Zeke, who is in a group, are missing. The order ignores case:
    // Dave stands between carol and erin, where a plain comparison would put the capital first.
    EXPECT_EQ(Listed(list), (std::vector<wxString>{"barbara", "bob", "carol", "Dave", "erin"}));
    EXPECT_EQ(IconOf(list, "carol"), icons().GetFlagIcon("DE"));
    EXPECT_EQ(IconOf(list, "erin"), icons().GetFlagIcon("QQ"));

    dialog.Show();
    // The user selected last comes first in the field, so carol and then Dave give "Dave;carol".
    Select(list, "carol", true);
    Select(list, "Dave", true);
    EXPECT_EQ(dialog.GetNamesField().GetValue(), "Dave;carol");
    // The filter matches any part of the name and ignores case: "AR" is found in barbara and
    // carol. It narrows only the list, so Dave stays in the names field though his row is gone.
    dialog.GetFilter().SetValue("AR");
    SaveScreenshot(&dialog, "options-select-users-filtered");
    EXPECT_EQ(Listed(list), (std::vector<wxString>{"barbara", "carol"}));
    EXPECT_EQ(dialog.GetNamesField().GetValue(), "Dave;carol");
    dialog.GetFilter().SetValue("");
    EXPECT_EQ(Listed(list), (std::vector<wxString>{"barbara", "bob", "carol", "Dave", "erin"}));
    // The rows were filled in again after the filter was cleared, so the flags are checked a
    // second time.
    EXPECT_EQ(IconOf(list, "erin"), icons().GetFlagIcon("QQ"));
    EXPECT_EQ(IconOf(list, "Dave"), icons().GetFlagIcon("FR"));
    // Dave, hidden while selected, is selected again.
    EXPECT_TRUE(list.GetItemState(3, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED);

    // Deselecting takes exactly that name out; a typed variant in another case stays.
    dialog.GetNamesField().SetValue("Dave;carol;CAROL");
    // The typed "CAROL" must survive here, although adding a selected name treats both spellings
    // as the same.
    Select(list, "carol", false);
    EXPECT_EQ(dialog.GetNamesField().GetValue(), "Dave;CAROL");
    dialog.Hide();
}

TEST_F(SelectUsersDialogTest, OkReturnsTheNamesAndCancellingNone)
{
    LogInWithUsers();
    const struct
    {
        const char* name;
        int answer;  // a button, or 0 for the close box
        wxArrayString users;
    } cases[] = {
        {"ok", wxID_OK, Strings({"erin", "typed"})},
        {"cancel", wxID_CANCEL, Strings({})},
        {"close box", 0, Strings({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswerer answer;
        // Runs inside the open dialog before it is answered. "typed" is entered first and erin
        // selected after it, so erin is put in front. The same input is used in each case, so an
        // empty result after cancelling is not due to an empty field.
        auto fill = [&](wxDialog& box) {
            auto& dialog = dynamic_cast<SelectUsersDialog&>(box);
            EXPECT_EQ(dialog.GetSize(), wxSize(358, 518));
            dialog.GetNamesField().SetValue("typed");
            Select(dialog.GetUserList(), "erin", true);
        };
        if (c.answer == 0)
            answer.CloseWindow(fill);
        else
            answer.Press(c.answer, fill);
        // Waits until the dialog is closed, so the answer has to be queued by now.
        EXPECT_EQ(SelectUsersDialog::GetUsers(&ui().mw()), c.users);
        EXPECT_TRUE(answer.Done());
    }
}

TEST_F(SelectUsersDialogTest, WithoutAConnectionTypedNamesAreReturnedAsTyped)
{
    // "Somebody, else" is cut at the comma and at the blank, which gives an empty name between the
    // two. Names need not belong to anyone online.
    for (const char* typed : {"Somebody, else", ""}) {
        SCOPED_TRACE(typed);
        DialogAnswerer answer;
        answer.Press(wxID_OK, [&](wxDialog& box) {
            auto& dialog = dynamic_cast<SelectUsersDialog&>(box);
            EXPECT_EQ(dialog.GetUserList().GetItemCount(), 0);
            dialog.GetNamesField().SetValue(typed);
        });
        // The expected list comes from ParseNamesField, whose own results are checked in the test
        // of the text functions.
        EXPECT_EQ(SelectUsersDialog::GetUsers(&ui().mw()), SelectUsersDialog::ParseNamesField(typed));
        EXPECT_TRUE(answer.Done());
    }
}
