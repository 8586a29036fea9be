// The auto-balance dialog on the X server: the options shown as the three choices and
// read back, values a hand-edited file can hold, and the ways out.
#include "battleroom/autobalancedialog.h"

#include "support/dialoganswerer.h"
#include "support/screenshot.h"
#include "support/temporaryhome.h"

#include <gtest/gtest.h>

#include <wx/choice.h>

namespace {

// The search is limited to this dialog by the second argument. A missing control is reported by
// its name before the reference is made.
wxChoice& Choice(wxDialog& dialog, const char* name)
{
    auto* choice = static_cast<wxChoice*>(dialog.FindWindowByName(name, &dialog));
    EXPECT_NE(choice, nullptr) << name;
    return *choice;
}

// The texts a user sees in the three choices, compared instead of indexes so that a reordered list
// would be noticed.
struct Shown
{
    wxString method;
    wxString clans;
    wxString size;
};

Shown ShownOf(wxDialog& dialog)
{
    return {Choice(dialog, "ID_METHOD").GetStringSelection(), Choice(dialog, "ID_CHOICE1").GetStringSelection(),
            Choice(dialog, "ID_CHOICE2").GetStringSelection()};
}

TEST(AutoBalanceDialog, OptionsShowAsChoicesAndReadBackTheSame)
{
    struct Case
    {
        // The order is type, clans, strong clans, grouping size, where size 0 stands for "Auto
        // select".
        BalanceOptions options;
        Shown shown;
        // Differs from the options put in where the dialog corrects them: type 2 comes back as 1
        // and size 17 as 0, while the valid clans value beside them is kept.
        BalanceOptions back;
    };
    const Case cases[] = {
        {{1, true, false, 0}, {"Random", "Fair", "Auto select"}, {1, true, false, 0}},
        {{0, false, false, 16}, {"Divide ranks evenly", "None", "16"}, {0, false, false, 16}},
        {{1, true, true, 3}, {"Random", "Always", "3"}, {1, true, true, 3}},
        // Strong clans without clans is no clan rule at all.
        {{0, false, true, 1}, {"Divide ranks evenly", "None", "1"}, {0, false, false, 1}},
        // Values outside the lists open at each field's default.
        {{2, true, false, 17}, {"Random", "Fair", "Auto select"}, {1, true, false, 0}},
        {{-1, true, false, -4}, {"Random", "Fair", "Auto select"}, {1, true, false, 0}},
    };
    for (const Case& c : cases) {
        AutoBalanceDialog dialog(nullptr, c.options);
        const Shown shown = ShownOf(dialog);
        EXPECT_EQ(shown.method, c.shown.method);
        EXPECT_EQ(shown.clans, c.shown.clans);
        EXPECT_EQ(shown.size, c.shown.size);
        // Read from a dialog that was never shown: the constructor alone has to fill the choices,
        // and the result has to come from them.
        const BalanceOptions back = dialog.GetResult();
        EXPECT_EQ(back.type, c.back.type) << c.shown.method;
        EXPECT_EQ(back.clans, c.back.clans) << c.shown.clans;
        EXPECT_EQ(back.strong_clans, c.back.strong_clans) << c.shown.clans;
        EXPECT_EQ(back.grouping_size, c.back.grouping_size) << c.shown.size;
    }
}

TEST(AutoBalanceDialog, OkGivesTheChosenOptions)
{
    // Starts from the default options; the three choices below are then changed while the dialog
    // is shown.
    AutoBalanceDialog dialog(nullptr, BalanceOptions());
    DialogAnswerer answer;
    answer.Press(AutoBalanceDialog::ID_OK, [](wxDialog& shown) {
        SaveScreenshot(&shown, "autobalancedialog");
        EXPECT_EQ(shown.GetTitle(), "Autobalance players into teams");
        // "Auto select" and the sizes 1 to 16. The index is therefore the size itself, and entry
        // 12 below gives a grouping size of 12.
        EXPECT_EQ(Choice(shown, "ID_CHOICE2").GetCount(), 17u);
        EXPECT_FALSE(Choice(shown, "ID_CHOICE1").GetToolTipText().empty());
        // SetSelection sends no event, so the result can be right only if the dialog reads its
        // choices itself and does not depend on change events.
        Choice(shown, "ID_METHOD").SetSelection(0);
        Choice(shown, "ID_CHOICE1").SetSelection(2);
        Choice(shown, "ID_CHOICE2").SetSelection(12);
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    const BalanceOptions result = dialog.GetResult();
    EXPECT_EQ(result.type, 0);
    // The one clan choice is split into two flags: its third entry, "Always", sets both of them.
    EXPECT_TRUE(result.clans);
    EXPECT_TRUE(result.strong_clans);
    EXPECT_EQ(result.grouping_size, 12);
}

// Each way out has its own scope, so the first dialog and its answerer are gone before the second
// pair is made.
TEST(AutoBalanceDialog, CancelAndTheCloseBoxGiveCancel)
{
    {
        AutoBalanceDialog dialog(nullptr, BalanceOptions());
        DialogAnswerer answer;
        answer.Press(AutoBalanceDialog::ID_CANCEL);
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    {
        AutoBalanceDialog dialog(nullptr, BalanceOptions());
        DialogAnswerer answer;
        // Closes the window without any button, which has to end the modal loop with the same
        // result as Cancel.
        answer.CloseWindow();
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
}

TEST(AutoBalanceDialog, IdsAreDistinctAndTheControlsCarryThem)
{
    const long ids[] = {AutoBalanceDialog::ID_STATICTEXT1, AutoBalanceDialog::ID_METHOD,
                        AutoBalanceDialog::ID_STATICTEXT2, AutoBalanceDialog::ID_STATICTEXT3,
                        AutoBalanceDialog::ID_CHOICE1,     AutoBalanceDialog::ID_CHOICE2,
                        AutoBalanceDialog::ID_STATICLINE1, AutoBalanceDialog::ID_CANCEL,
                        AutoBalanceDialog::ID_OK};
    // Starting j behind i compares each pair once and no id with itself: 36 pairs for the nine
    // ids.
    for (size_t i = 0; i < std::size(ids); ++i)
        for (size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_NE(ids[i], ids[j]);
    AutoBalanceDialog dialog(nullptr, BalanceOptions());
    // Ties the two ways of finding a control together: the window called "ID_METHOD" must also
    // carry the id of that constant.
    EXPECT_EQ(Choice(dialog, "ID_METHOD").GetId(), AutoBalanceDialog::ID_METHOD);
    EXPECT_EQ(Choice(dialog, "ID_CHOICE1").GetId(), AutoBalanceDialog::ID_CHOICE1);
    EXPECT_EQ(Choice(dialog, "ID_CHOICE2").GetId(), AutoBalanceDialog::ID_CHOICE2);
}

}  // namespace
