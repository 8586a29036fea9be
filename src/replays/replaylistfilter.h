#ifndef VX_REPLAYS_REPLAYLISTFILTER_H
#define VX_REPLAYS_REPLAYLISTFILTER_H

// The replays page's filter panel: player count, map and game texts or patterns, the
// map and game being present, file size and duration. Stored as profile "default".

#include <wx/panel.h>
#include <wx/regex.h>

#include <memory>

class ReplayTab;
struct Replay;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

// How a replay's number is compared with the filter's.
enum ComparisonMode {
    MODE_EQUAL = 0,
    MODE_GREATER = 1,
    MODE_LESS = 2,
};

class ReplayListFilter : public wxPanel
{
public:
    enum {
        REPLAY_FILTER_MAP_EDIT = 0,
        REPLAY_FILTER_MOD_EDIT,
        REPLAY_FILTER_FILESIZE_EDIT,
        REPLAY_FILTER_DURATION_EDIT,
        REPLAY_FILTER_PLAYER_CHOICE,
        REPLAY_FILTER_MAP_SHOW,
        REPLAY_FILTER_MOD_SHOW,
        REPLAY_FILTER_PLAYER_BUTTON,
        REPLAY_FILTER_DURATION_BUTTON,
        REPLAY_FILTER_FILESIZE_BUTTON,
    };

    ReplayListFilter(wxWindow* parent, wxWindowID id, ReplayTab* parent_tab, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~ReplayListFilter() override;

    bool IsActive() const { return m_active; }
    void SetActive(bool active);
    bool FilterReplay(const Replay& replay);
    void SaveFilterValues();

    static ComparisonMode NextMode(ComparisonMode mode);
    static wxString ModeToString(ComparisonMode mode);
    static ComparisonMode StringToMode(const wxString& mode);
    // In 64 bits, so a file-size threshold beyond the 32-bit range compares as it reads.
    static bool CompareValue(long long value, long long filter, ComparisonMode mode);

    void OnChange(wxCommandEvent& event);
    void OnChangePlayer(wxCommandEvent& event);
    void OnChangeMap(wxCommandEvent& event);
    void OnChangeMod(wxCommandEvent& event);
    void OnChangeFilesize(wxCommandEvent& event);
    void OnChangeDuration(wxCommandEvent& event);
    void OnPlayerButton(wxCommandEvent& event);
    void OnDurationButton(wxCommandEvent& event);
    void OnFilesizeButton(wxCommandEvent& event);

    int GetDurationValue() const { return m_duration_value; }
    int GetPlayerValue() const { return m_player_value; }

private:
    void SetDurationValue();
    // An expression that fails to compile stays without one and matches nothing; the
    // toolkit logs why.
    static std::unique_ptr<wxRegEx> Compile(const wxString& text);
    static bool Matches(const std::unique_ptr<wxRegEx>& expression, const wxString& text);
    void NextModeOf(ComparisonMode& mode, wxButton* button);

    bool m_active = false;
    ReplayTab* m_parent_tab;
    wxStaticText* m_player_label = nullptr;
    wxButton* m_player_button = nullptr;
    ComparisonMode m_player_mode = MODE_EQUAL;
    wxChoice* m_player_choice = nullptr;
    int m_player_value = -1;
    wxStaticText* m_filesize_label = nullptr;
    wxButton* m_filesize_button = nullptr;
    ComparisonMode m_filesize_mode = MODE_EQUAL;
    wxTextCtrl* m_filesize_edit = nullptr;
    wxStaticText* m_duration_label = nullptr;
    wxButton* m_duration_button = nullptr;
    ComparisonMode m_duration_mode = MODE_EQUAL;
    wxTextCtrl* m_duration_edit = nullptr;
    int m_duration_value = 0;
    wxStaticText* m_map_label = nullptr;
    wxTextCtrl* m_map_edit = nullptr;
    wxCheckBox* m_map_show = nullptr;
    std::unique_ptr<wxRegEx> m_map_expression;
    wxStaticText* m_mod_label = nullptr;
    wxTextCtrl* m_mod_edit = nullptr;
    wxCheckBox* m_mod_show = nullptr;
    std::unique_ptr<wxRegEx> m_mod_expression;

    wxDECLARE_EVENT_TABLE();
};

#endif
