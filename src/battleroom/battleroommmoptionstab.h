#ifndef VX_BATTLEROOM_BATTLEROOMMMOPTIONSTAB_H
#define VX_BATTLEROOM_BATTLEROOMMMOPTIONSTAB_H

// The "Options" page of a battle: the game's and the map's options as controls, grouped in
// the sections the content declares, each with a "?" for its help, and the box of option
// presets. A change is stored in the battle and, for its host, announced through it.
// Instantiated for the single-player battle and for the online battle; only the online
// page shows changes that come back from the server (RefreshOptionControl).
//
// Generated controls are found by window name, the option's tag "<group>_<key>": their
// ids (3000, 4000, 5000 and 6000 upward by kind, the "?" buttons those plus 7000) repeat
// between sections and groups.
//
// A game may declare hundreds of options, and each control is a native window: the page
// builds at once only the options in view (and their sections' boxes) and the others in
// idle time, those scrolled to first, a few at each turn, each in the room it will take
// (spacers of its controls' sizes hold it until then). A rebuild takes the old controls
// again, at once, with the new values: those of the options it finds again (same tag, same
// kind), and the others for new options of their kind; what is left is destroyed in idle
// time. CreateDeferredChildren does all of it at once.

#include <wx/font.h>
#include <wx/scrolwin.h>
#include <wx/string.h>

#include "widgets/deferredchildren.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

class Battle;
class SinglePlayerBattle;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxFlexGridSizer;
class wxIdleEvent;
class OptionsWrapper;
class wxSizer;
class wxSpinCtrlDbl;
class wxStaticBox;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxTipWindow;
struct SectionOption;

template <class BattleType>
class BattleroomMMOptionsTab : public wxScrolledWindow, public DeferredChildren
{
public:
    enum {
        OPTS_LOADPRES = 5999,
        OPTS_SAVEPRES = 6000,
        OPTS_DELETEPRES = 6001,
        OPTS_SETDEFAULTPRES = 6002,
        OPTS_PRESETSEL = 6003
    };

    BattleroomMMOptionsTab(BattleType& battle, wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(500, 300),
                           long style = wxTAB_TRAVERSAL);
    ~BattleroomMMOptionsTab() override;

    // Destroys and builds again the controls of group 0 (game) or 1 (map); other groups
    // have none.
    void RebuildGroup(int group);
    void RebuildAllGroups();
    // Shows an option's value as the battle now holds it; "3_mapname" and "3_modname"
    // rebuild the map's and the game's options. Sends nothing.
    template <class B = BattleType, class = std::enable_if_t<std::is_same_v<B, Battle>>>
    void RefreshOptionControl(const wxString& name);
    // The saved preset names, the battle's current one selected.
    void RefreshPresetChoice();
    // Builds the controls of every option not built yet.
    void CreateDeferredChildren() override;
    // Lays the page out over its whole scroll area.
    bool Layout() override;
    // How many options wait for their controls, and how many old windows to be destroyed.
    size_t DeferredCount() const { return m_pending.size(); }
    size_t RetiredCount() const { return m_retired.size(); }

    BattleType& GetBattle() { return *m_battle; }
    wxComboBox& GetPresetChoice() { return *m_preset_choice; }
    // The text of the help a "?" showed last; empty before the first.
    const wxString& GetShownHelp() const { return m_shown_help; }

private:
    enum class Kind { Bool, Number, List, String };
    static constexpr size_t kOptionsPerIdle = 16;
    static constexpr size_t kRetiredPerIdle = 120;
    static constexpr int kRetiredPlace = -30000;
    // A section's box not made yet: the sizer that holds its room in the group's sizer,
    // and the section's grids inside it.
    struct PendingFrame
    {
        int group;
        wxSizer* parent;
        wxBoxSizer* holder;
        wxBoxSizer* content;
        wxString label;
        bool built = false;
    };
    // An option whose controls are not built yet: the spacers that hold their room.
    struct PendingOption
    {
        Kind kind;
        int group;
        wxString key;
        int id;
        wxFlexGridSizer* grid;
        // The label's place in the grid (none for a switch, which carries its own), and
        // the row that gets the control and its "?".
        std::optional<size_t> label_index;
        wxBoxSizer* row;
        // Its section's box; none for the section-less area.
        std::shared_ptr<PendingFrame> frame;
    };
    // The windows of the groups being rebuilt, by tag, until the build takes them again.
    struct Spares
    {
        std::map<wxString, wxCheckBox*> check_boxes;
        std::map<wxString, wxComboBox*> combo_boxes;
        std::map<wxString, wxSpinCtrlDbl*> spin_controls;
        std::map<wxString, wxTextCtrl*> text_controls;
        std::map<wxString, wxStaticText*> labels;
        std::map<wxString, wxButton*> help_buttons;
        // By group and name ("<group>_<name>"), which may repeat.
        std::multimap<wxString, wxStaticBox*> boxes;
        // The tags of the options built again, by kind, with a label, and all of them.
        std::array<std::set<wxString>, 4> wanted;
        std::set<wxString> wanted_labels;
        std::set<wxString> wanted_help;
    };
    // A section's box as built, in its sizer until the group is rebuilt.
    struct SectionBox
    {
        int group;
        wxStaticBoxSizer* sizer;
    };
    // The sizes of the controls that do not depend on the option, taken from samples once.
    struct Measures
    {
        wxSize help;
        wxSize spin;
        wxSize text;
        wxSize empty_list;
        // What a control with a text adds to the text's own extent.
        wxSize check_extra;
        wxSize label_extra;
        wxSize list_extra;
        int box_extra;
        // The room of a box's frame and name around its content.
        int box_top;
        int box_other;
    };

    void BuildGroup(wxSizer* sizer, int group);
    int BuildSection(const SectionOption& section, wxSizer* sizer, int group);
    // A spare "?" of that name when there is one.
    wxButton* CreateHelpButton(int control_id, const wxString& name);
    // Whether a control is there to be taken again for the option.
    bool HasSpare(const PendingOption& option) const;
    const std::set<wxString>& Wanted(Kind kind) const { return m_spares.wanted[size_t(kind)]; }
    // The spares not taken wait to be destroyed.
    void RetireSpares();
    const Measures& Measured();
    wxSize TextExtent(const wxString& text);
    // Fills the room of the option with its controls; false when its record is gone.
    bool BuildOption(const PendingOption& option, const OptionsWrapper& options, bool enable);
    // Builds the options chosen (all or those in view, then the next ones up to a count)
    // and lays out the page.
    void BuildPending(bool all, size_t at_least);
    // Whether the sizer lies in the part of the page shown.
    bool InView(const wxSizer& sizer) const;
    void OnIdle(wxIdleEvent& event);
    void BuildFrame(PendingFrame& frame);
    void LayOutInside();
    // After a rebuild: the scroll area fitted, back at the top, and what is in view built.
    void LayOutRebuilt();
    // Destroys that many of the windows a rebuild left, the first made first.
    void DestroyRetired(size_t count);
    // The control of the option shows the battle's value again.
    void ShowStoredValue(const wxString& name);
    // Stores the value text of the option that the control stands for, and for the host
    // sends it; a refused value is replaced in the control by the stored one.
    void StoreOption(const wxString& name, const wxString& value);

    void OnOptionCheckBox(wxCommandEvent& event);
    void OnOptionComboBox(wxCommandEvent& event);
    void OnOptionSpin(wxCommandEvent& event);
    void OnOptionTextEnter(wxCommandEvent& event);
    void DispatchButton(wxCommandEvent& event);
    void ShowOptionHelp(wxCommandEvent& event);
    void CloseHelp();

    void LoadSelectedPreset();
    void SavePresetAs();
    void ChooseAndDeletePreset();
    void ChooseGameDefaultPreset();

    BattleType* m_battle;
    wxBoxSizer* m_main_sizer = nullptr;
    wxStaticBoxSizer* m_mod_options_sizer;
    wxBoxSizer* m_mod_layout;
    wxStaticBoxSizer* m_map_options_sizer;
    wxBoxSizer* m_map_layout;
    wxBoxSizer* m_column_sizer;

    wxButton* m_load_btn;
    wxButton* m_save_btn;
    wxButton* m_delete_btn;
    wxButton* m_default_btn;
    wxComboBox* m_preset_choice;

    std::map<wxString, wxCheckBox*> m_check_boxes;
    std::map<wxString, wxComboBox*> m_combo_boxes;
    std::map<wxString, wxSpinCtrlDbl*> m_spin_controls;
    std::map<wxString, wxTextCtrl*> m_text_controls;
    std::map<wxString, wxStaticText*> m_labels;
    std::map<wxString, wxButton*> m_help_buttons;
    std::map<wxString, wxString> m_help_texts;
    Spares m_spares;
    std::vector<SectionBox> m_section_boxes;
    // The extents of the texts measured, in the font they were measured in.
    std::map<wxString, wxSize> m_extents;
    wxFont m_extents_font;
    // In the order of the page.
    std::vector<PendingOption> m_pending;
    std::optional<Measures> m_measures;
    // Controls of a rebuilt group, hidden and nameless, that wait to be destroyed.
    std::vector<wxWindow*> m_retired;
    bool m_rebuilding_all = false;
    // Whether controls were taken for other options than theirs by a build not finished.
    bool m_out_of_order = false;
    wxString m_shown_help;
    // The help shown, until it closes.
    wxTipWindow* m_tip = nullptr;
};

extern template class BattleroomMMOptionsTab<SinglePlayerBattle>;
extern template class BattleroomMMOptionsTab<Battle>;

#endif
