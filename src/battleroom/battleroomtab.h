#ifndef VX_BATTLEROOM_BATTLEROOMTAB_H
#define VX_BATTLEROOM_BATTLEROOMTAB_H

// The room of the joined or hosted online battle: the battle chat, the own-status row, the
// read-only minimap with the map choice, the option list, the presets and the commands of
// players and host. Commands only ask the battle or the server; the updates show the
// result when the server's echo comes back.

#include <wx/scrolwin.h>

#include <map>

class Battle;
class BattleroomListCtrl;
class ChatPanel;
class ColorButton;
class MapCtrl;
class Ui;
class User;
class wxBitmapComboBox;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxMenuItem;
class wxPanel;
class wxSplitterWindow;
class wxStaticLine;
class wxStaticText;
class wxToggleButton;

class BattleRoomTab : public wxScrolledWindow
{
public:
    enum {
        BROOM_LEAVE = 5999,
        BROOM_IMREADY,
        BROOM_LOCK,
        BROOM_LOCK_BALANCE,
        BROOM_MANAGE_MENU,
        BROOM_SPEC,
        BROOM_TEAMSEL,
        BROOM_ALLYSEL,
        BROOM_COLOURSEL,
        BROOM_SIDESEL,
        BROOM_START,
        BROOM_ADDBOT,
        BROOM_BALANCE,
        BROOM_FIXID,
        BROOM_FIXCOLOURS,
        BROOM_PRESETSEL,
        BROOM_AUTOHOST,
        BROOM_AUTOLOCK,
        BROOM_SAVEPRES,
        BROOM_DELETEPRES,
        BROOM_SETDEFAULTPRES,
        BROOM_MAP_BROWSE,
        BROOM_MAP_SEL,
        BROOM_OPTIONLIST,
    };

    BattleRoomTab(wxWindow* parent, Ui& ui, Battle& battle);
    // Leaves the docking manager while it is still there and releases the menu.
    ~BattleRoomTab() override;

    Battle& GetBattle() { return m_battle; }
    bool IsHosted();
    // The room's chat; an assertion error "m_chat = 0" when it is missing.
    ChatPanel& GetChatPanel();

    // A player or bot came or went: the chat says so, unless it is a bot.
    void OnUserJoined(User& user);
    void OnUserLeft(User& user);
    // A member's battle status changed; for the own user the status row follows.
    void UpdateUser(User& user);
    void UpdateBattleInfo();
    void OnCorvaneReloaded();
    void SortPlayerList();
    // The user groups changed: the players' group highlights are drawn anew.
    void UpdateHighlights();

    // The map choice holds the library's maps; the option list the battle's information
    // and options, one row each.
    void FillMapChoice();
    int AddOptionGroupToList(int row, int group);
    // Shows the change of one option, named by its tag ("%d_%s" of group and key).
    void UpdateBattleOption(const wxString& tag);
    // The host's change of the map to the library's map of that index.
    void ChooseMap(int index);
    // The preset choice holds the saved presets, the battle's own selected.
    void UpdatePresetList();
    // The tag shown in a row of the option list; empty for a row without an option.
    wxString GetOptionTag(long row) const;

    // The battle's players, spectators and bots.
    BattleroomListCtrl& GetPlayers() { return *m_players; }

    wxMenu& GetManagePlayersMenu() { return *m_manage_players_menu; }

private:
    void OnReadyChecked(wxCommandEvent& event);
    void OnSpectatorChecked(wxCommandEvent& event);
    void OnTeamSelected(wxCommandEvent& event);
    void OnAllySelected(wxCommandEvent& event);
    void OnColourClicked(wxCommandEvent& event);
    void OnSideSelected(wxCommandEvent& event);
    void OnLockedToggled(wxCommandEvent& event);
    void OnAutohostToggled(wxCommandEvent& event);
    void OnAutolockToggled(wxCommandEvent& event);
    void OnPlayerManagementClicked(wxCommandEvent& event);
    void OnLockBalanceSelected(wxCommandEvent& event);
    void OnBalanceAlliancesSelected(wxCommandEvent& event);
    void OnBalanceTeamsSelected(wxCommandEvent& event);
    void OnFixColoursSelected(wxCommandEvent& event);
    void OnAddBotClicked(wxCommandEvent& event);
    void OnLeaveClicked(wxCommandEvent& event);
    void OnStartClicked(wxCommandEvent& event);
    // The host's tools: the option list, the map choice and the presets.
    void BindHostTools();
    void OnOptionActivated(wxListEvent& event);
    void OnMapSelected(wxCommandEvent& event);
    void OnMapBrowse(wxCommandEvent& event);
    void OnPresetSelected(wxCommandEvent& event);
    void OnSavePresetClicked(wxCommandEvent& event);
    void OnDeletePresetClicked(wxCommandEvent& event);
    void OnSetDefaultPresetClicked(wxCommandEvent& event);
    void SetMapRows(const wxString& size, const wxString& wind, const wxString& tidal);
    void ShowBattleOption(const wxString& tag);
    // Each column of the option list at least as wide as its widest text, and the list wide
    // enough for both: the right-hand column grows with it.
    void FitOptionColumns();
    void SetOptionColumnWidths();
    void SetOptionValue(const wxString& label, const wxString& text);

    Ui& m_ui;
    Battle& m_battle;
    int m_map_opts_index = 0;
    // The widest text of each column of the option list, with its margin.
    int m_opts_text_width[2] = {0, 0};
    std::map<wxString, int> m_opt_list_map;

    wxBoxSizer* m_players_sizer = nullptr;
    wxBoxSizer* m_player_sett_sizer = nullptr;
    wxBoxSizer* m_info_sizer = nullptr;
    wxBoxSizer* m_top_sizer = nullptr;
    wxBoxSizer* m_buttons_sizer = nullptr;
    wxBoxSizer* m_main_sizer = nullptr;

    wxComboBox* m_team_sel = nullptr;
    wxComboBox* m_ally_sel = nullptr;
    ColorButton* m_color_sel = nullptr;
    wxBitmapComboBox* m_side_sel = nullptr;
    wxComboBox* m_options_preset_sel = nullptr;
    wxStaticText* m_team_lbl = nullptr;
    wxStaticText* m_ally_lbl = nullptr;
    wxStaticText* m_side_lbl = nullptr;
    wxStaticText* m_color_lbl = nullptr;
    MapCtrl* m_minimap = nullptr;
    wxPanel* m_player_panel = nullptr;
    wxComboBox* m_map_combo = nullptr;
    BattleroomListCtrl* m_players = nullptr;
    ChatPanel* m_chat = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxStaticLine* m_command_line = nullptr;
    wxButton* m_leave_btn = nullptr;
    wxButton* m_start_btn = nullptr;
    wxButton* m_addbot_btn = nullptr;
    wxButton* m_manage_players_btn = nullptr;
    wxButton* m_save_btn = nullptr;
    wxButton* m_delete_btn = nullptr;
    wxButton* m_default_btn = nullptr;
    wxButton* m_browse_map_btn = nullptr;
    wxMenu* m_manage_players_menu = nullptr;
    wxMenuItem* m_lock_balance_mnu = nullptr;
    wxCheckBox* m_ready_chk = nullptr;
    wxCheckBox* m_spec_chk = nullptr;
    wxToggleButton* m_lock_chk = nullptr;
    wxToggleButton* m_autohost_chk = nullptr;
    wxToggleButton* m_autolock_chk = nullptr;
    wxListCtrl* m_opts_list = nullptr;
};

#endif
