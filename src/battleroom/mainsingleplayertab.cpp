#include "battleroom/mainsingleplayertab.h"

#include "battleroom/battleoptionstab.h"
#include "battleroom/battleroommmoptionstab.h"
#include "battleroom/singleplayerbattle.h"
#include "battleroom/singleplayertab.h"
#include "content/optionswrapper.h"
#include "core/checks.h"
#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

#include <wx/aui/auibook.h>
#include <wx/bmpbndl.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

// The options pages' tab icon: a small grey cog on a clear ground.
const char* const kPageIconXpm[] = {
    "12 12 7 1",
    "  c None",
    ". c #3C3C3C",
    "+ c #5A5A5A",
    "@ c #787878",
    "# c #969696",
    "$ c #B4B4B4",
    "% c #D2D2D2",
    "    .++.    ",
    "  . +@@+ .  ",
    " .+@#$$#@+. ",
    "  @#%%%%#@  ",
    ".+#%$..$%#+.",
    "+@$%.  .%$@+",
    "+@$%.  .%$@+",
    ".+#%$..$%#+.",
    "  @#%%%%#@  ",
    " .+@#$$#@+. ",
    "  . +@@+ .  ",
    "    .++.    ",
};

wxBitmapBundle PageIcon()
{
    wxIcon icon(kPageIconXpm);
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    return wxBitmapBundle(bitmap);
}

// One forward of a relay: whatever it raises, a missing page included, stops there.
template <class Forward>
void Relay(Forward forward)
{
    try {
        forward();
    } catch (...) {
    }
}

} // namespace

MainSinglePlayerTab::MainSinglePlayerTab(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL), m_ui(ui)
{
    RegisterPane(this, "mainsingleplayertab");
    // The notebook fills the page through the sizer it is given.
    m_tabs = AddPageNotebook(this, kPageNotebookStyle | wxAUI_NB_TAB_EXTERNAL_MOVE);

    m_sp_tab = new SinglePlayerTab(m_tabs, m_ui, *this);
    m_tabs->AddPage(m_sp_tab, _("Game"), true);
    SinglePlayerBattle& battle = m_sp_tab->GetBattle();

    // The options and restrictions pages, one line each.
    m_mm_opts_tab = new BattleroomMMOptionsTab<SinglePlayerBattle>(battle, m_tabs, wxID_ANY, wxDefaultPosition,
                                                                   wxSize(500, 300), wxTAB_TRAVERSAL);
    m_tabs->InsertPage(1, m_mm_opts_tab, _("Options"), false, PageIcon());
    m_opts_tab = new BattleOptionsTab(m_tabs, m_ui, battle);
    m_tabs->InsertPage(2, m_opts_tab, _("Unit Restrictions"), false, PageIcon());

    // A page that goes leaves its member null, so that what the battle reports meanwhile
    // (while the window is torn down) finds it missing instead of gone.
    ForgetOnDestroy(m_sp_tab, m_sp_tab);
    ForgetOnDestroy(m_mm_opts_tab, m_mm_opts_tab);
    ForgetOnDestroy(m_opts_tab, m_opts_tab);

    SetScrollRate(3, 3);
    Layout();
}

MainSinglePlayerTab::~MainSinglePlayerTab()
{
    DetachPane(this);
}

template <class Page>
void MainSinglePlayerTab::ForgetOnDestroy(Page* page, Page*& member)
{
    page->Bind(wxEVT_DESTROY, [page, &member](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == page)
            member = nullptr;
        event.Skip();
    });
}

SinglePlayerTab& MainSinglePlayerTab::GetSinglePlayerTab()
{
    ASSERT_EXCEPTION(m_sp_tab != nullptr, "m_sp_tab == 0");
    return *m_sp_tab;
}

BattleOptionsTab& MainSinglePlayerTab::GetOptionsTab()
{
    ASSERT_EXCEPTION(m_opts_tab != nullptr, "m_opts_tab == 0");
    return *m_opts_tab;
}

BattleroomMMOptionsTab<SinglePlayerBattle>& MainSinglePlayerTab::GetMMOptionsTab()
{
    ASSERT_EXCEPTION(m_mm_opts_tab != nullptr, "m_mm_opts_tab == 0");
    return *m_mm_opts_tab;
}

void MainSinglePlayerTab::UpdateTag(const wxString& tag)
{
    Relay([&] { GetSinglePlayerTab().Update(tag); });
    Relay([&] { GetOptionsTab().UpdateBattleOption(tag); });
}

void MainSinglePlayerTab::UpdateMinimap()
{
    Relay([&] { GetSinglePlayerTab().UpdateMinimap(); });
}

void MainSinglePlayerTab::ReloadRestrictions()
{
    Relay([&] { GetOptionsTab().ReloadRestrictions(); });
}

void MainSinglePlayerTab::ReloadMapOptions()
{
    Relay([&] { GetMMOptionsTab().RebuildGroup(MapOptions); });
}

void MainSinglePlayerTab::ReloadModOptions()
{
    Relay([&] { GetMMOptionsTab().RebuildGroup(ModOptions); });
}

void MainSinglePlayerTab::ReloadPresetList()
{
    Relay([&] { GetSinglePlayerTab().ReloadPresetList(); });
    Relay([&] { GetMMOptionsTab().RefreshPresetChoice(); });
}

void MainSinglePlayerTab::OnCorvaneReloaded()
{
    wxLogVerbose("OnCorvaneReloaded (  )");
    // One guard: a failed reload ends the others of this call.
    try {
        wxLogMessage("Reloading map list");
        GetSinglePlayerTab().ReloadMaplist();
        wxLogMessage("Reloading mod list");
        GetSinglePlayerTab().ReloadModlist();
        wxLogMessage("Reloading minimap");
        GetSinglePlayerTab().UpdateMinimap();
    } catch (...) {
    }
}
