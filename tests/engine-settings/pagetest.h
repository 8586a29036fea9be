#ifndef VX_TESTS_ENGINE_SETTINGS_PAGETEST_H
#define VX_TESTS_ENGINE_SETTINGS_PAGETEST_H

// What the setting pages' tests share: stores filled as a load leaves them, a shown frame
// for one page at a time, what a control shows as text, and a user's actions on the real
// controls through the X server (each test program has an X server of its own).

#include "engine-settings/abstract_panel.h"
#include "engine-settings/enginevalues.h"
#include "support/eventloop.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/slider.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using IntValues = std::map<wxString, int>;
using FloatValues = std::map<wxString, float>;
// Control id -> what the control shows (see Shown).
using Shows = std::map<int, wxString>;

// Every key of the tables at its default, as after a load, then the given values.
void FillStores(const IntValues& ints = {}, const FloatValues& floats = {});

// A check box or radio button "1" or "0", a slider or spin control its position, a combo
// box its chosen entry, a text field its text, the decimal spin control its field's text.
wxString Shown(wxWindow* control);
// The control of the page with the id, failing the test when there is none.
wxWindow* Control(wxWindow* page, int id);
// The page's slider with the id, failing the test when there is none.
wxSlider* Slider(wxWindow* page, int id);
Shows ShownBy(wxWindow* page, const Shows& expected);
std::map<int, bool> EnabledBy(wxWindow* page, const std::map<int, bool>& expected);
// The text in a field, a spin control's or a decimal spin control's field.
wxString FieldText(wxWindow* control);

// The ids of the page's controls that the keyboard reaches, in creation order (radio
// buttons all count, though a group takes the focus at its selected one).
std::vector<int> KeyboardOrder(wxWindow* page);
// The titles of the page's boxes, in creation order.
std::vector<wxString> BoxTitles(wxWindow* page);
// The page's one box, failing the test unless it has exactly one.
wxWindow* OnlyBox(wxWindow* page);

// Every label of the page's static texts, in creation order.
std::vector<wxWindow*> StaticTexts(wxWindow* page);
wxWindow* StaticText(wxWindow* page, const wxString& label);

// The user's actions, through the real pointer and keyboard. Each waits until the control
// has sent the given number of events of its kind (counted on the control, then passed on
// to the page) and fails the test when they do not come.
void Click(wxWindow* control);
// Focuses the control (or its text field) with the pointer over it, then presses the key.
void PressKey(wxWindow* control, int key, int modifiers = 0, int times = 1);
// Types into the focused field and waits until it ends with the text.
void TypeText(wxWindow* control, const wxString& text);
// Moves the cursor of a text field to its end, with nothing selected.
void MoveToEnd(wxWindow* control);
// Selects the whole text of a field and deletes it.
void ClearText(wxWindow* control);

// The combo box's entry at the position, then the event the toolkit sends for a choice.
void Choose(wxWindow* combo, int position);

struct ShowCase
{
    std::string name;
    IntValues ints;
    Shows shows;
    FloatValues floats = {};
    std::map<int, bool> enabled = {};  // control id -> whether it is enabled
};

struct ActionCase
{
    std::string name;
    IntValues setup;  // stored before the page is refreshed
    std::function<void(wxWindow& page)> act;
    IntValues writes;  // what the action must store, and nothing else
    FloatValues float_writes = {};
    FloatValues float_setup = {};
};

class PageTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new page in the frame, which it fills.
    template <class Page>
    Page* Build(int id)
    {
        auto* page = new Page(m_frame, id, "Project2");
        ShowPage(page);
        return page;
    }

    // A page built on empty stores, refreshed once more: the stores stay empty and the flag
    // clear.
    template <class Page>
    Page* BuildOnEmptyStores(int id)
    {
        engine_int_values.clear();
        engine_float_values.clear();
        Page* page = Build<Page>(id);
        page->RefreshControls(kRefreshEverything);
        EXPECT_TRUE(engine_int_values.empty());
        EXPECT_TRUE(engine_float_values.empty());
        EXPECT_FALSE(engine_settings_changed);
        return page;
    }

    // For each case, a page built on the stores the case fills: it shows what the case
    // says, after building and after a second full refresh, and the stores stay as they
    // were; so does the changed flag, unless building sets it.
    template <class Page>
    void CheckShows(int id, const std::vector<ShowCase>& cases, bool building_sets_flag = false)
    {
        int round = 0;
        for (const ShowCase& c : cases) {
            SCOPED_TRACE(c.name);
            FillStores(c.ints, c.floats);
            const bool flag = ++round % 2 == 0;
            engine_settings_changed = flag;
            const IntValues ints = engine_int_values;
            const FloatValues floats = engine_float_values;
            Page* page = Build<Page>(id);
            for (const char* when : {"built", "refreshed"}) {
                SCOPED_TRACE(when);
                EXPECT_EQ(ShownBy(page, c.shows), c.shows);
                EXPECT_EQ(EnabledBy(page, c.enabled), c.enabled);
                EXPECT_EQ(engine_int_values, ints);
                EXPECT_EQ(engine_float_values, floats);
                EXPECT_EQ(engine_settings_changed, flag || building_sets_flag);
                engine_settings_changed = flag;
                page->RefreshControls(kRefreshEverything);
            }
            page->Destroy();
        }
    }

    // Each case on one page: the stores filled and shown, the flag cleared, the action;
    // then the stores hold what they held and the case's writes, and the flag is set.
    void CheckActions(abstract_panel& page, const std::vector<ActionCase>& cases);

    void ShowPage(wxWindow* page);

    wxFrame* m_frame = nullptr;
};

#endif
