#ifndef VX_ENGINE_SETTINGS_PATHOPTIONPANEL_H
#define VX_ENGINE_SETTINGS_PATHOPTIONPANEL_H

// The page the editor shows instead of its settings when they cannot be read: the content
// library's path for the engine version in use, a file dialog to pick the library, and a
// retry that rebuilds the editor once the library loads.

#include <wx/panel.h>

class settings_frame;
class wxBoxSizer;
class wxButton;
class wxFlexGridSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

constexpr int kBrowseButtonId = 701;
constexpr int kUsePathButtonId = 702;

class PathOptionPanel : public wxPanel
{
public:
    // The parent is the frame's notebook; the frame owns the page and outlives it.
    PathOptionPanel(wxWindow* parent, settings_frame* owner);
    ~PathOptionPanel() override;

    // Puts the chosen file's path into the field; stores and loads nothing.
    void OnBrowse(wxCommandEvent& event);
    // Stores the field's path for the engine in use and loads the library from the store's
    // path; once it loads, the frame replaces this page.
    void OnUsePath(wxCommandEvent& event);

private:
    wxStaticText* m_path_label = nullptr;
    wxStaticText* m_explanation = nullptr;
    wxButton* m_use_path_button = nullptr;
    wxButton* m_browse_button = nullptr;
    wxTextCtrl* m_path_field = nullptr;
    settings_frame* m_owner;
    wxFlexGridSizer* m_grid = nullptr;
    wxBoxSizer* m_main_sizer = nullptr;
    wxStaticBoxSizer* m_box = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
