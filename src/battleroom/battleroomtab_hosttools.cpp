// The host's tools of the battle room: the option list with its editor, the map choice
// and the option presets. A guest's map choice only suggests the map.
#include "battleroom/battleroomtab.h"

#include "battleroom/singleoptiondialog.h"
#include "content/icorvane.h"
#include "content/optionswrapper.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "mapview/mapctrl.h"
#include "mapview/mapselectdialog.h"
#include "model/battle.h"
#include "model/mapchange.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <algorithm>
#include <iterator>

namespace {

void Trace(const char* name, const wxString& params = wxString())
{
    wxLogVerbose("%s ( %s )", name, params);
}

wxFont OptionFont(bool at_default)
{
    return wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, at_default ? wxFONTWEIGHT_LIGHT : wxFONTWEIGHT_BOLD);
}

}  // namespace

void BattleRoomTab::BindHostTools()
{
    m_opts_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &BattleRoomTab::OnOptionActivated, this);
    // The columns share the list's width as the page first laid them out, whenever the
    // list gets its size: at construction it has none yet.
    m_opts_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        SetOptionColumnWidths();
        event.Skip();
    });
    m_map_combo->Bind(wxEVT_COMBOBOX, &BattleRoomTab::OnMapSelected, this);
    m_browse_map_btn->Bind(wxEVT_BUTTON, &BattleRoomTab::OnMapBrowse, this);
    m_options_preset_sel->Bind(wxEVT_COMBOBOX, &BattleRoomTab::OnPresetSelected, this);
    m_save_btn->Bind(wxEVT_BUTTON, &BattleRoomTab::OnSavePresetClicked, this);
    m_delete_btn->Bind(wxEVT_BUTTON, &BattleRoomTab::OnDeletePresetClicked, this);
    m_default_btn->Bind(wxEVT_BUTTON, &BattleRoomTab::OnSetDefaultPresetClicked, this);
}

// --- The option list.

int BattleRoomTab::AddOptionGroupToList(int row, int group)
{
    for (const auto& option : m_battle.GetOptionsWrapper().GetKeyNameValueList(group)) {
        m_opts_list->InsertItem(row, option.second.first);
        const wxString tag = wxString::Format("%d_%s", group, option.first);
        m_opt_list_map[tag] = row;
        ShowBattleOption(tag);
        ++row;
    }
    return row;
}

void BattleRoomTab::SetOptionValue(const wxString& label, const wxString& text)
{
    const auto found = m_opt_list_map.find(label);
    if (found == m_opt_list_map.end() || found->second < 0 || found->second >= m_opts_list->GetItemCount())
        return;
    m_opts_list->SetItem(found->second, 1, text);
}

void BattleRoomTab::SetMapRows(const wxString& size, const wxString& wind, const wxString& tidal)
{
    SetOptionValue(_("Size"), size);
    SetOptionValue(_("Windspeed"), wind);
    SetOptionValue(_("Tidal strength"), tidal);
}

void BattleRoomTab::UpdateBattleOption(const wxString& tag)
{
    ShowBattleOption(tag);
    FitOptionColumns();
}

void BattleRoomTab::SetOptionColumnWidths()
{
    // The columns share the list's width as the page first laid them out, as far as their
    // texts leave room: a text is never cut for the share.
    const int client = m_opts_list->GetClientSize().GetWidth();
    const int third = client / 3;
    const int name =
        std::max(m_opts_text_width[0], std::min(static_cast<int>(1.95 * third), client - m_opts_text_width[1]));
    const int value = std::max(m_opts_text_width[1], std::min(static_cast<int>(0.95 * third), client - name));
    m_opts_list->SetColumnWidth(0, name);
    m_opts_list->SetColumnWidth(1, value);
}

void BattleRoomTab::FitOptionColumns()
{
    // The list draws a cell's text 4 pixels in from each edge; a little more keeps it
    // clear of the next column.
    const int margin = 12;
    int widths[2] = {0, 0};
    for (long row = 0; row < m_opts_list->GetItemCount(); ++row) {
        const wxFont own = m_opts_list->GetItemFont(row);
        const wxFont font = own.IsOk() ? own : m_opts_list->GetFont();
        for (int column = 0; column < 2; ++column) {
            const wxString text = m_opts_list->GetItemText(row, column);
            if (text.empty())
                continue;
            int width = 0;
            m_opts_list->GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
            widths[column] = std::max(widths[column], width + margin);
        }
    }
    m_opts_text_width[0] = widths[0];
    m_opts_text_width[1] = widths[1];
    SetOptionColumnWidths();
    const int frame = m_opts_list->GetSize().GetWidth() - m_opts_list->GetClientSize().GetWidth();
    const int need = widths[0] + widths[1] + std::max(frame, 0) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    if (need != m_opts_list->GetMinSize().GetWidth()) {
        m_opts_list->SetMinSize(wxSize(need, -1));
        Layout();
    }
}

void BattleRoomTab::ShowBattleOption(const wxString& tag)
{
    long group = 0;
    wxString key;
    SplitOptionTag(tag, group, key);
    OptionsWrapper& options = m_battle.GetOptionsWrapper();

    if (group >= ModOptions && group <= EngineOptions) {
        const auto found = m_opt_list_map.find(tag);
        if (found == m_opt_list_map.end() || found->second >= m_opts_list->GetItemCount())
            return;
        const long row = found->second;
        // The kind within the tag's own group: a map option may share its key with a game
        // option of another kind.
        OptionType type = opt_undefined;
        if (!options.FindKey(key, static_cast<int>(group), type))
            return;
        const wxString value = options.GetValue(key, static_cast<int>(group));
        m_opts_list->SetItemFont(row, OptionFont(options.GetDefaultValue(key, static_cast<int>(group)) == value));
        wxString text = value;
        if (type == opt_bool)
            text = StringToLong(value) != 0 ? _("Yes") : _("No");
        else if (type == opt_list)
            text = options.GetListChoiceName(key, static_cast<int>(group));
        m_opts_list->SetItem(row, 1, text);
        return;
    }
    if (group != PrivateOptions)
        return;
    if (key == "mapname") {
        // A map not downloaded yet is no fault: its rows say so without a log line.
        bool shown_map = false;
        if (m_battle.MapExists()) {
            try {
                const CorvaneMap& map = m_battle.LoadMap();
                SetMapRows(wxString::Format("%.0fx%.0f", map.info.width / 512.0, map.info.height / 512.0),
                           wxString::Format("%d-%d", map.info.minWind, map.info.maxWind),
                           wxString::Format("%d", map.info.tidalStrength));
                shown_map = true;
            } catch (...) {
            }
        }
        if (!shown_map)
            SetMapRows("?x?", "?-?", "?");

        const wxString shown = RefineMapname(m_battle.GetHostMapName());
        int entry = wxNOT_FOUND;
        for (unsigned int i = 0; i < m_map_combo->GetCount() && entry == wxNOT_FOUND; ++i)
            if (m_map_combo->GetString(i).IsSameAs(shown, false))
                entry = static_cast<int>(i);
        if (entry != wxNOT_FOUND)
            m_map_combo->SetSelection(entry);
        else
            m_map_combo->ChangeValue(shown);

        // The earlier map's rows and their table entries go, so a late tag of that map
        // writes no row.
        while (m_opts_list->GetItemCount() > m_map_opts_index)
            m_opts_list->DeleteItem(m_map_opts_index);
        for (auto it = m_opt_list_map.begin(); it != m_opt_list_map.end();)
            it = it->second >= m_map_opts_index ? m_opt_list_map.erase(it) : std::next(it);
        options.Load(MapOptions, m_battle.GetHostMapName());
        AddOptionGroupToList(m_map_opts_index, MapOptions);
        m_minimap->UpdateMinimap();
    } else if (key == "restrictions") {
        // Shown only where a row carries the tag; the list as built has none.
        SetOptionValue(tag, m_battle.GetRestrictions().empty() ? _("No") : _("Yes"));
    }
}

wxString BattleRoomTab::GetOptionTag(long row) const
{
    for (const auto& entry : m_opt_list_map)
        if (entry.second == row)
            return entry.first;
    return wxString();
}

void BattleRoomTab::OnOptionActivated(wxListEvent& event)
{
    if (!IsHosted())
        return;
    const long row = event.GetIndex();
    if (row == 0)
        return;
    const wxString tag = GetOptionTag(row);
    long group = 0;
    wxString key;
    SplitOptionTag(tag, group, key);
    OptionType type = opt_undefined;
    if (!m_battle.GetOptionsWrapper().FindKey(key, static_cast<int>(group), type))
        return;
    SingleOptionDialog dialog(m_battle, tag);
    dialog.ShowModal();
}

// --- The map choice.

void BattleRoomTab::FillMapChoice()
{
    m_map_combo->Clear();
    wxArrayString maps;
    try {
        maps = corvane().GetMapList();
    } catch (...) {
        // No content library: no maps to offer.
    }
    for (const wxString& map : maps)
        m_map_combo->Append(RefineMapname(map));
}

void BattleRoomTab::ChooseMap(int index)
{
    try {
        ChangeMapAsFounder(m_battle, corvane().GetMapEx(index));
    } catch (...) {
        // What was sent stays sent; the map follows the server's echo.
    }
}

void BattleRoomTab::OnMapSelected(wxCommandEvent& /*event*/)
{
    const int index = m_map_combo->GetSelection();
    if (IsHosted()) {
        ChooseMap(index);
        return;
    }
    try {
        m_battle.DoAction("suggests " + corvane().GetMap(index).name);
    } catch (...) {
        // Nothing is said for a map that cannot be had.
    }
}

void BattleRoomTab::OnMapBrowse(wxCommandEvent& /*event*/)
{
    Trace("OnMapBrowse");
    MapSelectDialog dialog(&m_ui.mw(), m_ui);
    if (dialog.ShowModal() != wxID_OK || dialog.GetSelectedMap() == nullptr)
        return;
    const wxString name = dialog.GetSelectedMap()->name;
    Trace("OnMapBrowse", name);
    if (!IsHosted()) {
        m_battle.DoAction("suggests " + name);
        return;
    }
    const int entry = m_map_combo->FindString(RefineMapname(name), true);
    if (entry != wxNOT_FOUND)
        ChooseMap(entry);
}

// --- The presets.

void BattleRoomTab::OnPresetSelected(wxCommandEvent& /*event*/)
{
    const wxString preset = m_options_preset_sel->GetValue();
    if (preset.empty())
        return;
    m_battle.LoadOptionsPreset(preset);
    m_battle.SendHostInfo(HI_Send_All_opts);
}

void BattleRoomTab::OnSavePresetClicked(wxCommandEvent& /*event*/)
{
    wxString name;
    if (!m_ui.AskText(_("Enter preset name"),
                      _("Enter a name to save the current set of options\nIf a preset with the same name already "
                        "exist, it will be overwritten"),
                      name, wxOK | wxCANCEL | wxCENTRE))
        return;
    // The empty name would be the whole preset folder: deleting it empties every preset.
    if (name.empty()) {
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Cannot save an options set without a name."), _("error"),
                                    wxOK | wxICON_EXCLAMATION);
        return;
    }
    m_battle.SaveOptionsPreset(name);
}

void BattleRoomTab::OnDeletePresetClicked(wxCommandEvent& /*event*/)
{
    const wxArrayString names = m_battle.GetPresetList();
    const int index = GetSingleChoiceIndex(_("Pick an existing option set from the list"), _("Set delete preset"),
                                           names, wxNOT_FOUND);
    if (index >= 0)
        m_battle.DeletePreset(names[static_cast<size_t>(index)]);
}

void BattleRoomTab::OnSetDefaultPresetClicked(wxCommandEvent& /*event*/)
{
    const wxArrayString names = m_battle.GetPresetList();
    const int index = GetSingleChoiceIndex(_("Pick an existing option set from the list"),
                                           _("Set mod default preset"), names, wxNOT_FOUND);
    if (index < 0)
        return;
    settings().SetModDefaultPresetName(m_battle.GetHostModName(), names[static_cast<size_t>(index)]);
    settings().SaveSettings();
}

void BattleRoomTab::UpdatePresetList()
{
    m_options_preset_sel->Clear();
    m_options_preset_sel->Append(settings().GetPresetList());
    const int entry = m_options_preset_sel->FindString(m_battle.GetCurrentPreset(), true);
    m_options_preset_sel->SetSelection(entry);
}
