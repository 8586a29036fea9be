// The options page: its layout over a game and a map of the fixture that declare sections
// and options of every kind, the changes a user makes in single player and online, the
// values that come back from the server, and the help of each option.
#include "battleroom/battleroommmoptionstab.h"

#include "battlelist/mainjoinbattletab.h"
#include "battleroom/singleplayerbattle.h"
#include "content/optionswrapper.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "model/battle.h"
#include "optionpagestest.h"
#include "optionsections.h"
#include "support/commalocale.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "widgets/wxspinctrldbl.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using SinglePage = BattleroomMMOptionsTab<SinglePlayerBattle>;
using OnlinePage = BattleroomMMOptionsTab<Battle>;

// Looks only at the page's direct children and compares the whole label, case included. The first
// match wins, and a missing box gives nullptr, which the tests use to show that a section has no
// frame.
wxStaticBox* FindBox(wxWindow& page, const wxString& label)
{
    for (wxWindow* child : page.GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child); box != nullptr && box->GetLabel() == label)
            return box;
    return nullptr;
}

// Every option control of the page and its "?", as windows of the names.
std::vector<wxWindow*> OptionWindows(wxWindow& page)
{
    std::vector<wxWindow*> found;
    for (wxWindow* child : page.GetChildren()) {
        // The name is the group number, an underscore and the option's key, so "0_speed" belongs
        // to the game and "1_fog" to the map. Static texts are skipped because the "no options"
        // line is named "0_no_opts" or "1_no_opts". An option yields two entries, its control and
        // its "?", since both carry the same name.
        const wxString name = child->GetName();
        if ((name.StartsWith("0_") || name.StartsWith("1_")) && dynamic_cast<wxStaticText*>(child) == nullptr)
            found.push_back(child);
    }
    return found;
}

// Fixture for single player: the battle gets the bench game and the field map with their options
// loaded, but the page is not built until a test calls Page(). A test can therefore change the
// game or the options first and see how the very first build treats them.
class OptionsPageTest : public OptionPagesTest
{
protected:
    void SetUp() override
    {
        OptionPagesTest::SetUp();
        battle = std::make_unique<SinglePlayerBattle>(ui(), nullptr);
        UseGame(kBench);
        battle->SetHostMap(kField, wxString());
        ASSERT_TRUE(battle->GetOptionsWrapper().Load(MapOptions, kField));
    }

    // The page is constructed with a reference to the battle, so the battle is released last,
    // after the base class has finished its own teardown.
    void TearDown() override
    {
        OptionPagesTest::TearDown();
        battle.reset();
    }

    // Changes the battle only. A page that already exists keeps showing the old options until the
    // test calls RebuildGroup or RebuildAllGroups. A failed ASSERT here leaves just this helper
    // and marks the test as failed.
    void UseGame(const wxString& game)
    {
        battle->SetHostMod(game, wxString());
        ASSERT_TRUE(battle->GetOptionsWrapper().Load(ModOptions, game));
    }

    SinglePage& Page()
    {
        // Built on first use and reused afterwards. The frame is the page's parent and so owns it,
        // which is why a plain pointer is enough. The short pump lets the pending layout and paint
        // events run before a test measures rectangles.
        if (page == nullptr) {
            page = new SinglePage(*battle, &Frame());
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(page, 1, wxEXPAND);
            Frame().SetSizer(sizer);
            Frame().Layout();
            PumpFor(20);
        }
        return *page;
    }

    // The type picks between the windows that share a name: "0_mode" as a wxComboBox is the list
    // itself, as a wxButton it is the "?" beside it.
    template <class W>
    W& Control(const wxString& name)
    {
        W* control = FindNamed<W>(Page(), name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }

    // Takes the bare key, without the group prefix the window names have, and returns the stored
    // text: "1" or "0" for a switch, the item's key for a list.
    wxString Value(const wxString& key, int group = ModOptions)
    {
        return battle->GetOptionsWrapper().GetValue(key, group);
    }

    std::unique_ptr<SinglePlayerBattle> battle;
    SinglePage* page = nullptr;
};

}  // namespace

TEST_F(OptionsPageTest, SectionsInKeyOrderThenTheSectionLessOptionsWithoutAFrame)
{
    SinglePage& tab = Page();
    SaveScreenshot(&Frame(), "optionspage-singleplayer");
    wxStaticBox* alpha = FindBox(tab, "Alpha rules");
    wxStaticBox* words = FindBox(tab, "Words");
    wxStaticBox* zeta = FindBox(tab, "Zeta rules");
    wxStaticBox* game = FindBox(tab, "Mod Options");
    // Has to be an ASSERT, because the pointers are dereferenced from here on.
    ASSERT_TRUE(alpha && words && zeta && game);
    // A section without options gets no box; one of strings only does.
    EXPECT_EQ(FindBox(tab, "Hollow"), nullptr);
    // A strict comparison of one box's bottom with the next one's top proves both the order and
    // that the boxes do not overlap.
    EXPECT_LT(alpha->GetRect().GetBottom(), words->GetRect().GetTop());
    EXPECT_LT(words->GetRect().GetBottom(), zeta->GetRect().GetTop());

    // Controls sit inside the box of their section; the section-less ones below all boxes,
    // in none but the group's own.
    const auto inside = [](wxWindow& control, wxStaticBox& box) {
        // Boxes and controls are children of the same page, so their rectangles have the same
        // origin and can be compared directly. Contains wants the whole control inside, not just a
        // part of it.
        return box.GetRect().Contains(control.GetRect());
    };
    EXPECT_TRUE(inside(Control<wxCheckBox>("0_alphaflag"), *alpha));
    EXPECT_TRUE(inside(Control<wxSpinCtrlDbl>("0_speed"), *alpha));
    EXPECT_TRUE(inside(Control<wxTextCtrl>("0_motto"), *words));
    EXPECT_TRUE(inside(Control<wxCheckBox>("0_a_one"), *zeta));
    wxSpinCtrlDbl& loose = Control<wxSpinCtrlDbl>("0_loose");
    EXPECT_GT(loose.GetRect().GetTop(), zeta->GetRect().GetBottom());
    for (wxStaticBox* box : {alpha, words, zeta})
        EXPECT_FALSE(inside(loose, *box));
    // The group's own frame surrounds the section boxes as well as the loose options, so being
    // below "Zeta rules" and inside "Mod Options" are both true of this control.
    EXPECT_TRUE(inside(loose, *game));

    // An option of a section the game does not declare is left out.
    EXPECT_EQ(FindNamed<wxWindow>(tab, "0_stray"), nullptr);
    // The map's group: its own section and its section-less number.
    ASSERT_NE(FindBox(tab, "Terrain"), nullptr);
    EXPECT_TRUE(inside(Control<wxCheckBox>("1_fog"), *FindBox(tab, "Terrain")));
    EXPECT_TRUE(inside(Control<wxSpinCtrlDbl>("1_tide"), *FindBox(tab, "Map Options")));
    // That line belongs to an empty group, and both groups have options here.
    EXPECT_EQ(FindNamed<wxStaticText>(tab, "0_no_opts"), nullptr);
    EXPECT_EQ(FindNamed<wxStaticText>(tab, "1_no_opts"), nullptr);
}

// An id is a base for the kind (3000 switch, 4000 number, 5000 list, 6000 text) plus the option's
// position among those of its kind in its section. The count starts again in each section, so
// "0_a_one" and "0_alphaflag" both have 3000 and an id alone does not identify an option.
TEST_F(OptionsPageTest, IdsCountPerKindWithinEachSectionAndTheHelpButtonsAddSevenThousand)
{
    SinglePage& tab = Page();
    struct Case
    {
        const char* name;
        int id;
    };
    // Keys in order within a kind: a_one before b_two although declared after it.
    const Case cases[] = {{"0_a_one", 3000}, {"0_b_two", 3001}, {"0_alphaflag", 3000}, {"0_speed", 4000},
                          {"0_loose", 4000}, {"0_mode", 5000},  {"0_void", 5000},      {"0_motto", 6000},
                          {"0_title", 6001}, {"1_fog", 3000},   {"1_tide", 4000}};
    for (const Case& c : cases) {
        wxButton* help = nullptr;
        wxWindow* control = nullptr;
        // Control and help button have the same name, so the pair is told apart by type and label.
        // Looking for both in one pass lets the ASSERT below report an option that lacks either of
        // them.
        for (wxWindow* window : OptionWindows(tab)) {
            if (window->GetName() != c.name)
                continue;
            auto* button = dynamic_cast<wxButton*>(window);
            if (button != nullptr && button->GetLabel() == "?")
                help = button;
            else
                control = window;
        }
        ASSERT_TRUE(help && control) << c.name;
        EXPECT_EQ(help->GetLabel(), "?");
        EXPECT_EQ(control->GetId(), c.id) << c.name;
        // For "0_b_two" this is 3001 + 7000 = 10001.
        EXPECT_EQ(help->GetId(), c.id + 7000) << c.name;
    }
    // Labels carry the option's name; a switch its own.
    int labels = 0;
    // Exactly one is expected: the number has a static text beside it, and neither its control nor
    // its "?" may add a second one.
    for (wxWindow* child : tab.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text != nullptr && text->GetLabel() == "Speed")
            ++labels;
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(Control<wxCheckBox>("0_a_one").GetLabel(), "First switch");
    EXPECT_TRUE(Control<wxCheckBox>("0_a_one").GetValue());
    // The box shows the item's name. What the battle stores is the item's key, "easy" in this
    // case.
    EXPECT_EQ(Control<wxComboBox>("0_mode").GetValue(), "Easy");
    // A list without items shows an empty box.
    EXPECT_EQ(Control<wxComboBox>("0_void").GetCount(), 0u);
    EXPECT_EQ(Control<wxComboBox>("0_void").GetValue(), "");
    EXPECT_DOUBLE_EQ(Control<wxSpinCtrlDbl>("0_speed").GetValue(), 2.5);
    EXPECT_EQ(Control<wxTextCtrl>("0_motto").GetValue(), "hi");
    // Without this style wxWidgets sends no wxEVT_TEXT_ENTER for the field, and pressing Enter
    // could not commit the text.
    EXPECT_TRUE(Control<wxTextCtrl>("0_motto").HasFlag(wxTE_PROCESS_ENTER));
}

TEST_F(OptionsPageTest, AGameWithoutOptionsShowsTheLineNoOptionsAvailable)
{
    // Must come before Page(), so that the first build already meets a game without options.
    UseGame(kBare);
    SinglePage& tab = Page();
    wxStaticText* none = FindNamed<wxStaticText>(tab, "0_no_opts");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLabel(), "no options available");
    EXPECT_EQ(FindNamed<wxStaticText>(tab, "1_no_opts"), nullptr);
}

TEST_F(OptionsPageTest, EachKindOfChangeIsStoredInTheBattle)
{
    SinglePage& tab = Page();
    // Two switches with id 3000 in two sections: each stores its own option.
    Tick(Control<wxCheckBox>("0_alphaflag"), true);
    EXPECT_EQ(Value("alphaflag"), "1");
    EXPECT_EQ(Value("a_one"), "1");
    Tick(Control<wxCheckBox>("0_a_one"), false);
    EXPECT_EQ(Value("a_one"), "0");
    EXPECT_EQ(Value("alphaflag"), "1");

    Choose(Control<wxComboBox>("0_mode"), "Hard");
    EXPECT_EQ(Value("mode"), "hard");
    Enter(Control<wxTextCtrl>("0_title"), "Grand bench");
    EXPECT_EQ(Value("title"), "Grand bench");
    Tick(Control<wxCheckBox>("1_fog"), true);
    EXPECT_EQ(Value("fog", MapOptions), "1");

    // The spin control itself sends the update, with itself as the event's object.
    wxSpinCtrlDbl& speed = Control<wxSpinCtrlDbl>("0_speed");
    wxObject* sender = nullptr;
    // Records who sent the event and then skips it. Without Skip the event would stop here and the
    // page's own handler could not store the value.
    const auto watch = [&](wxSpinEvent& event) {
        sender = event.GetEventObject();
        event.Skip();
    };
    speed.Bind(wxEVT_SPINCTRL, watch);
    Spin(speed, "3.5");
    // Unbind needs the same functor that Bind was given, which is why the lambda has a name. It is
    // removed before the locals it captures by reference go out of scope.
    speed.Unbind(wxEVT_SPINCTRL, watch);
    EXPECT_EQ(sender, &speed);
    // Compared as a number, so the count of decimals in the stored text does not matter.
    EXPECT_DOUBLE_EQ(StringToDouble(Value("speed")), 3.5);

    // The preset box's selection is no option's change.
    const OptionsWrapper::wxStringMap before = battle->GetOptionsWrapper().GetValueMap(ModOptions);
    // The mode is "hard" at this point and the preset says "easy". If choosing the preset were
    // taken for an option's change, or applied it at once, the two value maps would differ.
    settings().SetHostingPreset("Spare", ModOptions, {{"mode", "easy"}});
    tab.RefreshPresetChoice();
    Choose(tab.GetPresetChoice(), "Spare");
    EXPECT_EQ(battle->GetOptionsWrapper().GetValueMap(ModOptions), before);
    settings().DeletePreset("Spare");
}

TEST_F(OptionsPageTest, TheSpinValueIsStoredWithADecimalPointUnderACommaLocale)
{
    CommaLocale comma;
    // Stops the test if the locale could not be set, since under a point locale the checks below
    // would prove nothing.
    ASSERT_TRUE(comma.Active());
    wxSpinCtrlDbl& speed = Control<wxSpinCtrlDbl>("0_speed");
    Spin(speed, "7.5");
    EXPECT_DOUBLE_EQ(speed.GetValue(), 7.5);
    // BeforeFirst returns the whole string when the character is absent, so "7,5" would come back
    // unchanged and fail. A bare "7" would pass this line but fails the comparison with 7.5 below.
    EXPECT_EQ(Value("speed").BeforeFirst('.'), "7");
    double stored = 0;
    // ToCDouble reads by the rules of the C locale whatever locale is active, so it accepts a
    // decimal point only.
    ASSERT_TRUE(Value("speed").ToCDouble(&stored)) << Value("speed");
    EXPECT_DOUBLE_EQ(stored, 7.5);
}

TEST_F(OptionsPageTest, ARefusedStringIsNotStoredAndTheStoredValueIsShownAgain)
{
    wxTextCtrl& motto = Control<wxTextCtrl>("0_motto");
    // Twelve characters are refused, while the eight of "eight ch" below are accepted. After the
    // refusal the field must fall back to "hi", or it would show a value the battle does not have.
    Enter(motto, "far too long");
    EXPECT_EQ(Value("motto"), "hi");
    EXPECT_EQ(motto.GetValue(), "hi");
    Enter(motto, "eight ch");
    EXPECT_EQ(Value("motto"), "eight ch");
}

TEST_F(OptionsPageTest, AGameChangeRebuildsTheGameGroupAndAMapChangeTheMapGroup)
{
    SinglePage& tab = Page();
    // The address is kept to show that rebuilding the game's group leaves the map's switch as the
    // same window, not as an equal one made again.
    wxCheckBox* fog = &Control<wxCheckBox>("1_fog");
    UseGame(kBare);
    // The options are loaded first and the group rebuilt second, because the rebuild shows
    // whatever the battle holds at that moment.
    tab.RebuildGroup(ModOptions);
    PumpFor(20);
    EXPECT_EQ(FindNamed<wxWindow>(tab, "0_a_one"), nullptr);
    EXPECT_EQ(FindBox(tab, "Alpha rules"), nullptr);
    EXPECT_NE(FindNamed<wxStaticText>(tab, "0_no_opts"), nullptr);
    EXPECT_EQ(FindNamed<wxCheckBox>(tab, "1_fog"), fog);

    battle->SetHostMap("Glasswater Basin 1.3", wxString());
    battle->GetOptionsWrapper().Load(MapOptions, "Glasswater Basin 1.3");
    tab.RebuildGroup(MapOptions);
    PumpFor(20);
    EXPECT_EQ(FindNamed<wxWindow>(tab, "1_fog"), nullptr);
    EXPECT_EQ(FindBox(tab, "Terrain"), nullptr);
    // That map declares no options.
    EXPECT_NE(FindNamed<wxStaticText>(tab, "1_no_opts"), nullptr);

    UseGame(kBench);
    tab.RebuildAllGroups();
    PumpFor(20);
    EXPECT_NE(FindNamed<wxCheckBox>(tab, "0_a_one"), nullptr);
    EXPECT_EQ(FindNamed<wxStaticText>(tab, "0_no_opts"), nullptr);
    EXPECT_EQ(FindBox(tab, "Alpha rules") != nullptr, true);
}

TEST_F(OptionsPageTest, EachStandInMapShowsItsOptionsInTheirSections)
{
    SinglePage& tab = Page();
    // One page goes through all the maps in turn, so controls or boxes left behind by the previous
    // map would show up as well.
    for (const char* map : {"Cinder Reach v2", "Hollow Spire v1", "Korrigan Steppe", "Saltmarsh Crossing"}) {
        battle->SetHostMap(map, wxString());
        ASSERT_TRUE(battle->GetOptionsWrapper().Load(MapOptions, map)) << map;
        tab.RebuildGroup(MapOptions);
        PumpFor(20);
        const OptionGroup& options = battle->GetOptionsWrapper().GetGroup(MapOptions);
        // Guards the check below, which would pass without testing anything on a map that has no
        // sections.
        EXPECT_FALSE(options.sections.empty()) << map;
        EXPECT_EQ(FindNamed<wxStaticText>(tab, "1_no_opts"), nullptr) << map;
        EXPECT_EQ(OptionsOutsideTheirSections(tab, "Map Options", MapOptions, options), std::vector<wxString>())
            << map;
    }
}

TEST_F(OptionsPageTest, TheHelpButtonShowsTheHelpAndAListsHelpItsItems)
{
    SinglePage& tab = Page();
    struct Case
    {
        const char* name;
        const char* help;
    };
    // A list's help is its own text, an empty line, and then one line per item made of the item's
    // name and help. The other kinds show their text alone.
    const Case cases[] = {{"0_mode", "Pick a mode.\n\nEasy: Gentle.\nHard: Brutal."},
                          {"0_a_one", "The first switch."},
                          {"0_motto", "A short motto."},
                          {"1_tide", "How high the water comes."}};
    for (const Case& c : cases) {
        wxButton* help = FindNamed<wxButton>(tab, c.name);
        ASSERT_NE(help, nullptr) << c.name;
        Click(*help);
        EXPECT_EQ(tab.GetShownHelp(), wxString::FromUTF8(c.help)) << c.name;
        EXPECT_EQ(Control<wxWindow>(c.name).GetToolTipText(), wxString::FromUTF8(c.help)) << c.name;
    }
}

TEST_F(OptionsPageTest, WithTooltipsOffTheHelpButtonStillShowsTheHelp)
{
    settings().SetShowTooltips(false);
    SinglePage& tab = Page();
    // The setting is off only while the page is built and is turned on again before the checks.
    // The tooltip is still empty afterwards, so the setting counts at the time the control is
    // made.
    settings().SetShowTooltips(true);
    EXPECT_EQ(Control<wxComboBox>("0_mode").GetToolTipText(), "");
    Click(*FindNamed<wxButton>(tab, "0_mode"));
    EXPECT_EQ(tab.GetShownHelp(), "Pick a mode.\n\nEasy: Gentle.\nHard: Brutal.");
}

namespace {

class OnlineOptionsTest : public OptionPagesTest
{
protected:
    // This is the tab of the real main window, not a page of the test's own. Each test opens a
    // battle with HostedBattle or GuestBattle before it uses the page.
    OnlinePage& Page() { return ui().mw().GetJoinTab().GetMMOptionsTab(); }

    template <class W>
    W& Control(const wxString& name)
    {
        W* control = FindNamed<W>(Page(), name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
};

}  // namespace

namespace {

// The game's options replaced by eight sections of three options of each kind, with names
// and items of several lengths: more than a page shows at once.
class ManyOptions : public OptionsWrapper
{
public:
    // Copies the base and then replaces the game's group alone, so the map's fog and tide remain
    // and add two options to the total.
    explicit ManyOptions(const OptionsWrapper& base) : OptionsWrapper(base)
    {
        OptionGroup& game = OwnGroup(ModOptions);
        game = OptionGroup();
        for (int s = 0; s < 8; ++s) {
            const wxString section = wxString::Format("s%d", s);
            game.sections[section] = SectionOption(wxString::Format("Part %d of the rules", s), section, "", "none", "");
            for (int i = 0; i < 3; ++i) {
                // For section 7 and i = 2 the key starts as "s7_2"; the letter of the kind
                // follows, so the switch's window is named "0_s7_2b". The letter keeps the four
                // options of one round apart.
                const wxString key = wxString::Format("%s_%d", section, i);
                // The run of W grows from 2 characters to 2 + 10 + 7 = 19, which gives the layout
                // labels of clearly different widths.
                const wxString name = wxString('W', 2 + 5 * i + s) + " " + key;
                game.bools[key + "b"] = BoolOption(name, key + "b", "A switch.", i == 1, section, "");
                game.numbers[key + "n"] = NumberOption(name, key + "n", "A number.", 2, 1, 0, 50, section, "");
                ListOption list(name, key + "l", "A list.", "b", section, "");
                list.AddItem("a", "A", "");
                // The item's name has between 3 and 3 + 28 + 2 = 33 characters, so the lists
                // differ in width too.
                list.AddItem("b", wxString('m', 3 + 4 * s + i), "");
                game.lists[key + "l"] = list;
                game.strings[key + "s"] = StringOption(name, key + "s", "A text.", wxString('x', 4 * i), 0, section, "");
            }
        }
    }
};

// The child of the page with that name, without building what waits.
wxWindow* BuiltChild(wxWindow& page, const wxString& name)
{
    for (wxWindow* child : page.GetChildren())
        if (child->GetName() == name)
            return child;
    return nullptr;
}

}  // namespace

TEST_F(OptionsPageTest, OptionsOutOfViewAreBuiltLaterInTheRoomHeldForThem)
{
    battle->GetOptionsWrapper() = ManyOptions(battle->GetOptionsWrapper());
    // Made by hand and not through Page(), whose pump would give the page idle turns and build
    // waiting options before they can be counted.
    auto* tab = new SinglePage(*battle, &Frame());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tab, 1, wxEXPAND);
    Frame().SetSizer(sizer);
    Frame().Layout();
    tab->RebuildAllGroups();
    // Eight sections with three options of four kinds are 96, and the map's two make 98.
    const size_t total = 8 * 3 * 4 + 2;
    const size_t waiting = tab->DeferredCount();
    EXPECT_GT(waiting, 0u);
    EXPECT_LT(waiting, total - 8);
    // What the page shows at once is built, the last options not.
    wxWindow* first = BuiltChild(*tab, "0_s0_0b");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(BuiltChild(*tab, "0_s0_0s"), nullptr);
    EXPECT_EQ(BuiltChild(*tab, "1_tide"), nullptr);
    // Position and virtual size are noted while most options are still waiting, to show later that
    // building them moves nothing.
    const wxRect first_rect = first->GetRect();
    const wxSize room = tab->GetVirtualSize();

    // Scrolled to the end, the next idle turn builds what comes into view first.
    tab->Scroll(0, tab->GetScrollRange(wxVERTICAL));
    // A single idle turn is run directly. Pumping the loop could run several and build the middle
    // of the page too, and then the check that "0_s4_0b" still waits would fail.
    wxTheApp->ProcessIdle();
    EXPECT_NE(BuiltChild(*tab, "1_tide"), nullptr);
    EXPECT_NE(BuiltChild(*tab, "0_s7_2s"), nullptr);
    EXPECT_EQ(BuiltChild(*tab, "0_s4_0b"), nullptr);
    EXPECT_GT(tab->DeferredCount(), 0u);

    // Built, every option takes the room that was held for it, in the box of its section.
    tab->CreateDeferredChildren();
    EXPECT_EQ(tab->DeferredCount(), 0u);
    EXPECT_EQ(tab->GetVirtualSize(), room);
    wxStaticBox* last = FindBox(*tab, "Part 7 of the rules");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->GetRect().Contains(FindNamed<wxCheckBox>(*tab, "0_s7_2b")->GetRect()));
    PumpFor(50);
    SaveScreenshot(&Frame(), "optionspage-many");
    size_t helps = 0;
    for (wxWindow* window : OptionWindows(*tab))
        helps += dynamic_cast<wxButton*>(window) != nullptr ? 1 : 0;
    EXPECT_EQ(helps, total);
    // A child's rectangle moves with the scroll position, so the page must be back at the top,
    // where first_rect was taken.
    tab->Scroll(0, 0);
    EXPECT_EQ(first->GetRect(), first_rect);
}

namespace {

// What the user meets of each option window of the page, by name: its kind, id, text or
// value and items, help, state and place; and the order the keyboard takes the controls
// in.
struct PageLook
{
    std::map<wxString, wxString> windows;
    std::vector<wxString> focus_order;
    // The boxes and labels with their places, in no order.
    std::multiset<wxString> frames;

    bool operator==(const PageLook& other) const
    {
        return windows == other.windows && focus_order == other.focus_order && frames == other.frames;
    }
};

// Lets GoogleTest print both looks when they differ, one window per line.
std::ostream& operator<<(std::ostream& out, const PageLook& look)
{
    for (const auto& entry : look.windows)
        out << entry.first << ": " << entry.second << "\n";
    for (const wxString& name : look.focus_order)
        out << name << " ";
    for (const wxString& frame : look.frames)
        out << "\n" << frame;
    return out;
}

PageLook LookOf(wxWindow& page)
{
    // Waiting controls are not children yet and would be missing from the look. The page comes in
    // as a plain wxWindow, hence the cast.
    if (auto* deferred = dynamic_cast<DeferredChildren*>(&page))
        deferred->CreateDeferredChildren();
    PageLook look;
    for (wxWindow* child : page.GetChildren()) {
        const wxRect rect = child->GetRect();
        const wxString place = wxString::Format(" at %d,%d %dx%d", rect.x, rect.y, rect.width, rect.height);
        if (dynamic_cast<wxStaticBox*>(child) != nullptr || dynamic_cast<wxStaticText*>(child) != nullptr)
            look.frames.insert(wxString(child->GetClassInfo()->GetClassName()) + " " + child->GetLabel() + place);
        const wxString name = child->GetName();
        if (!name.StartsWith("0_") && !name.StartsWith("1_"))
            continue;
        wxString text = wxString::Format("%s %d \"%s\"", child->GetClassInfo()->GetClassName(), child->GetId(),
                                         child->GetLabel());
        if (auto* box = dynamic_cast<wxCheckBox*>(child))
            text += box->GetValue() ? " on" : " off";
        if (auto* box = dynamic_cast<wxComboBox*>(child))
            text += " " + box->GetValue() + " of " + wxJoin(box->GetStrings(), '|');
        if (auto* spin = dynamic_cast<wxSpinCtrlDbl*>(child))
            text += wxString::Format(" %g in %g..%g by %g", spin->GetValue(), spin->GetMin(), spin->GetMax(),
                                     spin->GetIncrement());
        if (auto* field = dynamic_cast<wxTextCtrl*>(child))
            text += " " + field->GetValue();
        text += " tip \"" + child->GetToolTipText() + "\"" + (child->IsEnabled() ? "" : " disabled") + place;
        // A switch and its "?" share a name.
        look.windows[name + (dynamic_cast<wxButton*>(child) != nullptr ? " ?" : "")] += text;
        if (dynamic_cast<wxStaticText*>(child) == nullptr)
            look.focus_order.push_back(name);
    }
    return look;
}

}  // namespace

TEST_F(OptionsPageTest, ARebuiltPageLooksAsAPageWhoseControlsAreAllNew)
{
    // One game's options, then another's with the values set apart from their defaults:
    // the rebuilt page takes its old controls for other options. The other page starts
    // without options, so that its rebuild makes every control anew.
    const OptionsWrapper first = battle->GetOptionsWrapper();
    battle->GetOptionsWrapper() = OptionsWrapper();
    // Same size as the first frame, since the looks contain positions and sizes.
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Options", wxPoint(40, 40), Frame().GetSize());
    other->Show();
    auto* fresh = new SinglePage(*battle, other);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fresh, 1, wxEXPAND);
    other->SetSizer(sizer);
    other->Layout();
    // Put back before Page() is called, so the page under test starts with the first game's
    // controls. Both pages refer to the same battle, and setting its options once serves both.
    battle->GetOptionsWrapper() = first;
    SinglePage& rebuilt = Page();
    // Builds the waiting controls as well, so that there is a full set of old ones for the rebuild
    // to take over.
    rebuilt.CreateDeferredChildren();
    const auto use = [&](const OptionsWrapper& options) {
        battle->GetOptionsWrapper() = options;
        OptionsWrapper& set = battle->GetOptionsWrapper();
        for (const char* value : {"0_s0_1b=0", "0_s3_2n=7", "0_s5_0l=a", "0_s7_1s=changed", "1_fog=1"}) {
            // "0_s0_1b=0" is cut at the first "=" into tag and value, and the tag at its first "_"
            // into group 0 and key "s0_1b". The key has an underscore of its own, so only the
            // first one may separate.
            const wxString tag = wxString(value).BeforeFirst('=');
            ASSERT_TRUE(set.SetValue(tag.AfterFirst('_'), wxString(value).AfterFirst('='),
                                     int(StringToLong(tag.BeforeFirst('_')))))
                << value;
        }
    };
    use(ManyOptions(first));
    rebuilt.RebuildAllGroups();
    fresh->RebuildAllGroups();
    PumpFor(20);
    EXPECT_EQ(LookOf(rebuilt), LookOf(*fresh));

    // And the same options again, from either page.
    rebuilt.RebuildAllGroups();
    EXPECT_EQ(LookOf(rebuilt), LookOf(*fresh));
    // Destroying a frame is put off until the event loop is idle. The pump lets that happen while
    // the battle, which the page refers to, still exists.
    other->Destroy();
    PumpFor(20);
}

TEST_F(OnlineOptionsTest, EachChangeOfTheHostSendsOneScriptTag)
{
    Battle& battle = HostedBattle("Option Field", "Option Bench 1.0");
    struct Case
    {
        std::function<void()> change;
        const char* line;
    };
    // The changes are stored as functions, so each runs, and looks up its control, only after the
    // received lines have been cleared.
    const Case cases[] = {
        {[&] { Tick(Control<wxCheckBox>("0_alphaflag"), true); }, "SETSCRIPTTAGS game/modoptions/alphaflag=1"},
        {[&] { Choose(Control<wxComboBox>("0_mode"), "Hard"); }, "SETSCRIPTTAGS game/modoptions/mode=hard"},
        {[&] { Enter(Control<wxTextCtrl>("0_title"), "Duel night"); },
         "SETSCRIPTTAGS game/modoptions/title=Duel night"},
        {[&] { Spin(Control<wxSpinCtrlDbl>("1_tide"), "4"); }, "SETSCRIPTTAGS game/mapoptions/tide=4"},
    };
    for (const Case& c : cases) {
        m_lobby.ClearReceived();
        c.change();
        ASSERT_TRUE(WaitForSent(m_lobby, "SETSCRIPTTAGS")) << c.line;
        // The wait above ends with the first line. This extra time gives a wrongly sent second one
        // the chance to arrive before the count.
        PumpFor(50);
        const std::vector<std::string> sent = Sent("SETSCRIPTTAGS");
        ASSERT_EQ(sent.size(), 1u) << c.line;
        // Only the beginning is compared, so a number may be sent with further decimals after
        // "tide=4".
        EXPECT_EQ(sent[0].substr(0, std::string(c.line).size()), c.line);
    }
    EXPECT_EQ(battle.GetOptionsWrapper().GetValue("mode", ModOptions), "hard");
    // A refused value sends nothing.
    m_lobby.ClearReceived();
    Enter(Control<wxTextCtrl>("0_motto"), "far too long");
    // A line that must not come cannot be waited for, so the test gives it some time and then
    // looks.
    PumpFor(100);
    EXPECT_TRUE(Sent("SETSCRIPTTAGS").empty());
}

TEST_F(OnlineOptionsTest, AGuestFindsEveryOptionControlAndThePresetsDisabledButTheHelpWorks)
{
    GuestBattle("Option Field", "Option Bench 1.0");
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    join.GetNotebook().SetSelection(join.GetNotebook().GetPageIndex(&Page()));
    PumpFor(50);
    SaveScreenshot(&ui().mw(), "optionspage-guest");
    int controls = 0;
    for (wxWindow* window : OptionWindows(Page())) {
        auto* button = dynamic_cast<wxButton*>(window);
        if (button != nullptr && button->GetLabel() == "?") {
            EXPECT_TRUE(window->IsEnabled()) << window->GetName();
        } else {
            EXPECT_FALSE(window->IsEnabled()) << window->GetName();
            ++controls;
        }
    }
    // Nine options of the game and two of the map. The count also keeps the loop from passing on
    // an empty page.
    EXPECT_EQ(controls, 11);
    EXPECT_FALSE(Page().GetPresetChoice().IsEnabled());
    for (int id : {OnlinePage::OPTS_LOADPRES, OnlinePage::OPTS_SAVEPRES, OnlinePage::OPTS_DELETEPRES,
                   OnlinePage::OPTS_SETDEFAULTPRES})
        EXPECT_FALSE(Page().FindWindow(id)->IsEnabled()) << id;
    Click(*FindNamed<wxButton>(Page(), "0_speed"));
    EXPECT_EQ(Page().GetShownHelp(), "How fast.");
}

TEST_F(OnlineOptionsTest, AnEchoedTagUpdatesTheControlWithoutSending)
{
    GuestBattle("Option Field", "Option Bench 1.0");
    // One line with five tags, separated by tabs and covering both groups and every kind of
    // control.
    m_lobby.SendLine("SETSCRIPTTAGS game/modoptions/mode=hard\tgame/modoptions/a_one=0\tgame/modoptions/speed=6.5"
                     "\tgame/modoptions/title=Night\tgame/mapoptions/fog=1");
    // Waits for the list alone. The other tags came in the same line, so they are expected to be
    // shown by then without a wait of their own.
    ASSERT_TRUE(PumpUntil([&] { return Control<wxComboBox>("0_mode").GetValue() == "Hard"; }));
    EXPECT_FALSE(Control<wxCheckBox>("0_a_one").GetValue());
    EXPECT_DOUBLE_EQ(Control<wxSpinCtrlDbl>("0_speed").GetValue(), 6.5);
    EXPECT_EQ(Control<wxTextCtrl>("0_title").GetValue(), "Night");
    EXPECT_TRUE(Control<wxCheckBox>("1_fog").GetValue());
    // If setting a control from the server's tag were handled like a user's change, a line would
    // go back to the server in this time.
    PumpFor(100);
    EXPECT_TRUE(Sent("SETSCRIPTTAGS").empty());
}

TEST_F(OnlineOptionsTest, TheMapNameRebuildsOnlyTheMapGroupAndTheGameNameOnlyTheGameGroup)
{
    HostedBattle("Option Field", "Option Bench 1.0");
    OnlinePage& page = Page();
    // A control built anew shows its option's name again.
    const auto mark = [&] {
        // The changed label is the marker: it stays "kept" as long as the group is untouched, and
        // a rebuild puts the option's name back.
        Control<wxCheckBox>("0_a_one").SetLabel("kept");
        Control<wxCheckBox>("1_fog").SetLabel("kept");
    };
    mark();
    page.RefreshOptionControl("3_mapname");
    EXPECT_EQ(Control<wxCheckBox>("0_a_one").GetLabel(), "kept");
    EXPECT_EQ(Control<wxCheckBox>("1_fog").GetLabel(), "Fog");
    // Eleven options with a control and a "?" each. More would mean old windows left behind, fewer
    // that some were lost.
    EXPECT_EQ(OptionWindows(page).size(), 22u);

    // Needed again, because the rebuild above has taken the marker off the map's switch.
    mark();
    page.RefreshOptionControl("3_modname");
    EXPECT_EQ(Control<wxCheckBox>("0_a_one").GetLabel(), "First switch");
    EXPECT_EQ(Control<wxCheckBox>("1_fog").GetLabel(), "kept");
    EXPECT_EQ(OptionWindows(page).size(), 22u);

    // Other keys of that group change nothing.
    mark();
    for (const char* key : {"3_restrictions", "3_other", "2_startpostype"})
        page.RefreshOptionControl(key);
    EXPECT_EQ(Control<wxCheckBox>("0_a_one").GetLabel(), "kept");
    EXPECT_EQ(Control<wxCheckBox>("1_fog").GetLabel(), "kept");
}
