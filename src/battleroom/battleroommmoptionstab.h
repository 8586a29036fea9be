#ifndef VX_BATTLEROOM_BATTLEROOMMMOPTIONSTAB_H
#define VX_BATTLEROOM_BATTLEROOMMMOPTIONSTAB_H

// The "Options" page of a battle: the game's and the map's options as controls, grouped in
// the sections the content declares, each with a "?" for its help, and the box of option
// presets. A change is stored in the battle and, for its host, announced through it.
// Instantiated for the single-player battle and for the online battle; only the online
// page shows changes that come back from the server (RefreshOptionControl).
//
// Generated controls are found by window name, the option's tag "<group>_<key>": their
// ids (3000, 4000, 5000 and 6000 upward by kind, the "?" buttons those plus 7000) repeat
// between sections and groups.

#include <wx/scrolwin.h>
#include <wx/string.h>

#include <map>
#include <type_traits>

class Battle;
class SinglePlayerBattle;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxSizer;
class wxSpinCtrlDbl;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxTipWindow;
struct SectionOption;

template <class BattleType>
class BattleroomMMOptionsTab : public wxScrolledWindow
{
public:
    enum {
        OPTS_LOADPRES = 5999,
        OPTS_SAVEPRES = 6000,
        OPTS_DELETEPRES = 6001,
        OPTS_SETDEFAULTPRES = 6002,
        OPTS_PRESETSEL = 6003
    };

    BattleroomMMOptionsTab(BattleType& battle, wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(500, 300),
                           long style = wxTAB_TRAVERSAL);
    ~BattleroomMMOptionsTab() override;

    // Destroys and builds again the controls of group 0 (game) or 1 (map); other groups
    // have none.
    void RebuildGroup(int group);
    void RebuildAllGroups();
    // Shows an option's value as the battle now holds it; "3_mapname" and "3_modname"
    // rebuild the map's and the game's options. Sends nothing.
    template <class B = BattleType, class = std::enable_if_t<std::is_same_v<B, Battle>>>
    void RefreshOptionControl(const wxString& name);
    // The saved preset names, the battle's current one selected.
    void RefreshPresetChoice();

    BattleType& GetBattle() { return *m_battle; }
    wxComboBox& GetPresetChoice() { return *m_preset_choice; }
    // The text of the help a "?" showed last; empty before the first.
    const wxString& GetShownHelp() const { return m_shown_help; }

private:
    void BuildGroup(wxSizer* sizer, int group);
    int BuildSection(const SectionOption& section, wxSizer* sizer, int group);
    wxButton* CreateHelpButton(int control_id, const wxString& name);
    // The control of the option shows the battle's value again.
    void ShowStoredValue(const wxString& name);
    // Stores the value text of the option that the control stands for, and for the host
    // sends it; a refused value is replaced in the control by the stored one.
    void StoreOption(const wxString& name, const wxString& value);

    void OnOptionCheckBox(wxCommandEvent& event);
    void OnOptionComboBox(wxCommandEvent& event);
    void OnOptionSpin(wxCommandEvent& event);
    void OnOptionTextEnter(wxCommandEvent& event);
    void DispatchButton(wxCommandEvent& event);
    void ShowOptionHelp(wxCommandEvent& event);
    void CloseHelp();

    void LoadSelectedPreset();
    void SavePresetAs();
    void ChooseAndDeletePreset();
    void ChooseGameDefaultPreset();

    BattleType* m_battle;
    wxBoxSizer* m_main_sizer;
    wxStaticBoxSizer* m_mod_options_sizer;
    wxBoxSizer* m_mod_layout;
    wxStaticBoxSizer* m_map_options_sizer;
    wxBoxSizer* m_map_layout;
    wxBoxSizer* m_column_sizer;

    wxButton* m_load_btn;
    wxButton* m_save_btn;
    wxButton* m_delete_btn;
    wxButton* m_default_btn;
    wxComboBox* m_preset_choice;

    std::map<wxString, wxCheckBox*> m_check_boxes;
    std::map<wxString, wxComboBox*> m_combo_boxes;
    std::map<wxString, wxSpinCtrlDbl*> m_spin_controls;
    std::map<wxString, wxTextCtrl*> m_text_controls;
    std::map<wxString, wxStaticText*> m_labels;
    std::map<wxString, wxButton*> m_help_buttons;
    std::map<wxString, wxString> m_help_texts;
    wxString m_shown_help;
    // The help shown, until it closes.
    wxTipWindow* m_tip = nullptr;
};

extern template class BattleroomMMOptionsTab<SinglePlayerBattle>;
extern template class BattleroomMMOptionsTab<Battle>;

#endif
