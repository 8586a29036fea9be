#ifndef VX_ENGINE_TARNEL_H
#define VX_ENGINE_TARNEL_H

// The engine launcher: writes the start script of a game, starts the engine on it or on
// a replay, and tells the user interface when the engine has ended. At most one engine
// runs at a time.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <memory>

class Battle;
class IBattle;
class SinglePlayerBattle;
class TarnelExitTarget;
class TarnelProcess;
class Ui;
class wxTarnelProcess;

class Tarnel : public wxEvtHandler
{
public:
    explicit Tarnel(Ui& ui);
    // A watcher still waiting for an engine is left to finish; it posts nowhere.
    ~Tarnel() override;

    Tarnel(const Tarnel&) = delete;
    Tarnel& operator=(const Tarnel&) = delete;

    // True from a successful start until the engine's end has been handled.
    bool IsRunning() const { return m_running; }

    // Writes "script.txt" into the engine data folder and starts the engine on it.
    bool Run(SinglePlayerBattle& battle);
    // The same for an online game; also tells the download tracker who plays.
    bool Run(Battle& battle);
    bool RunReplay(const wxString& filename);

    // Starts the engine with the arguments. `params` is their command-line form, for the
    // log; the engine receives `args` as they are, one argument each.
    bool LaunchEngine(const wxArrayString& args, const wxString& params);

    // The start script of the battle; raises what the battle's lookups raise.
    static wxString WriteScriptTxt(IBattle& battle);

    void OnTerminated(wxCommandEvent& event);

protected:
    // The two ways of starting; a test can make them fail. Runs the watcher's thread:
    virtual wxThreadError RunThreadWatcher(TarnelProcess& watcher);
    // Has the toolkit start the command and tell the watcher of its end; 0 when refused:
    virtual long ExecuteWithWatcher(const wxArrayString& command, wxTarnelProcess& watcher);

private:
    static wxString GetScriptPath();
    // Writes the battle's script; false (logged) when it could not be written in full.
    bool WriteScriptFile(IBattle& battle);

    Ui& m_ui;
    // Owned only until its thread runs; then it frees itself.
    TarnelProcess* m_process = nullptr;
    // Owned while held: kept for the next attempt after a refused start, and let go once
    // the toolkit runs the engine with it.
    wxTarnelProcess* m_wx_process = nullptr;
    bool m_running = false;
    std::shared_ptr<TarnelExitTarget> m_exit_target;

    wxDECLARE_EVENT_TABLE();
};

#endif
