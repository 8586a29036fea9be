// The presets box of the options page, as the host of an online battle uses it: saving,
// loading, deleting and choosing the game's default, with the store's file read back.
#include "battleroom/battleroommmoptionstab.h"

#include "battlelist/mainjoinbattletab.h"
#include "content/optionswrapper.h"
#include "core/settings.h"
#include "model/battle.h"
#include "optionpagestest.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "ui/custommessagebox.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uitest.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/wfstream.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using OnlinePage = BattleroomMMOptionsTab<Battle>;

// Types the name into a text question.
DialogAnswerer::Inspector Name(const wxString& name)
{
    // The name is captured by value, because the inspector runs when the dialog opens, long after
    // this function has returned. Text fields that are direct children of the dialog are filled.
    return [name](wxDialog& dialog) {
        for (wxWindow* child : dialog.GetChildren())
            if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                field->SetValue(name);
    };
}

// Picks the entry of a choice list; checks the entries offered.
DialogAnswerer::Inspector Pick(const wxString& entry, const wxArrayString& offered)
{
    return [entry, offered](wxDialog& dialog) {
        for (wxWindow* child : dialog.GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child)) {
                // The comparison covers order as well as content. An empty entry leaves the list's
                // selection as it is, for dialogs that are going to be cancelled.
                EXPECT_EQ(list->GetStrings(), offered);
                if (!entry.empty())
                    list->SetStringSelection(entry);
            }
    };
}

// The store's file as it is on disk.
std::unique_ptr<wxFileConfig> StoredFile()
{
    // Reads through a separate configuration object, so a value that was changed in memory but not
    // yet saved does not show. The constructor reads the whole stream, so the stream may end with
    // this function.
    wxFileInputStream in(wxStandardPaths::Get().GetUserDataDir() + "/vossmere.conf");
    EXPECT_TRUE(in.IsOk());
    return std::make_unique<wxFileConfig>(in);
}

class PresetsTest : public OptionPagesTest
{
protected:
    void SetUp() override
    {
        // After the base fixture is up, presets left by earlier tests and the game's default are
        // removed. The emptied state is saved too, because the tests read the file as well as the
        // settings.
        OptionPagesTest::SetUp();
        Settings& store = settings();
        for (const wxString& preset : store.GetPresetList())
            store.DeletePreset(preset);
        store.SetModDefaultPresetName(kBench, wxString());
        store.SaveSettings();
    }

    Battle& Host()
    {
        Battle& battle = HostedBattle("Option Field", "Option Bench 1.0");
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
        MainJoinBattleTab& join = ui().mw().GetJoinTab();
        // The page is brought to the front by its index within the notebook, looked up each time,
        // so its place among the tabs does not matter.
        join.GetNotebook().SetSelection(join.GetNotebook().GetPageIndex(&Page()));
        return battle;
    }

    OnlinePage& Page() { return ui().mw().GetJoinTab().GetMMOptionsTab(); }
    wxWindow& Button(int id) { return *Page().FindWindow(id); }

    void Save(const wxString& name)
    {
        // The answer must be waiting before the click that opens the question. Just one question
        // is answered, so saving over an existing preset is expected to ask nothing further.
        DialogAnswerer answer;
        answer.Press(wxID_OK, Name(name));
        Click(Button(OnlinePage::OPTS_SAVEPRES));
        EXPECT_TRUE(answer.Done());
    }

    // The one error box the page opened, its text; it is closed.
    wxString ErrorShown()
    {
        CustomMessageBox* box = nullptr;
        // The assignment within the condition keeps the box that was found. EXPECT does not stop
        // the function on a timeout, hence the null check after it.
        EXPECT_TRUE(PumpUntil([&] { return (box = FindTopLevel<CustomMessageBox>()) != nullptr; }));
        if (box == nullptr)
            return wxString();
        EXPECT_EQ(box->GetTitle(), "error");
        const wxString text = DialogText(*box);
        // The text is copied before this. Destroying a top-level window is put off until the event
        // loop is idle, so the short pumping lets it really go before the next search for a box.
        box->Destroy();
        PumpFor(20);
        return text;
    }
};

}  // namespace

TEST_F(PresetsTest, SavingWritesEveryGroupAndAnotherCaseOverwritesUnderTheFirstName)
{
    Battle& battle = Host();
    battle.RestrictUnit("fgun", 2);
    Tick(*FindNamed<wxCheckBox>(Page(), "0_alphaflag"), true);
    Save("Duel");
    {
        std::unique_ptr<wxFileConfig> file = StoredFile();
        // All four option groups must be written, even those in which this test changed nothing.
        for (const char* group : {"0", "1", "2", "3"})
            EXPECT_TRUE(file->HasGroup(wxString("/Hosting/Preset/Duel/") + group)) << group;
        EXPECT_EQ(file->Read("/Hosting/Preset/Duel/3/mapname", "?"), "Option Field");
        // A restriction is kept as the unit's name, an equals sign, its limit and a tab, so the
        // limit of 2 set above becomes "fgun=2" and a tab.
        EXPECT_EQ(file->Read("/Hosting/Preset/Duel/3/restrictions", "?"), "fgun=2\t");
        EXPECT_EQ(file->Read("/Hosting/Preset/Duel/0/alphaflag", "?"), "1");
    }
    // The box shows the saved preset as the battle's current one.
    EXPECT_EQ(Page().GetPresetChoice().GetValue(), "Duel");

    // The flag is changed before the second save, so the "0" read below proves that the preset was
    // overwritten and not just left alone under its first spelling.
    Tick(*FindNamed<wxCheckBox>(Page(), "0_alphaflag"), false);
    Save("DUEL");
    EXPECT_EQ(settings().GetPresetList(), Strings({"Duel"}));
    EXPECT_EQ(StoredFile()->Read("/Hosting/Preset/Duel/0/alphaflag", "?"), "0");
    EXPECT_EQ(Page().GetPresetChoice().GetValue(), "Duel");
}

TEST_F(PresetsTest, LoadingWithoutANameShowsItsBox)
{
    Host();
    EXPECT_EQ(Page().GetPresetChoice().GetValue(), "");
    Click(Button(OnlinePage::OPTS_LOADPRES));
    EXPECT_EQ(ErrorShown(), "Cannot load an options set without a name\nPlease select one from the list and try again.");
    EXPECT_TRUE(Sent("SETSCRIPTTAGS").empty());
}

TEST_F(PresetsTest, LoadingSendsEveryOptionAndRebuildsTheControls)
{
    Battle& battle = Host();
    Choose(*FindNamed<wxComboBox>(Page(), "0_mode"), "Hard");
    Save("Night");
    // Moves away from the saved value, so that loading has something to change. The box shows
    // "Hard" while the wrapper holds the key "hard".
    Choose(*FindNamed<wxComboBox>(Page(), "0_mode"), "Easy");
    ASSERT_EQ(battle.GetOptionsWrapper().GetValue("mode", ModOptions), "easy");
    Page().RefreshPresetChoice();
    ASSERT_TRUE(Page().GetPresetChoice().SetStringSelection("Night"));
    // Choosing in the box may have sent options of its own, so the lines are cleared just before
    // the load.
    m_lobby.ClearReceived();
    Click(Button(OnlinePage::OPTS_LOADPRES));
    EXPECT_EQ(battle.GetOptionsWrapper().GetValue("mode", ModOptions), "hard");
    // Looked up again, because loading rebuilds the controls and a pointer from before would be
    // stale.
    EXPECT_EQ(FindNamed<wxComboBox>(Page(), "0_mode")->GetValue(), "Hard");
    // One line must carry all three: the mode that changed, a map option, and the motto at its
    // unchanged value "hi". This shows that the whole set goes out and not just the difference.
    ASSERT_TRUE(PumpUntil([&] {
        for (const std::string& line : Sent("SETSCRIPTTAGS"))
            if (line.find("game/modoptions/mode=hard\t") != std::string::npos &&
                line.find("game/mapoptions/tide=") != std::string::npos &&
                line.find("game/modoptions/motto=hi\t") != std::string::npos)
                return true;
        return false;
    })) << ::testing::PrintToString(Sent("SETSCRIPTTAGS"));
}

TEST_F(PresetsTest, DeletingTheCurrentPresetEmptiesTheBoxAndRemovesItAsTheGamesDefault)
{
    Host();
    Save("Duel");
    Save("Siege");
    {
        DialogAnswerer answer;
        // Siege was saved last and is thus the battle's current preset; now it becomes the game's
        // default as well, so deleting it has to clear both.
        answer.Press(wxID_OK, Pick("Siege", Strings({"Duel", "Siege"})));
        Click(Button(OnlinePage::OPTS_SETDEFAULTPRES));
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_EQ(settings().GetModDefaultPresetName(kBench), "Siege");
    // Kept on disk at once.
    EXPECT_EQ(StoredFile()->Read("/Hosting/ModDefaultPreset/" + kBench, "?"), "Siege");
    EXPECT_EQ(Page().GetPresetChoice().GetValue(), "Siege");
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, Pick("Siege", Strings({"Duel", "Siege"})));
        Click(Button(OnlinePage::OPTS_DELETEPRES));
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_EQ(settings().GetPresetList(), Strings({"Duel"}));
    EXPECT_EQ(settings().GetModDefaultPresetName(kBench), "");
    EXPECT_EQ(Page().GetPresetChoice().GetValue(), "");
    EXPECT_EQ(Page().GetPresetChoice().GetStrings(), Strings({"Duel"}));
}

TEST_F(PresetsTest, WithoutPresetsTheChoiceListsAreEmptyAndCancellingChangesNothing)
{
    Host();
    // Two answers for the two dialogs, used in the order of the clicks. Each inspector expects an
    // empty list and selects nothing.
    DialogAnswerer answer;
    answer.Press(wxID_CANCEL, Pick(wxString(), wxArrayString()));
    answer.Press(wxID_CANCEL, Pick(wxString(), wxArrayString()));
    Click(Button(OnlinePage::OPTS_DELETEPRES));
    Click(Button(OnlinePage::OPTS_SETDEFAULTPRES));
    EXPECT_TRUE(answer.Done());
    EXPECT_TRUE(settings().GetPresetList().empty());
    EXPECT_EQ(settings().GetModDefaultPresetName(kBench), "");
}

TEST_F(PresetsTest, AnEmptyNameIsRefusedAndANameWithASlashIsKeptAsGiven)
{
    Battle& battle = Host();
    Save("");
    EXPECT_EQ(ErrorShown(), "Cannot save an options set without a name.");
    EXPECT_TRUE(settings().GetPresetList().empty());

    Enter(*FindNamed<wxTextCtrl>(Page(), "0_motto"), "slash");
    // The configuration takes a slash as a path separator, so a name written as it stands would
    // become a group "b" within "a". The list must still give back "a/b" as one name.
    Save("a/b");
    EXPECT_EQ(settings().GetPresetList(), Strings({"a/b"}));
    // A different motto is entered so that the "slash" found after loading can only have come from
    // the preset.
    Enter(*FindNamed<wxTextCtrl>(Page(), "0_motto"), "other");
    ASSERT_TRUE(Page().GetPresetChoice().SetStringSelection("a/b"));
    Click(Button(OnlinePage::OPTS_LOADPRES));
    EXPECT_EQ(battle.GetOptionsWrapper().GetValue("motto", ModOptions), "slash");
    EXPECT_EQ(FindNamed<wxTextCtrl>(Page(), "0_motto")->GetValue(), "slash");
}
