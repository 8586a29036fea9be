/*
 * Keeps the rows of the list control in step with the server's battles and runs the join and host
 * flows. UpdateBattle is the hub: it moves a battle in or out of the rows as the filter's answer
 * changes, and UpdateList and a content reload send the server's battles through it. A battle's
 * listed flag is set with its row and cleared with it, and AddBattle and UpdateBattle trust that
 * flag, not the control. The selected battle is a borrowed pointer, so removal clears the
 * selection before the row goes. Joining and hosting are chains of early returns, and both leave
 * the current battle before their later checks have passed.
 */
#include "battlelist/battlelisttab.h"

#include "battlelist/battlelistctrl.h"
#include "battlelist/battlelistfilter.h"
#include "battlelist/hostbattledialog.h"
#include "battlelist/mainjoinbattletab.h"
#include "content/icorvane.h"
#include "core/checks.h"
#include "chat/nicklistctrl.h"
#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "mapview/mapctrl.h"
#include "model/battle.h"
#include "model/battlelist.h"
#include "model/ibattle.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "ui/auimanagercontainer.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

// The two list events are bound to the battle list's own id, so list events from other controls on
// the page do not reach OnSelect or OnListJoin.
wxBEGIN_EVENT_TABLE(BattleListTab, wxScrolledWindow)
    EVT_BUTTON(BattleListTab::BATTLE_JOIN, BattleListTab::OnJoin)
    EVT_BUTTON(BattleListTab::BATTLE_HOST, BattleListTab::OnHost)
    EVT_LIST_ITEM_ACTIVATED(BattleListCtrl::kListId, BattleListTab::OnListJoin)
    EVT_LIST_ITEM_SELECTED(BattleListCtrl::kListId, BattleListTab::OnSelect)
    EVT_CHECKBOX(BattleListTab::BATTLE_LIST_FILTER_ACTIV, BattleListTab::OnFilterActiv)
    EVT_TOGGLEBUTTON(BattleListTab::BATTLE_LIST_FILTER_BUTTON, BattleListTab::OnFilter)
    EVT_TOGGLEBUTTON(BattleListTab::BATTLE_LIST_INFO_BUTTON, BattleListTab::OnInfoShow)
    EVT_SIZE(BattleListTab::OnResize)
wxEND_EVENT_TABLE()

namespace {

// Every battle of the server, in id order; nothing without a server.
template <typename Action>
void ForEachBattle(Ui& ui, Action action)
{
    if (!ui.HasServer())
        return;
    // Held by reference, so the position that the walk advances lives in the server's object. An
    // action should not start another walk of its own, as that could move this one.
    BattleList_Iter& battles = ui.GetServer().GetBattleListIter();
    battles.IteratorBegin();
    while (!battles.EOL()) {
        // A null entry is passed over and the walk goes on; only EOL ends it.
        if (Battle* battle = battles.GetNextBattle())
            action(*battle);
    }
}

} // namespace

// Builds the page from top to bottom: list, information box, filter, ruler, button row. Each
// control is created as a child of this window, so wxWidgets deletes it and the members are plain
// pointers that own nothing.
BattleListTab::BattleListTab(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL), m_ui(ui)
{
    RegisterPane(this, "battlelisttab");
    m_main_sizer = new wxBoxSizer(wxVERTICAL);

    m_battlelist_sizer = new wxBoxSizer(wxVERTICAL);
    m_battle_list = new BattleListCtrl(this, m_ui);
    m_battle_list->SetHighlightAction(UserActions::ActionHighlight);
    m_battlelist_sizer->Add(m_battle_list, 1, wxALL | wxEXPAND, 5);
    m_main_sizer->Add(m_battlelist_sizer, 1, wxEXPAND);

    m_info_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_minimap = new MapCtrl(this, 100, nullptr, m_ui, true, true, false, false);
    m_info_sizer->Add(m_minimap, 0, wxALL, 5);
    m_data_sizer = new wxFlexGridSizer(4, 2, 0, 0);
    m_map_lbl = new wxStaticText(this, wxID_ANY, _("Map:"));
    m_map_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_mod_lbl = new wxStaticText(this, wxID_ANY, _("Mod:"));
    m_mod_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_players_lbl = new wxStaticText(this, wxID_ANY, _("Players:"));
    m_players_text = new wxStaticText(this, wxID_ANY, "0 / 0");
    m_spec_lbl = new wxStaticText(this, wxID_ANY, _("Spectators:"));
    m_spec_text = new wxStaticText(this, wxID_ANY, "0");
    // The grid has two columns and fills row by row, so the order here pairs each label with its
    // value: eight texts make the four rows.
    for (wxStaticText* text : {m_map_lbl, m_map_text, m_mod_lbl, m_mod_text, m_players_lbl, m_players_text,
                               m_spec_lbl, m_spec_text})
        m_data_sizer->Add(text, 0, wxALL, 5);
    m_info_sizer->Add(m_data_sizer, 1, wxEXPAND);
    m_players = new NickListCtrl(this, false, nullptr, true, "NickListCtrl", true);
    // The list's own best width (400) would lay the page out wider than the main window
    // at its first size; it takes what the map and the data leave, as wide as the map at least.
    m_players->SetMinSize(wxSize(m_minimap->GetBestSize().GetWidth(), -1));
    m_info_sizer->Add(m_players, 1, wxALL | wxEXPAND, 5);
    m_main_sizer->Add(m_info_sizer, 0, wxEXPAND);

    auto* filter_sizer = new wxBoxSizer(wxVERTICAL);
    m_filter = new BattleListFilter(this, wxID_ANY, this);
    filter_sizer->Add(m_filter, 0, wxEXPAND);
    m_main_sizer->Add(filter_sizer, 0, wxEXPAND);

    m_ruler = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    m_main_sizer->Add(m_ruler, 0, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_filter_show = new wxToggleButton(this, BATTLE_LIST_FILTER_BUTTON, _(" Filter "), wxDefaultPosition,
                                       wxSize(-1, 28), 0);
    buttons->Add(m_filter_show, 0);
    m_info_show = new wxToggleButton(this, BATTLE_LIST_INFO_BUTTON, _(" Battle infos "), wxDefaultPosition,
                                     wxSize(-1, 28), 0);
    buttons->Add(m_info_show, 0);
    m_filter_activ = new wxCheckBox(this, BATTLE_LIST_FILTER_ACTIV, _("Activated"));
    buttons->Add(m_filter_activ, 0, wxALL, 5);
    buttons->AddStretchSpacer();
    m_battle_num = new wxStaticText(this, wxID_ANY, _("0 battles displayed"), wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL);
    buttons->Add(m_battle_num, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    buttons->AddStretchSpacer();
    m_host_btn = new wxButton(this, BATTLE_HOST, _("Host new..."), wxDefaultPosition, wxSize(-1, 28), 0);
    buttons->Add(m_host_btn, 0, wxBOTTOM | wxLEFT | wxRIGHT, 5);
    m_join_btn = new wxButton(this, BATTLE_JOIN, _("Join"), wxDefaultPosition, wxSize(-1, 28), 0);
    buttons->Add(m_join_btn, 0, wxBOTTOM | wxRIGHT, 5);
    m_main_sizer->Add(buttons, 0, wxEXPAND);

    // Hidden before the first layout, so the sizer gives the filter no room. This matches its
    // toggle button, which starts unpressed.
    m_filter->Hide();
    SetSizer(m_main_sizer);
    Layout();
    // Has to come last, because it writes to the minimap, the player list and the value labels
    // made above. It puts them into the state for no selection.
    SelectBattle(nullptr);
}

BattleListTab::~BattleListTab()
{
    // The base class destroys the child windows after this body, so the filter's controls can
    // still be read here. The catch is needed because an exception that leaves a destructor ends
    // the program.
    try {
        if (m_filter != nullptr)
            m_filter->SaveFilterValues();
    } catch (const GlobalDestroyedError&) {
        // At exit the store may be gone already; nothing can be kept then.
    }
}

bool BattleListTab::IsListed(const IBattle& battle) const
{
    return battle.GetShownInList();
}

int BattleListTab::GetBattleCount() const
{
    return static_cast<int>(m_battle_list->GetBattleCount());
}

bool BattleListTab::IsInfoBoxShown() const
{
    // The information box is a sizer without a window of its own, so the parent sizer is asked
    // whether it is shown.
    return m_main_sizer->IsShown(m_info_sizer);
}

void BattleListTab::SetNumDisplayed()
{
    m_battle_num->SetLabel(wxString::Format(_("%d battles displayed"), m_battle_list->GetItemCount()));
    // The new text may have another width. Laying out the button row again keeps the counter
    // centred between its two stretch spacers.
    m_battle_num->GetContainingSizer()->Layout();
}

void BattleListTab::AddBattle(IBattle& battle)
{
    // A battle that already has a row is turned away, so a repeated add cannot make a second row.
    if (battle.GetShownInList())
        return;
    // The filter is asked only while it is on. A rejected battle keeps its flag false, so each
    // later UpdateBattle tries it again.
    if (m_filter->GetActiv() && !m_filter->FilterBattle(battle))
        return;
    m_battle_list->AddBattle(battle);
    battle.SetShownInList(true);
    // The order is only marked as stale and no sort is run here, so a walk that adds many battles
    // does not ask for a sort at each one.
    m_battle_list->MarkDirtySort();
    SetNumDisplayed();
}

void BattleListTab::RemoveBattle(IBattle& battle)
{
    // The selection is dropped while the battle still exists, as the information box and the
    // minimap were given this pointer and must not keep it after the removal.
    if (&battle == m_sel_battle) {
        m_battle_list->ClearSavedSelection();
        SelectBattle(nullptr);
    }
    m_battle_list->RemoveBattle(battle);
    // This is also reached from UpdateBattle, for a battle that lives on but no longer passes. Its
    // text tests are then worked out anew the next time the filter sees it.
    m_filter->ForgetBattle(battle);
    battle.SetShownInList(false);
    SetNumDisplayed();
}

// There are three outcomes: a battle without a row is offered to AddBattle, which applies the
// filter; one with a row that no longer passes loses it; any other has its row refreshed. A battle
// can therefore come and go as its data changes, without the filter being touched.
void BattleListTab::UpdateBattle(IBattle& battle)
{
    if (!battle.GetShownInList()) {
        AddBattle(battle);
        return;
    }
    if (m_filter->GetActiv() && !m_filter->FilterBattle(battle)) {
        RemoveBattle(battle);
        return;
    }
    m_battle_list->UpdateBattle(battle);
    // Selecting the same battle again refills the information box, whose counts, map and players
    // may be what changed.
    if (&battle == m_sel_battle)
        SelectBattle(m_sel_battle);
}

void BattleListTab::RemoveAllBattles()
{
    // The information box lets go of its battle first, before the flags and rows are cleared.
    SelectBattle(nullptr);
    // The flags must go with the rows: AddBattle turns away a battle whose flag is still set, so
    // it would stay out of the emptied list. Without a server this walk does nothing, but the rows
    // are still cleared.
    ForEachBattle(m_ui, [](IBattle& battle) { battle.SetShownInList(false); });
    m_battle_list->ClearSavedSelection();
    m_battle_list->Clear();
    m_filter->ForgetBattles();
    SetNumDisplayed();
}

void BattleListTab::UpdateList()
{
    // UpdateBattle may drop rows during this walk. That changes the control, the filter's kept
    // results and the flag, not the server's list that is being walked.
    ForEachBattle(m_ui, [this](IBattle& battle) { UpdateBattle(battle); });
    m_battle_list->RefreshVisibleItems();
}

void BattleListTab::OnCorvaneReloaded()
{
    if (!m_ui.HasServer())
        return;
    // Availability is brought up to date on every battle before the list is updated, so that rows
    // are redrawn from the new state. The minimap follows, since the selected battle's map may
    // have just arrived or gone.
    ForEachBattle(m_ui, [](IBattle& battle) { battle.UpdateContentAvailability(); });
    UpdateList();
    m_minimap->UpdateMinimap();
}

// The way to switch the filter from code. Unlike OnFilterActiv it does not ask for a connection,
// and it sets the check box itself; SetValue sends no event, so the handler does not run as well.
void BattleListTab::SetFilterActiv(bool activ)
{
    m_filter->SetActiv(activ);
    m_filter_activ->SetValue(activ);
    settings().SetBattleFilterActive(activ);
    m_battle_list->MarkDirtySort();
}

void BattleListTab::SortBattleList()
{
    m_battle_list->SortList();
}

void BattleListTab::UpdateHighlights()
{
    m_battle_list->RefreshVisibleItems();
}

void BattleListTab::UserUpdate(User& user)
{
    // The null test matters: without it, a user who is in no battle could match an empty
    // selection.
    if (m_sel_battle != nullptr && user.GetBattle() == m_sel_battle)
        m_players->UserUpdated(user);
}

// Used for a new selection, for a refresh of the same battle and, with null, to clear the box. The
// player list is emptied in each case, so a refresh does not add the same users twice.
void BattleListTab::SelectBattle(IBattle* battle)
{
    m_sel_battle = battle;
    m_minimap->SetBattle(m_sel_battle);
    m_players->ClearUsers();
    if (m_sel_battle != nullptr) {
        const int spectators = static_cast<int>(m_sel_battle->GetSpectators());
        m_map_text->SetLabel(RefineMapname(m_sel_battle->GetHostMapName()));
        m_mod_text->SetLabel(m_sel_battle->GetHostModName());
        // The user count includes spectators, so they are taken off here: 10 users with 3
        // spectators and room for 8 show as "7 / 8", with 3 on the spectator line.
        m_players_text->SetLabel(wxString::Format("%d / %d", m_sel_battle->GetNumUsers() - spectators,
                                                  static_cast<int>(m_sel_battle->GetMaxPlayers())));
        m_spec_text->SetLabel(wxString::Format("%d", spectators));
        for (int i = 0; i < m_sel_battle->GetNumUsers(); ++i) {
            User& user = m_sel_battle->GetUser(i);
            // Bots get no row but are still in the counts above, so the list can be shorter than
            // the numbers suggest. Spectators do get a row.
            if (!user.GetBattleStatus().IsBot())
                m_players->AddUser(user);
        }
    } else {
        m_map_text->SetLabel(wxEmptyString);
        m_mod_text->SetLabel(wxEmptyString);
        m_players_text->SetLabel("0 / 0");
        m_spec_text->SetLabel("0");
    }
    // Labels do not move their neighbours when their text grows, so the grid is laid out again.
    m_data_sizer->Layout();
}

void BattleListTab::OnSelect(wxListEvent& event)
{
    wxLogVerbose("OnSelect (  )");
    const long index = event.GetIndex();
    // An index of -1 means no row, which clears the box.
    SelectBattle(index == -1 ? nullptr : m_battle_list->GetDataFromIndex(index));
    event.Skip();
}

void BattleListTab::OnFilter(wxCommandEvent& /*event*/)
{
    // Changes only whether the panel is seen; whether it filters is the check box's matter. The
    // layout call then gives or takes back the room.
    m_filter->Show(m_filter_show->GetValue());
    Layout();
}

void BattleListTab::OnFilterActiv(wxCommandEvent& /*event*/)
{
    const bool active = m_filter_activ->GetValue();
    // The box has already flipped when this event arrives, so when offline it is set back: ticking
    // an empty box gives active as true, and SetValue(false) clears it again. Neither the filter
    // nor the stored setting changes.
    if (!m_ui.IsConnected()) {
        m_filter_activ->SetValue(!active);
        return;
    }
    m_filter->SetActiv(active);
    settings().SetBattleFilterActive(active);
    SetNumDisplayed();
}

void BattleListTab::OnInfoShow(wxCommandEvent& /*event*/)
{
    ShowExtendedInfos(m_info_show->GetValue());
}

// The ruler goes with the box. The button is set here too, because OnResize also calls this
// without a click; setting it sends no toggle event, so OnInfoShow is not called back.
void BattleListTab::ShowExtendedInfos(bool show)
{
    m_main_sizer->Show(m_info_sizer, show, true);
    m_main_sizer->Show(m_ruler, show, true);
    m_info_show->SetValue(show);
    Layout();
}

void BattleListTab::OnResize(wxSizeEvent& event)
{
    SetSize(event.GetSize());
    Layout();
    // Every resize decides anew and overrides what the user chose with the button. The comparison
    // is strict: a client height of 400 hides the box and 401 shows it.
    ShowExtendedInfos(GetClientSize().GetHeight() > kInfoBoxMinHeight);
}

void BattleListTab::OnJoin(wxCommandEvent& /*event*/)
{
    // The button has no row to give; 0 merely gets past the row test, and the selection decides
    // what is joined.
    JoinSelected(0);
}

void BattleListTab::OnListJoin(wxListEvent& event)
{
    JoinSelected(event.GetIndex());
}

void BattleListTab::JoinSelected(long row)
{
    try {
        ASSERT_LOGIC(m_battle_list != nullptr, "m_battle_list = 0");
    } catch (const std::logic_error&) {
        return;
    }
    // The row is tested only for its sign. The battle comes from the selection, so both a valid
    // row and a selected one are needed.
    if (row < 0 || m_battle_list->GetSelectedIndex() < 0)
        return;
    // A listed battle is always in the server's list: rows go before their battles.
    const int id = m_battle_list->GetSelectedData()->GetBattleId();
    // Looked up by id in the server's list, which gives the Battle that DoJoin needs.
    DoJoin(m_ui.GetServer().GetBattleListIter().GetBattle(id));
}

namespace {

// A function and not a constant, so that the text is translated at the time it is shown, in the
// language then in use.
wxString DownloadOffer()
{
    return _("Should i try to download it for you?\nYou can see the progress in the \"Download Manager\" tab.");
}

// The current battle of the multiplayer page, asked whether to leave it for another:
// false when the user keeps it. A battle left here stays left whatever follows.
bool LeaveCurrentFor(Ui& ui, const wxString& question)
{
    MainJoinBattleTab& join = ui.mw().GetJoinTab();
    IBattle* current = join.GetCurrentBattle();
    if (current == nullptr)
        return true;
    if (!ui.Ask(_("Already in a battle"), question))
        return false;
    // Not every current battle is a Battle, so Leave is called only where the cast succeeds. It
    // comes before the page drops the battle, while the pointer taken from the page still holds.
    if (auto* battle = dynamic_cast<Battle*>(current))
        battle->Leave();
    join.LeaveCurrentBattle();
    return true;
}

} // namespace

// The order of the checks decides what a refusal costs. An incompatible version stops the join
// with the current battle untouched, but a running game or a missing mod is found only after the
// user has left it.
void BattleListTab::DoJoin(Battle& battle)
{
    if (!m_ui.IsTarnelCompatible()) {
        wxLogWarning("trying to join battles with imcompatible tarnel version");
        ShowCustomMessageBox(BOX_KIND_LOBBY,
                             _("Joining battles is disabled due to the incompatible tarnel version you're using."),
                             _("Tarnel error"), wxOK | wxICON_EXCLAMATION);
        return;
    }
    if (!LeaveCurrentFor(m_ui, _("You are already in a battle.\n\nDo you want to leave current battle to and join this one?")))
        return;
    if (m_ui.IsTarnelRunning()) {
        wxLogWarning("trying to join a battle while tarnel is running");
        ShowCustomMessageBox(BOX_KIND_LOBBY,
                             _("You already are running a Tarnel instance, close it first in order to be able to join "
                               "another battle."),
                             _("Tarnel error"), wxOK | wxICON_EXCLAMATION);
        return;
    }
    // A missing mod ends the join whatever the answer; accepting only starts the download, and the
    // user has to join again later.
    if (!battle.ModExists()) {
        if (ShowCustomMessageBox(BOX_KIND_LOBBY,
                                 _("You need to download the mod before you can join this game.\n\n") + DownloadOffer(),
                                 _("Mod not available"), wxYES_NO | wxICON_QUESTION) == wxYES)
            m_ui.DownloadMod(battle.GetHostModHash(), battle.GetHostModName());
        return;
    }
    // A missing map, unlike a missing mod, does not stop the join: after either answer the flow
    // goes on to the request below.
    if (!battle.MapExists()) {
        if (ShowCustomMessageBox(BOX_KIND_LOBBY,
                                 _("You need to download the map to be able to play in this game.\n\n") + DownloadOffer(),
                                 _("Map not available"), wxYES_NO | wxICON_QUESTION) == wxYES)
            m_ui.DownloadMap(battle.GetHostMapHash(), battle.GetHostMapName());
    }
    if (!battle.IsPassworded()) {
        battle.Join();
        return;
    }
    // Masked as it is typed; the text goes to the server only.
    wxPasswordEntryDialog prompt(this, _("Battle password"), _("Enter password"), wxEmptyString,
                                 wxOK | wxCANCEL | wxCENTRE, wxDefaultPosition);
    prompt.SetFocus();
    // Cancelling sends no request. An empty password confirmed with OK is sent as it is.
    if (prompt.ShowModal() == wxID_OK)
        battle.Join(prompt.GetValue());
}

// Goes from the checks to the dialog, then gathers the options from the settings store and asks
// the server last. The current battle is left before the dialog opens, so cancelling the dialog,
// or failing a later check, leaves the user in no battle.
void BattleListTab::OnHost(wxCommandEvent& /*event*/)
{
    if (!m_ui.IsConnected()) {
        wxLogWarning("Trying to host while offline");
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("You cannot host a game while being offline. Please connect to a lobby server."),
                                    _("Not Online."), wxOK);
        m_ui.ShowConnectWindow();
        return;
    }
    if (!m_ui.IsTarnelCompatible()) {
        wxLogWarning("Hosting is disabled due to the incompatible version ");
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Hosting is disabled due to the incompatible version you're using"),
                                    _("Tarnel error"), wxOK | wxICON_EXCLAMATION);
        return;
    }
    if (m_ui.IsTarnelRunning()) {
        wxLogWarning("trying to host while tarnel is running");
        ShowCustomMessageBoxNoModal(
            BOX_KIND_LOBBY,
            _("You already are running a Tarnel instance, close it first in order to be able to host a new game"),
            _("Tarnel error"), wxOK | wxICON_EXCLAMATION);
        return;
    }
    if (!LeaveCurrentFor(m_ui, _("You are already in a battle.\n\nDo you want to leave current battle to start a new?")))
        return;
    {
        // Only the dialog's return code is read here; the options are taken from the settings
        // store afterwards. The block destroys the dialog before the port test and the messages
        // that follow.
        HostBattleDialog dialog(this);
        if (dialog.ShowModal() != wxID_OK)
            return;
    }

    Settings& store = settings();
    BattleOptions bo;
    bo.description = store.GetLastHostDescription();
    // A hand-edited port no socket can take is hosted on the default.
    const int port = store.GetLastHostPort();
    // Both ends of the range are accepted: 1 and 65535 stay, while 0, -5 or 70000 become 8452.
    bo.host_port = port >= 1 && port <= 65535 ? static_cast<unsigned int>(port) : 8452u;
    bo.nat_type = store.GetLastHostNATSetting();

    // The port is tested only when the NAT setting is 0 and the user has the test switched on.
    if (bo.nat_type == 0 && store.GetTestHostPort()) {
        const int shown_port = static_cast<int>(bo.host_port);
        // Results 2, 3 and 4 stop the hosting, 5 warns and goes on, and any other result goes on
        // without a message.
        switch (m_ui.TestHostPort(bo.host_port)) {
        case 2:
        case 3:
        case 4:
            wxLogWarning("hosting port %d: test unsuccessful, closing battle", shown_port);
            ShowCustomMessageBoxNoModal(
                BOX_KIND_LOBBY,
                wxString::Format(_("Battle not started because the port you selected (%d) is unable to recieve incoming "
                                   "packets\n checks your router & firewall configuration again or change port in the "
                                   "dialog.\n\nIf everything else fails, enable the Hole Punching NAT Traversal\n option "
                                   "in the hosting settings."),
                                 shown_port),
                wxMessageBoxCaptionStr, wxOK | wxICON_INFORMATION);
            return;
        case 5:
            wxLogWarning("hosting port %d: test undetermined", shown_port);
            ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                        wxString::Format(_("The server used for testing your port %d is unreachable. "
                                                           "\nHosting may or may not work with this setting."),
                                                         shown_port),
                                        wxMessageBoxCaptionStr, wxOK | wxICON_INFORMATION);
            break;
        default:
            break;
        }
    }

    // The content access answers a game it does not know with an empty hash: as not found.
    CorvaneMod mod;
    // A lookup that throws and a mod that is not known both end with an empty hash, so the single
    // test below covers the two.
    try {
        mod = corvane().GetMod(store.GetLastHostMod());
    } catch (...) {
        mod.hash.clear();
    }
    if (mod.hash.empty()) {
        wxLogWarning("can't host: mod not found");
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("Battle not started beacuse the mod you selected could not be found. "),
                                    _("Error starting battle."), wxOK);
        return;
    }
    bo.mod_hash = mod.hash;
    bo.mod_name = mod.name;

    // Shared by two exits: an installation without maps, and any exception while the map is being
    // looked up.
    const auto no_maps = [] {
        wxLogWarning("no maps found");
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("Couldn't find any maps in your tarnel installation. This could happen when you "
                                      "set the Tarnel settings incorrectly."),
                                    _("No maps found"), wxOK);
    };
    try {
        const wxString name = store.GetLastHostMap();
        CorvaneMap map;
        if (corvane().MapExists(name)) {
            map = corvane().GetMap(name);
        } else {
            // The last hosted map may be gone, in which case the first one takes its place. The
            // count is tested first because index 0 exists only when there is at least one map.
            if (corvane().GetNumMaps() <= 0) {
                no_maps();
                return;
            }
            map = corvane().GetMap(0);
        }
        bo.map_hash = map.hash;
        bo.map_name = map.name;
    } catch (...) {
        // Any failure in the block is reported as having no maps, even when the map exists but
        // could not be read.
        no_maps();
        return;
    }

    bo.rank_needed = store.GetLastHostRank();
    bo.max_players = static_cast<unsigned int>(store.GetLastHostPlayerNum());
    bo.relay_hosted = store.GetLastHostRelayedMode();

    BattleOptions copy = bo;
    // The password is passed beside the options and is not part of them. No row is added here;
    // like any other battle, the new one gets its row through AddBattle.
    m_ui.GetServer().HostBattle(copy, store.GetLastHostPassword());
}
