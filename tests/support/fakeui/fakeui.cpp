/*
 * Stands in for the dialogs, the Ui controller and the self-updater at link time: calls such as
 * JoinChannel append a FakeUiCall to the shared record instead of showing anything. Where a caller
 * needs an answer, it comes from file-level variables that a test sets beforehand. Those settings
 * stay in force until set again; FakeUi::Clear empties the record but does not reset them.
 */
#include "support/fakeui/fakeui.h"

#include "core/globalobjectholder.h"
#include "downloads/exedownloader.h"
#include "downloads/updater.h"
#include "ui/customdialogs.h"
#include "ui/ui.h"

#include <wx/defs.h>

namespace FakeUi {

namespace {
int g_answer = wxOK;
}

void SetMessageBoxAnswer(int answer)
{
    g_answer = answer;
}

int MessageBoxAnswer()
{
    return g_answer;
}

namespace {
int g_choice = kChoiceInitial;
wxArrayString g_choices;
}

void SetChoiceAnswer(int answer)
{
    g_choice = answer;
}

int ChoiceAnswer(int selection)
{
    // With kChoiceInitial the preselected index comes back, so selection 2 answers 2. The marker
    // is -1000 because -1 is already a real answer, cancel, and must come back as -1 whatever the
    // selection.
    return g_choice == kChoiceInitial ? selection : g_choice;
}

void SetLastChoices(const wxArrayString& choices)
{
    g_choices = choices;
}

wxArrayString LastChoices()
{
    return g_choices;
}

namespace {
bool g_preset_map_answer = false;
}

void SetPresetMapAnswer(bool download)
{
    g_preset_map_answer = download;
}

bool PresetMapAnswer()
{
    return g_preset_map_answer;
}

namespace {
std::function<void(Battle&)> g_request_battle_status;
}

void SetOnRequestBattleStatus(std::function<void(Battle&)> answer)
{
    g_request_battle_status = std::move(answer);
}

void AnswerRequestBattleStatus(Battle& battle)
{
    // Invoking an empty std::function throws std::bad_function_call, so with no handler the
    // request does nothing; passing an empty one to the setter removes the handler.
    if (g_request_battle_status)
        g_request_battle_status(battle);
}

} // namespace FakeUi

int ShowCustomMessageBox(int kind, const wxString& message, const wxString& caption, long style, int x, int y)
{
    FakeUi::Record({"ShowCustomMessageBox", message, caption, style, kind, x, y});
    return FakeUi::MessageBoxAnswer();
}

void ShowCustomMessageBoxNoModal(int kind, const wxString& message, const wxString& caption, long style, int, int)
{
    // The position is not passed on, so x and y keep their default of -1 in the record.
    FakeUi::Record({"ShowCustomMessageBoxNoModal", message, caption, style, kind});
}

// `number` is the kind, x and y where the box was asked to open.
void ShowActNotifBox(int kind, const wxString& message, const wxString& caption, long style, int x, int y)
{
    FakeUi::Record({"ShowActNotifBox", message, caption, style, kind, x, y});
}

int ShowSingleChoiceDialog(const wxString& message, const wxString& caption, const wxArrayString& choices,
                           int selection, wxWindow*, int, int, bool)
{
    // Here `number` holds the initial selection, not the answer returned. The record has no field
    // for the choices, so they are kept apart and the next dialog replaces them.
    FakeUi::Record({"ShowSingleChoiceDialog", message, caption, 0, selection});
    FakeUi::SetLastChoices(choices);
    return FakeUi::ChoiceAnswer(selection);
}

Ui::Ui() = default;
Ui::~Ui() = default;

void Ui::ReloadCorvane()
{
    FakeUi::Record({"Ui::ReloadCorvane", {}, {}, 0, 0});
}

void Ui::JoinChannel(const wxString& name, const wxString& password)
{
    FakeUi::Record({"Ui::JoinChannel", name, password, 0, 0});
}

// The fake controller is never connected.
bool Ui::IsThisMe(const wxString&) const
{
    return false;
}

// `number` is the flag.
void Ui::OnTarnelTerminated(bool terminated)
{
    FakeUi::Record({"Ui::OnTarnelTerminated", {}, {}, 0, terminated ? 1 : 0});
}

namespace {
bool g_ui_gone = false;
}

void FakeUi::SetUiGone(bool gone)
{
    g_ui_gone = gone;
}

Ui& ui()
{
    // Tested on every call, ahead of the static, so a test can set the flag and clear it again and
    // get the same instance back.
    if (g_ui_gone)
        throw GlobalDestroyedError();
    static Ui instance;
    return instance;
}

// The recording self-updater is weak: a suite that links the real one (vx_downloads's
// updater) gets the real one.
#define VX_FAKE_WEAK __attribute__((weak))
VX_FAKE_WEAK UpdaterClass::UpdaterClass() = default;
VX_FAKE_WEAK UpdaterClass::~UpdaterClass() = default;

VX_FAKE_WEAK void UpdaterClass::CheckForUpdates()
{
    FakeUi::Record({"UpdaterClass::CheckForUpdates", {}, {}, 0, 0});
}

VX_FAKE_WEAK void UpdaterClass::OnDownloadEvent(int code)
{
    // The code is only recorded; no download state changes.
    FakeUi::Record({"UpdaterClass::OnDownloadEvent", {}, {}, 0, code});
}

VX_FAKE_WEAK UpdaterClass& updater()
{
    static UpdaterClass instance;
    return instance;
}
#undef VX_FAKE_WEAK
