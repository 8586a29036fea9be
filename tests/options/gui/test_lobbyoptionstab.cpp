// The general options page: browser, switches, completion method and tab icons.
#include "options/gui/optionspagetest.h"

#include "core/settings.h"
#include "options/lobbyoptionstab.h"
#include "options/mainoptionstab.h"
#include "support/dialoganswerer.h"
#include "support/screenshot.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

// Checks the general options page against the settings store in both directions: construction and
// Restore read the store into the controls, Apply writes the controls back. SetUp first gives the
// store known values, so a test only changes what it is about. Some tests drive the page of the
// shared options tab through Page(), others build a page of their own after filling the store,
// because the values shown at the start are read at construction. OnApply called directly runs one
// page alone, while PressApply goes through the options tab and also reaches the configuration
// file.
class LobbyOptionsTabTest : public OptionsPageTest
{
protected:
    // The base fixture runs first, then the settings this page edits get a starting value.
    // Tooltips and tab icons are not set here, so a test that needs them in a given state relies
    // on what the base fixture leaves or sets them itself.
    void SetUp() override
    {
        OptionsPageTest::SetUp();
        Settings& store = settings();
        store.SetWebBrowserUseDefault(true);
        store.SetWebBrowserPath("");
        store.SetAutoConnect(false);
        store.SetReportStats(true);
        store.SetAutoUpdate(true);
        store.SetCompletionMethod(2);
    }

    // Brings the page to the front and returns the one the options tab owns. It is shared, so its
    // controls keep what a test puts in them until Restore or another change.
    static LobbyOptionsTab& Page()
    {
        ShowPage(MainOptionsTab::PAGE_GENERAL);
        return Options().GetGeneralPage();
    }

    // The store holding a value other than the default under every key of the page.
    static void StoreOtherValues(int completion)
    {
        // The four switches that SetUp also sets get the opposite value here, so a control that
        // ignored the store would show up. The completion method is a parameter because it has
        // more than two states.
        Settings& store = settings();
        store.SetWebBrowserUseDefault(false);
        store.SetWebBrowserPath("/usr/bin/my-browser");
        store.SetAutoConnect(true);
        store.SetReportStats(false);
        store.SetAutoUpdate(false);
        store.SetShowTooltips(false);
        store.SetCompletionMethod(completion);
        store.SetUseTabIcons(false);
    }

    // Stands for a click on a radio button. SetValue changes the state without sending an event,
    // so the page's handler, which enables and fills the path field, would not run without the
    // event sent by hand.
    static void Select(wxRadioButton& radio)
    {
        radio.SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio.GetId());
        // The event carries its sender and a checked value of 1, as one from a real click does.
        event.SetEventObject(&radio);
        event.SetInt(1);
        radio.ProcessWindowEvent(event);
    }

    // Counts the tabs of the main window's notebook that have a valid bitmap, not those of the
    // options page. A tab without an icon holds an invalid bitmap and adds 0, so the result is the
    // page count at most and 0 when icons are off.
    static int TabBitmaps()
    {
        wxAuiNotebook& notebook = ui().mw().GetNotebook();
        int shown = 0;
        for (size_t i = 0; i < notebook.GetPageCount(); ++i)
            shown += notebook.GetPageBitmap(i).IsOk() ? 1 : 0;
        return shown;
    }
};

} // namespace

TEST_F(LobbyOptionsTabTest, BuiltFromAStoreEveryControlShowsItsSetting)
{
    // Method 1 selects the nearest match and 2 the exact one. A stored 7 belongs to neither
    // button, so both must stay clear.
    const struct
    {
        int completion;
        bool exact;
        bool nearest;
    } cases[] = {{1, false, true}, {2, true, false}, {7, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completion);
        // The store is filled again in each round, since the Apply further down turns tooltips on
        // and may change the completion method. The next page has to be built with tooltips off.
        StoreOtherValues(c.completion);
        auto* page = new LobbyOptionsTab(&Options().GetNotebook());
        AddScratchPage(page, "built");
        // The picture is taken in the round where neither completion button is selected.
        if (c.completion == 7)
            SaveScreenshot(page, "options-general-stored");
        EXPECT_TRUE(page->GetSpecifyBrowser().GetValue());
        EXPECT_FALSE(page->GetDefaultBrowser().GetValue());
        EXPECT_EQ(page->GetBrowserPath().GetValue(), "/usr/bin/my-browser");
        EXPECT_TRUE(page->GetAutoConnect().GetValue());
        EXPECT_FALSE(page->GetReportStats().GetValue());
        EXPECT_FALSE(page->GetUpdates().GetValue());
        EXPECT_FALSE(page->GetShowTooltips().GetValue());
        EXPECT_FALSE(page->GetTabIcons().GetValue());
        EXPECT_EQ(page->GetMatchExact().GetValue(), c.exact);
        EXPECT_EQ(page->GetMatchNearest().GetValue(), c.nearest);
        // Built while tooltips are off: the browser group has none, even after they are on.
        for (wxWindow* control : {static_cast<wxWindow*>(&page->GetDefaultBrowser()),
                                  static_cast<wxWindow*>(&page->GetSpecifyBrowser()),
                                  static_cast<wxWindow*>(&page->GetBrowse())})
            EXPECT_EQ(control->GetToolTipText(), "");
        // OnApply is called directly with an empty event, so this page alone stores its values and
        // the other option pages stay out of it.
        wxCommandEvent apply;
        page->GetShowTooltips().SetValue(true);
        page->OnApply(apply);
        EXPECT_EQ(page->GetBrowse().GetToolTipText(), "");
        // Apply writes 1 when the nearest match is selected and 2 in any other case. The unknown 7
        // therefore comes back as 2, while 1 and 2 survive the round trip.
        EXPECT_EQ(settings().GetCompletionMethod(), c.nearest ? 1 : 2);
        TearDownScratch();
    }

    // With the default browser selected the field and Browse start usable too.
    settings().SetWebBrowserUseDefault(true);
    // The store still holds the path and the tooltip switch from the last round's Apply; only the
    // browser choice has changed. That is why this page shows the path although the default
    // browser is selected.
    auto* page = new LobbyOptionsTab(&Options().GetNotebook());
    AddScratchPage(page, "default browser");
    EXPECT_TRUE(page->GetDefaultBrowser().GetValue());
    EXPECT_TRUE(page->GetBrowserPath().IsEnabled());
    EXPECT_TRUE(page->GetBrowse().IsEnabled());
    EXPECT_EQ(page->GetBrowserPath().GetValue(), "/usr/bin/my-browser");
    // The last Apply left tooltips on, so a page built now gets the text that those in the loop
    // lacked.
    EXPECT_EQ(page->GetBrowse().GetToolTipText(), "Use a file dialog to find the web browser");
    // A path typed there is not stored while the default browser stays selected.
    page->GetBrowserPath().SetValue("/typed/browser");
    wxCommandEvent apply;
    page->OnApply(apply);
    EXPECT_EQ(settings().GetWebBrowserPath(), "/usr/bin/my-browser");
}

TEST_F(LobbyOptionsTabTest, TheBrowserButtonsEnableTheFieldAndShowTheStoredPath)
{
    // The path is stored but never typed, so when it appears in the field later it can only have
    // come from the store.
    settings().SetWebBrowserPath("/usr/bin/stored-browser");
    LobbyOptionsTab& page = Page();
    SaveScreenshot(&page, "options-general");
    // Choosing the default browser empties and disables the field, unlike construction, which
    // leaves it enabled and filled.
    Select(page.GetDefaultBrowser());
    EXPECT_FALSE(page.GetBrowserPath().IsEnabled());
    EXPECT_FALSE(page.GetBrowse().IsEnabled());
    EXPECT_EQ(page.GetBrowserPath().GetValue(), "");

    Select(page.GetSpecifyBrowser());
    EXPECT_TRUE(page.GetBrowserPath().IsEnabled());
    EXPECT_TRUE(page.GetBrowse().IsEnabled());
    EXPECT_EQ(page.GetBrowserPath().GetValue(), "/usr/bin/stored-browser");
    // Text that was not applied is lost when the choice goes to the default browser and back: the
    // field is filled from the store again, not from what it held before.
    page.GetBrowserPath().SetValue("/typed/not/applied");
    Select(page.GetDefaultBrowser());
    Select(page.GetSpecifyBrowser());
    EXPECT_EQ(page.GetBrowserPath().GetValue(), "/usr/bin/stored-browser");
}

TEST_F(LobbyOptionsTabTest, ApplyWritesEachControlUnderItsKey)
{
    LobbyOptionsTab& page = Page();
    Select(page.GetSpecifyBrowser());
    // An emptied field is a value like any other: with a specified browser, Apply has to store it
    // and not keep the old path.
    page.GetBrowserPath().SetValue("");
    page.GetAutoConnect().SetValue(true);
    page.GetReportStats().SetValue(false);
    page.GetUpdates().SetValue(false);
    // SetValue without an event is enough for the completion buttons, because Apply reads their
    // state when it runs.
    page.GetMatchNearest().SetValue(true);
    page.GetTabIcons().SetValue(true);
    // Set after the controls were filled, so the store differs from the field and the check below
    // shows that Apply really overwrote it.
    settings().SetWebBrowserPath("/old/browser");
    wxCommandEvent apply;
    page.OnApply(apply);
    Settings& store = settings();
    const struct
    {
        const char* key;
        const char* value;
    } stored[] = {
        {"/General/WebBrowserUseDefault", "0"}, {"/General/WebBrowserPath", ""}, {"/Server/Autoconnect", "1"},
        {"/General/reportstats", "0"},          {"/General/AutoUpdate", "0"},    {"/GUI/ShowTooltips", "1"},
        {"/General/CompletionMethod", "1"},     {"/GUI/UseTabIcons", "1"},
    };
    for (const auto& s : stored)
        EXPECT_EQ(store.ReadStringNoDefault(s.key, "<none>"), s.value) << s.key;

    // Selecting one button of the group clears the other, so the same page now stores 2 in place
    // of 1.
    page.GetMatchExact().SetValue(true);
    page.OnApply(apply);
    EXPECT_EQ(store.ReadStringNoDefault("/General/CompletionMethod", "<none>"), "2");
}

TEST_F(LobbyOptionsTabTest, AfterTheOptionsApplyTheFileHoldsTheValues)
{
    LobbyOptionsTab& page = Page();
    Select(page.GetSpecifyBrowser());
    // The blanks check that the path reaches the file as typed, without quotes or escapes.
    page.GetBrowserPath().SetValue("/opt/browser with blank");
    page.GetUpdates().SetValue(false);
    // The button of the options tab is needed here: the test looks at the file, so the text may be
    // read only after this.
    PressApply();
    const wxString text = ConfigFileText();
    EXPECT_TRUE(text.Contains("WebBrowserPath=/opt/browser with blank")) << text;
    EXPECT_TRUE(text.Contains("WebBrowserUseDefault=0")) << text;
    EXPECT_TRUE(text.Contains("AutoUpdate=0")) << text;
}

TEST_F(LobbyOptionsTabTest, RestoreBringsEveryControlBackAndLeavesTheTabIcons)
{
    LobbyOptionsTab& page = Page();
    // The starting count, against which the later ones show whether the icons were touched.
    EXPECT_EQ(TabBitmaps(), 6);
    // The store changes behind the open page, whose controls still show the old values until
    // Restore reads them again.
    StoreOtherValues(1);
    PressRestore();
    EXPECT_TRUE(page.GetSpecifyBrowser().GetValue());
    EXPECT_EQ(page.GetBrowserPath().GetValue(), "/usr/bin/my-browser");
    EXPECT_TRUE(page.GetAutoConnect().GetValue());
    EXPECT_FALSE(page.GetReportStats().GetValue());
    EXPECT_FALSE(page.GetUpdates().GetValue());
    EXPECT_FALSE(page.GetShowTooltips().GetValue());
    EXPECT_TRUE(page.GetMatchNearest().GetValue());
    EXPECT_FALSE(page.GetMatchExact().GetValue());
    EXPECT_FALSE(page.GetTabIcons().GetValue());
    // The box is now cleared and the setting is off, yet the icons remain: Restore updates the
    // controls and leaves the tabs to Apply.
    EXPECT_EQ(TabBitmaps(), 6);

    // Apply with the box cleared takes the icons off at once, and putting it back on them.
    PressApply();
    EXPECT_EQ(TabBitmaps(), 0);
    SaveScreenshot(&ui().mw(), "options-general-no-tab-icons");
    page.GetTabIcons().SetValue(true);
    PressApply();
    EXPECT_EQ(TabBitmaps(), 6);
}

TEST_F(LobbyOptionsTabTest, BrowseFillsTheFieldOnOkAndStoresNothing)
{
    const wxString browser = PutFile("browser/firefox", TARNEL_STANDIN);
    LobbyOptionsTab& page = Page();
    Select(page.GetSpecifyBrowser());
    // A marker text that shows whether Cancel leaves the field alone.
    page.GetBrowserPath().SetValue("before");
    wxString title, name, filter;
    DialogAnswerer answer;
    // The answers are used in order, one for each dialog opened: the first press of Browse is
    // cancelled, the second picks the file. They must be queued before the press, which does not
    // return while its dialog is open. Title, name and filter are copied while the dialog still
    // exists and checked afterwards.
    answer.Press(wxID_CANCEL).Choose(browser, [&](wxDialog& dialog) {
        auto& files = dynamic_cast<wxFileDialog&>(dialog);
        title = NativeTitle(dialog);
        name = files.GetFilename();
        filter = files.GetWildcard();
        SaveScreenshot(&dialog, "options-general-browse");
    });
    ASSERT_TRUE(PressButton(&page, LobbyOptionsTab::ID_BUT_BROWSE));
    EXPECT_EQ(page.GetBrowserPath().GetValue(), "before");
    ASSERT_TRUE(PressButton(&page, LobbyOptionsTab::ID_BUT_BROWSE));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(title, "Choose a web browser executable");
    EXPECT_EQ(name, "*");
    EXPECT_EQ(filter, "Any File (*)|*");
    EXPECT_EQ(page.GetBrowserPath().GetValue(), browser);
    // The field has the new path but the store keeps the value from SetUp, since nothing was
    // applied.
    EXPECT_EQ(settings().GetWebBrowserPath(), "");
    EXPECT_TRUE(page.GetSpecifyBrowser().GetValue());
}
