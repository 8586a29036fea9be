#include "fuzzhome.h"

#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "support/fakeui/fakeui.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string g_home;

void RemoveHome()
{
    DestroyGlobals();
    if (!g_home.empty())
        wxFileName::Rmdir(g_home, wxPATH_RMDIR_RECURSIVE);
}

class LoggingThread : public wxThread
{
public:
    LoggingThread() : wxThread(wxTHREAD_JOINABLE) {}

protected:
    ExitCode Entry() override
    {
        wxLogMessage("fuzzing with globals");
        return nullptr;
    }
};

// A loopback port that refuses every connection: bound for the life of the process, so
// that nothing else takes it, and never listening.
int RefusingLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    return ntohs(address.sin_port);
}

// The download system that a completed log-on starts stays on this machine and answers at
// once: its trackers on a loopback port that refuses, where the stored names would be
// looked up in the DNS for every input; its session on loopback.
void KeepDownloadsOnLoopback()
{
    Settings& store = settings();
    for (int i = 0; !store.GetTorrentTracker(i).empty(); ++i)
        store.SetTorrentTracker(i, "127.0.0.1");
    store.SetTorrentTrackerPort(RefusingLoopbackPort());
    store.SetTorrentLoopbackOnly(true);
}

} // namespace

void UseOwnHomeOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    char pattern[] = "/tmp/vx-fuzz-home-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_home = pattern;
    setenv("HOME", pattern, 1);
    wxAppConsole::GetInstance()->SetAppName("vossmere");
    FakeUi::SetRecording(false);
    KeepDownloadsOnLoopback();
    // Content access's worker logs as it stops. The toolkit makes its list of the threads'
    // log states when a thread first logs; made here, it outlives the handler.
    LoggingThread first;
    first.Run();
    first.Wait();
    std::atexit(RemoveHome);
}
