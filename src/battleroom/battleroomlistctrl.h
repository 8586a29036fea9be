#ifndef VX_BATTLEROOM_BATTLEROOMLISTCTRL_H
#define VX_BATTLEROOM_BATTLEROOMLISTCTRL_H

// The players, spectators and bots of one battle, one row each: state, side, colour,
// country, rank, name, team, ally, cpu (the AI for a bot) and bonus. Rows carry an index
// into a table of the battle's users that only grows, so indices survive sorting and
// removals; the users stay the battle's. The battle room keeps it in step with its battle;
// the replay view uses it read-only, without a battle until a replay is chosen.

#include "widgets/customlistctrl.h"

#include <vector>

class IBattle;
class Ui;
class User;
class wxMenu;
class wxMenuItem;

namespace VX_GENERIC {
template <class T>
class UserMenu;
}

class BattleroomListCtrl : public CustomListCtrl
{
public:
    static constexpr wxWindowID kListId = 5999;
    static const char* const kListName;

    enum Column {
        kColumnStatus = 0,
        kColumnSide,
        kColumnColour,
        kColumnCountry,
        kColumnRank,
        kColumnNick,
        kColumnTeam,
        kColumnAlly,
        kColumnCpu,
        kColumnBonus,
        kColumnCount
    };

    // battle and ui may be null (a list without a battle yet; a list that never sorts).
    BattleroomListCtrl(wxWindow* parent, IBattle* battle, Ui* ui, bool readonly);
    ~BattleroomListCtrl() override;

    void SetBattle(IBattle* battle) { m_battle = battle; }
    // The battle shown; assert_exception "m_battle == 0" while there is none.
    IBattle& GetBattle();
    bool HasBattle() const { return m_battle != nullptr; }

    // Appends a row for the user and fills it; the list is marked for sorting.
    void AddUser(User& user);
    // Refills the row from its user. Row -1 is a logic error (logged, nothing changes).
    void UpdateUser(int index);
    void UpdateUser(User& user);
    void RemoveUser(User& user);
    // The row showing the user, -1 (logged) when none.
    int GetUserIndex(User& user) const;
    // The same for a caller that only asks: -1 without a log line.
    int FindUserIndex(const User& user) const;
    // The user of a row; null for a row without one.
    User* GetRowUser(long index) const;

    void SortIfDirty();
    void SortRows();
    const SortOrder& GetSortOrder() const { return m_sortorder; }

    bool IsReadOnly() const { return m_readonly; }

    // The tooltip of a cell (not translated and shown whatever the tooltip setting).
    wxString GetTipText(long item, int column) const;

    // The cpu cell of a bot: the library and version, cut down to a bare name when the
    // content library cannot run skirmish AIs itself.
    static wxString BotAiText(const User& bot, bool skirmish_ai);

    // Ascending comparison of two users of the battle in that column: negative when a
    // goes first.
    static int CompareUsers(const IBattle* battle, const User& a, const User& b, int column);

    // The player menu's entries.
    enum {
        ID_TEAM_FIRST = 6000,  // team n is 6000 + n, n 0 to 15
        ID_ALLY_FIRST = 7000,
        ID_COLOUR = 8000,
        ID_SIDE_FIRST = 9000,  // side n is 9000 + n
        ID_HANDICAP = 10000,
        ID_SPEC,
        ID_KICK,
        ID_RING,
    };
    // The player menu (null for a read-only list), the user it was last opened on, and
    // what a right click on the row sets before it opens: false when nothing opens.
    wxMenu* GetPlayerMenu();
    User* GetMenuUser() const { return m_menu_user; }
    bool PrepareMenu(long row);

    void OnListRightClick(wxListEvent& event);
    void OnTeamSelect(wxCommandEvent& event);
    void OnAllySelect(wxCommandEvent& event);
    void OnSideSelect(wxCommandEvent& event);
    void OnColourSelect(wxCommandEvent& event);
    void OnHandicapSelect(wxCommandEvent& event);
    void OnSpecSelect(wxCommandEvent& event);
    void OnKickPlayer(wxCommandEvent& event);
    void OnRingPlayer(wxCommandEvent& event);
    // The user menu's group entries; they act on the menu's user.
    void OnUserMenuCreateGroup(wxCommandEvent& event);
    void OnUserMenuAddToGroup(wxCommandEvent& event);
    void OnUserMenuDeleteFromGroup(wxCommandEvent& event);

protected:
    void SetTipWindowText(long item_hit, const wxPoint& position) override;
    void HighlightItem(long item) override;

    void OnColumnClick(wxListEvent& event);
    void OnRowActivated(wxListEvent& event);

private:
    bool IsFounder(const User& user) const;
    void FillSide(long index, const User& user);
    void CreatePlayerMenu();
    void DestroyPlayerMenu();

    IBattle* m_battle;
    Ui* m_ui;
    const bool m_readonly;
    std::vector<User*> m_users;

    VX_GENERIC::UserMenu<BattleroomListCtrl>* m_popup = nullptr;
    User* m_menu_user = nullptr;
    wxMenu* m_sides = nullptr;
    wxMenuItem* m_spec_item = nullptr;
    wxMenuItem* m_handicap_item = nullptr;
    wxMenuItem* m_kick_item = nullptr;
    wxMenuItem* m_ring_item = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
