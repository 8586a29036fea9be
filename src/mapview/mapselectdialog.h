#ifndef VX_MAPVIEW_MAPSELECTDIALOG_H
#define VX_MAPVIEW_MAPSELECTDIALOG_H

// The modal map chooser: a grid of installed maps from one source (all, those of the
// server's open battles, those of the user's replays), narrowed by a text typed beside it,
// ordered by two sort keys, with the selected map's details. Geometry, sort settings and
// source are kept in the settings between uses.

#include "content/icorvane.h"
#include "mapview/mapgridctrl.h"

#include <wx/dialog.h>

#include <vector>

class Ui;
class wxButton;
class wxChoice;
class wxListCtrl;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// Accepts a map whose name, description or author holds the text (already lower case);
// the empty text accepts every map.
class MapTextFilter
{
public:
    explicit MapTextFilter(const wxString& lowered) : m_text(lowered) {}
    bool operator()(const MapGridEntry& entry) const;

private:
    wxString m_text;
};

// The map's key numbers as the details list and the battle's map page show them: size,
// wind, tidal strength, gravity, extractor radius, max metal, start positions.
wxArrayString MapInfoValues(const MapInfo& info);

// Sizes the columns of a details list to the texts they hold and the list to its columns
// and rows, so that no label or value is cut; its window is laid out again by the caller.
void FitMapDetails(wxListCtrl& list);

class MapSelectDialog : public wxDialog
{
public:
    MapSelectDialog(wxWindow* parent, Ui& ui);
    ~MapSelectDialog() override;

    // The grid's selected map, or null; it lives as long as the dialog.
    const CorvaneMap* GetSelectedMap() const;

    // For the tests.
    MapGridCtrl& Grid() { return *m_mapgrid; }

    void OnInit(wxInitDialogEvent& event);
    void OnFilterAllSelect(wxCommandEvent& event);
    void OnFilterPopularSelect(wxCommandEvent& event);
    void OnFilterRecentSelect(wxCommandEvent& event);
    void OnFilterTextChanged(wxCommandEvent& event);
    void OnSortKeySelect(wxCommandEvent& event);
    void OnHorizontalDirectionClicked(wxCommandEvent& event);
    void OnVerticalDirectionClicked(wxCommandEvent& event);
    void OnMapSelected(wxCommandEvent& event);
    void OnMapLoadingCompleted(wxCommandEvent& event);
    void OnMapGridLeftDClick(wxMouseEvent& event);

private:
    static void FillSortKeyChoice(wxChoice& choice);
    static int SelectedSortKey(const wxChoice& choice);
    void LoadAll();
    void LoadPopular();
    void LoadRecent();
    void ApplyFilterAndSort();
    void UpdateDirectionLabels();
    // The details shown in full: the description wrapped, the list's columns fitted.
    void FitDetails();

    Ui& m_ui;
    bool m_horizontal_direction;
    bool m_vertical_direction;
    wxArrayString m_maps;
    std::vector<wxString> m_replays;

    wxChoice* m_vertical_choice = nullptr;
    wxButton* m_vertical_direction_button = nullptr;
    wxChoice* m_horizontal_choice = nullptr;
    wxButton* m_horizontal_direction_button = nullptr;
    wxRadioButton* m_filter_all = nullptr;
    wxRadioButton* m_filter_popular = nullptr;
    wxRadioButton* m_filter_recent = nullptr;
    wxTextCtrl* m_filter_text = nullptr;
    wxStaticText* m_map_name = nullptr;
    wxListCtrl* m_map_opts_list = nullptr;
    MapGridCtrl* m_mapgrid = nullptr;
};

#endif
