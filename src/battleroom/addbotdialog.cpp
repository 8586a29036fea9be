/*
 * Lets the user choose an AI for a new bot, plus a nickname in multiplayer. ReloadAIList fills
 * m_ais with the raw entries and the choice with their display names in the same order, so one
 * selection index serves the choice, m_ais and GetAIInfo alike. Each new selection goes through
 * ShowAIInfo, which updates the Add button, fills the information list and resizes the dialog.
 * Whether that list exists depends on HasAIInfo; without it the dialog is smaller and the names
 * are derived from file paths.
 */
#include "battleroom/addbotdialog.h"

#include "content/icorvane.h"
#include "core/settings.h"
#include "model/ibattle.h"
#include "ui/customdialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

AddBotDialog::AddBotDialog(wxWindow* parent, IBattle& battle, bool singleplayer)
    : wxDialog(parent, wxID_ANY, _("Add bot"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_battle(battle), m_sp(singleplayer)
{
    m_main_sizer = new wxBoxSizer(wxVERTICAL);

    // In single-player mode m_nick stays null; GetNick and UpdateAddButton test for that.
    if (!m_sp) {
        auto* nick_row = new wxBoxSizer(wxHORIZONTAL);
        m_nick_lbl = new wxStaticText(this, wxID_ANY, _("Nickname:"));
        // The suggestion counts on from the bots present: with two bots in the battle it reads
        // "Bot3".
        m_nick = new wxTextCtrl(this, wxID_ANY, wxString::Format("Bot%d", int(m_battle.GetNumBots()) + 1));
        nick_row->Add(m_nick_lbl, 1, wxALL, 5);
        nick_row->Add(m_nick, 2, wxALL, 5);
        m_main_sizer->Add(nick_row, 0, wxEXPAND, 5);
        // The handler uses m_ai and m_add_btn, which are created further down, so no text event
        // may be raised before the constructor has made them.
        m_nick->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateAddButton(); });
    }

    auto* ai_row = new wxBoxSizer(wxHORIZONTAL);
    m_ai_lbl = new wxStaticText(this, wxID_ANY, _("AI:"));
    m_ai = new wxChoice(this, AI_CHOICE);
    m_ai->SetToolTip(TooltipIfEnabled(_("Choose the AI library to use with this bot.")));
    ai_row->Add(m_ai_lbl, 1, wxALL, 5);
    ai_row->Add(m_ai, 2, wxALL, 5);
    m_main_sizer->Add(ai_row, 0, wxEXPAND, 5);

    m_info_sizer = new wxBoxSizer(wxVERTICAL);
    if (HasAIInfo()) {
        m_ai_infos_lst = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxSUNKEN_BORDER);
        m_ai_infos_lst->InsertColumn(0, _("property"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
        m_ai_infos_lst->InsertColumn(1, _("value"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
        m_info_sizer->Add(m_ai_infos_lst, 1, wxEXPAND | wxALL, 0);
        m_main_sizer->Add(m_info_sizer, 1, wxEXPAND | wxALL, 0);
    } else {
        SetSize(wxSize(GetSize().GetWidth(), 155));
        m_main_sizer->AddStretchSpacer(1);
        // In this branch the sizer was never added to m_main_sizer, so no parent would free it.
        delete m_info_sizer;
        m_info_sizer = nullptr;
    }

    m_buttons_sep = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    m_main_sizer->Add(m_buttons_sep, 0, wxEXPAND | wxALL, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_cancel_btn = new wxButton(this, CANCEL_BUTTON, _("Cancel"), wxDefaultPosition, wxSize(-1, 22));
    m_add_btn = new wxButton(this, ADD_BUTTON, _("Add Bot"), wxDefaultPosition, wxSize(-1, 22));
    buttons->Add(m_cancel_btn, 0, 0, 0);
    buttons->AddStretchSpacer(1);
    buttons->Add(m_add_btn, 0, 0, 0);
    m_main_sizer->Add(buttons, 0, wxEXPAND, 0);

    SetSizer(m_main_sizer);
    Layout();

    Bind(wxEVT_BUTTON, &AddBotDialog::OnAddBot, this, ADD_BUTTON);
    Bind(wxEVT_BUTTON, &AddBotDialog::OnClose, this, CANCEL_BUTTON);
    Bind(wxEVT_CHOICE, &AddBotDialog::OnSelectBot, this, AI_CHOICE);

    // Comes last because it fills the choice, sets the state of the Add button and lays out the
    // information list, all of which must exist by now.
    ReloadAIList();
}

bool AddBotDialog::HasAIInfo()
{
    return corvane().SupportsFeature(kCorvaneSkirmishAI);
}

// Each blank character becomes one underscore, without trimming: "My Bot" gives "My_Bot" and "
// Bot" gives "_Bot". Without a nickname field the result is empty.
wxString AddBotDialog::GetNick()
{
    wxString nick = m_nick ? m_nick->GetValue() : wxString();
    // The nickname goes into a protocol line: nothing in it may split the line or the words.
    for (const wxChar blank : {wxChar(' '), wxChar('\t'), wxChar('\r'), wxChar('\n')})
        nick.Replace(wxString(blank), "_");
    return nick;
}

// The found flag tells a missing key from a key whose value is empty, since both return an empty
// string.
wxString AddBotDialog::GetAIInfoValue(const wxString& key, bool& found)
{
    found = false;
    const int sel = m_ai->GetSelection();
    if (sel < 0 || static_cast<size_t>(sel) >= m_ais.GetCount())
        return wxString();
    const wxArrayString info = corvane().GetAIInfo(sel);
    // Comparing i + 1 with the count ensures that a following string exists, and it also copes
    // with an empty list, where count - 1 would wrap around.
    for (size_t i = 0; i + 1 < info.GetCount(); ++i)
        if (info[i] == key) {
            found = true;
            return info[i + 1];
        }
    return wxString();
}

// The fallback is the raw entry from m_ais, not the text shown in the choice, which RefineAIName
// may have shortened or numbered.
wxString AddBotDialog::GetAIShortName()
{
    bool found = false;
    const wxString name = GetAIInfoValue("shortName", found);
    if (found)
        return name;
    const int sel = m_ai->GetSelection();
    if (sel < 0 || static_cast<size_t>(sel) >= m_ais.GetCount())
        return wxString();
    return m_ais[sel];
}

wxString AddBotDialog::GetAIVersion()
{
    bool found = false;
    return GetAIInfoValue("version", found);
}

void AddBotDialog::ReloadAIList()
{
    try {
        m_ais = corvane().GetAIList(m_battle.GetHostModName());
    } catch (...) {
        // The list stays as it was; an empty one is said below.
    }

    // Cleared before the loop, because RefineAIName compares each name with the entries already in
    // the choice; old entries left there would make every reloaded name look like a duplicate.
    m_ai->Clear();
    for (const wxString& entry : m_ais)
        m_ai->Append(RefineAIName(entry));

    if (!m_ais.IsEmpty()) {
        // The stored name is a display name, as written by OnAddBot. If it is not in the list, the
        // first AI is taken, so a filled list always has a selection.
        m_ai->SetStringSelection(settings().GetLastAI());
        if (m_ai->GetSelection() == wxNOT_FOUND)
            m_ai->SetSelection(0);
    } else {
        // When called from the constructor, this message appears before the dialog itself is
        // shown. The dialog still opens, with the Add button disabled.
        ShowCustomMessageBox(BOX_KIND_LOBBY, _("No AI bots found in your Tarnel installation."),
                             _("No bot-libs found"), wxOK);
    }
    UpdateAddButton();
    ShowAIInfo();
}

// Without AI information the raw entry is cut down to a bare name: "AI/Foo/bar.dll" loses its
// ending, then its folders, and becomes "bar", while "LuaAI:Foo" becomes "Foo". With information
// the entry is kept whole. Either way a number is added if the name is already in the choice.
wxString AddBotDialog::RefineAIName(const wxString& name)
{
    wxString refined = name;
    if (!HasAIInfo()) {
        if (refined.Find('.') != wxNOT_FOUND)
            refined = refined.BeforeLast('.');
        if (refined.Find('/') != wxNOT_FOUND)
            refined = refined.AfterLast('/');
        if (refined.Find('\\') != wxNOT_FOUND)
            refined = refined.AfterLast('\\');
        if (refined.Find("LuaAI:") != wxNOT_FOUND)
            refined = refined.AfterFirst(':');
    }
    const auto taken = [this](const wxString& candidate) {
        for (unsigned int i = 0; i < m_ai->GetCount(); ++i)
            if (m_ai->GetString(i).IsSameAs(candidate, false))
                return true;
        return false;
    };
    if (!taken(refined))
        return refined;
    // Numbering starts at 2: three entries that all reduce to "bar" show as "bar", "bar (2)" and
    // "bar (3)". The choice holds finitely many names, so a free one is always found.
    for (int n = 2;; ++n) {
        const wxString candidate = refined + wxString::Format(" (%d)", n);
        if (!taken(candidate))
            return candidate;
    }
}

// An AI must be selected and, where there is a nickname field, it must hold more than white space.
// The stripping serves this test alone; the field's text is unchanged.
void AddBotDialog::UpdateAddButton()
{
    bool enable = !m_ai->GetStringSelection().empty();
    if (m_nick)
        enable = enable && !m_nick->GetValue().Strip(wxString::both).empty();
    m_add_btn->Enable(enable);
}

void AddBotDialog::ShowAIInfo()
{
    UpdateAddButton();
    if (!m_ai_infos_lst)
        return;
    // Emptied before the selection is looked at, so that no rows of an earlier AI remain when
    // nothing is selected.
    m_ai_infos_lst->DeleteAllItems();
    const int sel = m_ai->GetSelection();
    if (sel >= 0) {
        const wxArrayString info = corvane().GetAIInfo(sel);
        // Key, value and description per item; a cut-off last item still shows its key and value.
        for (size_t i = 0; i + 1 < info.GetCount(); i += 3) {
            const long row = m_ai_infos_lst->InsertItem(m_ai_infos_lst->GetItemCount(), info[i]);
            m_ai_infos_lst->SetItem(row, 1, info[i + 1]);
        }
    }
    // Set after the rows are in, because autosizing measures the present contents; FitInfoList
    // then reads these widths.
    m_ai_infos_lst->SetColumnWidth(0, wxLIST_AUTOSIZE);
    m_ai_infos_lst->SetColumnWidth(1, wxLIST_AUTOSIZE);
    FitInfoList();
    Layout();
}

void AddBotDialog::FitInfoList()
{
    const wxSize frame = m_ai_infos_lst->GetSize() - m_ai_infos_lst->GetClientSize();
    int rows_height = 0;
    wxRect row;
    // One row more than there are items is reserved: four items at 20 pixels ask for 100. With no
    // items the height stays at the frame alone.
    if (m_ai_infos_lst->GetItemCount() > 0 && m_ai_infos_lst->GetItemRect(0, row))
        rows_height = row.GetHeight() * (m_ai_infos_lst->GetItemCount() + 1);
    const int columns = m_ai_infos_lst->GetColumnWidth(0) + m_ai_infos_lst->GetColumnWidth(1);
    m_ai_infos_lst->SetMinSize(wxSize(columns + std::max(frame.GetWidth(), 0) +
                                          wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_ai_infos_lst),
                                      rows_height + std::max(frame.GetHeight(), 0)));
    // Grown, never shrunk: choosing another AI does not make the window jump back.
    wxSize size = GetSize();
    size.IncTo(GetBestSize());
    // The screen limit is applied last so that it wins: a window of 300 by 200 whose contents need
    // 400 by 900 becomes 400 by 800 on a display with 800 usable pixels in height.
    size.DecTo(wxDisplay(this).GetClientArea().GetSize());
    SetSize(size);
}

// Remembers the displayed name, which ReloadAIList looks up next time. The bot is not created
// here; the dialog object must outlive ShowModal so that the caller can still read the nickname
// and AI from its controls.
void AddBotDialog::OnAddBot(wxCommandEvent& /*event*/)
{
    settings().SetLastAI(m_ai->GetStringSelection());
    EndModal(wxID_OK);
}

void AddBotDialog::OnClose(wxCommandEvent& /*event*/)
{
    EndModal(wxID_CANCEL);
}

void AddBotDialog::OnSelectBot(wxCommandEvent& /*event*/)
{
    ShowAIInfo();
}
