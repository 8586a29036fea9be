/*
 * Fills a scrolled page of grouped controls from the settings store, and copies them back when the
 * options page passes on its Apply. Construction and OnRestore both read the store, and edits stay
 * in the controls until OnApply writes them. Two rules have their own methods:
 * ShowCompletionMethod turns the stored number into a radio selection, and UpdateBrowserChoice
 * keeps the path field and its button in step with the browser radios. The latter runs on Restore
 * and on a radio click, but not during construction.
 */
#include "options/lobbyoptionstab.h"

#include "core/settings.h"
#include "ui/auimanagercontainer.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

// Both browser radios carry ID_RADIO_BROWSER, so the one radio entry serves either choice.
wxBEGIN_EVENT_TABLE(LobbyOptionsTab, wxScrolledWindow)
    EVT_BUTTON(LobbyOptionsTab::ID_BUT_BROWSE, LobbyOptionsTab::OnBrowseWebBrowser)
    EVT_RADIOBUTTON(LobbyOptionsTab::ID_RADIO_BROWSER, LobbyOptionsTab::OnBrowserRadio)
wxEND_EVENT_TABLE()

namespace {

// A group with an explanation above its control.
wxStaticBoxSizer* ExplainedGroup(wxWindow* page, const wxString& title, const wxString& explanation,
                                 wxStaticText*& label)
{
    // The sizer creates the static box itself. Controls placed in the group take that box as their
    // parent, not the page, which is why callers go through GetStaticBox().
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, title);
    label = new wxStaticText(group->GetStaticBox(), wxID_ANY, explanation);
    group->Add(label, 1, wxEXPAND | wxALL, 5);
    return group;
}

// A check box showing a setting, in its group.
wxCheckBox* AddCheck(wxStaticBoxSizer& group, const wxString& label, bool value)
{
    // SetValue on a check box sends no event, so filling the page from the store does not look
    // like a user's click.
    auto* check = new wxCheckBox(group.GetStaticBox(), wxID_ANY, label);
    check->SetValue(value);
    group.Add(check, 0, wxEXPAND | wxALL, 5);
    return check;
}

} // namespace

// The controls are heap-allocated with a parent window, which deletes them; the member pointers
// only refer to them.
LobbyOptionsTab::LobbyOptionsTab(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL)
{
    wxLogVerbose("LobbyOptionsTab::LobbyOptionsTab (  )");
    RegisterPane(this, "lobbyoptionstab");
    Settings& store = settings();

    auto* browser_group = new wxStaticBoxSizer(wxVERTICAL, this, _("Web Browser"));
    wxWindow* browser_box = browser_group->GetStaticBox();
    m_web_loc_text = new wxStaticText(browser_box, wxID_ANY, _("Web Browser"));
    // wxRB_GROUP starts a new set and the next radio, created without it, joins that set. Creation
    // order therefore matters: another radio created between the two would join as well.
    m_web_def_radio = new wxRadioButton(browser_box, ID_RADIO_BROWSER, _("Default Browser."), wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
    m_web_def_radio->SetToolTip(TooltipIfEnabled(_("Use your system-wide browser preference")));
    m_web_spec_radio = new wxRadioButton(browser_box, ID_RADIO_BROWSER, _("Specify:"));
    m_web_spec_radio->SetToolTip(TooltipIfEnabled(_("Specify the web browser you want to use")));
    // The stored path is shown here even when the default browser is in use; UpdateBrowserChoice
    // would blank it in that case.
    m_web_edit = new wxTextCtrl(browser_box, wxID_ANY, store.GetWebBrowserPath());
    m_web_browse_btn = new wxButton(browser_box, ID_BUT_BROWSE, _("Browse"));
    m_web_browse_btn->SetToolTip(TooltipIfEnabled(_("Use a file dialog to find the web browser")));

    auto* autoconnect_group = ExplainedGroup(
        this, _("Autoconnect"), _("If checked, Vossmere will automatically log on to the last used server"),
        m_autoconnect_label);
    // Read without recording its default (off): the main window builds this page before a
    // first start adds the default servers, which it does only while "/Server" is absent.
    m_autoconnect = AddCheck(*autoconnect_group, _("Autoconnect on lobby start"),
                             store.KeyExists("/Server/Autoconnect") && store.GetAutoConnect());

    auto* stats_group = ExplainedGroup(
        this, _("Report statistics"),
        _("By default Vossmere will send some statistics (OS,Vossmere version) to server,\nto both make helping you "
          "in case of problems easier and inform of critical updates.\nUncheck to disable."),
        m_reportstats_label);
    m_reportstats = AddCheck(*stats_group, _("report statistics"), store.GetReportStats());

    auto* updates_group = ExplainedGroup(
        this, _("Automatic updates"),
        _("Vossmere can check at startup if a newer version is available and automatically download it for you."),
        m_updater_label);
    m_updater = AddCheck(*updates_group, _("automatically check for updates"), store.GetAutoUpdate());

    auto* tooltips_group = new wxStaticBoxSizer(wxVERTICAL, this, _("Tooltips"));
    m_show_tooltips = AddCheck(*tooltips_group, _("Show Tooltips?"), store.GetShowTooltips());

    auto* completion_group = ExplainedGroup(
        this, _("Tab completion method"),
        _("\"Match exact\" will complete a word if there is one and only one match.\n\"Match nearest\" will select "
          "the (first) match that has closest Levenshtein distance"),
        m_complete_label);
    wxWindow* completion_box = completion_group->GetStaticBox();
    // A second wxRB_GROUP keeps the completion radios apart from the browser pair. The two radios
    // created after this one, the hidden one included, belong to its set.
    m_complete_exact = new wxRadioButton(completion_box, wxID_ANY, _("Match exact"), wxDefaultPosition,
                                         wxDefaultSize, wxRB_GROUP);
    m_complete_nearest = new wxRadioButton(completion_box, wxID_ANY, _("Match nearest"));
    // GTK always keeps one button of a group selected: a stored method that is neither
    // selects this hidden third one, so that both shown ones are cleared.
    m_complete_neither = new wxRadioButton(completion_box, wxID_ANY, wxEmptyString);
    // Hidden and never added to the sizer, so it takes up no room in the group.
    m_complete_neither->Hide();
    // Needs all three radios to exist, since it may select the hidden one.
    ShowCompletionMethod(store.GetCompletionMethod(), store.GetCompletionMethod());
    completion_group->Add(m_complete_exact, 0, wxEXPAND | wxALL, 5);
    completion_group->Add(m_complete_nearest, 0, wxEXPAND | wxALL, 5);

    auto* tabicons_group = new wxStaticBoxSizer(wxVERTICAL, this, _("Tab icons"));
    m_show_tab_icons = AddCheck(*tabicons_group, _("Show big icons in mainwindow tabs?"), store.GetUseTabIcons());

    // The enabling rule waits for the first choice: both fields start usable.
    if (store.GetWebBrowserUseDefault())
        m_web_def_radio->SetValue(true);
    else
        m_web_spec_radio->SetValue(true);

    browser_group->Add(m_web_def_radio, 0, wxALL, 2);
    browser_group->Add(m_web_spec_radio, 0, wxALL, 2);
    // One row of label, path and button; only the path has a proportion, so it takes the spare
    // width.
    m_web_loc_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_web_loc_sizer->Add(m_web_loc_text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_web_loc_sizer->Add(m_web_edit, 1, wxEXPAND);
    m_web_loc_sizer->Add(m_web_browse_btn);
    browser_group->Add(m_web_loc_sizer, 0, wxEXPAND | wxALL, 2);

    m_main_sizer = new wxBoxSizer(wxVERTICAL);
    m_main_sizer->Add(browser_group, 0, wxEXPAND | wxALL, 5);
    for (wxSizer* group : {static_cast<wxSizer*>(autoconnect_group), static_cast<wxSizer*>(stats_group),
                           static_cast<wxSizer*>(updates_group), static_cast<wxSizer*>(tooltips_group),
                           static_cast<wxSizer*>(completion_group), static_cast<wxSizer*>(tabicons_group)})
        m_main_sizer->Add(group, 0, wxALL, 5);
    SetSizer(m_main_sizer);
    // Sets the scroll step to 10 pixels each way; with a step of zero a scrolled window does not
    // scroll.
    SetScrollRate(10, 10);
    Layout();
}

// Drops edits not yet applied by reading each setting again. The browser rule runs here too, so
// after a Restore with the default browser stored, the path field is empty and disabled.
void LobbyOptionsTab::OnRestore(wxCommandEvent& /*event*/)
{
    Settings& store = settings();
    m_autoconnect->SetValue(store.GetAutoConnect());
    m_reportstats->SetValue(store.GetReportStats());
    m_updater->SetValue(store.GetAutoUpdate());
    const bool tooltips = store.GetShowTooltips();
    m_show_tooltips->SetValue(tooltips);
    // This switch is application-wide, so it is set along with the check box to match the stored
    // value again.
    wxToolTip::Enable(tooltips);
    ShowCompletionMethod(store.GetCompletionMethod(), store.GetCompletionMethod());
    UpdateBrowserChoice(store.GetWebBrowserUseDefault());
    m_show_tab_icons->SetValue(store.GetUseTabIcons());
}

// The path is written only when "Specify:" is selected: with the default browser chosen the field
// may have been blanked by UpdateBrowserChoice, and storing it would wipe the remembered path.
void LobbyOptionsTab::OnApply(wxCommandEvent& /*event*/)
{
    Settings& store = settings();
    // The path is stored as typed; the browser launcher passes the address to it as one
    // argument, never through a shell.
    if (!m_web_def_radio->GetValue())
        store.SetWebBrowserPath(m_web_edit->GetValue());
    store.SetWebBrowserUseDefault(m_web_def_radio->GetValue());
    store.SetAutoConnect(m_autoconnect->IsChecked());
    store.SetReportStats(m_reportstats->IsChecked());
    store.SetAutoUpdate(m_updater->IsChecked());
    const bool tooltips = m_show_tooltips->IsChecked();
    wxToolTip::Enable(tooltips);
    store.SetShowTooltips(tooltips);
    // Only two values are ever written: 1 for nearest, otherwise 2. A stored 0, shown as neither,
    // becomes 2 on Apply if no method is picked.
    store.SetCompletionMethod(m_complete_nearest->GetValue() ? 1 : 2);
    store.SetUseTabIcons(m_show_tab_icons->IsChecked());
    // Called once the store holds the new tab icon choice.
    ui().mw().SetTabIcons();
}

// With 2 and 2 exact is selected, with 1 and 1 nearest, with 0 and 0 the hidden radio. The hidden
// one must be selected before the two false values are set, as those alone would leave the old
// choice standing on GTK. Given 2 and 1, nearest is set last and wins.
void LobbyOptionsTab::ShowCompletionMethod(int for_exact, int for_nearest)
{
    const bool exact = for_exact == 2;
    const bool nearest = for_nearest == 1;
    // Clearing a selected radio button does nothing on GTK: selecting another does.
    if (!exact && !nearest)
        m_complete_neither->SetValue(true);
    m_complete_exact->SetValue(exact);
    m_complete_nearest->SetValue(nearest);
}

// Choosing the default blanks the field but leaves the stored path alone; choosing "Specify:"
// loads it from the store again. A path typed but not applied is therefore lost by switching to
// the default and back.
void LobbyOptionsTab::UpdateBrowserChoice(bool use_default)
{
    // Setting a radio from code sends no radio event, so this does not re-enter OnBrowserRadio.
    m_web_def_radio->SetValue(use_default);
    m_web_spec_radio->SetValue(!use_default);
    m_web_edit->Enable(!use_default);
    m_web_browse_btn->Enable(!use_default);
    m_web_edit->SetValue(use_default ? wxString() : settings().GetWebBrowserPath());
}

void LobbyOptionsTab::OnBrowserRadio(wxCommandEvent& /*event*/)
{
    // The selection has already moved when the event arrives, so reading the default radio is
    // enough to tell which of the two was clicked.
    UpdateBrowserChoice(m_web_def_radio->GetValue());
}

void LobbyOptionsTab::OnBrowseWebBrowser(wxCommandEvent& /*event*/)
{
    // "Executables (*.exe)" matches nothing here and GTK's "*.*" skips names without a dot.
    wxFileDialog pick(this, _("Choose a web browser executable"), wxEmptyString, "*", _("Any File (*)|*"),
                      wxFD_OPEN);
    // Cancelling keeps the field as it was. A picked path goes into the field only and reaches the
    // store with Apply.
    if (pick.ShowModal() == wxID_OK)
        m_web_edit->SetValue(pick.GetPath());
}
