#ifndef VX_BATTLEROOM_BATTLEOPTIONSTAB_H
#define VX_BATTLEROOM_BATTLEOPTIONSTAB_H

// The "Unit Restrictions" page of a battle: the game's units in two lists, those allowed
// and those restricted (with how many of each stay allowed), and the host's buttons that
// move them. The page holds no restrictions of its own: it shows the battle's, rebuilt
// whenever it is told that they changed. Entries read "Full Name (unit)", restricted ones
// "Full Name (unit) [count]".

#include <wx/scrolwin.h>
#include <wx/string.h>

class IBattle;
class Ui;
class wxButton;
class wxListBox;
class wxStaticText;

class BattleOptionsTab : public wxScrolledWindow
{
public:
    enum { BOPTS_RESTRICT = 6002, BOPTS_ALLOW = 6003, BOPTS_CLEARRES = 6004 };

    BattleOptionsTab(wxWindow* parent, Ui& ui, IBattle& battle);
    ~BattleOptionsTab() override;

    // A changed option of the battle: only "3_restrictions" reloads the lists.
    void UpdateBattleOption(const wxString& key);
    // Both lists from the game's units and the battle's restrictions.
    void ReloadRestrictions();
    // Moves the allowed entry of the unit (or at the index) to the restricted list; a
    // unit that is not allowed is left out.
    void Restrict(const wxString& unitname, int count);
    void Restrict(int index, int count);
    // The first allowed entry whose unit name is the name exactly; -1 when none.
    int FindAllowedIndex(const wxString& unitname);

    IBattle& GetBattle() { return m_battle; }
    wxListBox& GetAllowedList() { return *m_allowed_list; }
    wxListBox& GetRestrictedList() { return *m_restrict_list; }

    // The unit name in an entry: after the last "(", before the last ")".
    static wxString UnitNameOf(const wxString& entry);

private:
    void OnRestrict(wxCommandEvent& event);
    void OnAllow(wxCommandEvent& event);
    void OnAllowAll(wxCommandEvent& event);

    Ui& m_ui;
    IBattle& m_battle;
    wxStaticText* m_allowed_lbl;
    wxListBox* m_allowed_list;
    wxButton* m_restrict_btn;
    wxButton* m_allow_btn;
    wxStaticText* m_restricted_lbl;
    wxListBox* m_restrict_list;
    wxButton* m_clear_btn;

    wxDECLARE_EVENT_TABLE();
};

#endif
