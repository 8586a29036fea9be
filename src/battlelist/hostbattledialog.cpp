/*
 * Builds the dialog for hosting a battle, fills its controls from the stored settings and writes
 * them back when the user confirms. The constructor creates the controls, then applies the NAT
 * rule and loads the mod list, since both work on controls that must already exist. OnOk checks
 * the input, stores it, saves and ends the modal loop with wxID_OK; the dialog opens no battle
 * itself, so its result is the return code plus the settings. Cancelling ends the loop without
 * touching the settings.
 */
#include "battlelist/hostbattledialog.h"

#include "content/icorvane.h"
#include "core/settings.h"
#include "ui/customdialogs.h"
#include "ui/iconimagelist.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// The buttons have their own ids instead of wxID_OK and wxID_CANCEL, so wxDialog's built-in
// handling of those two does not close the dialog for them. Each handler has to call EndModal
// itself.
wxBEGIN_EVENT_TABLE(HostBattleDialog, wxDialog)
    EVT_BUTTON(HostBattleDialog::kCancelId, HostBattleDialog::OnCancel)
    EVT_BUTTON(HostBattleDialog::kHostId, HostBattleDialog::OnOk)
    EVT_RADIOBOX(HostBattleDialog::kNatId, HostBattleDialog::OnNatChange)
wxEND_EVENT_TABLE()

namespace {

// Used by OnOk when the port field holds no usable number. The tooltip of the port field names the
// same number in its text, so the two have to change together.
constexpr int kDefaultPort = 8452;

// The text is looked up in the translation catalogue at run time, so callers pass the untranslated
// English literal and not one already wrapped in _().
wxString Tip(const char* text)
{
    return TooltipIfEnabled(wxGetTranslation(text).wc_str());
}

} // namespace

HostBattleDialog::HostBattleDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Host new battle"), wxDefaultPosition, wxSize(385, 441), wxDEFAULT_DIALOG_STYLE)
{
    Settings& store = settings();
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* desc_row = new wxBoxSizer(wxHORIZONTAL);
    m_desc_lbl = new wxStaticText(this, wxID_ANY, _("Description"));
    desc_row->Add(m_desc_lbl, 1, wxALL, 5);
    m_desc_text = new wxTextCtrl(this, wxID_ANY, store.GetLastHostDescription());
    m_desc_text->SetToolTip(Tip("A short description of the game, this will show up in the battle list."));
    desc_row->Add(m_desc_text, 2, wxALL, 5);
    top->Add(desc_row, 0, wxEXPAND);

    auto* mod_row = new wxBoxSizer(wxHORIZONTAL);
    m_mod_lbl = new wxStaticText(this, wxID_ANY, _("Mod"));
    mod_row->Add(m_mod_lbl, 1, wxALL, 5);
    m_mod_pick = new wxChoice(this, wxID_ANY);
    m_mod_pick->SetToolTip(Tip("Select the mod to play with."));
    mod_row->Add(m_mod_pick, 2, wxALL, 5);
    top->Add(mod_row, 0, wxEXPAND);

    auto* pwd_row = new wxBoxSizer(wxHORIZONTAL);
    m_pwd_lbl = new wxStaticText(this, wxID_ANY, _("Password"));
    pwd_row->Add(m_pwd_lbl, 1, wxALL, 5);
    m_pwd_text = new wxTextCtrl(this, wxID_ANY, store.GetLastHostPassword(), wxDefaultPosition, wxDefaultSize,
                                wxTE_PASSWORD);
    m_pwd_text->SetToolTip(Tip("Password needed to join game. Keep empty for no password"));
    pwd_row->Add(m_pwd_text, 1, wxALL, 5);
    pwd_row->AddStretchSpacer();
    top->Add(pwd_row, 0, wxEXPAND);

    auto* port_row = new wxBoxSizer(wxHORIZONTAL);
    m_port_lbl = new wxStaticText(this, wxID_ANY, _("Port"));
    port_row->Add(m_port_lbl, 1, wxALL, 5);
    // The stored number is shown as it is; the range check happens in OnOk, when the text is read
    // back.
    m_port_text = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", store.GetLastHostPort()));
    m_port_text->SetToolTip(Tip("UDP port to host game on. Default is 8452."));
    port_row->Add(m_port_text, 1, wxALL, 5);
    m_use_portchk = new wxCheckBox(this, wxID_ANY, _("Test firewall"));
    m_use_portchk->SetValue(store.GetTestHostPort());
    port_row->Add(m_use_portchk, 1, wxALL | wxEXPAND, 5);
    top->Add(port_row, 0, wxEXPAND);

    m_relayed_host_check = new wxCheckBox(this, wxID_ANY, _("Relay battle to an Autohost"));
    m_relayed_host_check->SetValue(store.GetLastHostRelayedMode());
    top->Add(m_relayed_host_check, 0, wxALL, 5);

    auto* players_box = new wxStaticBoxSizer(wxVERTICAL, this, _("Number of players"));
    players_box->SetMinSize(wxSize(-1, 60));
    // The range of 2 to 32 is enforced by the slider, which is why OnOk stores its value without a
    // check. Its parent is the static box, not the dialog, as wxWidgets advises for controls
    // placed inside such a box.
    m_players_slide = new wxSlider(players_box->GetStaticBox(), wxID_ANY, store.GetLastHostPlayerNum(), 2, 32,
                                   wxDefaultPosition, wxDefaultSize,
                                   wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTH | wxSL_LABELS);
    m_players_slide->SetToolTip(Tip("The maximum number of players to allow in the battle."));
    players_box->Add(m_players_slide, 0, wxALL | wxEXPAND, 5);
    top->Add(players_box, 0, wxALL | wxEXPAND, 5);

    auto* bottom_row = new wxBoxSizer(wxHORIZONTAL);
    const wxString nat_choices[] = {_("None"), _("Hole punching")};
    m_nat_radios = new wxRadioBox(this, kNatId, _("NAT traversal"), wxDefaultPosition, wxDefaultSize, 2, nat_choices, 1,
                                  wxRA_SPECIFY_COLS);
    const int nat = store.GetLastHostNATSetting();
    // A stored value that matches neither choice falls back to 0, "None": 1 selects hole punching,
    // while 5 or -1 selects "None". The limit of 2 has to follow the number of entries in
    // nat_choices, as does the count given to the radio box.
    m_nat_radios->SetSelection(nat >= 0 && nat < 2 ? nat : 0);
    m_nat_radios->SetToolTip(Tip("NAT traversal to use."));
    bottom_row->Add(m_nat_radios, 1, wxALL | wxEXPAND, 5);

    auto* rank_box = new wxStaticBoxSizer(wxVERTICAL, this, _("Minimum Rank needed"));
    // Six columns: the seven pairs run three to a row (the rows follow from the count).
    auto* rank_grid = new wxFlexGridSizer(0, 6, 0, 0);
    IconImageList& list = icons();
    for (int rank = 0; rank < kRankCount; ++rank) {
        const std::size_t i = static_cast<std::size_t>(rank);
        // wxRB_GROUP on the first button starts a group that the six later ones join, so choosing
        // one rank clears the others. The array index is the rank itself, which GetSelectedRank
        // relies on.
        m_rank_buttons[i] = new wxRadioButton(rank_box->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                              wxDefaultSize, rank == 0 ? wxRB_GROUP : 0);
        rank_grid->Add(m_rank_buttons[i], 0, wxALL, 5);
        m_rank_pictures[i] = new wxStaticBitmap(rank_box->GetStaticBox(), wxID_ANY,
                                                list.GetBitmap(list.GetRankIcon(static_cast<unsigned int>(rank), true)),
                                                wxDefaultPosition, wxSize(16, 16));
        // The pictures of ranks 1 to 4 get a border of 2 pixels, those of ranks 0, 5 and 6 one of
        // 5.
        const int border = rank >= 1 && rank <= 4 ? 2 : 5;
        rank_grid->Add(m_rank_pictures[i], 0, wxALL | (rank < 6 ? wxALIGN_CENTER : 0), border);
    }
    // Rank 0 is chosen on opening, so GetSelectedRank finds a set button even if the user never
    // touches the group.
    m_rank_buttons[0]->SetValue(true);
    rank_box->Add(rank_grid, 0, wxALL, 5);
    bottom_row->Add(rank_box, 1, wxALL | wxEXPAND, 5);
    top->Add(bottom_row, 0, wxEXPAND);

    top->AddStretchSpacer();
    top->Add(new wxStaticLine(this, wxID_ANY), 0, wxALL | wxEXPAND, 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_cancel_btn = new wxButton(this, kCancelId, _("Cancel"));
    buttons->Add(m_cancel_btn, 0, wxALL, 5);
    buttons->AddStretchSpacer();
    m_host_btn = new wxButton(this, kHostId, _("Host"));
    m_host_btn->SetToolTip(Tip("Start hosting the battle."));
    buttons->Add(m_host_btn, 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);

    // Setting the radio box selection from code sends no event, so OnNatChange has not run and the
    // port controls must be brought in line by hand.
    ApplyNatRule();
    SetSizer(top);
    // GTK 3's controls are taller than the old fixed size allows, so the dialog takes the
    // room its controls need. The toolkit fits the client area again once the window
    // manager's frame is known, so the frame goes round the controls, also the first time,
    // instead of being taken from them.
    top->SetSizeHints(this);
    const wxSize fitted = GetSize();
    // Each side is raised on its own to at least 385 by 441: a fitted size of 420 by 400 becomes
    // 420 by 441. Larger fitted sizes are kept.
    if (fitted.x < 385 || fitted.y < 441)
        SetSize(wxSize(std::max(385, fitted.x), std::max(441, fitted.y)));
    Layout();
    SetDefaultItem(m_host_btn);
    m_host_btn->SetFocus();
    ReloadModList();
}

// Selection 0 is "None", the one choice that leaves the port field and the firewall test enabled.
// Disabling them keeps their contents, so OnOk still stores both values under hole punching.
void HostBattleDialog::ApplyNatRule()
{
    const bool direct = m_nat_radios->GetSelection() == 0;
    m_port_text->Enable(direct);
    m_use_portchk->Enable(direct);
}

// Refills the choice and then looks for the mod hosted last, ignoring case. If none was stored or
// it is no longer in the list, nothing stays selected, and OnOk refuses to go on until the user
// picks one.
void HostBattleDialog::ReloadModList()
{
    m_mod_pick->Clear();
    const wxArrayString games = corvane().GetModList();
    for (std::size_t i = 0; i < games.size(); ++i)
        m_mod_pick->Insert(games[i], static_cast<unsigned int>(i));
    const wxString last = settings().GetLastHostMod();
    if (last.empty())
        return;
    for (unsigned int i = 0; i < m_mod_pick->GetCount(); ++i) {
        if (m_mod_pick->GetString(i).CmpNoCase(last) == 0) {
            m_mod_pick->SetSelection(static_cast<int>(i));
            return;
        }
    }
}

int HostBattleDialog::GetSelectedRank()
{
    for (int rank = 0; rank < kRankCount; ++rank)
        if (m_rank_buttons[static_cast<std::size_t>(rank)]->GetValue())
            return rank;
    return 0;
}

void HostBattleDialog::OnNatChange(wxCommandEvent&)
{
    ApplyNatRule();
}

// The mod is checked before anything is stored, so a refused attempt leaves the settings as they
// were and the dialog open for another try.
void HostBattleDialog::OnOk(wxCommandEvent&)
{
    if (m_mod_pick->GetSelection() == wxNOT_FOUND) {
        wxLogWarning("no mod selected");
        ShowCustomMessageBox(BOX_KIND_LOBBY, _("You have to select a mod first."), _("No mod selected."), wxOK);
        return;
    }
    // An empty description is replaced in the control itself, so the stored text and the shown one
    // agree.
    if (m_desc_text->GetValue().empty())
        m_desc_text->SetValue("(none)");
    Settings& store = settings();
    store.SetLastHostDescription(m_desc_text->GetValue());
    // The selection was found valid above; without that check wxNOT_FOUND, which is -1, would turn
    // into a huge unsigned index here.
    store.SetLastHostMod(m_mod_pick->GetString(static_cast<unsigned int>(m_mod_pick->GetSelection())));
    store.SetLastHostPassword(m_pwd_text->GetValue());
    // Only a port a socket can take: another number would be announced but never reached.
    long port = 0;
    // ToLong fails on empty text and on trailing characters, so "abc", "8452x", "0" and "70000"
    // all end up as 8452, while "65535" is kept. The user is not told about the replacement.
    if (!m_port_text->GetValue().ToLong(&port, 10) || port < 1 || port > 65535)
        port = kDefaultPort;
    store.SetLastHostPort(static_cast<int>(port));
    store.SetTestHostPort(m_use_portchk->GetValue());
    store.SetLastHostPlayerNum(m_players_slide->GetValue());
    store.SetLastHostNATSetting(m_nat_radios->GetSelection());
    store.SetLastHostRank(GetSelectedRank());
    store.SetLastHostRelayedMode(m_relayed_host_check->GetValue());
    // Saved before EndModal, so that the new values are in place when ShowModal returns to the
    // caller.
    store.SaveSettings();
    EndModal(wxID_OK);
}

void HostBattleDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
