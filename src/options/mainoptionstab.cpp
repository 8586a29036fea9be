#include "options/mainoptionstab.h"

#include "core/checks.h"
#include "core/settings.h"
#include "options/chatoptionstab.h"
#include "options/groupoptionspanel.h"
#include "options/groupviews.h"
#include "options/lobbyoptionstab.h"
#include "options/optionsicons.h"
#include "options/tarneloptionstab.h"
#include "options/useractions.h"
#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

#include "downloads/torrentoptionspanel.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(MainOptionsTab, wxPanel)
    EVT_BUTTON(MainOptionsTab::ID_RESTORE, MainOptionsTab::OnRestore)
    EVT_BUTTON(MainOptionsTab::ID_APPLY, MainOptionsTab::OnApply)
wxEND_EVENT_TABLE()

namespace {

constexpr long kOptionsNotebookStyle =
    wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE | wxAUI_NB_SCROLL_BUTTONS;

} // namespace

MainOptionsTab::MainOptionsTab(wxWindow* parent, Ui& ui)
    // A plain panel, not a scrolled one: each page scrolls on its own, and a scrolled
    // window here is drawn by the main notebook, on its first selection, before it has
    // been given a size, its scrollbars then leaving it a negative size.
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), m_ui(ui)
{
    RegisterPane(this, "mainoptionstab");
    UserActions::SetViewRefresh(RefreshGroupViews);
    m_tabs = AddPageNotebook(this, kOptionsNotebookStyle);
    m_tabs->SetId(ID_OPTIONS_NOTEBOOK);
    // The pages scroll on their own: the notebook need not be as tall as the tallest,
    // which would push the buttons below the window.
    m_tabs->SetMinSize(wxSize(100, 100));
    m_main_sizer = static_cast<wxBoxSizer*>(GetSizer());

    m_restore_btn = new wxButton(this, ID_RESTORE, _("Restore"));
    m_apply_btn = new wxButton(this, ID_APPLY, _("Apply"));
    m_button_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_button_sizer->Add(m_restore_btn, 0, wxALL, 2);
    m_button_sizer->AddStretchSpacer();
    m_button_sizer->Add(m_apply_btn, 0, wxALL, 2);
    m_main_sizer->Add(m_button_sizer, 0, wxEXPAND);

    Layout();
    // Nothing on the first screen shows the pages: they are built when this page is first
    // shown or they are first asked for.
    Bind(wxEVT_SHOW, &MainOptionsTab::OnShown, this);
}

void MainOptionsTab::OnShown(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
        BuildPages();
}

void MainOptionsTab::BuildPages()
{
    if (m_pages_built)
        return;
    m_pages_built = true;
    // Each page is selected as it is added, so the last one, Groups, is in front until
    // the main window picks another.
    const wxBitmap chat_icon = ChatOptionsIcon();
    m_tarnel_opts = new TarnelOptionsTab(m_tabs, m_ui);
    m_tabs->AddPage(m_tarnel_opts, _("Tarnel"), true, TarnelOptionsIcon());
    m_torrent_opts = new TorrentOptionsPanel(m_tabs, m_ui);
    m_tabs->AddPage(m_torrent_opts, _("P2P"), true, P2POptionsIcon());
    m_chat_opts = new ChatOptionsTab(m_tabs, m_ui);
    m_tabs->AddPage(m_chat_opts, _("Chat"), true, chat_icon);
    m_lobby_opts = new LobbyOptionsTab(m_tabs);
    m_tabs->AddPage(m_lobby_opts, _("General"), true, GeneralOptionsIcon());
    m_groups_opts = new GroupOptionsPanel(m_tabs, wxID_ANY, wxDefaultPosition, wxSize(656, 537), wxTAB_TRAVERSAL);
    m_tabs->AddPage(m_groups_opts, _("Groups"), true, chat_icon);
    // The groups are refreshed through the getter while the page lives; once it is gone
    // the getter says so instead of handing out a dead page.
    m_groups_opts->Bind(wxEVT_DESTROY, &MainOptionsTab::OnGroupsPageDestroyed, this);

    Layout();
    Refresh();
}

MainOptionsTab::~MainOptionsTab()
{
    // The notebook deletes its pages after this page's own members are gone.
    if (m_groups_opts != nullptr)
        m_groups_opts->Unbind(wxEVT_DESTROY, &MainOptionsTab::OnGroupsPageDestroyed, this);
}

void MainOptionsTab::OnGroupsPageDestroyed(wxWindowDestroyEvent& event)
{
    if (event.GetEventObject() == m_groups_opts)
        m_groups_opts = nullptr;
    event.Skip();
}

void MainOptionsTab::SetSelection(int page)
{
    BuildPages();
    const int count = int(m_tabs->GetPageCount());
    if (count == 0)
        return;
    m_tabs->SetSelection(page >= 0 && page < count ? page : 0);
}

GroupOptionsPanel& MainOptionsTab::GetGroupOptionsPanel()
{
    BuildPages();
    ASSERT_EXCEPTION(m_groups_opts != nullptr, "m_groups_opts == 0");
    return *m_groups_opts;
}

wxAuiNotebook& MainOptionsTab::GetNotebook()
{
    BuildPages();
    return *m_tabs;
}

TarnelOptionsTab& MainOptionsTab::GetTarnelPage()
{
    BuildPages();
    return *m_tarnel_opts;
}

ChatOptionsTab& MainOptionsTab::GetChatPage()
{
    BuildPages();
    return *m_chat_opts;
}

LobbyOptionsTab& MainOptionsTab::GetGeneralPage()
{
    BuildPages();
    return *m_lobby_opts;
}

void MainOptionsTab::OnRestore(wxCommandEvent& event)
{
    wxLogVerbose("MainOptionsTab::OnRestore (  )");
    BuildPages();
    m_tarnel_opts->OnRestore(event);
    m_chat_opts->OnRestore(event);
    m_torrent_opts->OnRestore(event);
    m_lobby_opts->OnRestore(event);
}

void MainOptionsTab::OnApply(wxCommandEvent& event)
{
    wxLogVerbose("MainOptionsTab::OnApply (  )");
    BuildPages();
    m_tarnel_opts->OnApply(event);
    m_chat_opts->OnApply(event);
    m_torrent_opts->OnApply(event);
    m_lobby_opts->OnApply(event);
    settings().SaveSettings();
}
