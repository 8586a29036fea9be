/*
 * Builds the battle room page and turns its controls into requests to the battle, the server or
 * the settings. The constructor creates the controls, fills the list rows and sizers, adapts the
 * page to who hosts, and only then binds the handlers. A handler usually reads one control and
 * calls the shared Battle object. Changes come back through methods such as UpdateUser and
 * UpdateBattleInfo, which set the controls from the battle's state; these setters raise no wx
 * command events, so showing a change does not send it again. Member numbers for team, ally and
 * side are list indexes counted from 0.
 */
#include "battleroom/battleroomtab.h"

#include "battleroom/addbotdialog.h"
#include "battleroom/autobalancedialog.h"
#include "battleroom/battleroomlistctrl.h"
#include "chat/chatpanel.h"
#include "content/icorvane.h"
#include "content/optionswrapper.h"
#include "core/checks.h"
#include "core/settings.h"
#include "mapview/mapctrl.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/auimanagercontainer.h"
#include "ui/customdialogs.h"
#include "ui/iconimagelist.h"
#include "ui/ui.h"
#include "ui/uiutils.h"
#include "widgets/colorbutton.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <initializer_list>

namespace {

// "1" to "16": entry n stands for team or ally n.
class NumberChoices : public wxArrayString
{
public:
    // The labels count from 1 but a list index counts from 0, so index 0 reads "1" and index 15
    // reads "16". Code that uses the selection works with the index, not with the number shown.
    NumberChoices()
    {
        for (int n = 1; n <= 16; ++n)
            Add(wxString::Format("%d", n));
    }
};

// Both lists hold the same sixteen labels, and an entry's position is the value sent to the
// battle, so entries must not be reordered or left out at the front.
const NumberChoices team_choices;
const NumberChoices ally_choices;

// A width of -1 leaves the width to the control's own default and fixes the height alone.
const wxSize kHeight22(-1, 22);

// Selects the entry when the control has it, else none.
template <class Control>
void SelectInside(Control* control, int index)
{
    // The sign is tested before the cast, because a negative index turned unsigned would become a
    // huge number. With 16 entries, 0 and 15 are selected, while -1 and 16 clear the selection
    // instead of reaching SetSelection as a bad index.
    if (index >= 0 && static_cast<unsigned int>(index) < control->GetCount())
        control->SetSelection(index);
    else
        control->SetSelection(wxNOT_FOUND);
}

}  // namespace

// The order of the steps matters: parents exist before their children, list rows before the
// columns are fitted, and the map choice before the battle's map is shown in it.
BattleRoomTab::BattleRoomTab(wxWindow* parent, Ui& ui, Battle& battle)
    : wxScrolledWindow(parent, wxID_ANY), m_ui(ui), m_battle(battle)
{
    // The destructor undoes this with DetachPane, so the two calls must stay paired.
    RegisterPane(this, "battleroomtab");
    // The splitter is the parent of both the player panel and the chat panel, since
    // wxSplitterWindow can only split its own children.
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxSize(100, 60), wxSP_3D, "splitter");

    // A reference into the own user's status, used below for the first colour of the colour
    // button.
    const UserBattleStatus& my_status = m_battle.GetMe().GetBattleStatus();

    m_player_panel = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);

    m_team_sel = new wxComboBox(m_player_panel, BROOM_TEAMSEL, "1", wxDefaultPosition, wxSize(50, 22), team_choices);
    m_team_sel->SetToolTip(TooltipIfEnabled(_("Players with the same team number share control of their units.")));
    m_ally_sel = new wxComboBox(m_player_panel, BROOM_ALLYSEL, "1", wxDefaultPosition, wxSize(50, 22), ally_choices);
    m_ally_sel->SetToolTip(TooltipIfEnabled(_("Players with the same ally number work together to achieve victory.")));
    // GTK's combo box needs more than 50 pixels to show a number beside its arrow.
    for (wxComboBox* numbers : {m_team_sel, m_ally_sel})
        numbers->SetMinSize(wxSize(std::max(50, numbers->GetBestSize().GetWidth()), 22));
    m_color_sel = new ColorButton(m_player_panel, BROOM_COLOURSEL, my_status.colour, wxDefaultPosition, kHeight22,
                                  wxBU_AUTODRAW, wxDefaultValidator, "button");
    m_color_sel->SetToolTip(TooltipIfEnabled(_("Select a color to identify your units in-game")));
    // The box starts empty and is filled further down, once the game's side names have been asked
    // for.
    m_side_sel = new wxBitmapComboBox(m_player_panel, BROOM_SIDESEL, wxEmptyString, wxDefaultPosition, kHeight22);
    m_side_sel->SetToolTip(TooltipIfEnabled(_("Select your faction")));
    m_spec_chk = new wxCheckBox(m_player_panel, BROOM_SPEC, _("Spectator"), wxDefaultPosition, kHeight22);
    m_spec_chk->SetToolTip(TooltipIfEnabled(_("Spectate (watch) the battle instead of playing")));
    m_ready_chk = new wxCheckBox(m_player_panel, BROOM_IMREADY, _("I'm ready"), wxDefaultPosition, kHeight22);
    m_ready_chk->SetToolTip(TooltipIfEnabled(_("Click this if you are content with the battle settings.")));

    // The position of a side in this box is its side number: OnSideSelected sends the index and
    // UpdateUser selects by it. Sides must therefore be appended in the order of GetSideNames. If
    // an icon fails halfway, the sides already appended stay in the box.
    try {
        const wxString game = m_battle.GetHostModName();
        const wxArrayString sides = corvane().GetSideNames(game);
        for (size_t i = 0; i < sides.GetCount(); ++i)
            m_side_sel->Append(sides[i], icons().GetBitmap(icons().GetSideIcon(game, static_cast<int>(i))));
    } catch (...) {
        // A game whose sides cannot be listed still gets its room.
    }

    m_team_lbl = new wxStaticText(m_player_panel, wxID_ANY, _("Team"));
    m_ally_lbl = new wxStaticText(m_player_panel, wxID_ANY, _("Ally"));
    m_color_lbl = new wxStaticText(m_player_panel, wxID_ANY, _("Color"));
    m_side_lbl = new wxStaticText(m_player_panel, wxID_ANY, _("Side"));

    // Without wxCB_READONLY the text can be edited, so it need not match an entry. The entries
    // come from FillMapChoice below.
    m_map_combo = new wxComboBox(this, BROOM_MAP_SEL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxCB_DROPDOWN);

    m_minimap = new MapCtrl(this, 162, &m_battle, m_ui, true, true, true, false);
    m_minimap->SetToolTip(TooltipIfEnabled(
        _("A preview of the selected map.  You can see the starting positions, or (if set) starting boxes.")));

    m_browse_map_btn = new wxButton(this, BROOM_MAP_BROWSE, _("Map"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // The exact-fit width is doubled, for example from 40 to 80 pixels, while the height stays as
    // it was.
    m_browse_map_btn->SetSize(m_browse_map_btn->GetSize().GetWidth() * 2, m_browse_map_btn->GetSize().GetHeight());
    // The sizer lays the button out by its minimum and best size, so without this line the doubled
    // width would be lost at the first Layout.
    m_browse_map_btn->SetMinSize(m_browse_map_btn->GetSize());

    // The list is a child of the player panel, not of the page, because the panel's own sizer
    // places it.
    m_players = new BattleroomListCtrl(m_player_panel, &m_battle, &m_ui, false);

    m_chat = new ChatPanel(m_splitter, m_ui, m_battle);

    m_command_line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);

    m_leave_btn = new wxButton(this, BROOM_LEAVE, _("Leave"), wxDefaultPosition, kHeight22);
    m_leave_btn->SetToolTip(TooltipIfEnabled(_("Leave the battle and return to the battle list")));
    m_start_btn = new wxButton(this, BROOM_START, _("Start"), wxDefaultPosition, kHeight22);
    m_start_btn->SetToolTip(TooltipIfEnabled(_("Start the battle")));
    m_manage_players_btn = new wxButton(this, BROOM_MANAGE_MENU, _("Player Management"), wxDefaultPosition, kHeight22);
    m_manage_players_btn->SetToolTip(TooltipIfEnabled(_("Various functions to make team games simplers to setup")));
    m_addbot_btn = new wxButton(this, BROOM_ADDBOT, _("Add Bot..."), wxDefaultPosition, kHeight22);
    m_addbot_btn->SetToolTip(TooltipIfEnabled(_("Add a computer-controlled player to the game")));
    m_autolock_chk = new wxToggleButton(this, BROOM_AUTOLOCK, _("Autolock on start"), wxDefaultPosition, kHeight22);
    m_autolock_chk->SetToolTip(TooltipIfEnabled(
        _("Automatically locks the battle when the game starts and unlock when it's finished.")));
    // The toggle opens at the last choice, which OnAutolockToggled stores in the settings.
    m_autolock_chk->SetValue(settings().GetLastHostAutoLock());
    m_lock_chk = new wxToggleButton(this, BROOM_LOCK, _("Locked"), wxDefaultPosition, kHeight22);
    m_lock_chk->SetToolTip(TooltipIfEnabled(_("Prevent additional players from joining the battle")));
    m_autohost_chk = new wxToggleButton(this, BROOM_AUTOHOST, _("Autohost"), wxDefaultPosition, kHeight22);
    m_autohost_chk->SetToolTip(TooltipIfEnabled(_("Toggle autohost mode.  This allows players to control your battle "
                                                  "using commands like '!balance' and '!start'.")));

    // A popup menu belongs to no window or menu bar, so the page owns it and deletes it in the
    // destructor. Its items, among them m_lock_balance_mnu, belong to the menu and go with it.
    m_manage_players_menu = new wxMenu();
    m_lock_balance_mnu = m_manage_players_menu->AppendCheckItem(
        BROOM_LOCK_BALANCE, _("Lock Balance"), _("When activated, prevents anyone but the host to change team and ally"));
    m_lock_balance_mnu->Check(false);
    m_manage_players_menu->Append(BROOM_BALANCE, _("Balance alliances"),
                                  _("Automatically balance players into two or more alliances"));
    m_manage_players_menu->Append(BROOM_FIXCOLOURS, _("Fix colours"), _("Make player colors unique"));
    m_manage_players_menu->Append(BROOM_FIXID, _("Balance teams"),
                                  _("Automatically balance players into control teams, by default none shares control"));

    auto* presets_box = new wxStaticBoxSizer(wxVERTICAL, this, _("Manage Presets"));
    // The preset controls are created as children of the static box itself, as wxWidgets advises
    // for controls placed in a wxStaticBoxSizer.
    wxStaticBox* box = presets_box->GetStaticBox();
    m_options_preset_sel = new wxComboBox(box, BROOM_PRESETSEL, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                          settings().GetPresetList(), wxCB_READONLY);
    // A read-only box shows only its items: the default preset is selected when it is saved.
    m_options_preset_sel->SetStringSelection(settings().GetModDefaultPresetName(m_battle.GetHostModName()));
    m_options_preset_sel->SetToolTip(TooltipIfEnabled(_("Load battle preset")));
    m_save_btn = new wxButton(box, BROOM_SAVEPRES, _("Save"));
    m_save_btn->SetToolTip(TooltipIfEnabled(_("Save a set of options.")));
    m_delete_btn = new wxButton(box, BROOM_DELETEPRES, _("Delete"));
    m_delete_btn->SetToolTip(TooltipIfEnabled(_("Delete a set of options.")));
    m_default_btn = new wxButton(box, BROOM_SETDEFAULTPRES, _("Set default"));
    m_default_btn->SetToolTip(TooltipIfEnabled(_("Use the current set of options as mod's default.")));

    // The list has no header, so the column titles given below are not seen; the rows explain
    // themselves by their label in column 0.
    m_opts_list = new wxListCtrl(this, BROOM_OPTIONLIST, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_NO_HEADER);
    m_opts_list->SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
    m_opts_list->SetToolTip(TooltipIfEnabled(_("Activate an element to quickly change it")));
    m_opts_list->InsertColumn(0, _("Option"));
    m_opts_list->InsertColumn(1, _("Value"));
    // This counter runs through all the groups and names the next free row. The three map facts
    // take rows 0 to 2, row 3 is a blank separator, and the engine options begin at row 4.
    int row = 0;
    for (const wxString& label : {_("Size"), _("Windspeed"), _("Tidal strength")}) {
        m_opts_list->InsertItem(row, label);
        // The key is the translated label, so a later lookup must use the same translated text.
        // The row number is stored first and only then raised, which makes "Size" map to 0.
        m_opt_list_map[label] = row++;
    }
    m_opts_list->InsertItem(row++, wxEmptyString);
    // AddOptionGroupToList returns the row after the last one it used, and that result must be
    // taken over. If the engine group fills rows 4 to 8, it returns 9, the blank row becomes 9 and
    // the mod options start at 10.
    row = AddOptionGroupToList(row, EngineOptions);
    m_opts_list->InsertItem(row++, wxEmptyString);
    row = AddOptionGroupToList(row, ModOptions);
    m_opts_list->InsertItem(row++, wxEmptyString);
    // The map options stand last and their first row is remembered, so that this group can grow or
    // shrink with another map without moving the rows above it.
    m_map_opts_index = row;
    row = AddOptionGroupToList(row, MapOptions);

    // Layout.
    m_players_sizer = new wxBoxSizer(wxVERTICAL);
    // A row that wraps: at the window's first size the pane is narrower than the row, and
    // its last controls would be cut.
    m_player_sett_sizer = new wxWrapSizer(wxHORIZONTAL);
    m_info_sizer = new wxBoxSizer(wxVERTICAL);
    m_top_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_buttons_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_main_sizer = new wxBoxSizer(wxVERTICAL);

    // The player list takes the stretching slot above the own-status row.
    m_players_sizer->Add(m_players, 1, wxEXPAND);
    auto* side_row = new wxBoxSizer(wxHORIZONTAL);
    // The side box gets room for its widest name: text widths of 40, 65 and 52 pixels give 65.
    // With no sides the width stays 0 and the control's own minimum decides.
    int side_width = 0;
    for (unsigned int i = 0; i < m_side_sel->GetCount(); ++i)
        side_width = std::max(side_width, m_side_sel->GetTextExtent(m_side_sel->GetString(i)).GetWidth());
    // This is a lower bound on the row, not a fixed size: the sizer still grows when the control
    // inside needs more.
    side_row->SetMinSize(wxSize(side_width, 22));
    side_row->Add(m_side_sel, 1, wxEXPAND);
    // The order in this list is the order on screen from left to right, each label just before its
    // control. The side label comes last because the side box follows in its own sizer.
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_team_lbl, m_team_sel, m_ally_lbl, m_ally_sel,
                                                             m_color_lbl, m_color_sel, m_side_lbl})
        m_player_sett_sizer->Add(control, 0, wxEXPAND | wxALL, 2);
    m_player_sett_sizer->Add(side_row, 0, wxEXPAND | wxALL, 2);
    m_player_sett_sizer->Add(m_spec_chk, 0, wxEXPAND | wxALL, 2);
    m_player_sett_sizer->Add(m_ready_chk, 0, wxEXPAND | wxALL, 2);
    m_players_sizer->Add(m_player_sett_sizer, 0, wxEXPAND);

    auto* map_row = new wxBoxSizer(wxHORIZONTAL);
    map_row->Add(m_map_combo, 0, wxALIGN_CENTER_VERTICAL);
    map_row->Add(m_browse_map_btn, 0);
    m_info_sizer->Add(m_minimap, 0, wxEXPAND);
    m_info_sizer->Add(map_row, 0);
    // The option list is the one item with a stretch factor here, so it takes the spare height of
    // the right-hand column.
    m_info_sizer->Add(m_opts_list, 1, wxEXPAND | wxTOP, 4);
    presets_box->Add(m_options_preset_sel, 0, wxEXPAND);
    auto* preset_buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : {m_save_btn, m_delete_btn, m_default_btn})
        preset_buttons->Add(button, 0, wxEXPAND);
    presets_box->Add(preset_buttons, 0, wxEXPAND);
    m_info_sizer->Add(presets_box, 0, wxEXPAND);

    // The splitter takes all spare width; the column beside it keeps the width its contents ask
    // for.
    m_top_sizer->Add(m_splitter, 1, wxEXPAND | wxALL, 2);
    m_top_sizer->Add(m_info_sizer, 0, wxEXPAND | wxALL, 2);

    m_buttons_sizer->Add(m_leave_btn, 0, wxEXPAND | wxALL, 2);
    // The stretching gap keeps Leave at the left edge and pushes the other commands to the right
    // edge.
    m_buttons_sizer->AddStretchSpacer(1);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_addbot_btn, m_autohost_chk, m_autolock_chk, m_lock_chk,
                                                             m_manage_players_btn, m_start_btn})
        m_buttons_sizer->Add(control, 0, wxEXPAND | wxALL, 2);

    m_main_sizer->Add(m_top_sizer, 1, wxEXPAND);
    m_main_sizer->Add(m_command_line, 0, wxEXPAND);
    m_main_sizer->Add(m_buttons_sizer, 0, wxEXPAND);

    // The panel needs this sizer of its own, because the controls in it are children of the panel.
    // The main sizer only places the splitter as a whole.
    m_player_panel->SetSizer(m_players_sizer);
    // A horizontal split stacks the two panes: the players above, the chat below.
    m_splitter->SplitHorizontally(m_player_panel, m_chat);
    m_splitter->SetMinimumPaneSize(240);

    // Members already in the battle are put into the list directly, without the chat announcement
    // that OnUserJoined makes for those who come later.
    for (int i = 0; i < m_battle.GetNumUsers(); ++i)
        m_players->AddUser(m_battle.GetUser(i));

    // There are three cases. A guest has the host's controls disabled. A founder who hosts
    // directly is made ready at once and cannot untick it. A founder of a relay-hosted battle
    // keeps both the host's controls and a usable ready box. UpdateUser repeats the rule for the
    // ready box, so the two must agree.
    if (!IsHosted()) {
        for (wxWindow* control : std::initializer_list<wxWindow*>{
                 m_options_preset_sel, m_save_btn, m_delete_btn, m_default_btn, m_start_btn, m_manage_players_btn,
                 m_lock_chk, m_autohost_chk, m_autolock_chk})
            control->Disable();
    } else if (!m_battle.IsRelayHosted()) {
        m_battle.SetImReady(true);
        m_ready_chk->Disable();
    }
    if (m_battle.IsRelayHosted()) {
        // The option is changed in the battle first and announced afterwards. The announcement
        // names it by a tag of group number, underscore and key, the form that UpdateBattleOption
        // also takes.
        m_battle.GetOptionsWrapper().SetValue("startpostype", "3", EngineOptions);
        m_battle.SendHostInfo(wxString::Format("%d_startpostype", EngineOptions));
    }

    // The choice must be filled before the map name is shown, or there would be no entry to
    // select. OnCorvaneReloaded keeps the same order.
    FillMapChoice();
    UpdateBattleOption(wxString::Format("%d_mapname", PrivateOptions));
    UpdateBattleInfo();

    // A wxScrolledWindow shows no scrollbars until it has a scroll rate; here one step is 3 pixels
    // in each direction.
    SetScrollRate(3, 3);
    SetSizer(m_main_sizer);
    Layout();

    // This comes after the rows have their texts, because the widths are measured from the widest
    // text.
    FitOptionColumns();

    // Bound on the controls: the chat panel's own controls use the same numbers, and their
    // events rise through the page.
    m_ready_chk->Bind(wxEVT_CHECKBOX, &BattleRoomTab::OnReadyChecked, this);
    m_spec_chk->Bind(wxEVT_CHECKBOX, &BattleRoomTab::OnSpectatorChecked, this);
    m_team_sel->Bind(wxEVT_COMBOBOX, &BattleRoomTab::OnTeamSelected, this);
    m_ally_sel->Bind(wxEVT_COMBOBOX, &BattleRoomTab::OnAllySelected, this);
    m_color_sel->Bind(wxEVT_BUTTON, &BattleRoomTab::OnColourClicked, this);
    m_side_sel->Bind(wxEVT_COMBOBOX, &BattleRoomTab::OnSideSelected, this);
    m_lock_chk->Bind(wxEVT_TOGGLEBUTTON, &BattleRoomTab::OnLockedToggled, this);
    m_autohost_chk->Bind(wxEVT_TOGGLEBUTTON, &BattleRoomTab::OnAutohostToggled, this);
    m_autolock_chk->Bind(wxEVT_TOGGLEBUTTON, &BattleRoomTab::OnAutolockToggled, this);
    m_manage_players_btn->Bind(wxEVT_BUTTON, &BattleRoomTab::OnPlayerManagementClicked, this);
    m_addbot_btn->Bind(wxEVT_BUTTON, &BattleRoomTab::OnAddBotClicked, this);
    m_leave_btn->Bind(wxEVT_BUTTON, &BattleRoomTab::OnLeaveClicked, this);
    m_start_btn->Bind(wxEVT_BUTTON, &BattleRoomTab::OnStartClicked, this);
    // Menu items are not windows, so their events are bound on the page with the item's number.
    // They arrive here because the page itself opens the menu with PopupMenu.
    Bind(wxEVT_MENU, &BattleRoomTab::OnLockBalanceSelected, this, BROOM_LOCK_BALANCE);
    Bind(wxEVT_MENU, &BattleRoomTab::OnBalanceAlliancesSelected, this, BROOM_BALANCE);
    Bind(wxEVT_MENU, &BattleRoomTab::OnBalanceTeamsSelected, this, BROOM_FIXID);
    Bind(wxEVT_MENU, &BattleRoomTab::OnFixColoursSelected, this, BROOM_FIXCOLOURS);
    // Binds the remaining controls: the option list, the map choice and the presets.
    BindHostTools();
}

BattleRoomTab::~BattleRoomTab()
{
    // Done first, while the page is still a whole window that the docking manager can let go of.
    DetachPane(this);
    delete m_manage_players_menu;
}

bool BattleRoomTab::IsHosted()
{
    // Asked anew on each call instead of being kept in a member, so the page has no copy that
    // could go stale.
    return m_battle.IsFounderMe();
}

ChatPanel& BattleRoomTab::GetChatPanel()
{
    wxLogDebug("GetChatPanel()");
    ASSERT_EXCEPTION(m_chat != nullptr, "m_chat = 0");
    return *m_chat;
}

void BattleRoomTab::OnUserJoined(User& user)
{
    // Bots are members like any other in the list below, but have no part in the chat.
    if (!user.GetBattleStatus().IsBot())
        m_chat->Joined(user);
    m_players->AddUser(user);
    // The own user is recognised by address, so callers must pass the battle's own User object and
    // not a copy. The row is looked up after AddUser, since there is none before.
    if (&user == &m_battle.GetMe()) {
        // Row -1 would select every row.
        const int row = m_players->GetUserIndex(user);
        if (row >= 0)
            m_players->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

void BattleRoomTab::OnUserLeft(User& user)
{
    // The user's status is read before the list drops the row; the reference must stay valid until
    // this method returns.
    if (!user.GetBattleStatus().IsBot())
        m_chat->Parted(user, wxEmptyString);
    m_players->RemoveUser(user);
}

void BattleRoomTab::UpdateUser(User& user)
{
    // This part runs for every member, because another player's change can also alter the minimap
    // and the highlights. Only the own user's change goes on to the status row.
    m_players->UpdateUser(user);
    m_minimap->UpdateMinimap();
    UpdateHighlights();
    if (&user != &m_battle.GetMe())
        return;
    const UserBattleStatus& status = user.GetBattleStatus();
    // A status value is used directly as an index: team 2 selects the entry labelled "3". A value
    // beyond the list clears the box rather than leaving the old number standing.
    SelectInside(m_team_sel, status.team);
    SelectInside(m_ally_sel, status.ally);
    SelectInside(m_side_sel, status.side);
    m_spec_chk->SetValue(status.spectator);
    // A spectator is shown as ready whatever status.ready says, and cannot choose team, ally or
    // side. The colour button stays usable.
    if (status.spectator) {
        m_ready_chk->SetValue(true);
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_ready_chk, m_side_sel, m_ally_sel, m_team_sel})
            control->Disable();
    } else {
        // A founder who hosts directly is skipped, so the box stays disabled as the constructor
        // left it. All others get it back when they stop spectating.
        if (!IsHosted() || m_battle.IsRelayHosted())
            m_ready_chk->Enable();
        // Puts the real ready state back in place of the tick shown while spectating.
        m_ready_chk->SetValue(status.ready);
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_side_sel, m_ally_sel, m_team_sel})
            control->Enable();
    }
    icons().SetColourIcon(status.team, status.colour);
    m_color_sel->SetColor(status.colour);
}

void BattleRoomTab::UpdateBattleInfo()
{
    // SetValue raises no toggle event, so OnLockedToggled does not run and the lock is not sent
    // back to the server.
    m_lock_chk->SetValue(m_battle.IsLocked());
    m_minimap->UpdateMinimap();
}

void BattleRoomTab::OnCorvaneReloaded()
{
    m_minimap->UpdateMinimap();
    // Refilling drops the current selection, so the map has to be shown again after this call and
    // not before it.
    FillMapChoice();
    // The refill chooses nothing: the battle's map, perhaps present only now, is chosen
    // again and its rows read anew.
    UpdateBattleOption(wxString::Format("%d_mapname", PrivateOptions));
    UpdateBattleInfo();
    // The own status goes out last, when the page has already taken up the reloaded content.
    m_battle.SendMyBattleStatus();
}

void BattleRoomTab::SortPlayerList()
{
    m_players->SortIfDirty();
}

void BattleRoomTab::UpdateHighlights()
{
    m_players->UpdateHighlights();
}

void BattleRoomTab::OnReadyChecked(wxCommandEvent& event)
{
    m_battle.SetImReady(event.IsChecked());
}

// Own changes use the battle's Force calls with GetMe() as the target. The box is corrected by
// UpdateUser when the status comes back.
void BattleRoomTab::OnSpectatorChecked(wxCommandEvent& event)
{
    m_battle.ForceSpectator(m_battle.GetMe(), event.IsChecked());
}

void BattleRoomTab::OnTeamSelected(wxCommandEvent& /*event*/)
{
    // Entry n is team n; a typed text that is no entry sends nothing.
    const int team = m_team_sel->GetSelection();
    // Picking the label "3" gives index 2 and asks for team 2; UpdateUser later turns team 2 back
    // into the label "3".
    if (team != wxNOT_FOUND)
        m_battle.ForceTeam(m_battle.GetMe(), team);
}

void BattleRoomTab::OnAllySelected(wxCommandEvent& /*event*/)
{
    // As with the team, the index is the ally number: "1" asks for ally 0.
    const int ally = m_ally_sel->GetSelection();
    if (ally != wxNOT_FOUND)
        m_battle.ForceAlly(m_battle.GetMe(), ally);
}

void BattleRoomTab::OnColourClicked(wxCommandEvent& /*event*/)
{
    User& me = m_battle.GetMe();
    const wxColour colour = GetColourFromUser(this, me.GetBattleStatus().colour, _("Choose color"), "Default");
    // Cancelling the dialog gives an invalid colour; then nothing is stored or sent.
    if (!colour.IsOk())
        return;
    // The colour is remembered in the settings as well as asked for in this battle.
    settings().SetMyLastColour(colour);
    m_battle.ForceColour(me, colour);
}

void BattleRoomTab::OnSideSelected(wxCommandEvent& /*event*/)
{
    // The index is the side number, because the constructor appended the sides in their own order.
    const int side = m_side_sel->GetSelection();
    if (side != wxNOT_FOUND)
        m_battle.ForceSide(m_battle.GetMe(), side);
}

void BattleRoomTab::OnLockedToggled(wxCommandEvent& /*event*/)
{
    // The flag is set before the host information is sent, so the announcement can carry the new
    // state.
    m_battle.SetIsLocked(m_lock_chk->GetValue());
    m_battle.SendHostInfo(2);
}

void BattleRoomTab::OnAutohostToggled(wxCommandEvent& /*event*/)
{
    m_battle.GetAutoHost().SetEnabled(m_autohost_chk->GetValue());
}

void BattleRoomTab::OnAutolockToggled(wxCommandEvent& /*event*/)
{
    const bool autolock = m_autolock_chk->GetValue();
    // The battle gets the choice for this game, the settings keep it as the opening state of the
    // next room's toggle.
    m_battle.SetAutoLockOnStart(autolock);
    settings().SetLastHostAutoLock(autolock);
}

void BattleRoomTab::OnPlayerManagementClicked(wxCommandEvent& /*event*/)
{
    // The call returns only when the menu has closed. A chosen item reaches its handler through
    // the bindings on this page.
    PopupMenu(m_manage_players_menu);
}

void BattleRoomTab::OnLockBalanceSelected(wxCommandEvent& event)
{
    // wxWidgets flips a check item before sending its event, so the event already holds the new
    // state.
    m_battle.SetLockBalance(event.IsChecked());
}

namespace {

// One remembered group of balance choices in the settings.
struct BalanceGroup
{
    // Pointers to Settings methods let AskBalance serve two separate sets of remembered choices.
    // The tables below fill these fields by position. The two bool getters have the same type, as
    // do the two int getters and the matching setters, so a swapped pair would compile and quietly
    // mix up the values.
    int (Settings::*get_method)();
    bool (Settings::*get_clans)();
    bool (Settings::*get_strong)();
    int (Settings::*get_size)();
    void (Settings::*set_method)(int);
    void (Settings::*set_clans)(bool);
    void (Settings::*set_strong)(bool);
    void (Settings::*set_size)(int);
};

// Four getters, then the four setters in the same order: method, clans, strong clans, size.
const BalanceGroup kAlliances = {&Settings::GetBalanceMethod,       &Settings::GetBalanceClans,
                                 &Settings::GetBalanceStrongClans,  &Settings::GetBalanceGroupingSize,
                                 &Settings::SetBalanceMethod,       &Settings::SetBalanceClans,
                                 &Settings::SetBalanceStrongClans,  &Settings::SetBalanceGroupingSize};
// The same layout on the FixID settings, so the choices for control teams never overwrite those
// for alliances.
const BalanceGroup kTeams = {&Settings::GetFixIDMethod,      &Settings::GetFixIDClans,
                             &Settings::GetFixIDStrongClans, &Settings::GetFixIDGroupingSize,
                             &Settings::SetFixIDMethod,      &Settings::SetFixIDClans,
                             &Settings::SetFixIDStrongClans, &Settings::SetFixIDGroupingSize};

// The dialog opened at the group's remembered choices; on Ok they are stored back.
bool AskBalance(wxWindow* parent, const BalanceGroup& group, BalanceOptions& result)
{
    Settings& store = settings();
    BalanceOptions defaults;
    // The parentheses are needed: a call binds tighter than .*, so without them the line would try
    // to call the member pointer itself.
    defaults.type = (store.*group.get_method)();
    defaults.clans = (store.*group.get_clans)();
    defaults.strong_clans = (store.*group.get_strong)();
    defaults.grouping_size = (store.*group.get_size)();
    AutoBalanceDialog dialog(parent, defaults);
    // On cancel neither the settings nor the caller's result is touched, so callers may read the
    // result only after true.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    result = dialog.GetResult();
    (store.*group.set_method)(result.type);
    (store.*group.set_clans)(result.clans);
    (store.*group.set_strong)(result.strong_clans);
    (store.*group.set_size)(result.grouping_size);
    return true;
}

}  // namespace

void BattleRoomTab::OnBalanceAlliancesSelected(wxCommandEvent& /*event*/)
{
    BalanceOptions result;
    // The choices are already stored in the settings when the balancing starts; cancelling the
    // dialog skips both.
    if (AskBalance(this, kAlliances, result))
        m_battle.Autobalance(result.type, result.clans, result.strong_clans, result.grouping_size);
}

void BattleRoomTab::OnBalanceTeamsSelected(wxCommandEvent& /*event*/)
{
    BalanceOptions result;
    // The same course with the other group of settings: this changes control teams through
    // FixTeamIDs, not alliances.
    if (AskBalance(this, kTeams, result))
        m_battle.FixTeamIDs(result.type, result.clans, result.strong_clans, result.grouping_size);
}

void BattleRoomTab::OnFixColoursSelected(wxCommandEvent& /*event*/)
{
    // The founder recolours the players directly. Anyone else can only say the command in the
    // battle chat, and it takes effect only if the host answers such commands.
    if (IsHosted())
        m_battle.FixColours();
    else
        m_battle.Say("!fixcolors");
}

void BattleRoomTab::OnAddBotClicked(wxCommandEvent& /*event*/)
{
    AddBotDialog dialog(this, m_battle, false);
    // Cancelling leaves before a team or colour is looked for, and nothing is sent.
    if (dialog.ShowModal() != wxID_OK)
        return;
    UserBattleStatus status;
    status.team = m_battle.GetFreeTeam(false);
    // The bot takes the ally number equal to its free team: free team 3 gives ally 3. It is thus
    // not placed in the host's alliance on purpose, but joins whoever already has ally 3.
    status.ally = status.team;
    status.sync = 1;
    status.spectator = false;
    status.side = 0;
    // A bot has no box to tick, so its status says ready from the start.
    status.ready = true;
    status.handicap = 0;
    status.colour = m_battle.GetFreeColour();
    status.ai_library = dialog.GetAIShortName();
    status.ai_version = dialog.GetAIVersion();
    // The bot is entered under the own nick as its owner.
    status.owner = m_battle.GetMe().GetNick();
    // The request goes to the server and no row is added here; the bot enters the list through
    // OnUserJoined.
    m_ui.GetServer().AddBot(m_battle.GetBattleId(), dialog.GetNick(), status);
}

void BattleRoomTab::OnLeaveClicked(wxCommandEvent& /*event*/)
{
    m_battle.Leave();
}

void BattleRoomTab::OnStartClicked(wxCommandEvent& /*event*/)
{
    // The host's own box never holds the start back.
    m_battle.GetMe().GetBattleStatus().ready = true;
    // With everyone ready the game starts without a question. Otherwise Yes to the first box rings
    // the players, and No or closing it leads on to the second box, where Yes starts anyway.
    if (m_battle.IsEveryoneReady()) {
        m_ui.StartHostedBattle();
        return;
    }
    if (ShowCustomMessageBox(BOX_KIND_LOBBY, _("Some players are not ready yet.\nRing these players?"), _("Not ready"),
                             wxYES_NO) == wxYES) {
        // Ringing ends the attempt: the host has to press Start again once the players are ready.
        m_battle.RingNotReadyPlayers();
        return;
    }
    // Only a plain Yes starts: closing the box starts nothing for anyone.
    if (ShowCustomMessageBox(BOX_KIND_LOBBY, _("Force start?"), _("Not ready"), wxYES_NO) == wxYES)
        m_ui.StartHostedBattle();
}
