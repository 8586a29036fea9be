#ifndef VX_ENGINE_SETTINGS_SETTINGS_FRAME_H
#define VX_ENGINE_SETTINGS_SETTINGS_FRAME_H

// The engine settings editor's window: a notebook of setting pages in simple or expert
// mode, with the File, Mode and Info/Help menus. It loads the engine settings when it
// opens, writes them on "Save settings" or after asking when it closes, and keeps its
// mode and geometry in the settings store. When the settings cannot be read it shows only
// the content library's path page, without menus, until a library loads.
//
// The lobby opens one with its main window as parent and calls HandleExternalExit when it
// quits; kelvane opens one without parent as its only window.

#include <wx/frame.h>
#include <wx/icon.h>

class abstract_panel;
class audio_panel;
class debug_panel;
class tab_quality_video;
class tab_render_detail;
class tab_simple;
class tab_ui;
class wxMenu;
class wxNotebook;

// The stored modes ("/Kelvane/mode").
constexpr int kKelvaneExpertMode = 5000;
constexpr int kKelvaneSimpleMode = 5001;

// Window ids of the notebook and its pages.
constexpr int kSettingsNotebookId = 1003;
constexpr int kAudioPageId = 1007;
constexpr int kDebugPageId = 1009;
constexpr int kSimplePageId = 1010;
constexpr int kRenderDetailPageId = 1011;
constexpr int kQualityVideoPageId = 1012;
constexpr int kUiPageId = 1013;

// Menu commands.
enum {
    kMenuSaveSettings = 50,
    kMenuResetSettings = 51,
    kMenuQuit = 52,
    kMenuDisableWarning = 53,
    kMenuSimpleMode = 61,
    kMenuExpertMode = 62,
    kMenuAbout = 71,
    kMenuContact = 72,
    kMenuCredits = 73,
    kMenuReportBug = 74,
};

class settings_frame : public wxFrame
{
public:
    // The title given is replaced before the frame is shown; the caller shows it.
    settings_frame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~settings_frame() override;

    // The lobby's quit: asks once whether to save pending changes, saves the settings store
    // at every call, and leaves the frame to go down with its parent; later close events
    // leave it open.
    void HandleExternalExit();
    // From the simple page's button and the Mode menu.
    void SwitchToExpertMode();
    // From the path page once a library has loaded from the new path: reads the settings
    // again and builds the pages and menus, or a new path page.
    void RebuildAfterPathChange();
    void RefreshAllPages();

private:
    void BuildPages();
    void BuildMenus();
    void SwitchToSimpleMode();
    void ResetToDefaults();
    // True when the frame is on its way out.
    bool CloseWithConfirmation();
    void AddPathPage();
    // Keeps the frame at least as large as its largest page needs, as far as the screen
    // allows, so no control of a page is cut off or squeezed.
    void FitToPages();
    // Takes the page out of the notebook now and destroys it once the event being handled,
    // possibly that page's own button click, is done.
    void RemovePageLater(size_t index);
    template <class Page>
    Page* MakePage(int id);

    void OnClose(wxCloseEvent& event);
    void OnMenuChoice(wxCommandEvent& event);

    tab_simple* m_simple_tab = nullptr;
    tab_ui* m_ui_tab = nullptr;
    audio_panel* m_audio_tab = nullptr;
    debug_panel* m_debug_tab = nullptr;
    tab_render_detail* m_detail_tab = nullptr;
    tab_quality_video* m_quality_tab = nullptr;
    wxMenu* m_file_menu = nullptr;
    wxMenu* m_mode_menu = nullptr;
    wxMenu* m_help_menu = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxIcon m_icon;
    bool m_exit_handled = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
