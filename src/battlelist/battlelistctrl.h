#ifndef VX_BATTLELIST_BATTLELISTCTRL_H
#define VX_BATTLELIST_BATTLELISTCTRL_H

// The list of the open battles the server announced, one row per battle the page hands
// it: status, country, rank, description, map, game, host and the three counts, sorted by
// header clicks, rows coloured by user group, and a menu to fetch a missing map or game.
// Rows are plain pointers to the model's battles: a battle leaves the list before the
// model frees it.

#include "widgets/customvirtlistctrl.h"

#include <wx/menu.h>

#include <memory>
#include <unordered_map>

class IBattle;
class Ui;

class BattleListCtrl : public CustomVirtListCtrl<IBattle*>
{
public:
    static constexpr wxWindowID kListId = 5999;
    static constexpr int kMenuDownloadMod = 6000;
    static constexpr int kMenuDownloadMap = 6001;
    static const char* const kListName;

    enum Column {
        kColumnStatus = 0,
        kColumnCountry,
        kColumnRank,
        kColumnDescription,
        kColumnMap,
        kColumnMod,
        kColumnHost,
        kColumnSpectators,
        kColumnPlayers,
        kColumnMaxPlayers
    };

    BattleListCtrl(wxWindow* parent, Ui& ui);
    ~BattleListCtrl() override;

    void AddBattle(IBattle& battle);
    void RemoveBattle(IBattle& battle);
    // Refreshes the row and marks the list for sorting; the page asks for the sort.
    void UpdateBattle(IBattle& battle);
    void Clear() override;

    long GetBattleCount() const { return static_cast<long>(m_data.size()); }

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;
    // The row of the battle of that id; -1, with an error logged, when none.
    int GetIndexFromData(IBattle* const& battle) const override;

    // The tooltip of a cell.
    wxString GetTipText(long item, int column) const;

    // Open, full, passworded, locked and started weigh 0, 25, 50, 100 and 1000.
    static int CompareStatus(const IBattle* a, const IBattle* b);
    static int CompareBattles(IBattle* a, IBattle* b, int column, int direction);

    // What the comparison reads of a battle. A listed battle's keys are kept with its row
    // and its texts made again only when what they come from changed: lower-casing and the
    // refined map and short game names cost more than the comparisons themselves.
    struct SortKeys
    {
        int status = 0;
        wxString country;
        int rank = 0;
        wxString description;
        wxString map;
        wxString mod;
        wxString host;
        int spectators = 0;
        int players = 0;
        unsigned int max_players = 0;
    };
    static SortKeys MakeSortKeys(const IBattle& battle);
    static int CompareKeys(const SortKeys& a, const SortKeys& b, int column, int direction);

    // A right click on the row: it becomes the selected one, as the commands act on the
    // selection, and the menu offers what of its battle is missing. False when there is
    // nothing to offer (or no such row): then no menu shows.
    bool PrepareContextMenu(long index);
    // The menu of the last right click; null before one.
    wxMenu* GetContextMenu() const { return m_popup.get(); }

protected:
    void SetTipWindowText(long item_hit, const wxPoint& position) override;
    void Sort() override;

    void OnListRightClick(wxListEvent& event);
    void OnDownloadMap(wxCommandEvent& event);
    void OnDownloadMod(wxCommandEvent& event);

private:
    IBattle* RowBattle(long item) const;
    IBattle* SelectedBattle() const;
    void Reindex(std::size_t from);

    // A row's keys beside the texts they were made from.
    struct KeptKeys
    {
        SortKeys keys;
        wxString country;
        wxString description;
        wxString map;
        wxString mod;
        wxString host;
    };
    static void RefreshKeys(const IBattle& battle, KeptKeys& kept);

    struct Row
    {
        std::size_t index = 0;
        KeptKeys kept;
    };

    std::unique_ptr<wxMenu> m_popup;
    Ui& m_ui;
    // Battle id -> row and its keys, beside the rows: a live update finds its row at once.
    std::unordered_map<int, Row> m_rows;

    wxDECLARE_EVENT_TABLE();
};

#endif
