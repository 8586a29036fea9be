/*
 * Edits two paths whose working copies are the text fields themselves. The constructor and
 * OnRestore fill them from the settings, the Browse and Find handlers overwrite them, and OnApply
 * writes them back under the index of the current engine version. Until then nothing picked or
 * typed is stored, except on a first run, when the constructor stores the initial values. After
 * storing, OnApply loads the library and notifies the main window.
 */
#include "options/tarneloptionstab.h"

#include "content/icorvane.h"
#include "core/platform.h"
#include "core/settings.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(TarnelOptionsTab, wxScrolledWindow)
    EVT_BUTTON(TarnelOptionsTab::ID_BROWSE_EXE, TarnelOptionsTab::OnBrowseEngine)
    EVT_BUTTON(TarnelOptionsTab::ID_BROWSE_CORVANE, TarnelOptionsTab::OnBrowseLibrary)
    EVT_BUTTON(TarnelOptionsTab::ID_FIND_EXE, TarnelOptionsTab::OnFindEngine)
    EVT_BUTTON(TarnelOptionsTab::ID_FIND_CORVANE, TarnelOptionsTab::OnFindLibrary)
    EVT_BUTTON(TarnelOptionsTab::ID_AUTOCONF, TarnelOptionsTab::OnAutoConfigure)
wxEND_EVENT_TABLE()

namespace {

// The folder the file dialogs start in: that of the engine executable.
wxString EngineFolder()
{
    // The stored path is used, not the text in the field, so an engine picked but not yet applied
    // does not move the starting folder. For "/usr/bin/tarnel" the result is "/usr/bin".
    return wxFileName(settings().GetCurrentTarnelBinPath()).GetPath();
}

} // namespace

TarnelOptionsTab::TarnelOptionsTab(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL), m_ui(ui)
{
    wxLogVerbose("TarnelOptionsTab::TarnelOptionsTab (  )");
    Settings& store = settings();

    // The fields and buttons belong to the page, not to their boxes: a disabled box would
    // disable its own children, and in portable mode the boxes grey out while the fields
    // stay usable.
    m_exec_box = new wxStaticBox(this, wxID_ANY, _("Tarnel executable"));
    m_exec_loc_text = new wxStaticText(this, wxID_ANY, _("Location"));
    m_exec_edit = new wxTextCtrl(this, wxID_ANY, store.GetCurrentTarnelBinPath());
    m_exec_browse_btn = new wxButton(this, ID_BROWSE_EXE, _("Browse"));
    m_exec_find_btn = new wxButton(this, ID_FIND_EXE, _("Find"));

    // Each box is created before the controls drawn inside it: they are siblings, and a static box
    // created later could cover them in the stacking order.
    m_corvane_box = new wxStaticBox(this, wxID_ANY, _("Corvane library"));
    m_corvane_edit = new wxTextCtrl(this, wxID_ANY, store.GetCurrentCorvanePath());
    m_corvane_loc_text = new wxStaticText(this, wxID_ANY, _("Location"));
    m_corvane_browse_btn = new wxButton(this, ID_BROWSE_CORVANE, _("Browse"));
    m_corvane_find_btn = new wxButton(this, ID_FIND_CORVANE, _("Find"));

    m_auto_btn = new wxButton(this, ID_AUTOCONF, _("Auto Configure"));

    // In both rows only the text field has a proportion, so it takes the spare width while label
    // and buttons keep their natural size.
    m_exec_loc_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_exec_loc_sizer->Add(m_exec_loc_text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    m_exec_loc_sizer->Add(m_exec_edit, 1, wxEXPAND);
    m_exec_loc_sizer->Add(m_exec_browse_btn);
    m_exec_loc_sizer->Add(m_exec_find_btn);

    m_corvane_loc_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_corvane_loc_sizer->Add(m_corvane_loc_text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    m_corvane_loc_sizer->Add(m_corvane_edit, 1, wxEXPAND);
    m_corvane_loc_sizer->Add(m_corvane_browse_btn);
    m_corvane_loc_sizer->Add(m_corvane_find_btn);

    m_exec_box_sizer = new wxStaticBoxSizer(m_exec_box, wxVERTICAL);
    m_exec_box_sizer->Add(m_exec_loc_sizer, 0, wxEXPAND | wxALL, 2);
    m_corvane_box_sizer = new wxStaticBoxSizer(m_corvane_box, wxVERTICAL);
    m_corvane_box_sizer->Add(m_corvane_loc_sizer, 0, wxEXPAND | wxALL, 2);

    m_aconf_sizer = new wxBoxSizer(wxVERTICAL);
    m_aconf_sizer->AddStretchSpacer();
    m_aconf_sizer->Add(m_auto_btn);

    m_main_sizer = new wxBoxSizer(wxVERTICAL);
    m_main_sizer->Add(m_exec_box_sizer, 0, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(m_corvane_box_sizer, 0, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(m_aconf_sizer, 0, wxEXPAND | wxALL, 5);
    // Takes the leftover height, which keeps the boxes and the button together at the top of a
    // tall page.
    m_main_sizer->AddStretchSpacer();

    SetSizer(m_main_sizer);
    // A scrolled window does not scroll until it has a non-zero rate; here one step is 3 pixels in
    // each direction.
    SetScrollRate(3, 3);
    Layout();

    LoadFromSettings();

    if (store.IsPortableMode()) {
        m_exec_box->Disable();
        m_corvane_box->Disable();
    }

    // The paths found on the first start become settings at once.
    if (store.IsFirstRun()) {
        // The values come from the fields, so this has to follow LoadFromSettings.
        store.SetTarnelBinPath(store.GetCurrentTarnelIndex(), m_exec_edit->GetValue());
        store.SetCorvanePath(store.GetCurrentTarnelIndex(), m_corvane_edit->GetValue());
    }
}

// Overwrites both fields, discarding edits that were not applied. The settings themselves are only
// read.
void TarnelOptionsTab::LoadFromSettings()
{
    Settings& store = settings();
    m_corvane_edit->SetValue(store.GetCurrentCorvanePath());
    m_exec_edit->SetValue(store.GetCurrentTarnelBinPath());
}

void TarnelOptionsTab::OnApply(wxCommandEvent& /*event*/)
{
    wxLogVerbose("TarnelOptionsTab::OnApply (  )");
    Settings& store = settings();
    // Both paths are stored before the library is loaded, because the load below reads its path
    // back from the settings. They stay stored even if that load fails.
    store.SetTarnelBinPath(store.GetCurrentTarnelIndex(), m_exec_edit->GetValue());
    store.SetCorvanePath(store.GetCurrentTarnelIndex(), m_corvane_edit->GetValue());

    // On a first run applying ends with the stored paths: no library is loaded and the main window
    // is not notified.
    if (store.IsFirstRun())
        return;

    if (!corvane().LoadCorvaneLib(store.GetCurrentCorvanePath())) {
        wxLogWarning("Cannot load Corvane");
        ShowCustomMessageBox(BOX_KIND_LOBBY,
                             _("Vossmere is unable to load your Corvane library.\n\nYou might want to take another "
                               "look at your corvane setting."),
                             _("Tarnel error"), wxOK);
    }
    // Reached after a failed load as well, once the message box has been closed, so the handler
    // cannot assume that a library is available.
    m_ui.mw().OnCorvaneReloaded();
}

void TarnelOptionsTab::OnRestore(wxCommandEvent& /*event*/)
{
    LoadFromSettings();
}

void TarnelOptionsTab::OnBrowseEngine(wxCommandEvent& /*event*/)
{
    // The engine is "tarnel" here; a filter of "*.exe" would hide every Linux program, and
    // GTK's "*.*" every name without a dot.
    wxFileDialog pick(this, _("Choose a Tarnel executable"), EngineFolder(), "tarnel",
                      _("Executables (tarnel)|tarnel|Any File (*)|*"));
    // Cancelling leaves the field as it was.
    if (pick.ShowModal() == wxID_OK)
        m_exec_edit->SetValue(pick.GetPath());
}

void TarnelOptionsTab::OnBrowseLibrary(wxCommandEvent& /*event*/)
{
    const wxString extension = GetLibraryExtension();
    // The extension is appended as it comes, so it must bring its own dot. With ".so" the
    // suggested name is "corvane.so" and the filter "Library(*.so)|*.so|Any File (*)|*", which is
    // two pairs of description and pattern.
    wxFileDialog pick(this, _("Choose Corvane library"), EngineFolder(), "corvane" + extension,
                      _("Library") + "(*" + extension + ")|*" + extension + "|" + _("Any File") + " (*)|*");
    if (pick.ShowModal() == wxID_OK)
        m_corvane_edit->SetValue(pick.GetPath());
}

void TarnelOptionsTab::OnFindEngine(wxCommandEvent& /*event*/)
{
    // An unsuccessful search returns an empty string; the field then keeps its text instead of
    // being blanked.
    const wxString found = settings().AutoFindTarnelBin();
    if (!found.empty())
        m_exec_edit->SetValue(found);
}

void TarnelOptionsTab::OnFindLibrary(wxCommandEvent& /*event*/)
{
    // Same rule as for the engine: only a non-empty result replaces the field.
    const wxString found = settings().AutoFindCorvane();
    if (!found.empty())
        m_corvane_edit->SetValue(found);
}

void TarnelOptionsTab::OnAutoConfigure(wxCommandEvent& event)
{
    // The two searches are independent, so one path can be filled in when the other is not found.
    // The event is merely passed on, as neither handler looks at it.
    OnFindEngine(event);
    OnFindLibrary(event);
}
