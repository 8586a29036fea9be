/*
 * Lets the user pick a map from a thumbnail grid, narrowed by a source (all maps, those of listed
 * battles, those found in replays) and a text, and ordered by two keys. The constructor builds the
 * controls, OnInit fills them from the settings and the content access, and the destructor writes
 * the settings back. A new source reloads the grid before filtering and sorting; a new text, key
 * or direction only filters and sorts again. The grid reports back by queued events: a selection
 * fills the details pane, and the end of loading repeats the filter and sort for maps that arrived
 * meanwhile.
 */
#include "mapview/mapselectdialog.h"

#include "core/settings.h"
#include "model/battlelist.h"
#include "model/battle.h"
#include "net/server.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textwrapper.h>
#include <wx/windowid.h>

#include <algorithm>
#include <array>

namespace {

// The controls' identifiers, taken from the toolkit's counter once and held for the
// process's life, so every dialog uses the same reserved numbers.
enum Control {
    ID_STATICTEXT2,
    ID_VERTICAL_CHOICE,
    ID_VERTICAL_DIRECTION,
    ID_STATICTEXT1,
    ID_HORIZONTAL_CHOICE,
    ID_HORIZONTAL_DIRECTION,
    ID_FILTER_ALL,
    ID_FILTER_POPULAR,
    ID_FILTER_RECENT,
    ID_FILTER_TEXT,
    ID_MAP_NAME,
    ID_MAP_OPTS_LIST,
    ID_MAPGRID,
    // Has to stay last, as it gives the number of identifiers above and the size of the array in
    // Id().
    kControlCount
};

wxWindowID Id(Control control)
{
    static const std::array<wxWindowIDRef, kControlCount> ids = [] {
        std::array<wxWindowIDRef, kControlCount> refs;
        const wxWindowID first = wxWindow::NewControlId(kControlCount);
        for (int i = 0; i < kControlCount; ++i)
            refs[i] = first - i;
        return refs;
    }();
    return ids[control].GetValue();
}

const wxString kUpArrow = wxString::FromUTF8("\xe1\xb4\xa7");    // U+1D27
const wxString kDownArrow = wxString::FromUTF8("\xe1\xb4\xa0");  // U+1D20

// Indexed by MapGridCtrl::SortKey, so the texts must keep the order of that enum. The array has
// its size from the enum, so a key added there without a text here would leave a null pointer.
const char* const kSortKeys[MapGridCtrl::SortKey_Count] = {
    "Name",        "Tidal strength", "Gravity",         "Max metal",    "Extractor radius",
    "Minimum wind", "Maximum wind",  "Average wind",    "Size (map area)", "Aspect ratio",
    "Number of start positions"};

// The map name label's size when its text needs no more.
const wxSize kMapNameSize(170, 90);

// The labels of the details list. MapInfoValues returns its values in the same order, and
// OnMapSelected pairs the two by row number.
const char* const kDetailRows[] = {"Size",    "Windspeed", "Tidal strength", "Gravity",
                                   "Extractor radius", "Max metal", "Start positions"};

// The extent of a text broken at words into lines no wider than the width, as a label
// breaks it.
wxSize WrappedExtent(wxWindow& window, const wxString& text, int width)
{
    // Collects the broken lines into one string instead of placing them in a window, so that the
    // result can be measured afterwards.
    class Lines : public wxTextWrapper
    {
    public:
        wxString text;

    protected:
        void OnOutputLine(const wxString& line) override { text += line; }
        void OnNewLine() override { text += '\n'; }
    } lines;
    lines.Wrap(&window, text, width);
    wxClientDC dc(&window);
    // A device context does not have to start with the label's font, and measuring with another
    // one would give a wrong height.
    dc.SetFont(window.GetFont());
    return dc.GetMultiLineTextExtent(lines.text);
}

}  // namespace

// Only the entry's side is lowered here, so m_text must already be in lower case, as
// ApplyFilterAndSort passes it. A hit in the name, the description or the author is enough, and an
// empty text lets every map pass.
bool MapTextFilter::operator()(const MapGridEntry& entry) const
{
    return entry.map.name.Lower().Contains(m_text) || entry.map.info.description.Lower().Contains(m_text) ||
           entry.map.info.author.Lower().Contains(m_text);
}

MapSelectDialog::MapSelectDialog(wxWindow* parent, Ui& ui)
    : wxDialog(parent, wxID_ANY, _("Select map"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX, "wxID_ANY"),
      m_ui(ui),
      m_horizontal_direction(settings().ReadBool("/GUI/MapSelector/HorizontalSortorder", false)),
      m_vertical_direction(settings().ReadBool("/GUI/MapSelector/VerticalSortorder", false))
{
    auto* left = new wxBoxSizer(wxVERTICAL);

    left->Add(new wxStaticText(this, Id(ID_STATICTEXT2), _("Vertical sort key"), wxDefaultPosition,
                               wxDefaultSize, 0, "ID_STATICTEXT2"),
              0, wxALL, 5);
    auto* vertical_row = new wxBoxSizer(wxHORIZONTAL);
    m_vertical_choice = new wxChoice(this, Id(ID_VERTICAL_CHOICE), wxDefaultPosition, wxDefaultSize, 0,
                                     nullptr, 0, wxDefaultValidator, "ID_VERTICAL_CHOICE");
    vertical_row->Add(m_vertical_choice, 1, wxALIGN_CENTER_VERTICAL);
    m_vertical_direction_button = new wxButton(this, Id(ID_VERTICAL_DIRECTION), kDownArrow, wxDefaultPosition,
                                               wxSize(22, 22), wxBU_EXACTFIT, wxDefaultValidator, "ID_VERTICAL_DIRECTION");
    vertical_row->Add(m_vertical_direction_button, 0, wxSHAPED | wxLEFT, 5);
    left->Add(vertical_row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    left->Add(new wxStaticText(this, Id(ID_STATICTEXT1), _("Horizontal sort key"), wxDefaultPosition,
                               wxDefaultSize, 0, "ID_STATICTEXT1"),
              0, wxALL, 5);
    auto* horizontal_row = new wxBoxSizer(wxHORIZONTAL);
    m_horizontal_choice = new wxChoice(this, Id(ID_HORIZONTAL_CHOICE), wxDefaultPosition, wxDefaultSize, 0,
                                       nullptr, 0, wxDefaultValidator, "ID_HORIZONTAL_CHOICE");
    horizontal_row->Add(m_horizontal_choice, 1, wxALIGN_CENTER_VERTICAL);
    m_horizontal_direction_button = new wxButton(this, Id(ID_HORIZONTAL_DIRECTION), ">", wxDefaultPosition,
                                                 wxSize(22, 22), wxBU_EXACTFIT, wxDefaultValidator, "ID_HORIZONTAL_DIRECTION");
    horizontal_row->Add(m_horizontal_direction_button, 0, wxSHAPED | wxLEFT, 5);
    left->Add(horizontal_row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* show = new wxStaticBoxSizer(wxVERTICAL, this, _("Show"));
    // wxRB_GROUP starts a new group here; the next two buttons lack the style and so join it,
    // which makes the three exclude one another.
    m_filter_all = new wxRadioButton(show->GetStaticBox(), Id(ID_FILTER_ALL), _("All maps"), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "ID_FILTER_ALL");
    m_filter_all->SetToolTip(_("Shows all available maps"));
    m_filter_popular = new wxRadioButton(show->GetStaticBox(), Id(ID_FILTER_POPULAR), _("Popular maps"),
                                         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_FILTER_POPULAR");
    m_filter_popular->SetToolTip(
        _("Shows only maps which are currently being player on the server. You must be online to use this."));
    m_filter_recent = new wxRadioButton(show->GetStaticBox(), Id(ID_FILTER_RECENT), _("Recently played maps"),
                                        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_FILTER_RECENT");
    m_filter_recent->SetToolTip(_("Shows only maps you played recently. (Based on your replays.)"));
    // Only a first setting: OnInit selects the button that matches the source it really loads.
    m_filter_recent->SetValue(true);
    show->Add(m_filter_all, 0, wxALL, 2);
    show->Add(m_filter_popular, 0, wxALL, 2);
    show->Add(m_filter_recent, 0, wxALL, 2);
    left->Add(show, 0, wxEXPAND | wxALL, 5);

    auto* filter = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Filter"));
    m_filter_text = new wxTextCtrl(filter->GetStaticBox(), Id(ID_FILTER_TEXT), wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_FILTER_TEXT");
    m_filter_text->SetToolTip(_("Shows only maps which contain this text in their name or description."));
    filter->Add(m_filter_text, 1, wxALL, 2);
    left->Add(filter, 0, wxEXPAND | wxALL, 5);

    auto* details = new wxStaticBoxSizer(wxVERTICAL, this, _("Map details"));
    // With wxST_NO_AUTORESIZE a new label text leaves the control's size alone; FitDetails works
    // out the room it needs.
    m_map_name = new wxStaticText(details->GetStaticBox(), Id(ID_MAP_NAME), wxEmptyString, wxDefaultPosition,
                                  kMapNameSize, wxST_NO_AUTORESIZE, "ID_MAP_NAME");
    details->Add(m_map_name, 0, wxEXPAND | wxALL, 2);
    m_map_opts_list = new wxListCtrl(details->GetStaticBox(), Id(ID_MAP_OPTS_LIST), wxDefaultPosition,
                                     wxSize(170, 120), wxLC_REPORT | wxLC_NO_HEADER | wxBORDER_NONE,
                                     wxDefaultValidator, "ID_MAP_OPTS_LIST");
    m_map_opts_list->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_map_opts_list->SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
    m_map_opts_list->InsertColumn(0, _("Option"), wxLIST_FORMAT_LEFT, 90);
    m_map_opts_list->InsertColumn(1, _("Value"), wxLIST_FORMAT_LEFT, 80);
    // The rows are made once with empty values, because OnMapSelected only overwrites the second
    // column of rows that already exist.
    for (long row = 0; row < static_cast<long>(WXSIZEOF(kDetailRows)); ++row) {
        m_map_opts_list->InsertItem(row, wxGetTranslation(kDetailRows[row]));
        m_map_opts_list->SetItem(row, 1, wxEmptyString);
    }
    FitMapDetails(*m_map_opts_list);
    details->Add(m_map_opts_list, 1, wxEXPAND | wxALL, 2);
    left->Add(details, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK));
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    left->Add(buttons, 0, wxEXPAND | wxALL, 5);

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(left, 0, wxEXPAND | wxALL, 5);
    m_mapgrid = new MapGridCtrl(this, wxSize(600, 400), Id(ID_MAPGRID));
    // The grid has proportion 1 and the left column 0, so extra width goes to the grid.
    outer->Add(m_mapgrid, 1, wxEXPAND | wxALL, 5);
    SetSizer(outer);
    // Derives the smallest size of the dialog from its controls, before the stored size is applied
    // at the end.
    outer->SetSizeHints(this);

    // Lists and settings are read when the dialog is initialised for showing, not while it is
    // being built.
    Bind(wxEVT_INIT_DIALOG, &MapSelectDialog::OnInit, this);
    m_filter_all->Bind(wxEVT_RADIOBUTTON, &MapSelectDialog::OnFilterAllSelect, this);
    m_filter_popular->Bind(wxEVT_RADIOBUTTON, &MapSelectDialog::OnFilterPopularSelect, this);
    m_filter_recent->Bind(wxEVT_RADIOBUTTON, &MapSelectDialog::OnFilterRecentSelect, this);
    m_filter_text->Bind(wxEVT_TEXT, &MapSelectDialog::OnFilterTextChanged, this);
    m_vertical_choice->Bind(wxEVT_CHOICE, &MapSelectDialog::OnSortKeySelect, this);
    m_horizontal_choice->Bind(wxEVT_CHOICE, &MapSelectDialog::OnSortKeySelect, this);
    m_horizontal_direction_button->Bind(wxEVT_BUTTON, &MapSelectDialog::OnHorizontalDirectionClicked, this);
    m_vertical_direction_button->Bind(wxEVT_BUTTON, &MapSelectDialog::OnVerticalDirectionClicked, this);
    // Command events climb from the grid to its parent, so both can be handled on the dialog
    // itself.
    Bind(MapGridCtrl::SelectionChangedEvt, &MapSelectDialog::OnMapSelected, this);
    Bind(MapGridCtrl::LoadingCompletedEvt, &MapSelectDialog::OnMapLoadingCompleted, this);
    // Mouse events do not climb to the parent, so this one has to be bound on the grid.
    m_mapgrid->Bind(wxEVT_LEFT_DCLICK, &MapSelectDialog::OnMapGridLeftDClick, this);

    SetSize(wxRect(settings().GetWindowPos("MapSelector", wxPoint(50, 50)),
                   settings().GetWindowSize("MapSelector", wxSize(880, 600))));
}

// Runs however the dialog was closed, so the layout and sorting are kept after a cancel too. The
// child controls can still be read here, as the base class destroys them only after this body.
MapSelectDialog::~MapSelectDialog()
{
    settings().WriteInt("/GUI/MapSelector/HorizontalSortkeyIndex", m_horizontal_choice->GetSelection());
    settings().WriteInt("/GUI/MapSelector/VerticalSortkeyIndex", m_vertical_choice->GetSelection());
    settings().WriteBool("/GUI/MapSelector/HorizontalSortorder", m_horizontal_direction);
    settings().WriteBool("/GUI/MapSelector/VerticalSortorder", m_vertical_direction);
    settings().SetWindowSize("MapSelector", GetSize());
    settings().SetWindowPos("MapSelector", GetPosition());
    // The stored numbers are 0 for all maps, 1 for recent and 2 for popular, and OnInit reads them
    // back with the same meaning.
    int source = 2;
    if (m_filter_all->GetValue())
        source = 0;
    else if (m_filter_recent->GetValue())
        source = 1;
    settings().WriteInt("/GUI/MapSelector/FilterRadio", source);
}

const CorvaneMap* MapSelectDialog::GetSelectedMap() const
{
    return m_mapgrid->GetSelectedMap();
}

void MapSelectDialog::FillSortKeyChoice(wxChoice& choice)
{
    // Each key travels as a number inside the item's client data pointer. It points to nothing, so
    // there is nothing to free, and SelectedSortKey casts it back.
    for (int key = 0; key < MapGridCtrl::SortKey_Count; ++key)
        choice.Append(wxGetTranslation(kSortKeys[key]), reinterpret_cast<void*>(static_cast<wxIntPtr>(key)));
}

int MapSelectDialog::SelectedSortKey(const wxChoice& choice)
{
    const int selection = choice.GetSelection();
    // Nothing is selected until OnInit has filled the choices; the name then serves as the key.
    if (selection == wxNOT_FOUND)
        return MapGridCtrl::SortKey_Name;
    return static_cast<int>(reinterpret_cast<wxIntPtr>(choice.GetClientData(selection)));
}

void MapSelectDialog::UpdateDirectionLabels()
{
    m_horizontal_direction_button->SetLabel(m_horizontal_direction ? "<" : ">");
    m_vertical_direction_button->SetLabel(m_vertical_direction ? kUpArrow : kDownArrow);
}

// The choices are filled before an index can be selected in them, and the map and replay lists are
// read before one of the Load methods walks them. Setting controls from code does not raise the
// selection events bound in the constructor, so the closing ApplyFilterAndSort has to be called
// explicitly.
void MapSelectDialog::OnInit(wxInitDialogEvent&)
{
    wxLogVerbose("OnInit (  )");
    FillSortKeyChoice(*m_horizontal_choice);
    FillSortKeyChoice(*m_vertical_choice);
    // A stored index that names no key falls back to the first, the name.
    auto select = [](wxChoice& choice, int index) {
        choice.SetSelection(index >= 0 && index < static_cast<int>(choice.GetCount()) ? index : 0);
    };
    select(*m_horizontal_choice, settings().ReadInt("/GUI/MapSelector/HorizontalSortkeyIndex", 0));
    select(*m_vertical_choice, settings().ReadInt("/GUI/MapSelector/VerticalSortkeyIndex", 0));
    UpdateDirectionLabels();

    m_maps = corvane().GetMapList();
    m_replays.clear();
    corvane().GetReplayList(m_replays);

    const int source = settings().ReadInt("/GUI/MapSelector/FilterRadio", 0);
    const bool connected = m_ui.IsConnected();
    m_filter_popular->Enable(connected);
    // A list holding a single empty name counts as having no replays.
    const bool replays = !(m_replays.empty() || (m_replays.size() == 1 && m_replays[0].empty()));
    if (!replays) {
        m_filter_all->SetValue(true);
        m_filter_recent->Enable(false);
    }

    // The stored source is used only if it can be offered now. A stored 2 without a connection, or
    // a stored 1 without replays, ends in the last branch and shows all maps.
    if (source == 2 && connected) {
        m_filter_popular->SetValue(true);
        LoadPopular();
    } else if (source == 1 && replays) {
        m_filter_recent->Enable(true);
        m_filter_recent->SetValue(true);
        LoadRecent();
    } else {
        m_filter_all->SetValue(true);
        LoadAll();
    }
    ApplyFilterAndSort();
    m_filter_text->SetFocus();
}

void MapSelectDialog::LoadAll()
{
    // Clear moves the shown entries to the grid's cache, so adding the same names again costs no
    // new requests for them.
    m_mapgrid->Clear();
    for (const wxString& name : m_maps)
        m_mapgrid->AddMap(name);
    m_mapgrid->Refresh();
}

void MapSelectDialog::LoadRecent()
{
    m_mapgrid->Clear();
    for (const wxString& name : m_maps) {
        // The underscores on both sides keep a name from matching inside a longer one. A map
        // \"Delta.x\" gives \"_Delta_\", which is found in \"1_Delta_2\" but not in
        // \"1_DeltaTwo_2\".
        const wxString pattern = "_" + name.BeforeLast('.') + "_";
        for (const wxString& replay : m_replays)
            if (replay.Contains(pattern))
                m_mapgrid->AddMap(name);
    }
    m_mapgrid->Refresh();
}

void MapSelectDialog::LoadPopular()
{
    m_mapgrid->Clear();
    // An exception on the way to the battles or while walking them ends the loading but not the
    // dialog; the maps added up to then stay.
    try {
        BattleList_Iter& battles = m_ui.GetServer().GetBattleListIter();
        // The list carries its own iterator, which has to be put back to the start before each
        // walk.
        battles.IteratorBegin();
        while (!battles.EOL()) {
            Battle* battle = battles.GetNextBattle();
            if (battle != nullptr)
                m_mapgrid->AddMap(battle->GetHostMapName());
        }
    } catch (const std::exception& e) {
        wxLogVerbose("LoadPopular: %s", e.what());
    }
    m_mapgrid->Refresh();
}

// Filter comes first, because it rebuilds the grid in name order and may change the column count
// that Sort cuts its rows by. It also drops the selection, so GetSelectedMap returns null until
// another map is picked.
void MapSelectDialog::ApplyFilterAndSort()
{
    // Lowered here once, as MapTextFilter compares it with lowered texts.
    m_mapgrid->Filter(MapTextFilter(m_filter_text->GetValue().Lower()));
    m_mapgrid->Sort(SelectedSortKey(*m_vertical_choice), SelectedSortKey(*m_horizontal_choice),
                    m_vertical_direction, m_horizontal_direction);
    m_mapgrid->ClampScrollOffset();
    m_mapgrid->Refresh();
}

void MapSelectDialog::OnFilterAllSelect(wxCommandEvent&)
{
    wxLogVerbose("OnFilterAllSelect (  )");
    // Loading replaces the cells without regard to text or sort keys, so the second step has to
    // follow. Maps whose information is still to come are filtered and sorted when loading
    // completes.
    LoadAll();
    ApplyFilterAndSort();
}

void MapSelectDialog::OnFilterPopularSelect(wxCommandEvent&)
{
    wxLogVerbose("OnFilterPopularSelect (  )");
    LoadPopular();
    ApplyFilterAndSort();
}

void MapSelectDialog::OnFilterRecentSelect(wxCommandEvent&)
{
    wxLogVerbose("OnFilterRecentSelect (  )");
    LoadRecent();
    ApplyFilterAndSort();
}

void MapSelectDialog::OnFilterTextChanged(wxCommandEvent&)
{
    wxLogVerbose("OnFilterTextChanged (  )");
    // No reload is needed: the grid keeps the maps it hid, so shortening the text brings them
    // back.
    ApplyFilterAndSort();
}

void MapSelectDialog::OnSortKeySelect(wxCommandEvent&)
{
    wxLogVerbose("OnSortKeySelect (  )");
    // Serves both choices, as the two keys are read afresh on each call.
    ApplyFilterAndSort();
}

void MapSelectDialog::OnHorizontalDirectionClicked(wxCommandEvent&)
{
    wxLogVerbose("OnHorizontalDirectionClicked (  )");
    // The flag is what the sort and the destructor read; the button's label is only derived from
    // it.
    m_horizontal_direction = !m_horizontal_direction;
    UpdateDirectionLabels();
    ApplyFilterAndSort();
}

void MapSelectDialog::OnVerticalDirectionClicked(wxCommandEvent&)
{
    wxLogVerbose("OnVerticalDirectionClicked (  )");
    m_vertical_direction = !m_vertical_direction;
    UpdateDirectionLabels();
    ApplyFilterAndSort();
}

void MapSelectDialog::OnMapSelected(wxCommandEvent&)
{
    wxLogVerbose("OnMapSelected (  )");
    const CorvaneMap* map = m_mapgrid->GetSelectedMap();
    // The event was queued, so a filter run in between may have cleared the selection by the time
    // it arrives.
    if (map == nullptr)
        return;
    const MapInfo& info = map->info;
    m_map_name->SetLabel(RefineMapname(map->name) + "\n\n" + info.description);
    const wxArrayString values = MapInfoValues(info);
    for (long row = 0; row < static_cast<long>(values.size()); ++row)
        m_map_opts_list->SetItem(row, 1, values[row]);
    // Comes after the label and the values are set, because it measures both.
    FitDetails();
}

void MapSelectDialog::FitDetails()
{
    // The label breaks its text into lines at its width; it grows to hold them all, and
    // the dialog grows when its column then needs more room.
    const int width = std::max(kMapNameSize.x, m_map_name->GetSize().x);
    const wxSize text = WrappedExtent(*m_map_name, m_map_name->GetLabel(), width);
    // A single word wider than the limit cannot be broken and makes the text wider than asked,
    // hence the maximum for the width. In height, a text of 60 pixels still gets 90, while one of
    // 140 gets 140.
    m_map_name->SetMinSize(wxSize(std::max(width, text.x), std::max(kMapNameSize.y, text.y)));
    FitMapDetails(*m_map_opts_list);
    // Computed only after the label and the list have their new minimum sizes, since the sizer
    // adds up exactly those.
    const wxSize needed = GetSizer()->CalcMin();
    SetMinClientSize(needed);
    const wxSize client = GetClientSize();
    // The dialog only grows here; a size the user has made larger is left alone.
    if (client.x < needed.x || client.y < needed.y)
        SetClientSize(wxSize(std::max(client.x, needed.x), std::max(client.y, needed.y)));
    // Needed even when the size stayed the same, because the minimum sizes inside may have
    // changed.
    Layout();
}

// One text per row of kDetailRows, in the same order, so a change here needs the same change
// there.
wxArrayString MapInfoValues(const MapInfo& info)
{
    wxArrayString values;
    // Whole division drops any remainder: 4096 by 8192 shows as 8x16, and a side below 512 as 0.
    values.Add(wxString::Format("%dx%d", info.width / 512, info.height / 512));
    values.Add(wxString::Format("%d-%d", info.minWind, info.maxWind));
    values.Add(wxString::Format("%d", info.tidalStrength));
    values.Add(wxString::Format("%d", info.gravity));
    values.Add(wxString::Format("%d", info.extractorRadius));
    values.Add(wxString::Format("%.3f", info.maxMetal));
    values.Add(wxString::Format("%d", info.posCount));
    return values;
}

// Raises the list's minimum size until columns and rows fit without scrolling. It runs once for
// the empty rows in the constructor and again after each selection, as longer values widen the
// second column.
void FitMapDetails(wxListCtrl& list)
{
    int columns = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        list.SetColumnWidth(column, wxLIST_AUTOSIZE);
        columns += list.GetColumnWidth(column);
    }
    // The difference is what borders and scroll bars take, and it has to be added to the space for
    // the content.
    const wxSize frame = list.GetSize() - list.GetClientSize();
    wxSize least(columns + frame.x, list.GetMinSize().y);
    wxRect row;
    // The first row stands for all in height: 7 rows of 18 pixels with a frame of 4 need 130. The
    // maximum keeps the height from falling below the earlier minimum, while the width is set anew
    // each time.
    if (list.GetItemCount() > 0 && list.GetItemRect(0, row))
        least.y = std::max(least.y, row.height * list.GetItemCount() + frame.y);
    list.SetMinSize(least);
}

void MapSelectDialog::OnMapLoadingCompleted(wxCommandEvent&)
{
    wxLogVerbose("OnMapLoadingCompleted (  )");
    // Maps that arrived after the last sort were appended at the end of the grid and have not yet
    // met the text filter.
    ApplyFilterAndSort();
}

void MapSelectDialog::OnMapGridLeftDClick(wxMouseEvent&)
{
    wxLogVerbose("OnMapGridLeftDClick (  )");
    // A double click with nothing selected leaves the dialog open, so this way of accepting it
    // always comes with a map for GetSelectedMap.
    if (m_mapgrid->GetSelectedMap() != nullptr)
        EndModal(wxID_OK);
}
