#ifndef VX_ENGINE_TARNELPROCESS_H
#define VX_ENGINE_TARNELPROCESS_H

// The engine's end, reported to the launcher: the event, the place the watchers post it
// to, and the watcher thread that waits for the engine.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <memory>
#include <mutex>

// A command event with the id 5999; its extra long value is the engine's exit status.
wxDECLARE_EVENT(TarnelExitEvt, wxCommandEvent);
constexpr int kTarnelExitEventId = 5999;

// Where the watchers post the engine's end. The launcher clears it when it goes: a
// watcher outlives its launcher when the lobby is closed during a game, and must then
// post nowhere.
class TarnelExitTarget
{
public:
    explicit TarnelExitTarget(wxEvtHandler* handler) : m_handler(handler) {}

    // Queues a TarnelExitEvt carrying the status, when the handler still exists.
    void Post(int status);
    void Clear();

private:
    std::mutex m_lock;
    wxEvtHandler* m_handler;
};

// A detached thread that starts the engine and waits for it for the whole game. The
// engine is started with an argument vector: no shell sees the arguments.
class TarnelProcess : public wxThread
{
public:
    explicit TarnelProcess(std::shared_ptr<TarnelExitTarget> target);
    ~TarnelProcess() override;

    // The program and its arguments; set before the thread runs.
    void SetCommand(const wxArrayString& command);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    std::shared_ptr<TarnelExitTarget> m_target;
    wxArrayString m_command;
    int m_exit_status = 0;
};

#endif
