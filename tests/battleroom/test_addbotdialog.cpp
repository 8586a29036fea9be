// The add-bot dialog over the stand-in content library, shown modally and answered by its
// own buttons: the AI list with and without the library's AI information, the display
// names, the nickname, the remembered AI and the empty list.
#include "battleroom/addbotdialog.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/settings.h"
#include "model/modeltest.h"
#include "model/userstatus.h"
#include "support/dialoganswerer.h"
#include "support/screenshot.h"
#include "textfit.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// Skirmish AIs Halberd 0.6 and Quarry 1.2, Lua AIs Sentinel and Swarm.
const wxString kVeldt = "Veldt Wars 3.1";

// The lookup goes by control id and the cast is unchecked, so the id has to stay on a wxChoice;
// the tests use it both with and without AI information and in single player mode.
wxChoice& AIChoice(wxDialog& dialog)
{
    return *static_cast<wxChoice*>(dialog.FindWindow(AddBotDialog::AI_CHOICE));
}

wxButton& AddButton(wxDialog& dialog)
{
    return *static_cast<wxButton*>(dialog.FindWindow(AddBotDialog::ADD_BUTTON));
}

// The entries keep the order of the control, so a test that compares the vector also checks which
// AI stands at which index.
std::vector<wxString> Entries(wxChoice& choice)
{
    std::vector<wxString> entries;
    for (unsigned int i = 0; i < choice.GetCount(); ++i)
        entries.push_back(choice.GetString(i));
    return entries;
}

// Picks an entry as a user would. SetSelection alone sends no event in wxWidgets, so the dialog
// would never learn of the change; the choice event is built by hand and carries the index and the
// control.
void Select(wxDialog& dialog, int index)
{
    wxChoice& choice = AIChoice(dialog);
    choice.SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(index);
    // The event is handled before this call returns, so a caller can read the information list or
    // the dialog's getters on the next line.
    choice.ProcessWindowEvent(event);
}

// Looks through the direct children for the first text field. Null means the dialog has none,
// which is what the single player test expects.
wxTextCtrl* NickField(wxDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            return text;
    return nullptr;
}

// Null when the dialog was built without an information list, as with the library that gives no AI
// information.
wxListCtrl* InfoList(wxDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* list = dynamic_cast<wxListCtrl*>(child))
            return list;
    return nullptr;
}

// Takes the first two columns, key and value, as copies, so the rows of one AI can still be
// compared after another is selected.
std::vector<std::pair<wxString, wxString>> InfoRows(wxListCtrl& list)
{
    std::vector<std::pair<wxString, wxString>> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.emplace_back(list.GetItemText(i, 0), list.GetItemText(i, 1));
    return rows;
}

bool HasRow(const std::vector<std::pair<wxString, wxString>>& rows, const wxString& key, const wxString& value)
{
    for (const auto& row : rows)
        if (row.first == key && row.second == value)
            return true;
    return false;
}

class AddBotTest : public testing::Test
{
protected:
    // Static, because the suites call it before any fixture object exists. The working directory
    // is saved and put back, so that loading a library leaves it unchanged for what runs
    // afterwards.
    static void Load(const wxString& library)
    {
        const wxString cwd = wxGetCwd();
        ASSERT_TRUE(corvane().LoadCorvaneLib(library));
        wxSetWorkingDirectory(cwd);
    }
    // Inherited by both fixtures, so the library of one suite is freed before another suite loads
    // its own.
    static void TearDownTestSuite() { corvane().FreeCorvaneLib(); }

    void SetUp() override
    {
        // The settings outlive a test: without this, the "Quarry 1.2" stored by one test would be
        // preselected in the next dialog.
        settings().SetLastAI(wxString());
        battle.SetHostMod(kVeldt, wxString());
    }

    LocalBattle battle;
};

class AddBotWithInfo : public AddBotTest
{
protected:
    static void SetUpTestSuite() { Load(wxString::FromUTF8(CORVANE_STANDIN_FULL)); }
};

class AddBotWithoutInfo : public AddBotTest
{
protected:
    static void SetUpTestSuite() { Load(wxString::FromUTF8(CORVANE_STANDIN_NOFEATURES)); }
    // The library stays loaded for the whole suite, so names set by one test have to be taken back
    // here or the next dialog would list them.
    void TearDown() override { calls.FindResults(kLibrary, std::string()); }

    const wxString kLibrary = wxString::FromUTF8(CORVANE_STANDIN_NOFEATURES);
    StandinCalls calls;
};

TEST_F(AddBotWithInfo, ShowsTheSelectedAIsKeysAndValuesAndReadsShortNameAndVersionFromThem)
{
    // A bot named Bot1 is already in the battle, so the dialog has to propose the next free name,
    // Bot2.
    UserBattleStatus bot;
    bot.ai_library = "Halberd";
    battle.OnBotAdded("Bot1", bot);
    AddBotDialog dialog(nullptr, battle);
    std::vector<std::pair<wxString, wxString>> first;
    std::vector<std::pair<wxString, wxString>> second;
    DialogAnswerer answer;
    // ShowModal blocks until the dialog closes, so the checks and the button press are registered
    // first and run while it is shown.
    answer.Press(AddBotDialog::ADD_BUTTON, [&](wxDialog& shown) {
        SaveScreenshot(&shown, "addbotdialog");
        EXPECT_EQ(shown.GetTitle(), "Add bot");
        // A failed ASSERT inside the lambda leaves only the lambda; the test body itself goes on
        // after ShowModal.
        ASSERT_NE(NickField(shown), nullptr);
        EXPECT_EQ(NickField(shown)->GetValue(), "Bot2");
        EXPECT_EQ(Entries(AIChoice(shown)), (std::vector<wxString>{"Halberd 0.6", "Quarry 1.2"}));
        EXPECT_EQ(AIChoice(shown).GetSelection(), 0);
        ASSERT_NE(InfoList(shown), nullptr);
        first = InfoRows(*InfoList(shown));
        // The same list control is filled again for the second AI, so the rows of the first had to
        // be copied before this.
        Select(shown, 1);
        second = InfoRows(*InfoList(shown));
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(answer.Done());

    EXPECT_TRUE(HasRow(first, "shortName", "Halberd"));
    EXPECT_TRUE(HasRow(first, "version", "0.6"));
    EXPECT_TRUE(HasRow(second, "shortName", "Quarry"));
    EXPECT_TRUE(HasRow(second, "url", "https://example.org/tarnel/ai/quarry"));
    // Shows that the rows of the former AI are removed, not merely added to.
    EXPECT_FALSE(HasRow(second, "shortName", "Halberd"));
    // Never the descriptions.
    // Exactly the keys and values of the library's list, in its order; its third strings,
    // the descriptions, nowhere.
    const wxArrayString info = corvane().GetAIInfo(1);
    // The library's list is flat, three strings to an entry: row 2 is made of strings 6 (key), 7
    // (value) and 8 (description). The ASSERT on the count keeps the indexes below inside the
    // array.
    ASSERT_EQ(second.size() * 3, info.GetCount());
    for (size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].first, info[i * 3]);
        EXPECT_EQ(second[i].second, info[i * 3 + 1]);
        EXPECT_NE(second[i].second, info[i * 3 + 2]);
    }
    // The getters are read after the dialog has closed; they answer for the selection made while
    // it was shown.
    EXPECT_EQ(dialog.GetAIShortName(), "Quarry");
    EXPECT_EQ(dialog.GetAIVersion(), "1.2");
    // What is remembered is the entry as displayed, name and version together, not the short name.
    EXPECT_EQ(settings().GetLastAI(), "Quarry 1.2");
}

// The description and the url of an AI were cut at the window's first size.
TEST_F(AddBotWithInfo, EveryKeyAndValueIsShownWholeForEachAI)
{
    AddBotDialog dialog(nullptr, battle);
    DialogAnswerer answer;
    answer.Press(AddBotDialog::CANCEL_BUTTON, [&](wxDialog& shown) {
        wxListCtrl* list = InfoList(shown);
        ASSERT_NE(list, nullptr);
        // Both AIs of the game are tried, as their texts differ in length and the window has to
        // fit each one after the switch.
        for (int ai = 0; ai < 2; ++ai) {
            Select(shown, ai);
            // An empty list would pass the checks for cut cells, and the last row asked for below
            // would have index -1.
            ASSERT_GT(list->GetItemCount(), 0) << ai;
            EXPECT_EQ(CutCells(*list), std::vector<std::string>()) << ai;
            EXPECT_EQ(NarrowControls(shown), std::vector<std::string>()) << ai;
            // A child's position is relative to the client area of its parent, so a rectangle from
            // 0,0 with the client size is the right frame to compare with.
            const wxRect inside(shown.GetClientSize());
            EXPECT_TRUE(inside.Contains(wxRect(list->GetPosition(), list->GetSize()))) << ai;
            // Every row in sight, none behind a scroll bar.
            wxRect last;
            // The rectangle is in the list's own coordinates: if the bottom of the last row lies
            // within the client height, the rows above it do too.
            ASSERT_TRUE(list->GetItemRect(list->GetItemCount() - 1, last));
            EXPECT_LE(last.GetBottom(), list->GetClientSize().GetHeight()) << ai;
            SaveScreenshot(&shown, wxString::Format("addbotdialog_whole_%d", ai));
        }
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(answer.Done());
}

TEST_F(AddBotWithInfo, TheNicknameLosesItsBlanksAndAnEmptyOneDisablesAddBot)
{
    AddBotDialog dialog(nullptr, battle);
    DialogAnswerer answer;
    answer.Press(AddBotDialog::CANCEL_BUTTON, [&](wxDialog& shown) {
        wxTextCtrl& nick = *NickField(shown);
        EXPECT_EQ(nick.GetValue(), "Bot1");
        // SetValue sends the text event just as typing does, so the button's state can follow each
        // of these values.
        nick.SetValue("red team one");
        EXPECT_EQ(dialog.GetNick(), "red_team_one");
        // Each blank character becomes one underscore: the tab gives one, the carriage return and
        // line feed give two. None is dropped or merged.
        nick.SetValue("pasted\tname\r\nend");
        EXPECT_EQ(dialog.GetNick(), "pasted_name__end");
        EXPECT_TRUE(AddButton(shown).IsEnabled());
        // A field holding nothing but blanks counts as empty, although each blank inside a name is
        // turned into an underscore.
        nick.SetValue("  \t ");
        EXPECT_FALSE(AddButton(shown).IsEnabled());
        nick.SetValue("x");
        EXPECT_TRUE(AddButton(shown).IsEnabled());
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // Only "Add Bot" writes the last AI.
    EXPECT_EQ(settings().GetLastAI(), "");
}

// The stored text is compared as a whole entry. "Quarry 9.9" names a known AI in another version
// and so falls back to entry 0, just as an empty setting does.
TEST_F(AddBotWithInfo, TheLastAIIsSelectedAgainAndEntryZeroWhenItIsGone)
{
    struct Case
    {
        wxString stored;
        int selected;
    };
    for (const Case& c : {Case{"Quarry 1.2", 1}, Case{"Halberd 0.6", 0}, Case{"Quarry 9.9", 0}, Case{"", 0}}) {
        // Set before the dialog is built, because the constructor makes the selection; the dialog
        // is never shown here.
        settings().SetLastAI(c.stored);
        AddBotDialog dialog(nullptr, battle);
        EXPECT_EQ(AIChoice(dialog).GetSelection(), c.selected) << c.stored;
    }
}

TEST_F(AddBotWithInfo, AnEmptyListSaysSoAndLeavesAddBotDisabled)
{
    battle.SetHostMod("No Such Game 0.1", wxString());
    DialogAnswerer answer;
    wxString message;
    // The message box comes up inside the dialog's constructor, so its answer must be waiting
    // before the dialog is declared.
    answer.Press(wxID_OK, [&](wxDialog& box) {
        message = box.GetTitle();
    });
    AddBotDialog dialog(nullptr, battle);
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(message, "No bot-libs found");
    EXPECT_EQ(AIChoice(dialog).GetCount(), 0u);
    EXPECT_FALSE(AddButton(dialog).IsEnabled());
    // With no entry there is no selection, and both getters have to cope with that by giving empty
    // strings.
    EXPECT_EQ(dialog.GetAIShortName(), "");
    EXPECT_EQ(dialog.GetAIVersion(), "");
}

// The third constructor argument turns the single player mode on; the nickname field goes, the AI
// list stays complete.
TEST_F(AddBotWithInfo, SinglePlayerModeHasNoNicknameRow)
{
    AddBotDialog dialog(nullptr, battle, true);
    EXPECT_EQ(NickField(dialog), nullptr);
    EXPECT_EQ(AIChoice(dialog).GetCount(), 2u);
}

TEST_F(AddBotWithoutInfo, IsLowWithoutAnInformationListAndGivesRawEntries)
{
    AddBotDialog dialog(nullptr, battle);
    DialogAnswerer answer;
    answer.Press(AddBotDialog::ADD_BUTTON, [&](wxDialog& shown) {
        SaveScreenshot(&shown, "addbotdialog_noinfo");
        EXPECT_EQ(shown.GetSize().GetHeight(), 155);
        EXPECT_EQ(InfoList(shown), nullptr);
        // Only the last entry is looked at: the game's Lua AIs stand at the end, after whatever
        // the library searches found.
        const std::vector<wxString> entries = Entries(AIChoice(shown));
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back(), "Swarm");
        Select(shown, static_cast<int>(entries.size()) - 1);
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    // Without AI information the short name is the raw library entry with its prefix and the
    // version is empty, while the setting keeps the shortened display name.
    EXPECT_EQ(dialog.GetAIShortName(), "LuaAI:Swarm");
    EXPECT_EQ(dialog.GetAIVersion(), "");
    EXPECT_EQ(settings().GetLastAI(), "Swarm");
}

TEST_F(AddBotWithoutInfo, DisplayNamesAreShortenedAndDuplicatesNumbered)
{
    // Both searches (libraries and jars) find these names; the game adds its Lua AIs.
    calls.FindResults(kLibrary, "AI/Bot-libs/alpha.dll\nAI\\Bot-libs\\Beta.so\nLuaAI:gamma.2\nALPHA.jar\n");
    AddBotDialog dialog(nullptr, battle);
    // Raw entry beside display name. The folder goes with either kind of slash, then the "LuaAI:"
    // prefix and whatever follows the last dot. Repeats are counted without regard to case, so
    // alpha, ALPHA, alpha, ALPHA become alpha, ALPHA (2), alpha (3), ALPHA (4). Four names found
    // twice and two Lua AIs make ten entries.
    const std::vector<std::pair<wxString, wxString>> expected = {
        {"AI/Bot-libs/alpha.dll", "alpha"}, {"AI\\Bot-libs\\Beta.so", "Beta"}, {"LuaAI:gamma.2", "gamma"},
        {"ALPHA.jar", "ALPHA (2)"},         {"AI/Bot-libs/alpha.dll", "alpha (3)"},
        {"AI\\Bot-libs\\Beta.so", "Beta (2)"}, {"LuaAI:gamma.2", "gamma (2)"}, {"ALPHA.jar", "ALPHA (4)"},
        {"LuaAI:Sentinel", "Sentinel"},     {"LuaAI:Swarm", "Swarm"},
    };
    ASSERT_EQ(AIChoice(dialog).GetCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(AIChoice(dialog).GetString(static_cast<unsigned int>(i)), expected[i].second) << i;
        Select(dialog, static_cast<int>(i));
        // The number belongs to the display only: both "alpha" and "alpha (3)" give back the same
        // raw entry.
        EXPECT_EQ(dialog.GetAIShortName(), expected[i].first) << i;
        EXPECT_EQ(dialog.GetAIVersion(), "") << i;
    }
}

}  // namespace
