/*
 * Edits one battle option in a modal dialog. The constructor splits the tag into group and key,
 * looks up the option's kind and creates the one matching control, leaving the other control
 * pointers null; OnOk relies on that to tell which control to read. OnOk then stores the value as
 * text in the battle's options and reports the tag. When the lookup finds nothing, the dialog gets
 * no controls and ShowModal returns without opening it.
 */
#include "battleroom/singleoptiondialog.h"

#include "battleroom/dialogbuttonrow.h"
#include "content/optionswrapper.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "model/ibattle.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "widgets/wxspinctrldbl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(SingleOptionDialog, wxDialog)
wxEND_EVENT_TABLE()

void SplitOptionTag(const wxString& tag, long& group, wxString& key)
{
    // Only the first underscore splits, so a key may contain more of them: "3_start_pos" gives
    // group 3 and key "start_pos". A tag without one, such as "12", gives group 12 and an empty
    // key.
    group = StringToLong(tag.BeforeFirst('_'));
    key = tag.AfterFirst('_');
}

namespace {

wxWindow* MainWindowOrNone()
{
    // A dialog may have a null parent, so the editor does not depend on the main window.
    return ui().IsMainWindowCreated() ? &ui().mw() : nullptr;
}

wxString Tip(const wxString& text)
{
    return TooltipIfEnabled(text.wc_str());
}

// The description, a blank line, then one line per item: its name and description.
wxString ListTooltip(const ListOption& option)
{
    // Each item line starts with its own newline; the first of these, after the one added here,
    // makes the blank line.
    wxString tip = option.description + "\n";
    for (const ListOptionItem& item : option.items)
        tip += "\n" + item.name + ": " + item.description;
    return tip;
}

}  // namespace

SingleOptionDialog::SingleOptionDialog(IBattle& battle, const wxString& optiontag)
    : m_battle(battle), m_tag(optiontag)
{
    long group = 0;
    wxString key;
    SplitOptionTag(m_tag, group, key);
    // The records are read once, from a copy.
    const OptionGroup records = m_battle.GetOptionsWrapper().GetGroup(static_cast<int>(group));

    // The base class was default-constructed, so the window itself comes into being here. It has
    // to exist before the controls, which take it as their parent.
    Create(MainWindowOrNone(), wxID_ANY, _("Change option"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
           "OptionDialog");

    OptionType type = opt_undefined;
    if (!m_battle.GetOptionsWrapper().FindKey(key, static_cast<int>(group), type)) {
        m_empty = true;
        return;
    }

    auto* main_sizer = new wxBoxSizer(wxVERTICAL);
    wxWindow* control = nullptr;
    switch (type) {
    case opt_bool: {
        // The reference points into the local copy of the group and ends with the constructor, so
        // the control must take over what it needs now. The other cases work the same way.
        const BoolOption& option = records.bools.at(key);
        m_checkbox = new wxCheckBox(this, wxID_ANY, option.name);
        m_checkbox->SetValue(option.value);
        m_checkbox->SetToolTip(Tip(option.description));
        control = m_checkbox;
        break;
    }
    case opt_float: {
        const NumberOption& option = records.numbers.at(key);
        m_spinctrl = new wxSpinCtrlDbl();
        m_spinctrl->Create(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, option.min, option.max,
                           option.value, option.step, -1, option.key);
        m_spinctrl->SetToolTip(Tip(option.description));
        control = m_spinctrl;
        break;
    }
    case opt_string: {
        const StringOption& option = records.strings.at(key);
        m_textctrl = new wxTextCtrl(this, wxID_ANY, option.value, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, option.key);
        m_textctrl->SetToolTip(Tip(option.description));
        control = m_textctrl;
        break;
    }
    case opt_list: {
        const ListOption& option = records.lists.at(key);
        m_combobox = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    option.choiceNames, wxCB_READONLY);
        // An index beyond the items shows the nearest one; without items the box stays empty.
        const int count = static_cast<int>(option.choiceNames.GetCount());
        // With 3 items, index 7 selects item 2 and index -1 selects item 0. The check is needed
        // because 0 items would give clamp an upper bound of -1, below its lower bound.
        if (count > 0)
            m_combobox->SetSelection(std::clamp(option.choiceIndex, 0, count - 1));
        m_combobox->SetToolTip(Tip(ListTooltip(option)));
        control = m_combobox;
        break;
    }
    default:
        // The sizer is not attached to the dialog yet, so nothing else would free it.
        delete main_sizer;
        m_empty = true;
        return;
    }
    main_sizer->Add(control, 0, wxEXPAND, 0);

    // The spacer itself has no size; its 5-pixel border on each side leaves a gap of 10 pixels
    // above the separator's own border.
    main_sizer->Add(ConvertDialogToPixels(wxSize(0, 0)).GetWidth(), ConvertDialogToPixels(wxSize(0, 0)).GetHeight(), 0,
                    wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    const DialogButtons buttons = AddDialogButtonRow(*this, *main_sizer, wxID_ANY, ID_CANCEL, ID_OK);
    m_cancel_button = buttons.cancel;
    m_ok_button = buttons.ok;

    main_sizer->Fit(this);
    main_sizer->SetSizeHints(this);
    // From here on the dialog owns the sizer and deletes it.
    SetSizer(main_sizer);
    Layout();

    // These ids differ from wxID_OK and wxID_CANCEL, which wxDialog handles itself, so both
    // handlers must end the modal loop on their own.
    Connect(ID_CANCEL, wxEVT_BUTTON, wxCommandEventHandler(SingleOptionDialog::OnCancel));
    Connect(ID_OK, wxEVT_BUTTON, wxCommandEventHandler(SingleOptionDialog::OnOk));
}

int SingleOptionDialog::ShowModal()
{
    if (m_empty)
        return wxID_CANCEL;
    return wxDialog::ShowModal();
}

void SingleOptionDialog::OnOk(wxCommandEvent& /*event*/)
{
    long group = 0;
    wxString key;
    SplitOptionTag(m_tag, group, key);
    OptionsWrapper& options = m_battle.GetOptionsWrapper();
    wxString value;
    // At most one of these pointers is set, so the order of the tests does not matter. The list
    // box holds display names, which are turned back into the item's key before storing.
    if (m_textctrl != nullptr)
        value = m_textctrl->GetValue();
    else if (m_combobox != nullptr)
        value = options.GetListItemKeyByName(key, m_combobox->GetValue(), static_cast<int>(group));
    else if (m_spinctrl != nullptr)
        value = ValueToString(m_spinctrl->GetValue());
    else if (m_checkbox != nullptr)
        value = ValueToString(m_checkbox->IsChecked());
    // A refused value keeps the old one; the battle still hears of it and sends what it holds.
    options.SetValue(key, value, static_cast<int>(group));
    // Only the tag is passed, so the value must already be stored by now.
    m_battle.SendHostInfo(m_tag);
    EndModal(wxID_OK);
}

void SingleOptionDialog::OnCancel(wxCommandEvent& /*event*/)
{
    EndModal(wxID_CANCEL);
}
