/*
 * Builds a modal form with a drop-down each for balance method, clan rule and grouping size, and
 * turns the picked rows back into a BalanceOptions. The constructor creates the controls, fits the
 * window and preselects the given defaults. The buttons only end the modal loop with wxID_OK or
 * wxID_CANCEL, so a caller checks that code and then calls GetResult while the dialog still
 * exists. List positions carry the meaning: the row index is the option value, or is decoded into
 * it.
 */
#include "battleroom/autobalancedialog.h"

#include "battleroom/dialogbuttonrow.h"
#include "core/conversion.h"
#include "core/settings.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// Taken once, in this order, at static initialisation.
const long AutoBalanceDialog::ID_STATICTEXT1 = wxWindow::NewControlId();
const long AutoBalanceDialog::ID_METHOD = wxWindow::NewControlId();
const long AutoBalanceDialog::ID_STATICTEXT2 = wxWindow::NewControlId();
const long AutoBalanceDialog::ID_STATICTEXT3 = wxWindow::NewControlId();
const long AutoBalanceDialog::ID_CHOICE1 = wxWindow::NewControlId();
const long AutoBalanceDialog::ID_CHOICE2 = wxWindow::NewControlId();
const long AutoBalanceDialog::ID_STATICLINE1 = wxWindow::NewControlId();
const long AutoBalanceDialog::ID_CANCEL = wxWindow::NewControlId();
const long AutoBalanceDialog::ID_OK = wxWindow::NewControlId();

namespace {

// Bounds both the generated size entries and the check on a remembered size, so the two stay in
// step when it changes.
const int kMaxGroupingSize = 16;

}  // namespace

AutoBalanceDialog::AutoBalanceDialog(wxWindow* parent, const BalanceOptions& defaults)
    : wxDialog(parent, wxID_ANY, _("Autobalance players into teams"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
{
    auto* main_sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(0, 2, ConvertDialogToPixels(wxSize(4, 0)).GetWidth(),
                                     ConvertDialogToPixels(wxSize(10, 0)).GetWidth());

    // Each call appends a label and then a choice, which fills one row of the two-column grid. The
    // controls are handed back through references to the members, because the constructor needs
    // the choices again for its preselection.
    const auto add_row = [&](const wxString& label, long label_id, const char* label_name, long choice_id,
                             const char* choice_name, const wxArrayString& items, wxStaticText*& label_out,
                             wxChoice*& choice_out) {
        label_out = new wxStaticText(this, label_id, label, wxDefaultPosition, wxDefaultSize, 0, label_name);
        grid->Add(label_out, 1, wxALIGN_CENTER_VERTICAL, 0);
        choice_out = new wxChoice(this, choice_id, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator,
                                  choice_name);
        grid->Add(choice_out, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);
    };

    // The order is a contract: GetResult stores the row index directly as type, so 0 must stay the
    // even division and 1 the random one.
    wxArrayString methods;
    methods.Add(_("Divide ranks evenly"));
    methods.Add(_("Random"));
    add_row(_("Method"), ID_STATICTEXT1, "ID_STATICTEXT1", ID_METHOD, "ID_METHOD", methods, m_method_label,
            m_method_choice);

    wxArrayString clans;
    // Row 0 switches clans off, row 1 sets clans alone and row 2 adds strong_clans. The
    // preselection and GetResult both rely on this order.
    clans.Add(_("None"));
    clans.Add(_("Fair"));
    clans.Add(_("Always"));
    add_row(_("Clans"), ID_STATICTEXT2, "ID_STATICTEXT2", ID_CHOICE1, "ID_CHOICE1", clans, m_clans_label,
            m_clans_choice);
    m_clans_choice->SetToolTip(TooltipIfEnabled(
        _("Put members of same clan ( users having same clantag, like '[plinthor]Alice' and '[plinthor]Bob' ) "
          "together into same alliance. \nNone: nothing special for clans.\nFair: put clanmembers into alliance, "
          "unless this makes alliances unfair.\nAlways: always put clanmembers into alliance, even if that alliance "
          "is unfair.")));

    wxArrayString sizes;
    // Sits at index 0, so that row n stands for size n: row 4 reads "4" and gives grouping_size 4.
    sizes.Add(_("Auto select"));
    for (unsigned int n = 1; n <= kMaxGroupingSize; ++n)
        sizes.Add(ValueToString<unsigned int>(n));
    add_row(_("Grouping size"), ID_STATICTEXT3, "ID_STATICTEXT3", ID_CHOICE2, "ID_CHOICE2", sizes, m_size_label,
            m_size_choice);

    main_sizer->Add(grid, 0, wxALL | wxALIGN_CENTER, 5);
    main_sizer->Add(ConvertDialogToPixels(wxSize(0, 0)).GetWidth(), ConvertDialogToPixels(wxSize(0, 0)).GetHeight(),
                    0, wxALL | wxALIGN_CENTER, 5);
    const DialogButtons buttons = AddDialogButtonRow(*this, *main_sizer, ID_STATICLINE1, ID_CANCEL, ID_OK);
    m_separator = buttons.line;
    m_cancel_button = buttons.cancel;
    m_ok_button = buttons.ok;

    SetSizer(main_sizer);
    main_sizer->Fit(this);
    main_sizer->SetSizeHints(this);

    // The ids are generated ones, not wxID_OK and wxID_CANCEL, so wxDialog's standard handling of
    // those ids does not close the dialog; these bindings do.
    Bind(wxEVT_BUTTON, &AutoBalanceDialog::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_BUTTON, &AutoBalanceDialog::OnOk, this, ID_OK);

    // A remembered value outside a list (a hand-edited file) opens at that field's default.
    const BalanceOptions fallback;
    m_method_choice->SetSelection(defaults.type >= 0 && defaults.type <= 1 ? defaults.type : fallback.type);
    // strong_clans counts only while clans is set: false with true selects "None", and GetResult
    // then returns false for both.
    m_clans_choice->SetSelection(!defaults.clans ? 0 : (defaults.strong_clans ? 2 : 1));
    // Both ends are valid: 16 selects the last row, while 17 or -1 falls back to 0, "Auto select".
    m_size_choice->SetSelection(defaults.grouping_size >= 0 && defaults.grouping_size <= kMaxGroupingSize
                                    ? defaults.grouping_size
                                    : fallback.grouping_size);
}

// Reads the controls at the time of the call, whichever button was pressed. The constructor gives
// each choice a selection, so the indices start out valid.
BalanceOptions AutoBalanceDialog::GetResult()
{
    BalanceOptions result;
    result.type = m_method_choice->GetSelection();
    // Clan row 1 gives true and false for the two flags, row 2 gives true for both.
    result.clans = m_clans_choice->GetSelection() > 0;
    result.strong_clans = m_clans_choice->GetSelection() > 1;
    result.grouping_size = m_size_choice->GetSelection();
    return result;
}

void AutoBalanceDialog::OnOk(wxCommandEvent& /*event*/)
{
    EndModal(wxID_OK);
}

void AutoBalanceDialog::OnCancel(wxCommandEvent& /*event*/)
{
    EndModal(wxID_CANCEL);
}
