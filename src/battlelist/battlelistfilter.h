#ifndef VX_BATTLELIST_BATTLELISTFILTER_H
#define VX_BATTLELIST_BATTLELISTFILTER_H

// The battle list's filter: a panel of texts, state boxes, count choices with their
// comparison buttons and three "only" boxes, and the test whether one battle passes. While
// it is on, every change has the page filter its list again; while off, a change only
// updates the panel, so that switching on applies the controls at once.

#include <wx/panel.h>
#include <wx/regex.h>

#include <memory>
#include <unordered_map>

class BattleListTab;
class IBattle;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class BattleListFilter : public wxPanel
{
public:
    enum CompareMode { CompareEqual = 0, CompareGreater = 1, CompareLess = 2 };

    // The panel's own control ids.
    enum {
        kHostText = 0,
        kDescriptionText,
        kMapText,
        kModText,
        kLockedBox,
        kOpenBox,
        kPassworded,
        kFullBox,
        kStartedBox,
        kRankChoice,
        kRankButton,
        kPlayerChoice,
        kMaxPlayerChoice,
        kSpectatorChoice,
        kMapShowBox,
        kModShowBox,
        kPlayerButton,
        kMaxPlayerButton,
        kSpectatorButton,
        kHighlightedBox
    };

    BattleListFilter(wxWindow* parent, wxWindowID id, BattleListTab* parentBattleListTab,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxTAB_TRAVERSAL);
    ~BattleListFilter() override;

    bool GetActiv() const { return m_active; }
    // Either way the page lists its battles again.
    void SetActiv(bool state);
    bool FilterBattle(IBattle& battle);
    // The controls' values, always as the profile "default".
    void SaveFilterValues();
    // Drops what the text tests kept of the battle (it closed), or of every battle.
    void ForgetBattle(const IBattle& battle);
    void ForgetBattles();
    void OnChange();

    static CompareMode NextMode(CompareMode mode);
    static wxString ModeToSign(CompareMode mode);
    static CompareMode SignToMode(const wxString& sign);
    static bool CompareValue(int battle_value, int filter_value, CompareMode mode);

    // Each field passes when its text is in the battle's, ignoring case, or else when its
    // expression (ignoring case) is found there; an expression that did not compile finds
    // nothing.
    static bool TextPasses(const wxString& field, const wxRegEx* expr, const wxString& battle_text);
    // The same with the field's text already upper-cased.
    static bool UpperTextPasses(const wxString& upper_field, const wxRegEx* expr, const wxString& battle_text);

protected:
    void OnChangeHost(wxCommandEvent& event);
    void OnChangeDescription(wxCommandEvent& event);
    void OnChangeMap(wxCommandEvent& event);
    void OnChangeMod(wxCommandEvent& event);
    void OnCheckChange(wxCommandEvent& event);
    void OnRankChange(wxCommandEvent& event);
    void OnPlayerChange(wxCommandEvent& event);
    void OnMaxPlayerChange(wxCommandEvent& event);
    void OnSpectatorChange(wxCommandEvent& event);
    void OnRankButton(wxCommandEvent& event);
    void OnPlayerButton(wxCommandEvent& event);
    void OnMaxPlayerButton(wxCommandEvent& event);
    void OnSpectatorButton(wxCommandEvent& event);

private:
    // A field's expression and upper-cased text follow its control; none before the
    // control exists. The battle test reads these, never the control.
    void Rebuild(wxTextCtrl* text, std::unique_ptr<wxRegEx>& expr, wxString& upper);
    void NextButtonMode(wxButton* button, CompareMode& mode);

    // A text test's answer for one battle, good while the fields and the battle's text
    // are what they were: a refilter meets every battle with the same fields again.
    struct KeptResult
    {
        unsigned int fields = 0;
        wxString text;
        bool passes = false;
    };
    struct KeptResults
    {
        KeptResult description;
        KeptResult host;
        KeptResult map;
        KeptResult mod;
    };
    template <typename Test>
    bool KeptPasses(KeptResult& kept, const wxString& text, Test test);

    bool m_active = false;
    BattleListTab* m_parent;

    wxTextCtrl* m_host_text = nullptr;
    std::unique_ptr<wxRegEx> m_host_expr;
    wxCheckBox* m_locked_box = nullptr;
    wxCheckBox* m_passworded_box = nullptr;
    wxCheckBox* m_started_box = nullptr;
    wxCheckBox* m_full_box = nullptr;
    wxCheckBox* m_open_box = nullptr;
    CompareMode m_rank_mode = CompareEqual;
    wxButton* m_rank_button = nullptr;
    wxChoice* m_rank_choice = nullptr;
    int m_rank_value = -1;
    wxTextCtrl* m_description_text = nullptr;
    std::unique_ptr<wxRegEx> m_description_expr;
    wxButton* m_player_button = nullptr;
    CompareMode m_player_mode = CompareEqual;
    wxChoice* m_player_choice = nullptr;
    int m_player_value = -1;
    wxTextCtrl* m_map_text = nullptr;
    wxCheckBox* m_map_show_box = nullptr;
    std::unique_ptr<wxRegEx> m_map_expr;
    wxButton* m_maxplayer_button = nullptr;
    CompareMode m_maxplayer_mode = CompareEqual;
    wxChoice* m_maxplayer_choice = nullptr;
    int m_maxplayer_value = -1;
    wxTextCtrl* m_mod_text = nullptr;
    wxCheckBox* m_mod_show_box = nullptr;
    std::unique_ptr<wxRegEx> m_mod_expr;
    wxButton* m_spectator_button = nullptr;
    CompareMode m_spectator_mode = CompareEqual;
    wxChoice* m_spectator_choice = nullptr;
    int m_spectator_value = -1;
    wxCheckBox* m_highlighted_box = nullptr;
    wxString m_host_upper;
    wxString m_description_upper;
    wxString m_map_upper;
    wxString m_mod_upper;
    // Counts the changes of the text fields; a kept result made under another count is stale.
    unsigned int m_fields = 1;
    std::unordered_map<int, KeptResults> m_kept;

    wxDECLARE_EVENT_TABLE();
};

#endif
