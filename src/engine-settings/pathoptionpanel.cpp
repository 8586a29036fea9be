/*
 * Lets the user correct the content library's path and try again. Browsing only fills the text
 * field; the path takes effect when the use button is pressed, which stores it, loads the library
 * and checks the result. A failed load leaves the page open for another attempt, while a
 * successful one makes the owning frame rebuild itself and then saves the settings. That order
 * matters because the rebuild removes this page.
 */
#include "engine-settings/pathoptionpanel.h"

#include "content/tarnelcorvanelib.h"
#include "core/platform.h"
#include "core/settings.h"
#include "engine-settings/editorutils.h"
#include "engine-settings/settings_frame.h"
#include "ui/customdialogs.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(PathOptionPanel, wxPanel)
    EVT_BUTTON(kBrowseButtonId, PathOptionPanel::OnBrowse)
    EVT_BUTTON(kUsePathButtonId, PathOptionPanel::OnUsePath)
wxEND_EVENT_TABLE()

PathOptionPanel::PathOptionPanel(wxWindow* parent, settings_frame* owner)
    : wxPanel(parent, wxID_ANY), m_owner(owner)
{
    wxLogDebug("PathOptionPanel::PathOptionPanel( )");

    m_path_label = new wxStaticText(this, wxID_ANY, _("Path to corvane shared library"));
    m_explanation = new wxStaticText(this, wxID_ANY,
                                     _("There was a problem retrieving your settings.\n"
                                       "Please check that the path below is correct.\n"
                                       "When you have corrected it, click\n"
                                       "the \"Use this Path\" button to try again."),
                                     wxDefaultPosition, wxSize(450, -1));
    m_use_path_button = new wxButton(this, kUsePathButtonId, _("Use this path"), wxDefaultPosition, wxDefaultSize,
                                     wxBU_EXACTFIT);
    m_browse_button = new wxButton(this, kBrowseButtonId, _("Browse"));
    // Starts with the path now in the settings, so the user corrects the one that is in use.
    m_path_field = new wxTextCtrl(this, wxID_ANY, settings().GetCurrentCorvanePath(), wxDefaultPosition,
                                  wxSize(400, -1));
    m_path_field->SetToolTip(_("corvane.so on linux, corvane.dll on windows"));

    // One column with gaps of 5 pixels, which puts the label above the row holding the field and
    // its button.
    m_grid = new wxFlexGridSizer(1, 5, 5);
    m_grid->Add(m_path_label, 1, wxEXPAND);
    auto* field_row = new wxBoxSizer(wxHORIZONTAL);
    // The proportion of 1 gives the field any spare width, while the browse button's 0 keeps it at
    // its own size.
    field_row->Add(m_path_field, 1, wxEXPAND);
    field_row->Add(m_browse_button, 0, wxEXPAND);
    m_grid->Add(field_row, 1, wxEXPAND);
    m_grid->SetSizeHints(this);
    m_grid->Fit(this);

    m_box = new wxStaticBoxSizer(wxVERTICAL, this, _("Path settings"));
    m_box->Add(m_explanation, 1, wxEXPAND | wxALL, 15);
    m_box->Add(m_grid, 1, wxEXPAND | wxALL, 10);
    m_box->Add(m_use_path_button, 0, wxEXPAND | wxALL, 10);

    m_main_sizer = new wxBoxSizer(wxVERTICAL);
    m_main_sizer->Add(m_box, 0, wxALL, 10);
    SetSizer(m_main_sizer);
}

PathOptionPanel::~PathOptionPanel() = default;

void PathOptionPanel::OnBrowse(wxCommandEvent&)
{
    // "*" rather than "*.*": GTK's pattern would skip names without a dot.
    const wxString extension = GetLibraryExtension();
    // The toolkit expects pairs of description and pattern separated by bars. With the extension
    // ".so" the first pair is "Library(*.so)" and "*.so".
    const wxString filters = "Library(*" + extension + ")|*" + extension + "|" + _("Any File") + " (*)|*";
    // The dialog opens in the directory part of the engine program path that the settings find,
    // with the library's usual file name filled in.
    wxFileDialog dialog(this, _("Choose an corvane library"), wxPathOnly(settings().AutoFindTarnelBin()),
                        "corvane" + extension, filters, wxFD_OPEN);
    // Cancelling leaves the field as it was.
    if (dialog.ShowModal() == wxID_OK)
        m_path_field->SetValue(dialog.GetPath());
}

void PathOptionPanel::OnUsePath(wxCommandEvent&)
{
    Settings& store = settings();
    const wxString path = m_path_field->GetValue();
    // The path must be stored before the load, because the loader takes it from the settings and
    // not from this field.
    store.SetCorvanePath(store.GetCurrentTarnelIndex(), path);
    LoadContentLibraryForEditor();
    // The loader swallows its exceptions, so asking the library is how a failure is noticed here.
    if (!corvanelib().IsLoaded()) {
        ShowCustomMessageBox(BOX_KIND_EDITOR,
                             _("Kelvane is unable to load your corvane library.\n"
                               "You might want to take another look at your corvane setting.\n"
                               "Your Tarnel version has to be 0.76 or newer, otherwise \n"
                               "this will fail in any case."),
                             _("Tarnel error"), wxOK);
        // Returns before the save below. The settings object keeps the path just entered, and the
        // page stays for a new try.
        return;
    }
    // The rebuild takes this page out of the notebook and destroys it later: from here on
    // only the settings store is touched.
    m_owner->RebuildAfterPathChange();
    // Reached only once the library has loaded. It uses a local reference, so it does not depend
    // on this page still being in place.
    store.SaveSettings();
}
