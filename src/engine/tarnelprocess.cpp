#include "engine/tarnelprocess.h"

#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// Taken once while the program starts, before any launcher exists; the launcher's event
// table refers to the variable, so the order of static initialisation does not matter.
wxDEFINE_EVENT(TarnelExitEvt, wxCommandEvent);

namespace {

// What the shell's wait status is when it cannot run a command, as system() gives it.
constexpr int kCommandNotRun = 127 << 8;

// Starts the program and waits for it; the wait status, as system() would return it.
int RunAndWait(const wxArrayString& command)
{
    std::vector<std::string> args;
    for (const wxString& arg : command)
        args.push_back(arg.utf8_string());
    if (args.empty())
        return kCommandNotRun;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        wxLogError("Couldn't start the engine %s: %s", command[0], wxString::FromUTF8(std::strerror(error)));
        return kCommandNotRun;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            wxLogError("Lost the engine's process %d: %s", static_cast<int>(pid),
                       wxString::FromUTF8(std::strerror(errno)));
            return -1;
        }
    }
    return status;
}

} // namespace

void TarnelExitTarget::Post(int status)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_handler == nullptr)
        return;
    wxCommandEvent event(TarnelExitEvt, kTarnelExitEventId);
    event.SetExtraLong(status);
    m_handler->AddPendingEvent(event);
}

void TarnelExitTarget::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_handler = nullptr;
}

TarnelProcess::TarnelProcess(std::shared_ptr<TarnelExitTarget> target)
    : wxThread(wxTHREAD_DETACHED), m_target(std::move(target))
{
    wxLogVerbose("TarnelProcess (  )");
}

TarnelProcess::~TarnelProcess()
{
    wxLogVerbose("~TarnelProcess (  )");
}

void TarnelProcess::SetCommand(const wxArrayString& command)
{
    m_command = command;
}

wxThread::ExitCode TarnelProcess::Entry()
{
    wxLogVerbose("Entry (  )");
    m_exit_status = RunAndWait(m_command);
    wxLogMessage("Tarnel closed.");
    return nullptr;
}

void TarnelProcess::OnExit()
{
    wxLogVerbose("OnExit (  )");
    m_target->Post(m_exit_status);
}
