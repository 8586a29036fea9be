#ifndef VX_TESTS_BATTLEROOM_OPTIONPAGESTEST_H
#define VX_TESTS_BATTLEROOM_OPTIONPAGESTEST_H

// What the options and unit restrictions page suites share: a content folder of their
// own beside the stand-in's games and maps, the controls found by name and changed as a
// user changes them, and the battles hosted or joined through a lobby of the test's own.
//
// Fixture content, besides the stand-in's:
// - "Option Bench 1.0": sections "zeta" ("Zeta rules", declared first), "alpha" ("Alpha
//   rules"), "words" (strings only) and "hollow" (no options); switches b_two and a_one in
//   zeta, alphaflag in alpha; the number speed (0..10, step 0.5, 2.5) and the list mode
//   (easy, hard) in alpha; the strings motto (at most 8, "hi") and title in words; the
//   switch stray of the undeclared section "nowhere"; the section-less number loose and
//   list void (no items). Units Field Gun (fgun), Rocket Buggy (rbuggy) and Tank (heavy)
//   (htank).
// - "Option Bench Bare 1.0": no options; the unit Field Gun (fgun).
// - the map "Option Field": the switch fog in its section "terrain", the section-less
//   number tide (0..5, 1).

#include "support/fakelobby/fakelobbyserver.h"
#include "ui/lobby/lobbychat.h"

#include <wx/string.h>
#include <wx/window.h>

#include <string>

class Battle;
class wxCheckBox;
class wxComboBox;
class wxFrame;
class wxSpinCtrlDbl;
class wxTextCtrl;

extern const wxString kBench;
extern const wxString kBare;
extern const wxString kField;

// The first window of the class under the parent (itself included) with that name.
template <class W>
W* FindNamed(wxWindow& parent, const wxString& name)
{
    if (auto* own = dynamic_cast<W*>(&parent); own != nullptr && parent.GetName() == name)
        return own;
    for (wxWindow* child : parent.GetChildren())
        if (W* found = FindNamed<W>(*child, name))
            return found;
    return nullptr;
}

// Changes a control as the user does: the value, then the event its own handler sends.
void Tick(wxCheckBox& box, bool on);
void Choose(wxComboBox& box, const wxString& text);
void Enter(wxTextCtrl& field, const wxString& text);
// Types into the field and leaves it: the control reads the text and sends its update.
void Spin(wxSpinCtrlDbl& spin, const wxString& text);
// A click of the button, through its own handler.
void Click(wxWindow& button);

// "BATTLEOPENED" of battle id on the map and game.
std::string BattleOpenedLine(int id, const std::string& founder, const std::string& map, const std::string& game);

class OptionPagesTest : public LobbyChatTest
{
protected:
    void TearDown() override;

    // A shown frame for a page of the test's own, destroyed after the test.
    wxFrame& Frame();
    // Logged in as alice and hosting battle 4 on the map and game, its pages open.
    Battle& HostedBattle(const std::string& map, const std::string& game);
    // Logged in as alice and in carol's battle 4 on the map and game.
    Battle& GuestBattle(const std::string& map, const std::string& game);
    // The client's "SETSCRIPTTAGS" lines and the like, since the last clear.
    std::vector<std::string> Sent(const std::string& prefix);

    wxFrame* m_frame = nullptr;
};

#endif
