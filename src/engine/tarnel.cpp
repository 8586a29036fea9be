/*
 * Starts the engine and keeps track of its single run. The game starters write a script, the
 * replay starter takes a file, and they all end in LaunchEngine, which uses a toolkit process
 * watcher or a watcher thread as the settings choose. Both watchers are given the shared exit
 * target, through which the engine's end comes back as a queued event; OnTerminated then marks the
 * run as over and tells the user interface. A watcher is owned here only until its start succeeds.
 */
#include "engine/tarnel.h"

#include "battleroom/singleplayerbattle.h"
#include "core/settings.h"
#include "downloads/torrentwrapper.h"
#include "engine/tarnelprocess.h"
#include "engine/wxtarnelprocess.h"
#include "model/battle.h"
#include "ui/ui.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <exception>
#include <vector>

// The type and the id must both match what TarnelExitTarget::Post queues; otherwise m_running
// would stay set and later starts would be refused.
wxBEGIN_EVENT_TABLE(Tarnel, wxEvtHandler)
    EVT_COMMAND(kTarnelExitEventId, TarnelExitEvt, Tarnel::OnTerminated)
wxEND_EVENT_TABLE()

namespace {

wxString Quoted(const wxString& text)
{
    return "\"" + text + "\"";
}

// A nick joins the tracker's line as it is, but for the line ends that would end it.
wxString TrackerField(wxString text)
{
    text.Replace("\r", wxEmptyString);
    text.Replace("\n", wxEmptyString);
    return text;
}

} // namespace

Tarnel::Tarnel(Ui& ui) : m_ui(ui), m_exit_target(std::make_shared<TarnelExitTarget>(this))
{
}

Tarnel::~Tarnel()
{
    // Comes first because a watcher may still be waiting for its engine: Clear and Post take the
    // same lock, so once this returns nothing more is posted to this object.
    m_exit_target->Clear();
    // Only a watcher that was never handed an engine is still ours.
    delete m_wx_process;
    delete m_process;
}

wxString Tarnel::GetScriptPath()
{
    // The library may report its folder with a separator at its end.
    return wxFileName(settings().GetTarnelDataDir(), "script.txt").GetFullPath();
}

bool Tarnel::WriteScriptFile(IBattle& battle)
{
    const wxString path = GetScriptPath();
    try {
        // An existing script must itself be writable, a new one needs a writable folder. The test
        // only adds a clearer message to the log; whether Create succeeds decides the result.
        if (wxFileName::FileExists(path) ? !wxFileName::IsFileWritable(path)
                                         : !wxFileName::IsDirWritable(wxFileName(path).GetPath())) {
            wxLogError("Access denied to script.txt.");
        }
        wxFile file;
        if (file.Create(path, true)) {
            // The old script is already emptied when this raises, but the false result keeps the
            // engine from being started on what is left.
            const wxString text = WriteScriptTxt(battle);
            const bool written = file.Write(text, wxConvUTF8);
            // Close stands first so that it is also called after a failed write, and its own
            // failure counts as well.
            if (file.Close() && written)
                return true;
        }
    } catch (const std::exception&) {
        // The thrower has logged what failed.
    }
    wxLogError("Couldn't write script.txt");
    return false;
}

bool Tarnel::Run(SinglePlayerBattle& battle)
{
    if (!WriteScriptFile(battle))
        return false;
    const wxString path = GetScriptPath();
    return LaunchEngine(wxArrayString(1, &path), Quoted(path));
}

bool Tarnel::Run(Battle& battle)
{
    // A relay-hosted battle's own script is then the client's, under my name.
    battle.SetGeneratingScript(true);
    // Exceptions derived from std::exception become false in there, so the flag is reset after
    // such a failure too.
    const bool written = WriteScriptFile(battle);
    battle.SetGeneratingScript(false);
    if (!written)
        return false;

    // The tracker's line names the host, then gives ally number and nick for each user: host ann
    // with ann in ally 0 and bob in ally 1 gives "SCRIPT|ann|0|ann|1|bob|".
    wxString line;
    try {
        line = "SCRIPT|" + TrackerField(battle.GetFounder().GetNick()) + "|";
    } catch (const std::exception&) {
        wxLogError("Couldn't start the game: its host is not in the battle.");
        return false;
    }
    for (int i = 0; i < battle.GetNumUsers(); ++i) {
        const User& user = battle.GetUser(i);
        line += wxString::Format("%u|", static_cast<unsigned int>(user.GetBattleStatus().ally)) +
                TrackerField(user.GetNick()) + "|";
    }
    torrent().SendToTorrentSystem(line);

    const wxString path = GetScriptPath();
    wxArrayString args;
    wxString params;
    // With the autohost on, args becomes "/minimise", "/quit", "1000000000" and the script path,
    // four separate arguments, while params holds the same as one text for the log.
    if (battle.GetAutoHost().GetEnabled()) {
        args = wxSplit("/minimise /quit 1000000000", ' ');
        params = "/minimise /quit 1000000000 ";
    }
    args.Add(path);
    params += " " + Quoted(path);
    return LaunchEngine(args, params);
}

bool Tarnel::RunReplay(const wxString& filename)
{
    wxLogMessage("launching tarnel with replay: %s", filename);
    return LaunchEngine(wxArrayString(1, &filename), Quoted(filename));
}

bool Tarnel::LaunchEngine(const wxArrayString& args, const wxString& params)
{
    if (m_running) {
        wxLogError("Tarnel already running!");
        return false;
    }
    Settings& store = settings();
    wxArrayString command;
    command.Add(store.GetCurrentTarnelBinPath());
    for (const wxString& arg : args)
        command.Add(arg);
    wxLogMessage("tarnel call params: %s", Quoted(command[0]) + " " + params);
    // The engine inherits the working directory, so it is set before either way of starting; it
    // changes for the whole lobby process.
    wxSetWorkingDirectory(store.GetTarnelDataDir());

    if (store.GetUseOldTarnelLaunchMethod()) {
        if (m_wx_process == nullptr)
            m_wx_process = new wxTarnelProcess(m_exit_target);
        // After a refusal m_wx_process keeps the watcher, and the next attempt uses it again.
        if (ExecuteWithWatcher(command, *m_wx_process) == 0)
            return false;
        m_wx_process = nullptr; // the toolkit tells it of the end, and it frees itself
        m_running = true;
        return true;
    }

    if (m_process == nullptr)
        m_process = new TarnelProcess(m_exit_target);
    // The thread reads the command as soon as it runs, so it must be set before the start.
    m_process->SetCommand(command);
    if (RunThreadWatcher(*m_process) != wxTHREAD_NO_ERROR) {
        // Without its thread nothing would ever end the run.
        wxLogError("Couldn't start the thread that watches the engine.");
        delete m_process;
        m_process = nullptr;
        return false;
    }
    m_process = nullptr; // a running detached thread frees itself
    // The engine may have ended by now, but its event is only queued: on the event loop's thread,
    // OnTerminated cannot run before this line and have its reset overwritten.
    m_running = true;
    return true;
}

long Tarnel::ExecuteWithWatcher(const wxArrayString& command, wxTarnelProcess& watcher)
{
    std::vector<const wchar_t*> argv;
    for (const wxString& arg : command)
        argv.push_back(arg.wc_str());
    // wxExecute gets no count; this null marks the end of the arguments.
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC, &watcher);
}

wxThreadError Tarnel::RunThreadWatcher(TarnelProcess& watcher)
{
    // Creates the thread with the default stack size and starts it.
    return watcher.Run();
}

void Tarnel::OnTerminated(wxCommandEvent& /*event*/)
{
    wxLogVerbose("OnTerminated (  )");
    // Cleared before the interface is told, so that a new game started from its handler is not
    // refused as already running.
    m_running = false;
    m_process = nullptr;
    // An exception is logged here rather than let out into the toolkit's event loop.
    try {
        m_ui.OnTarnelTerminated(true);
    } catch (const std::exception& e) {
        wxLogError("OnTarnelTerminated: %s", e.what());
    }
}
