#ifndef VX_TESTS_SUPPORT_FAKEUI_H
#define VX_TESTS_SUPPORT_FAKEUI_H

// Records what the lower layers ask of the user interface. Tests read and clear it.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class Battle;

struct FakeUiCall
{
    wxString what;     // "ShowCustomMessageBox", "ShowCustomMessageBoxNoModal", "Ui::ReloadCorvane", ...
    wxString message;  // the message or the main argument
    wxString caption;
    long style = 0;
    int number = 0;    // an integer argument, where the call has one
    int x = -1;        // where a box was asked to open
    int y = -1;
};
// The message boxes carry their kind in `number`.
// Ui's calls about a battle carry its id in `number`; those about a user his nick in `message`
// (or `message` holds the text and `caption` the channel or nick beside it); a channel
// join has the channel in `message` and its password in `caption`.

namespace FakeUi {

std::vector<FakeUiCall>& Calls();
void Clear();
// Calls whose `what` equals the name.
std::vector<FakeUiCall> CallsTo(const wxString& what);
void Record(const FakeUiCall& call);
// Off, nothing is recorded: a user interface that does nothing, for benchmarks and fuzzing,
// whose millions of calls would otherwise pile up. On by default.
void SetRecording(bool on);
bool IsRecording();

// While gone, ui() raises GlobalDestroyedError, as the real accessor does at shutdown.
void SetUiGone(bool gone);

// What the modal boxes answer next (wxOK by default).
void SetMessageBoxAnswer(int answer);
int MessageBoxAnswer();

// What the single-choice dialog answers: an index, -1 for cancel, or (the default)
// kChoiceInitial for the initial selection. The choices it was last shown are kept.
constexpr int kChoiceInitial = -1000;
void SetChoiceAnswer(int answer);
wxArrayString LastChoices();

// Whether the user starts the download of a map that a preset needs (false by default).
void SetPresetMapAnswer(bool download);
bool PresetMapAnswer();

// What Ui::OnRequestBattleStatus does besides recording (nothing by default): the real
// controller lets the battle pick and send my status, a test may do the same.
void SetOnRequestBattleStatus(std::function<void(Battle&)> answer);
void AnswerRequestBattleStatus(Battle& battle);

} // namespace FakeUi

#endif
