/*
 * Lays out the page of a battle's map and ties its controls to the battle's options. Update is the
 * full refresh of start type, minimap, map details and selected map; UpdateOption narrows that to
 * the option that changed. Input goes the other way: the founder's choices change the battle,
 * while another user's map choice is sent as a suggestion. Rows of the map choice double as
 * indexes into the content's map list, and radio rows are shifted by two under a relay host, so
 * both mappings must hold in each direction.
 */
#include "mapview/battlemaptab.h"

#include "content/icorvane.h"
#include "mapview/mapctrl.h"
#include "mapview/mapselectdialog.h"
#include "model/battle.h"
#include "model/mapchange.h"
#include "ui/auimanagercontainer.h"
#include "ui/ui.h"
#include "ui/mainwindow.h"
#include "ui/uiutils.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <stdexcept>

namespace {

constexpr int kMinimapSize = 352;

// Option values are written by peers and presets in plain decimal, whatever the locale.
long Base10(const wxString& text)
{
    long value = 0;
    // Empty text or text with a tail, such as "2x", fails as a whole and counts as 0, so callers
    // can't tell it from a real 0.
    if (!text.ToCLong(&value))
        return 0;
    return value;
}

}  // namespace

wxBEGIN_EVENT_TABLE(BattleMapTab, wxScrolledWindow)
    EVT_CHOICE(BattleMapTab::BMAP_MAP_SEL, BattleMapTab::OnMapChoice)
    EVT_BUTTON(BattleMapTab::BMAP_MAP_BROWSE, BattleMapTab::OnMapBrowse)
    EVT_RADIOBOX(BattleMapTab::BMAP_START_TYPE, BattleMapTab::OnStartPositionTypeChosen)
    EVT_MOUSEWHEEL(BattleMapTab::OnMouseWheel)
wxEND_EVENT_TABLE()

BattleMapTab::BattleMapTab(wxWindow* parent, Ui& ui, Battle& battle)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      m_ui(ui),
      m_battle(battle),
      m_relay_hosted(battle.IsRelayHosted())
{
    RegisterPane(this, "battlemaptab");

    wxBoxSizer* main_sizer = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* map_sizer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* selmap_sizer = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* info_sizer = new wxBoxSizer(wxVERTICAL);

    // Only the founder gets an editable minimap. The start layer is on and single-player mode is
    // off.
    m_minimap = new MapCtrl(this, kMinimapSize, &m_battle, m_ui, !m_battle.IsFounderMe(), false, true, false);
    m_minimap->SetMinSize(wxSize(kMinimapSize, kMinimapSize));
    // GTK hands a wheel to the window under the pointer and not on to its parent, so the
    // minimap passes its wheel to the page's rule.
    m_minimap->Bind(wxEVT_MOUSEWHEEL, &BattleMapTab::OnMinimapWheel, this);

    m_map_combo = new wxChoice(this, BMAP_MAP_SEL);
    m_browse_btn = new wxButton(this, BMAP_MAP_BROWSE, _("Select"));

    m_map_opts_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 160),
                                     wxLC_REPORT | wxLC_NO_HEADER);
    m_map_opts_list->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_map_opts_list->SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
    m_map_opts_list->InsertColumn(0, _("Option"), wxLIST_FORMAT_LEFT, 90);
    m_map_opts_list->InsertColumn(1, _("Value"), wxLIST_FORMAT_LEFT, 50);
    // Update fills the value column by row number, so these labels must keep the order and count
    // of what MapInfoValues returns.
    const wxString labels[] = {_("Size"),    _("Windspeed"),        _("Tidal strength"),
                               _("Gravity"), _("Extractor radius"), _("Max metal")};
    for (long row = 0; row < static_cast<long>(WXSIZEOF(labels)); ++row)
        m_map_opts_list->InsertItem(row, labels[row]);
    FitMapDetails(*m_map_opts_list);

    wxArrayString choices;
    // A relay host offers no fixed or random start, so its first radio row stands for start type 2
    // and its second for 3.
    if (!m_relay_hosted) {
        choices.Add(_("Fixed"));
        choices.Add(_("Random"));
    }
    choices.Add(_("Choose in game"));
    choices.Add(_("Chose before game"));
    m_start_radios = new wxRadioBox(this, BMAP_START_TYPE, _("Startpositions"), wxDefaultPosition,
                                    wxDefaultSize, choices, 1, wxRA_SPECIFY_COLS);

    map_sizer->Add(m_minimap, 1, wxEXPAND | wxALL, 2);
    selmap_sizer->Add(m_map_combo, 1, wxALL, 2);
    selmap_sizer->Add(m_browse_btn, 0, wxALL, 2);
    map_sizer->Add(selmap_sizer, 0, wxEXPAND);
    map_sizer->SetMinSize(wxSize(kMinimapSize, -1));
    info_sizer->Add(m_map_opts_list, 0, wxALL, 2);
    info_sizer->Add(m_start_radios, 0, wxALL, 2);
    main_sizer->Add(map_sizer, 1, wxEXPAND);
    main_sizer->Add(info_sizer, 0, wxEXPAND);
    SetSizer(main_sizer);
    Layout();

    // The choice must be filled before Update, which looks up the battle's map in it.
    FillMapChoice();
    Update();

    m_start_radios->Enable(m_battle.IsFounderMe());

    SetScrollRate(3, 3);
    Layout();
}

BattleMapTab::~BattleMapTab()
{
    DetachPane(this);
}

// OnMapChoice hands the chosen row to GetMap and GetMapEx as an index, so each map needs its row,
// in list order, with none skipped or sorted.
void BattleMapTab::FillMapChoice()
{
    m_map_combo->Clear();
    const wxArrayString maps = corvane().GetMapList();
    for (const wxString& map : maps)
        m_map_combo->Append(RefineMapname(map));
}

// Turns a start type into a radio row, the reverse of OnStartPositionTypeChosen. Under a relay
// host type 3 selects row 1, while type 0 gives -2 and leaves the selection as it was.
void BattleMapTab::SelectStartType(long value)
{
    const long index = m_relay_hosted ? value - 2 : value;
    if (index >= 0 && index < static_cast<long>(m_start_radios->GetCount()))
        m_start_radios->SetSelection(static_cast<int>(index));
}

void BattleMapTab::Update()
{
    SelectStartType(Base10(m_battle.GetOptionsWrapper().GetValue("startpostype", EngineOptions)));
    m_minimap->UpdateMinimap();
    // Start type and minimap are refreshed even for a map that is not here; the details and the
    // choice then keep what they showed.
    if (!m_battle.MapExists())
        return;
    const CorvaneMap& map = m_battle.LoadMap();
    const wxArrayString values = MapInfoValues(map.info);
    for (long row = 0; row < m_map_opts_list->GetItemCount(); ++row)
        m_map_opts_list->SetItem(row, 1, values[row]);
    FitMapDetails(*m_map_opts_list);
    Layout();
    // The search ignores case and uses the refined name, since that is what FillMapChoice put in
    // the list.
    const int found = m_map_combo->FindString(RefineMapname(map.name), false);
    if (found != wxNOT_FOUND)
        m_map_combo->SetSelection(found);
}

void BattleMapTab::UpdateOption(const wxString& tag)
{
    // The split is at the first underscore, so an option name may hold more of them: "2_start_x"
    // gives group 2 and "start_x".
    const long type = Base10(tag.BeforeFirst('_'));
    const wxString key = tag.AfterFirst('_');
    // A text option such as the map name becomes 0 here, which does no harm because only the start
    // type branch reads the number.
    const long value = Base10(m_battle.GetOptionsWrapper().GetValue(key, static_cast<int>(type)));
    if (type == EngineOptions && key == "startpostype") {
        SelectStartType(value);
        m_minimap->UpdateMinimap();
    } else if (type == PrivateOptions && key == "mapname") {
        Update();
    }
}

void BattleMapTab::UpdateUser(User& user)
{
    try {
        // Users are compared by address: a change to someone else leaves the minimap alone.
        if (&user == &m_battle.GetMe())
            m_minimap->UpdateMinimap();
    } catch (const std::exception& e) {
        wxLogVerbose("BattleMapTab::UpdateUser: %s", e.what());
    }
}

void BattleMapTab::OnCorvaneReloaded()
{
    m_minimap->UpdateMinimap();
    FillMapChoice();
}

void BattleMapTab::OnMapChoice(wxCommandEvent& event)
{
    wxLogVerbose("OnMapChoice (  )");
    const int index = event.GetInt();
    if (m_battle.IsFounderMe()) {
        ApplyMapIndex(index);
        return;
    }
    try {
        m_battle.DoAction("suggests " + corvane().GetMap(index).name);
    } catch (const std::exception& e) {
        wxLogVerbose("OnMapChoice: %s", e.what());
    }
}

// Takes a row of the map choice, whether picked there or found by OnMapBrowse.
void BattleMapTab::ApplyMapIndex(int index)
{
    try {
        ChangeMapAsFounder(m_battle, corvane().GetMapEx(index));
    } catch (const std::exception& e) {
        wxLogVerbose("ApplyMapIndex: %s", e.what());
    }
}

void BattleMapTab::OnMapBrowse(wxCommandEvent&)
{
    wxLogVerbose("OnMapBrowse (  )");
    MapSelectDialog dialog(&m_ui.mw(), m_ui);
    if (dialog.ShowModal() != wxID_OK || dialog.GetSelectedMap() == nullptr)
        return;
    const wxString name = dialog.GetSelectedMap()->name;
    wxLogVerbose("OnMapBrowse ( %s )", name);
    if (!m_battle.IsFounderMe()) {
        m_battle.DoAction("suggests " + name);
        return;
    }
    // The founder's pick goes through the row of the choice, because ApplyMapIndex takes an index.
    // A name that is not listed in this exact case changes nothing.
    const int found = m_map_combo->FindString(RefineMapname(name), true);
    if (found != wxNOT_FOUND)
        ApplyMapIndex(found);
}

void BattleMapTab::OnStartPositionTypeChosen(wxCommandEvent&)
{
    wxLogVerbose("OnStartPositionTypeChosen (  )");
    // Row 1 under a relay host becomes start type 3; without one it stays 1.
    const int value = m_start_radios->GetSelection() + (m_relay_hosted ? 2 : 0);
    m_battle.GetOptionsWrapper().SetValue("startpostype", wxString::Format("%d", value),
                                          EngineOptions);
    // The message carries only the option's key, so the value has to be stored before it is sent.
    m_battle.SendHostInfo(wxString::Format("%d_startpostype", static_cast<int>(EngineOptions)));
}

void BattleMapTab::OnMouseWheel(wxMouseEvent& event)
{
    // Both the minimap's rectangle and the event position are in the page's coordinates. A wheel
    // elsewhere is skipped so that the page can scroll.
    if (m_minimap != nullptr && m_minimap->GetRect().Contains(event.GetPosition())) {
        m_minimap->OnMouseWheel(event);
        return;
    }
    event.Skip();
}

void BattleMapTab::OnMinimapWheel(wxMouseEvent& event)
{
    wxMouseEvent forwarded(event);
    // The event counts from the minimap's own corner. With the minimap at (2, 2), a wheel at (10,
    // 20) becomes (12, 22) on the page and passes the Contains test in OnMouseWheel.
    forwarded.SetPosition(m_minimap->GetPosition() + event.GetPosition());
    forwarded.SetEventObject(this);
    OnMouseWheel(forwarded);
}
