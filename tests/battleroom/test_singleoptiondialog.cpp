// The single-option dialog over a battle whose options hold one of each kind: the control
// each kind gets, what "Ok" writes and tells the battle, and the ways out.
#include "battleroom/singleoptiondialog.h"

#include "content/optionswrapper.h"
#include "model/ibattle.h"
#include "support/commalocale.h"
#include "support/dialoganswerer.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"
#include "widgets/wxspinctrldbl.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The options a game would declare, put straight into the groups.
class DeclaredOptions : public OptionsWrapper
{
public:
    // Hands out a writable reference, so Declare and SetChoiceIndex can place values in a group
    // directly, past the setters of the wrapper.
    OptionGroup& Group(int group) { return OwnGroup(group); }
};

// A battle that records the options it is told of.
class TellingBattle : public IBattle
{
public:
    User& GetMe() override { return m_me; }
    // Notes the tag and does nothing else. Overriding this overload would hide the others of the
    // name, so the using line below brings them back.
    void SendHostInfo(const wxString& tag) override { told.push_back(tag); }
    using IBattle::SendHostInfo;

    // Tags in order of arrival, repeats included. The tests compare the whole list, so a tag told
    // twice fails as surely as one not told.
    std::vector<wxString> told;

private:
    // GetMe returns a reference, so the user has to live as long as the battle.
    User m_me{"alice"};
};

// Each test gets its own battle with freshly declared options. Run opens the dialog on it; Value
// and the battle's told list then show what the answer changed.
class SingleOptionDialogTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        Declare();
    }

    // The battle's options as declared, every value at its first state.
    void Declare()
    {
        // Built aside and assigned as a whole at the end, so a second call also wipes what an
        // earlier dialog wrote. The loops below rely on that between their cases.
        DeclaredOptions options;
        OptionGroup& game = options.Group(ModOptions);
        BoolOption flag("No wrecks", "nowrecks", "Commanders leave nothing.", false, "", "");
        // Unlike the false handed to the constructor, so the test can tell the current value from
        // the declared one. The speed below differs in the same way, 2.5 against 1.
        flag.value = true;
        game.bools["nowrecks"] = flag;
        NumberOption speed("Speed", "speed", "Game speed.", 1.0f, 0.5f, 0.0f, 10.0f, "", "");
        speed.value = 2.5f;
        game.numbers["speed"] = speed;
        // Seven digits, one more than the six significant ones that are written back: 1234567
        // becomes 1.23457e+06.
        NumberOption metal("Metal", "metal", "Starting metal.", 1000.0f, 1.0f, 0.0f, 1e7f, "", "");
        metal.value = 1234567.0f;
        game.numbers["metal"] = metal;
        // The 5 is the longest text accepted: "hello" just fits, "abcdef" is refused.
        game.strings["motd"] = StringOption("Message", "motd", "Greeting.", "abc", 5, "", "");
        ListOption mode("Mode", "mode", "D", "a", "", "");
        mode.AddItem("a", "A", "first");
        mode.AddItem("b", "B", "second");
        mode.AddItem("c", "C", "third");
        game.lists["mode"] = mode;
        // The keys x and y share the shown name "Same", so the name alone cannot say which of the
        // two was picked.
        ListOption twins("Twins", "twins", "Two of a name.", "x", "", "");
        twins.AddItem("x", "Same", "one");
        twins.AddItem("y", "Same", "two");
        twins.AddItem("z", "Other", "three");
        game.lists["twins"] = twins;
        // A list without items, for the dialog whose box has nothing to select.
        game.lists["none"] = ListOption("Nothing", "none", "No items.", "", "", "");
        game.sections["rules"] = SectionOption("Rules", "rules", "A section.", "", "");
        m_battle.GetOptionsWrapper() = options;
    }

    // Sets the list option's chosen index as a stored value could leave it.
    void SetChoiceIndex(const wxString& key, int index)
    {
        DeclaredOptions options;
        // The cast picks the base class's assignment. DeclaredOptions has its own, which hides it
        // and does not accept a plain OptionsWrapper.
        static_cast<OptionsWrapper&>(options) = m_battle.GetOptionsWrapper();
        // Written straight into the field, so an index outside the items, such as 7 or -1, can be
        // stored.
        options.Group(ModOptions).lists[key].choiceIndex = index;
        m_battle.GetOptionsWrapper() = options;
    }

    wxString Value(const wxString& key) { return m_battle.GetOptionsWrapper().GetValue(key, ModOptions); }

    // Opens the dialog of the tag, lets the inspector look and change it, presses the button.
    int Run(const wxString& tag, int button, const std::function<void(wxDialog&)>& inspect,
            const std::string& screenshot = std::string())
    {
        // The tag is the group's number, an underscore and the key: "0_speed" is the option speed
        // of ModOptions, the group that Value reads.
        SingleOptionDialog dialog(m_battle, tag);
        DialogAnswerer answer;
        // Queued before ShowModal, which does not return until the dialog is closed. The lambda
        // may hold references because it runs inside that call.
        answer.Press(button, [&](wxDialog& shown) {
            // The picture is taken before inspect changes a control, so it shows the dialog as it
            // opened.
            if (!screenshot.empty())
                SaveScreenshot(&shown, screenshot);
            inspect(shown);
        });
        const int result = dialog.ShowModal();
        // Fails the test if the dialog ended without the queued answer being used up.
        EXPECT_TRUE(answer.Done());
        return result;
    }

    // Gives the direct child of type T, the last one if there were several, or null if there is
    // none. Grandchildren are not searched, so the parts inside a composite control do not count.
    template <class T>
    static T* Only(wxDialog& dialog)
    {
        T* found = nullptr;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* control = dynamic_cast<T*>(child))
                found = control;
        return found;
    }

    TellingBattle m_battle;
};

TEST_F(SingleOptionDialogTest, ABoolIsTickedAndLabelledAndOkWritesOne)
{
    const int result = Run("0_nowrecks", SingleOptionDialog::ID_OK, [](wxDialog& shown) {
        EXPECT_EQ(shown.GetTitle(), "Change option");
        EXPECT_EQ(shown.GetName(), "OptionDialog");
        wxCheckBox* box = Only<wxCheckBox>(shown);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->GetValue());
        EXPECT_EQ(box->GetLabel(), "No wrecks");
        EXPECT_EQ(box->GetToolTipText(), "Commanders leave nothing.");
        // A bool gets its check box and no text field beside it.
        EXPECT_EQ(Only<wxTextCtrl>(shown), nullptr);
        EXPECT_NE(shown.FindWindowByName("ID_STATICLINE1", &shown), nullptr);
        EXPECT_NE(shown.FindWindowByName("ID_CANCEL", &shown), nullptr);
    }, "singleoptiondialog_bool");
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Value("nowrecks"), "1");
    EXPECT_EQ(m_battle.told, std::vector<wxString>{"0_nowrecks"});
}

TEST_F(SingleOptionDialogTest, ANumberOpensAtItsValueStepsByItsStepAndIsWrittenExactly)
{
    struct Case
    {
        const char* key;
        int steps_up;
        const char* written;
    };
    // One step of 0.5 takes 2.5 to 3, which is written without a decimal point. With no step the
    // value comes back in its written form.
    const Case cases[] = {
        {"speed", 0, "2.5"},
        {"speed", 1, "3"},
        {"metal", 0, "1.23457e+06"},
    };
    // The second pass runs under a locale with a decimal comma. The expected texts stay the same,
    // so the written value must use a point whatever the locale.
    for (bool comma : {false, true}) {
        // Declared inside the loop, so the locale object lives for one pass and is destroyed at
        // its end.
        std::unique_ptr<CommaLocale> locale;
        if (comma) {
            locale = std::make_unique<CommaLocale>();
            ASSERT_TRUE(locale->Active());
        }
        for (const Case& c : cases) {
            // The case before has written its value and told the battle, so both are put back
            // first.
            Declare();
            m_battle.told.clear();
            Run(wxString("0_") + c.key, SingleOptionDialog::ID_OK, [&](wxDialog& shown) {
                wxSpinCtrlDbl* spin = Only<wxSpinCtrlDbl>(shown);
                ASSERT_NE(spin, nullptr);
                EXPECT_EQ(spin->GetName(), c.key);
                if (std::string(c.key) == "speed") {
                    // 2.5 has an exact binary form, so the way from float to double loses nothing
                    // and the comparison can be strict.
                    EXPECT_DOUBLE_EQ(spin->GetValue(), 2.5);
                    EXPECT_EQ(spin->GetToolTipText(), "Game speed.");
                }
                for (int i = 0; i < c.steps_up; ++i) {
                    // The arrows are a child of the spin control. The step is sent to that child
                    // as an event, the way a press on the upper arrow would arrive.
                    wxSpinButton* button = nullptr;
                    for (wxWindow* child : spin->GetChildren())
                        if (auto* found = dynamic_cast<wxSpinButton*>(child))
                            button = found;
                    ASSERT_NE(button, nullptr);
                    wxSpinEvent up(wxEVT_SPIN_UP, button->GetId());
                    up.SetEventObject(button);
                    button->ProcessWindowEvent(up);
                }
            }, comma ? std::string() : std::string("singleoptiondialog_number"));
            EXPECT_EQ(Value(c.key), c.written) << c.key << " comma " << comma;
            EXPECT_EQ(m_battle.told, std::vector<wxString>{wxString("0_") + c.key});
        }
    }
}

TEST_F(SingleOptionDialogTest, AStringTooLongIsRefusedYetTheBattleIsTold)
{
    struct Case
    {
        const char* typed;
        const char* kept;
    };
    // Six characters exceed the limit of five, so the old "abc" stays. The empty text and the five
    // characters of "hello" are accepted.
    const Case cases[] = {{"abcdef", "abc"}, {"", ""}, {"hello", "hello"}};
    for (const Case& c : cases) {
        Declare();
        m_battle.told.clear();
        Run("0_motd", SingleOptionDialog::ID_OK, [&](wxDialog& shown) {
            wxTextCtrl* text = Only<wxTextCtrl>(shown);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetValue(), "abc");
            EXPECT_EQ(text->GetName(), "motd");
            // ChangeValue sends no text event, so the new text has to be read from the control
            // when "Ok" is pressed.
            text->ChangeValue(c.typed);
        }, std::string(c.typed) == "abcdef" ? "singleoptiondialog_string" : "");
        EXPECT_EQ(Value("motd"), c.kept) << c.typed;
        // The tag is told in every case, also for "abcdef", where the stored value did not change.
        EXPECT_EQ(m_battle.told, std::vector<wxString>{"0_motd"}) << c.typed;
    }
}

TEST_F(SingleOptionDialogTest, AListShowsTheNearestItemAndWritesTheFirstKeyOfTheName)
{
    struct Case
    {
        int index;
        const char* shown;
    };
    // An index past the end shows the last of the three items, a negative one the first; 1 is in
    // range and shows its own item.
    for (const Case& c : {Case{7, "C"}, Case{-1, "A"}, Case{1, "B"}}) {
        SetChoiceIndex("mode", c.index);
        // Cancelled, so these three runs tell the battle nothing and the list checked at the end
        // of the test holds just the two "Ok" runs.
        Run("0_mode", SingleOptionDialog::ID_CANCEL, [&](wxDialog& shown) {
            wxComboBox* combo = Only<wxComboBox>(shown);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->GetValue(), c.shown) << c.index;
            EXPECT_EQ(combo->GetCount(), 3u);
            // The option's description, an empty line, then a line with name and description for
            // each item.
            EXPECT_EQ(combo->GetToolTipText(), "D\n\nA: first\nB: second\nC: third");
        }, c.index == 7 ? "singleoptiondialog_list" : "");
    }

    Run("0_twins", SingleOptionDialog::ID_OK, [](wxDialog& shown) {
        wxComboBox* combo = Only<wxComboBox>(shown);
        ASSERT_NE(combo, nullptr);
        // Index 1 is the item with the key y. Its name "Same" is found first at x, so x is what
        // the option holds after "Ok".
        combo->SetSelection(1);
        EXPECT_EQ(combo->GetValue(), "Same");
    });
    EXPECT_EQ(Value("twins"), "x");

    // Without items the box is empty; its "Ok" names no item, which the options refuse.
    Run("0_none", SingleOptionDialog::ID_OK, [](wxDialog& shown) {
        wxComboBox* combo = Only<wxComboBox>(shown);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetCount(), 0u);
        EXPECT_EQ(combo->GetValue(), "");
    });
    // One tag for each "Ok", in order; the refused choice of the empty list is told as well.
    EXPECT_EQ(m_battle.told, (std::vector<wxString>{"0_twins", "0_none"}));
}

TEST_F(SingleOptionDialogTest, AnUnknownKeyOrASectionEndsAtOnceWithoutAWindow)
{
    // In turn: a key that is not declared, a section, a key asked for in another group, a tag
    // without a separator, and a group number under which nothing was declared.
    for (const char* tag : {"0_nosuch", "0_rules", "1_speed", "garbage", "7_speed"}) {
        DialogAnswerer answer;  // nothing queued: a dialog shown would fail the test
        SingleOptionDialog dialog(m_battle, tag);
        // The answer is the same as for a cancelled dialog, so a caller need not tell the two
        // apart.
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << tag;
        EXPECT_FALSE(dialog.IsShown());
        EXPECT_EQ(answer.Answered(), 0);
    }
    EXPECT_TRUE(m_battle.told.empty());
}

TEST_F(SingleOptionDialogTest, CancelLeavesTheOptionAndTheBattleUntouched)
{
    for (const char* tag : {"0_nowrecks", "0_speed", "0_motd", "0_mode"}) {
        // Cuts the group off: "0_speed" gives "speed", the form that Value takes.
        const wxString key = wxString(tag).AfterFirst('_');
        const wxString before = Value(key);
        // One lambda serves all four dialogs: it changes whichever of these controls it finds. The
        // new states differ from the declared ones, so a value written in spite of the cancel
        // would show.
        const int result = Run(tag, SingleOptionDialog::ID_CANCEL, [](wxDialog& shown) {
            if (wxCheckBox* box = Only<wxCheckBox>(shown))
                box->SetValue(false);
            if (wxTextCtrl* text = Only<wxTextCtrl>(shown))
                text->ChangeValue("zz");
            if (wxComboBox* combo = Only<wxComboBox>(shown))
                combo->SetSelection(2);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(Value(key), before) << tag;
    }
    EXPECT_TRUE(m_battle.told.empty());
}

} // namespace
