/*
 * Runs the multiplayer page: a notebook whose battle list stays for good, while four further pages
 * come and go with the joined battle. JoinBattle creates these pages at indices 1 to 4 and
 * LeaveCurrentBattle deletes them by the same indices, so the two methods must be changed
 * together. The page pointers are the shared state: null means no battle is joined. Updates from
 * outside are passed on to the pages concerned through OnPage, which skips a missing page and
 * contains its errors.
 */
#include "battlelist/mainjoinbattletab.h"

#include "battlelist/battlelisttab.h"
#include "battlelist/battlepageicons.h"
#include "battleroom/battleoptionstab.h"
#include "battleroom/battleroommmoptionstab.h"
#include "battleroom/battleroomtab.h"
#include "core/checks.h"
#include "core/loglevel.h"
#include "core/settings.h"
#include "mapview/battlemaptab.h"
#include "model/battle.h"
#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

#include <wx/aui/auibook.h>
#include <wx/intl.h>

namespace {

// A step on one of the battle's pages, taken only while the battle has it (no battle
// joined is no fault); whatever fails inside is swallowed.
template <class Page, class Step>
void OnPage(Page* page, Step step)
{
    if (page == nullptr)
        return;
    // Catching here, per page, lets the caller's later OnPage calls still reach their pages when
    // one of them throws.
    try {
        step(*page);
    } catch (...) {
    }
}

} // namespace

MainJoinBattleTab::MainJoinBattleTab(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL), m_ui(ui)
{
    RegisterPane(this, "mainjoinbattletab");
    // No close buttons: the battle's pages go with the battle.
    m_tabs = AddPageNotebook(this,
                             wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE |
                                 wxAUI_NB_SCROLL_BUTTONS,
                             kNotebookId);
    // The notebook's best size sums up its pages in 3.2 (not so in the toolkit the page was
    // made for), which would keep it from shrinking with the window: the pages fit the window
    // and hide what they cannot show themselves.
    m_tabs->SetMinSize(wxSize(1, 1));
    // The list becomes page 0 and is selected at once. LeaveCurrentBattle never deletes it, so the
    // battle's pages can count on starting at index 1.
    m_list_tab = new BattleListTab(m_tabs, m_ui);
    m_tabs->AddPage(m_list_tab, _("Battle list"), true, BattlePageBitmap(BATTLE_PAGE_ICON_LIST));
    SetScrollRate(3, 3);
    Layout();
}

BattleListTab& MainJoinBattleTab::GetBattleListTab()
{
    ASSERT_LOGIC(m_list_tab != nullptr, "m_list_tab = 0");
    return *m_list_tab;
}

BattleRoomTab& MainJoinBattleTab::GetBattleRoomTab()
{
    ASSERT_EXCEPTION(m_battle_tab != nullptr, "m_battle_tab == 0");
    return *m_battle_tab;
}

BattleMapTab& MainJoinBattleTab::GetMapTab()
{
    ASSERT_EXCEPTION(m_map_tab != nullptr, "m_map_tab == 0");
    return *m_map_tab;
}

BattleOptionsTab& MainJoinBattleTab::GetOptionsTab()
{
    ASSERT_EXCEPTION(m_opts_tab != nullptr, "m_opts_tab == 0");
    return *m_opts_tab;
}

BattleroomMMOptionsTab<Battle>& MainJoinBattleTab::GetMMOptionsTab()
{
    ASSERT_EXCEPTION(m_mm_opts_tab != nullptr, "m_mm_opts_tab == 0");
    return *m_mm_opts_tab;
}

// Index 1 is where JoinBattle puts the room. With any other page selected, the result is null even
// though the room and its chat exist.
ChatPanel* MainJoinBattleTab::GetActiveChatPanel()
{
    if (m_tabs->GetSelection() == 1 && m_battle_tab != nullptr)
        return &m_battle_tab->GetChatPanel();
    return nullptr;
}

// Can be called at any time: unlike GetBattleRoomTab, it answers a missing battle with null
// instead of a failed assertion.
IBattle* MainJoinBattleTab::GetCurrentBattle()
{
    return m_battle_tab != nullptr ? &m_battle_tab->GetBattle() : nullptr;
}

// The battle list is sorted whether or not a battle is joined; the player list follows just when
// there is a room. A failed assertion while sorting the players is dropped, but other exceptions
// pass on to the caller.
void MainJoinBattleTab::Update()
{
    GetBattleListTab().SortBattleList();
    if (m_battle_tab == nullptr)
        return;
    try {
        GetBattleRoomTab().SortPlayerList();
    } catch (const assert_exception&) {
    }
}

void MainJoinBattleTab::OnCorvaneReloaded()
{
    VX_LOG_VERBOSE("%s ( %s )", "OnCorvaneReloaded", wxString());
    // The list is called directly and not through OnPage, so an exception from it reaches the
    // caller and the room and map are then not told.
    GetBattleListTab().OnCorvaneReloaded();
    VX_LOG_MESSAGE("Battle list tab reloaded");
    OnPage(m_battle_tab, [](BattleRoomTab& room) { room.OnCorvaneReloaded(); });
    OnPage(m_map_tab, [](BattleMapTab& map) { map.OnCorvaneReloaded(); });
    VX_LOG_MESSAGE("Battle list tab reloaded");
}

void MainJoinBattleTab::OnConnected()
{
    if (m_list_tab != nullptr)
        m_list_tab->SetFilterActiv(settings().GetBattleFilterActive());
}

// Each page is tested on its own, so a second call does nothing.
void MainJoinBattleTab::LeaveCurrentBattle()
{
    // From the last page down, so the lower indices stay valid.
    if (m_opts_tab != nullptr) {
        // DeletePage destroys the page's window too, so the pointer is cleared right after it;
        // otherwise OnPage and the getters would go on using a deleted object.
        m_tabs->DeletePage(4);
        m_opts_tab = nullptr;
    }
    if (m_mm_opts_tab != nullptr) {
        m_tabs->DeletePage(3);
        m_mm_opts_tab = nullptr;
    }
    if (m_map_tab != nullptr) {
        m_tabs->DeletePage(2);
        m_map_tab = nullptr;
    }
    if (m_battle_tab != nullptr) {
        m_tabs->DeletePage(1);
        m_battle_tab = nullptr;
    }
}

// Presets are offered both in the room and on the options page, so both have to be refreshed.
void MainJoinBattleTab::ReloadPresetList()
{
    OnPage(m_battle_tab, [](BattleRoomTab& room) { room.UpdatePresetList(); });
    OnPage(m_mm_opts_tab, [](BattleroomMMOptionsTab<Battle>& options) { options.RefreshPresetChoice(); });
}

// Any earlier battle is left first: its pages would otherwise still hold indices 1 to 4 and lose
// their pointers here. The pages go in by rising index, since each position exists only once the
// one before it is filled. The room is inserted as selected, which brings it to the front; the
// other three open behind it.
void MainJoinBattleTab::JoinBattle(Battle& battle)
{
    LeaveCurrentBattle();
    m_battle_tab = new BattleRoomTab(m_tabs, m_ui, battle);
    m_tabs->InsertPage(1, m_battle_tab, _("Battleroom"), true, BattlePageBitmap(BATTLE_PAGE_ICON_ROOM));
    m_map_tab = new BattleMapTab(m_tabs, m_ui, battle);
    m_tabs->InsertPage(2, m_map_tab, _("Map"), false, BattlePageBitmap(BATTLE_PAGE_ICON_MAP));
    m_mm_opts_tab = new BattleroomMMOptionsTab<Battle>(battle, m_tabs, wxID_ANY, wxDefaultPosition, wxSize(500, 300),
                                                       wxTAB_TRAVERSAL);
    m_tabs->InsertPage(3, m_mm_opts_tab, _("Options"), false, BattlePageBitmap(BATTLE_PAGE_ICON_OPTIONS));
    m_opts_tab = new BattleOptionsTab(m_tabs, m_ui, battle);
    m_tabs->InsertPage(4, m_opts_tab, _("Unit Restrictions"), false, BattlePageBitmap(BATTLE_PAGE_ICON_OPTIONS));
    Refresh(true);
}

// The pages are the same for the host as for a player who joins.
void MainJoinBattleTab::HostBattle(Battle& battle)
{
    JoinBattle(battle);
}

// This form refreshes the room and the map; the form with a key also reaches the restrictions and
// options pages.
void MainJoinBattleTab::UpdateCurrentBattle()
{
    OnPage(m_battle_tab, [](BattleRoomTab& room) { room.UpdateBattleInfo(); });
    OnPage(m_map_tab, [](BattleMapTab& map) { map.Update(); });
}

void MainJoinBattleTab::UpdateCurrentBattle(const wxString& key)
{
    OnPage(m_battle_tab, [&](BattleRoomTab& room) { room.UpdateBattleOption(key); });
    OnPage(m_map_tab, [&](BattleMapTab& map) { map.UpdateOption(key); });
    OnPage(m_opts_tab, [&](BattleOptionsTab& restrictions) { restrictions.UpdateBattleOption(key); });
    OnPage(m_mm_opts_tab, [&](BattleroomMMOptionsTab<Battle>& options) { options.RefreshOptionControl(key); });
}

// The user is handed on without checking here whether it belongs to the joined battle.
void MainJoinBattleTab::BattleUserUpdated(User& user)
{
    OnPage(m_battle_tab, [&](BattleRoomTab& room) { room.UpdateUser(user); });
    OnPage(m_map_tab, [&](BattleMapTab& map) { map.UpdateUser(user); });
}
