/*
 * Runs the settings window: it loads the engine settings, then builds either the pages and menus
 * of the stored mode or a lone path page when loading fails. A mode switch swaps pages inside the
 * living notebook and keeps the UI page, and the page pointers, null for pages not shown, tell the
 * other methods which mode the frame is in. The global engine_settings_changed marks unsaved
 * engine values and decides whether closing asks first. The settings store is saved separately
 * from the engine settings, even when the user declines to save the latter. Code that removes or
 * adds pages relies on fixed page positions.
 */
#include "engine-settings/settings_frame.h"

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "engine-settings/audio_panel.h"
#include "engine-settings/debug_panel.h"
#include "engine-settings/editorhelp.h"
#include "engine-settings/editorutils.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/pathoptionpanel.h"
#include "engine-settings/tab_quality_video.h"
#include "engine-settings/tab_render_detail.h"
#include "engine-settings/tab_simple.h"
#include "engine-settings/tab_ui.h"
#include "ui/customdialogs.h"
#include "ui/programicons.h"
#include "ui/windowplacement.h"

#include <wx/display.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

namespace {

// The key under which OnClose stores size and position and the constructor reads them back;
// changing it orphans the stored geometry.
const wxString kGeometryName = "SETTINGSFRAME";
const wxPoint kDefaultPosition(50, 50);
const wxSize kDefaultSize(770, 580);
const wxString kPageWindowName = "Project2";

// Shown by SwitchToSimpleMode unless the File menu's check item has turned it off.
const wxString kSimpleModeHint = "Changes made on Quality/Detail tab in expert mode\n"
                                 " will be lost if you change simple options again.\n"
                                 "Also these changes WILL NOT be reflected by the \n"
                                 "selected choices on the Combined options tab.\n"
                                 "(this message can be disabled in the \"File\" menu)";

// The tab labels are shown as written.
const wxString kSimpleLabel = "Combined Options";
const wxString kUiLabel = "UI options";
const wxString kQualityVideoLabel = "Render quality / Video mode";
const wxString kRenderDetailLabel = "Render detail";
const wxString kAudioLabel = "Audio";
const wxString kDebugLabel = "Debug";

// Accepts null because the pages of the other mode have null pointers; callers can therefore list
// every page without testing the mode.
void RefreshPage(abstract_panel* page)
{
    if (page)
        page->RefreshControls(kRefreshEverything);
}

} // namespace

// With wxID_ANY every menu command reaches OnMenuChoice, which sorts them by id and ignores ids it
// does not know.
wxBEGIN_EVENT_TABLE(settings_frame, wxFrame)
    EVT_CLOSE(settings_frame::OnClose)
    EVT_MENU(wxID_ANY, settings_frame::OnMenuChoice)
wxEND_EVENT_TABLE()

settings_frame::settings_frame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size)
    : wxFrame(parent, id, title, pos, size, wxDEFAULT_FRAME_STYLE)
{
    wxLogDebug("settings_frame::settings_frame( %s )", title);

    // The lobby may already have loaded the library in this process, so it is loaded here only
    // when absent.
    if (!corvanelib().IsLoaded())
        LoadContentLibraryForEditor();

    // GTK draws its own tab theme and substitutes a face it has for Tahoma.
    m_notebook = new wxNotebook(this, kSettingsNotebookId, wxPoint(0, 0), wxSize(700, 500),
                                wxNB_TOP | wxNB_NOPAGETHEME);
    m_notebook->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma"));

    m_icon = EditorIcon();

    // On failure no menus are built and the menu pointers stay null until RebuildAfterPathChange
    // succeeds.
    if (LoadEngineSettings()) {
        BuildPages();
        BuildMenus();
    } else {
        AddPathPage();
        SetTitle("Kelvane");
    }

    SetIcon(m_icon);

    Settings& store = settings();
    SetSize(wxRect(store.GetWindowPos(kGeometryName, kDefaultPosition), store.GetWindowSize(kGeometryName, kDefaultSize)));
    // Comes after SetSize because it looks up the display the frame is on and enlarges the client
    // area from its current size; centring follows once the size is final.
    FitToPages();
    Layout();
    Centre(wxBOTH);

    // The editor's boxes sit over the editor frame the user works in.
    SetEditorBoxParent(this);
    // With more than one frame open, the box parent follows the one last activated. Skip lets
    // wxWidgets go on with its own activation handling, such as restoring the focus.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive())
            SetEditorBoxParent(this);
    });
}

// Deletes nothing itself: the notebook, pages and menu bar are child windows that wxWidgets
// destroys with the frame, and the members are plain pointers to them.
settings_frame::~settings_frame() = default;

// Works for pages with the common constructor. tab_simple also takes the frame, so it is created
// directly. The notebook is the parent and thus owns the page.
template <class Page>
Page* settings_frame::MakePage(int id)
{
    return new Page(m_notebook, id, kPageWindowName, wxDefaultPosition, wxDefaultSize, 0);
}

// Called with an empty notebook, by the constructor or after the path page was removed. The order
// of AddPage calls sets the tab positions the mode switches count on: the UI page is at 0 in
// expert mode, and at 1 behind the simple page in simple mode.
void settings_frame::BuildPages()
{
    const int mode = settings().GetKelvaneMode();
    if (mode == kKelvaneExpertMode) {
        m_quality_tab = MakePage<tab_quality_video>(kQualityVideoPageId);
        m_detail_tab = MakePage<tab_render_detail>(kRenderDetailPageId);
        m_ui_tab = MakePage<tab_ui>(kUiPageId);
        m_audio_tab = MakePage<audio_panel>(kAudioPageId);
        m_debug_tab = MakePage<debug_panel>(kDebugPageId);
        m_simple_tab = nullptr;
        m_notebook->AddPage(m_ui_tab, kUiLabel, false);
        m_notebook->AddPage(m_quality_tab, kQualityVideoLabel, false);
        m_notebook->AddPage(m_detail_tab, kRenderDetailLabel, false);
        m_notebook->AddPage(m_audio_tab, kAudioLabel, false);
        m_notebook->AddPage(m_debug_tab, kDebugLabel, false);
    } else if (mode == kKelvaneSimpleMode) {
        m_simple_tab = new tab_simple(this, m_notebook, kSimplePageId, kPageWindowName, wxDefaultPosition,
                                      wxDefaultSize, 0);
        m_ui_tab = MakePage<tab_ui>(kUiPageId);
        m_notebook->AddPage(m_simple_tab, kSimpleLabel, false);
        m_notebook->AddPage(m_ui_tab, kUiLabel, false);
    }
    // A stored mode that is neither builds no page, and there is no page 0 to select.
    if (m_notebook->GetPageCount() > 0)
        m_notebook->SetSelection(0);
    SetTitle(mode == kKelvaneExpertMode ? "Kelvane (expert mode)" : "Kelvane (simple mode)");
    // Whatever the pages' construction set, a freshly built frame has no pending change.
    engine_settings_changed = false;
}

// Runs once per frame, when the settings first load: either in the constructor or after a path
// page, which exists only while there are no menus. It reads the mode and the warning switch from
// the store to set the initial check marks.
void settings_frame::BuildMenus()
{
    m_file_menu = new wxMenu;
    m_file_menu->Append(kMenuSaveSettings, _("Save settings"));
    m_file_menu->Append(kMenuResetSettings, _("Reset settings to default values"));
    m_file_menu->AppendCheckItem(kMenuDisableWarning, _("Disable expert mode warning"));
    m_file_menu->AppendSeparator();
    m_file_menu->Append(kMenuQuit, _("Quit"));

    m_mode_menu = new wxMenu;
    // Adjacent radio items form one group, so checking one clears the other; an item of another
    // kind between them would split the group.
    m_mode_menu->AppendRadioItem(kMenuSimpleMode, _("Simple (few options)"));
    m_mode_menu->AppendRadioItem(kMenuExpertMode, _("Expert (all options"));

    m_help_menu = new wxMenu;
    m_help_menu->Append(kMenuAbout, _("About"));
    m_help_menu->Append(kMenuContact, _("Contact"));
    m_help_menu->Append(kMenuCredits, _("Credits"));
    m_help_menu->Append(kMenuReportBug, _("Report a bug"));

    Settings& store = settings();
    m_file_menu->Check(kMenuDisableWarning, store.GetKelvaneDisableWarning());
    // GTK keeps one item of a radio group checked, the first unless told otherwise; for a
    // stored mode that is neither, the frame checks none itself.
    const int mode = store.GetKelvaneMode();
    if (mode == kKelvaneExpertMode)
        m_mode_menu->Check(kMenuExpertMode, true);
    else if (mode == kKelvaneSimpleMode)
        m_mode_menu->Check(kMenuSimpleMode, true);

    // The bar takes ownership of the menus and the frame that of the bar; the menu members stay
    // usable for later Check calls.
    auto* bar = new wxMenuBar;
    bar->Append(m_file_menu, _("File"));
    bar->Append(m_mode_menu, _("Mode"));
    bar->Append(m_help_menu, _("Info/Help"));
    SetMenuBar(bar);
}

// The page gets the frame so that it can call RebuildAfterPathChange, which expects it at index 0.
void settings_frame::AddPathPage()
{
    m_notebook->AddPage(new PathOptionPanel(m_notebook, this), "Error!", false);
}

void settings_frame::FitToPages()
{
    // The pages are scrolled windows, whose best size is not their sizer's: the sizers say
    // what each page needs.
    wxSize largest;
    // IncTo takes the larger width and the larger height separately: pages needing 400 x 500 and
    // 600 x 300 give 600 x 500.
    for (size_t index = 0; index < m_notebook->GetPageCount(); ++index) {
        wxWindow* page = m_notebook->GetPage(index);
        largest.IncTo(page->GetSizer() != nullptr ? page->GetSizer()->GetMinSize() : page->GetEffectiveMinSize());
    }
    // Adds the room for the tabs and borders around the page.
    wxSize needed = m_notebook->CalcSizeFromPage(largest);
    // A frame that lies on no display, for instance at a stored position on a monitor since
    // unplugged, is measured against display 0.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // Without this cap the minimum size could exceed the screen, and the user could not shrink the
    // frame to fit.
    needed.DecTo(area.GetSize());
    SetMinClientSize(needed);
    wxSize client = GetClientSize();
    // Only grows the frame, each direction by itself: a client area of 900 x 400 with 770 x 580
    // needed becomes 900 x 580. After a switch to smaller pages the minimum drops but the current
    // size stays.
    if (client.x < needed.x || client.y < needed.y) {
        client.IncTo(needed);
        SetClientSize(client);
    }
}

// RemovePage only detaches the window, which remains a child of the notebook, so it is hidden
// until it is destroyed. The page is fetched first because the index means another page after the
// removal.
void settings_frame::RemovePageLater(size_t index)
{
    wxWindow* page = m_notebook->GetPage(index);
    m_notebook->RemovePage(index);
    page->Hide();
    // Should the frame go first, the page goes with it and this call is dropped.
    wxWeakRef<wxWindow> removed(page);
    // CallAfter runs the lambda from the event loop after the current handler returns; destroying
    // the page at once would delete a button whose click is still being processed.
    CallAfter([removed] {
        if (removed)
            removed->Destroy();
    });
}

// Starts from the simple page at 0 and the UI page at 1. Appending four pages and then taking out
// page 0 leaves UI, quality, detail, audio, debug, the same order BuildPages gives.
void settings_frame::SwitchToExpertMode()
{
    wxLogDebug("settings_frame::SwitchToExpertMode( )");
    settings().SetKelvaneMode(kKelvaneExpertMode);
    // When the simple page's button is the caller, the menu's radio mark has not moved yet and is
    // set here.
    if (m_mode_menu)
        m_mode_menu->Check(kMenuExpertMode, true);
    m_quality_tab = MakePage<tab_quality_video>(kQualityVideoPageId);
    m_detail_tab = MakePage<tab_render_detail>(kRenderDetailPageId);
    m_audio_tab = MakePage<audio_panel>(kAudioPageId);
    m_debug_tab = MakePage<debug_panel>(kDebugPageId);
    m_notebook->AddPage(m_quality_tab, kQualityVideoLabel, false);
    m_notebook->AddPage(m_detail_tab, kRenderDetailLabel, false);
    m_notebook->AddPage(m_audio_tab, kAudioLabel, false);
    m_notebook->AddPage(m_debug_tab, kDebugLabel, false);
    // The simple page; its own button may be the caller.
    RemovePageLater(0);
    // Cleared at once, although the window lives a little longer, so that saving and refreshing no
    // longer reach it and the Mode menu sees expert mode.
    m_simple_tab = nullptr;
    SetTitle("Kelvane (expert mode)");
    // Follows the removal, so the simple page no longer counts towards the needed size.
    FitToPages();
    RefreshPage(m_ui_tab);
    RefreshPage(m_detail_tab);
    RefreshPage(m_quality_tab);
    RefreshPage(m_debug_tab);
    RefreshPage(m_audio_tab);
}

// Reached from the Mode menu, whose radio mark the click has already moved. The expert pages can
// therefore be deleted directly: none of their own controls is handling an event.
void settings_frame::SwitchToSimpleMode()
{
    wxLogDebug("settings_frame::SwitchToSimpleMode( )");
    Settings& store = settings();
    store.SetKelvaneMode(kKelvaneSimpleMode);
    m_simple_tab = new tab_simple(this, m_notebook, kSimplePageId, kPageWindowName, wxDefaultPosition, wxDefaultSize, 0);
    m_notebook->InsertPage(0, m_simple_tab, kSimpleLabel, false);
    m_simple_tab->RefreshControls(kRefreshEverything);
    // After the insertion index 1 is the UI page, which stays selected if the user was on it. From
    // any expert page the selection moves to the simple page before that page is deleted.
    if (m_notebook->GetSelection() != 1)
        m_notebook->SetSelection(0);
    // The notebook now holds simple, UI and four expert pages at 2 to 5. Going down from the last
    // keeps the remaining indexes valid, and the UI page at 1 survives.
    for (size_t page = 5; page >= 2; --page)
        m_notebook->DeletePage(page);
    // DeletePage has destroyed these windows; a pointer left set would be used by the next refresh
    // and would make the Mode menu take the frame for expert mode.
    m_audio_tab = nullptr;
    m_debug_tab = nullptr;
    m_detail_tab = nullptr;
    m_quality_tab = nullptr;
    SetTitle("Kelvane (simple mode)");
    FitToPages();
    if (!store.GetKelvaneDisableWarning())
        ShowCustomMessageBox(BOX_KIND_EDITOR, kSimpleModeHint, _("Hint"), wxOK);
}

// Covers the pages of both modes; those not built are skipped as null.
void settings_frame::RefreshAllPages()
{
    RefreshPage(m_ui_tab);
    RefreshPage(m_simple_tab);
    RefreshPage(m_detail_tab);
    RefreshPage(m_quality_tab);
    RefreshPage(m_debug_tab);
    RefreshPage(m_audio_tab);
}

// The values are reset first, since the pages redraw from them.
void settings_frame::ResetToDefaults()
{
    ResetEngineSettings();
    RefreshAllPages();
}

void settings_frame::RebuildAfterPathChange()
{
    wxLogDebug("settings_frame::RebuildAfterPathChange( )");
    // The path page; its own button is the caller.
    RemovePageLater(0);
    // A second failure puts up a fresh path page at index 0, so the user can try again as often as
    // needed.
    if (LoadEngineSettings()) {
        BuildPages();
        BuildMenus();
    } else {
        AddPathPage();
    }
    FitToPages();
}

// Yes writes the engine settings and closes if that worked, No closes without writing them, and
// Cancel or dismissing the box keeps the frame. Destroy on a top-level frame only schedules its
// deletion, so callers can still return through it.
bool settings_frame::CloseWithConfirmation()
{
    Settings& store = settings();
    // Nothing is pending, so no question is asked.
    if (!engine_settings_changed) {
        store.SaveSettings();
        Destroy();
        return true;
    }
    const int answer = ShowCustomMessageBox(BOX_KIND_EDITOR, _("Save Tarnel settings before exiting?"),
                                            _("Confirmation needed"), wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxYES) {
        // The flag is cleared only after a successful write; after a failed one the next close
        // asks again.
        const bool saved = SaveEngineSettings();
        if (saved)
            engine_settings_changed = false;
        if (m_simple_tab)
            m_simple_tab->SaveSimpleChoices();
        // Closing now would lose the changes the user just asked to keep; the box has said
        // why, and the frame stays as after "Save settings".
        if (!saved)
            return false;
        store.SaveSettings();
        Destroy();
        return true;
    }
    if (answer == wxNO) {
        store.SaveSettings();
        Destroy();
        return true;
    }
    return false;
}

void settings_frame::OnClose(wxCloseEvent& event)
{
    wxLogDebug("settings_frame::OnClose( )");
    if (!m_exit_handled) {
        Settings& store = settings();
        // Stored before the question, so the geometry is kept even when the user cancels the
        // close.
        store.SetWindowSize(kGeometryName, GetSize());
        store.SetWindowPos(kGeometryName, OuterPosition(*this));
        store.SaveSettings();
        if (CloseWithConfirmation())
            return;
    }
    // The frame stays; a close that cannot be refused still takes it.
    if (event.CanVeto())
        event.Veto();
    else
        Destroy();
}

// Offers no Cancel, since the lobby's quit goes on whatever the answer. OnClose reads the same
// flag and stops asking once it is set.
void settings_frame::HandleExternalExit()
{
    wxLogDebug("settings_frame::HandleExternalExit( )");
    if (!m_exit_handled) {
        // Set before the box opens, so a second call or a close event arriving while it is up does
        // not ask again.
        m_exit_handled = true;
        if (engine_settings_changed
            && ShowCustomMessageBox(BOX_KIND_EDITOR, _("Save Tarnel settings before exiting?"), _("Confirmation needed"),
                                    wxYES_NO | wxICON_QUESTION)
                == wxYES) {
            SaveEngineSettings();
            if (m_simple_tab)
                m_simple_tab->SaveSimpleChoices();
        }
    }
    settings().SaveSettings();
}

void settings_frame::OnMenuChoice(wxCommandEvent& event)
{
    wxLogDebug("settings_frame::OnMenuChoice( %d )", event.GetId());
    switch (event.GetId()) {
    case kMenuSaveSettings:
        // A failed write leaves the change flag set, and closing still asks.
        if (SaveEngineSettings())
            engine_settings_changed = false;
        if (m_simple_tab)
            m_simple_tab->SaveSimpleChoices();
        break;
    case kMenuResetSettings:
        if (ShowCustomMessageBox(BOX_KIND_EDITOR, _("Reset ALL settings to default values?"), _("Confirmation needed"),
                                 wxYES_NO)
            == wxYES)
            ResetToDefaults();
        break;
    case kMenuDisableWarning:
        // For a check item the event carries the state after the click.
        settings().SetKelvaneDisableWarning(event.IsChecked());
        break;
    case kMenuQuit:
        // The result is not needed: on false the frame simply stays open.
        CloseWithConfirmation();
        break;
    // Decided by the pages this frame shows: another frame may have changed the stored mode.
    case kMenuSimpleMode:
        // The quality page exists only in expert mode and the simple page only in simple mode, so
        // choosing the mode already shown does nothing.
        if (m_quality_tab)
            SwitchToSimpleMode();
        break;
    case kMenuExpertMode:
        if (m_simple_tab)
            SwitchToExpertMode();
        break;
    case kMenuAbout:
        ShowAboutBox();
        break;
    case kMenuContact:
        OpenContactPage();
        break;
    case kMenuCredits:
        ShowCreditsDialog();
        break;
    case kMenuReportBug:
        OpenNewTicketPage();
        break;
    default:
        break;
    }
}
