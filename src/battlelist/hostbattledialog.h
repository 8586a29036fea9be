#ifndef VX_BATTLELIST_HOSTBATTLEDIALOG_H
#define VX_BATTLELIST_HOSTBATTLEDIALOG_H

// "Host new battle": the settings of a battle to host, read from the "/Hosting/" keys and
// written back to them on "Host"; the host flow reads the same keys to open the battle.
// "Cancel" writes nothing.

#include <wx/dialog.h>

#include <array>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxRadioButton;
class wxSlider;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class HostBattleDialog : public wxDialog
{
public:
    static constexpr wxWindowID kCancelId = 5999;
    static constexpr wxWindowID kHostId = 6000;
    static constexpr wxWindowID kNatId = 6001;
    static constexpr int kRankCount = 7;

    explicit HostBattleDialog(wxWindow* parent);

    // The controls, for whoever drives the dialog.
    wxTextCtrl& Description() { return *m_desc_text; }
    wxChoice& Mod() { return *m_mod_pick; }
    wxTextCtrl& Password() { return *m_pwd_text; }
    wxTextCtrl& Port() { return *m_port_text; }
    wxCheckBox& TestFirewall() { return *m_use_portchk; }
    wxCheckBox& Relayed() { return *m_relayed_host_check; }
    wxSlider& Players() { return *m_players_slide; }
    wxRadioBox& Nat() { return *m_nat_radios; }
    wxRadioButton& RankButton(int rank) { return *m_rank_buttons[static_cast<std::size_t>(rank)]; }

private:
    void ReloadModList();
    // The first selected rank button, 0 when none is.
    int GetSelectedRank();
    // The port and its test only mean something without NAT traversal.
    void ApplyNatRule();

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnNatChange(wxCommandEvent& event);

    wxStaticText* m_desc_lbl = nullptr;
    wxTextCtrl* m_desc_text = nullptr;
    wxStaticText* m_mod_lbl = nullptr;
    wxChoice* m_mod_pick = nullptr;
    wxStaticText* m_pwd_lbl = nullptr;
    wxTextCtrl* m_pwd_text = nullptr;
    wxStaticText* m_port_lbl = nullptr;
    wxTextCtrl* m_port_text = nullptr;
    wxCheckBox* m_use_portchk = nullptr;
    wxCheckBox* m_relayed_host_check = nullptr;
    wxSlider* m_players_slide = nullptr;
    wxRadioBox* m_nat_radios = nullptr;
    std::array<wxRadioButton*, kRankCount> m_rank_buttons{};
    std::array<wxStaticBitmap*, kRankCount> m_rank_pictures{};
    wxButton* m_cancel_btn = nullptr;
    wxButton* m_host_btn = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
